// @vitest-environment happy-dom
/** The full-text view on a small in-memory release, with the worker replaced by a channel the test drives. */
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sessionKeys } from '../foundations/storage';
import { libraryViewProps } from '../library/testing/viewProps';
import { fixtureRelease } from './fixtureRelease';
import { FulltextSearch } from './FulltextSearch';
import { fulltextMessages as m } from './messages';
import type { ConnectSearch, SearchChannelEvents } from './searchChannel';
import type { PinnedSearchRelease } from './searchPins';
import { searchRelease as runSearch } from './searchRelease';
import type { SearchReply, SearchRequest } from './searchService';
import { parseQuery } from './tokenize';

const faithful = (n: number) => Array.from({ length: n }, (_, i) => `Paragraph ${i + 1} speaks of faith.`);

const library = fixtureRelease({
  comparisons: [
    {
      id: 'comparisons:ROM.1.17',
      title: 'Romans 1:17 · by faith',
      book: 'ROM',
      author: 'Tessera editors',
      sourceUrl: '/read/ROM/1?translation=BSB&passage=ROM.1.17&panel=compare&unit=ROM.1.17',
      paragraphs: [
        {
          text: 'The reading faith is attested. ms raw',
          markdown: 'The reading *faith* is [attested](https://example.org/notes) ![ms](/scan.png) <b>raw</b> [here](/x)',
        },
      ],
    },
  ],
  barnes: [
    {
      id: 'barnes:ROM:1',
      title: 'Romans · chapter 1',
      book: 'ROM',
      author: 'Albert Barnes',
      sourceUrl: '/library?view=commentaries&commentary=barnes&commentaryBook=ROM&commentaryChapter=1',
      notice: 'From Barnes’ Notes on the New Testament (1832–1851).',
      paragraphs: faithful(7),
    },
    { id: 'barnes:ROM:10', title: 'Romans · chapter 10', book: 'ROM', author: 'Albert Barnes', paragraphs: ['Faith cometh by hearing.'] },
    { id: 'barnes:ROM:2', title: 'Romans · chapter 2', book: 'ROM', author: 'Albert Barnes', paragraphs: ['Grace alone, and the word אמונה.'] },
  ],
  isbe: [
    { id: 'isbe:hope', title: 'Hope', author: 'James Orr', paragraphs: ['Hope and faith abide together.'] },
  ],
});

const release: PinnedSearchRelease = {
  releaseId: 'search-x',
  basePath: '/library/search/search-x',
  collections: [
    { id: 'comparisons', label: 'Textual comparisons' },
    { id: 'barnes', label: 'Barnes' },
    { id: 'isbe', label: 'ISBE (1915)' },
  ],
  fromFixtures: true,
};

/** A worker stand-in: the test sees every request and answers when it likes. */
function channel() {
  const requests: SearchRequest[] = [];
  let events: SearchChannelEvents | undefined;
  let closed = false;
  const connect: ConnectSearch = (_release, given) => {
    events = given;
    return { send: (request) => requests.push(request), close: () => (closed = true) };
  };
  const answer = async (request: SearchRequest = requests[requests.length - 1]!) => {
    const page = await runSearch(library.source, parseQuery(request.query), request);
    reply({ id: request.id, ...page });
  };
  const reply = (message: SearchReply) => act(() => events!.reply(message));
  return { connect, requests, answer, reply, broken: () => act(() => events!.broken()), closed: () => closed };
}

let root: HTMLElement;
let navigate: ReturnType<typeof vi.fn<(address: string) => void>>;
beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
  navigate = vi.fn<(address: string) => void>();
  sessionStorage.clear();
});
afterEach(() => {
  act(() => render(null, root));
  root.remove();
});

const props = (query: string) => libraryViewProps(`?${query}`, { navigate });

function show(query: string, connect: ConnectSearch): void {
  act(() => render(<FulltextSearch {...props(query)} connect={connect} source={library.source} release={release} />, root));
}

async function settle(): Promise<void> {
  for (let i = 0; i < 20; i++) await act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));
}

const text = (selector: string) => [...root.querySelectorAll(selector)].map((element) => element.textContent);
const alert = () => root.querySelector('[role="alert"]')?.textContent;

describe('the full-text result list', () => {
  it('shows the hint for an empty query and nothing for a blank one, sending no request', () => {
    const worker = channel();
    show('view=fulltext', worker.connect);
    expect(root.querySelector('h1')!.textContent).toBe(m.heading);
    expect(root.textContent).toContain(m.emptyHint);
    show('view=fulltext&q=%20%20', worker.connect);
    expect(root.textContent).not.toContain(m.emptyHint);
    expect(root.querySelector('.search-results')).toBeNull();
    expect(worker.requests).toEqual([]);
  });

  it.each([
    ['a query of two quotation marks', 'q=%22%22', m.enterWord],
    ['a collection the release lacks', 'q=faith&collection=walther', m.unsupportedCollection],
    ['an open quotation', 'q=%22faith', 'Close the quotation marks around your phrase.'],
    ['a query of 21 words', `q=${'a+'.repeat(21)}`, 'Use up to 20 search words.'],
  ])('answers %s with its message and asks nothing', (_, query, message) => {
    const worker = channel();
    show(`view=fulltext&${query}`, worker.connect);
    expect(alert()).toBe(message + m.noCount);
    expect(worker.requests).toEqual([]);
  });

  it('sends the keys, then shows the counted, ranked and highlighted results', async () => {
    const worker = channel();
    show('view=fulltext&q=faith&page=1', worker.connect);
    expect(root.textContent).toContain(m.searching);
    expect(worker.requests).toEqual([{ id: expect.any(Number), query: 'faith', collection: '', book: '', page: 1 }]);
    await worker.answer();

    expect(root.querySelector('.search-status')!.textContent).toBe('4 matching resources · Page 1 of 1');
    expect(text('.search-card-title')).toEqual([
      // The comparison's title holds the word; chapter 2 lacks it; chapter 10 sorts after chapter 1.
      'Romans 1:17 · by faith',
      'Romans · chapter 1',
      'Romans · chapter 10',
      'Hope',
    ]);
    expect(text('.search-card-type')).toEqual(['Textual comparisons · Tessera editors', 'Barnes · Albert Barnes', 'Barnes · Albert Barnes', 'ISBE (1915) · James Orr']);
    expect(text('.search-filter option').slice(0, 4)).toEqual(['All collections (4)', 'Textual comparisons (1)', 'Barnes (2)', 'ISBE (1915) (1)']);

    const chapter = root.querySelectorAll('.search-card')[1]!;
    expect(chapter.querySelector('.search-card-count')!.textContent).toBe('7 matching blocks');
    expect(chapter.querySelector('.search-card-title a')!.getAttribute('href')).toBe(
      '/library?view=fulltext&q=faith&page=1&resource=barnes%3AROM%3A1&match=1',
    );
    expect(text('.search-card:nth-child(2) .search-excerpt mark')).toEqual(['faith', 'faith', 'faith', 'faith', 'faith']);
    expect(text('.search-card:nth-child(2) .search-more a')).toEqual(Array(4).fill(m.openThisMatch));
    expect(chapter.querySelector('.search-more')!.textContent).toContain(m.firstFive);
    expect(root.querySelectorAll('.search-card:nth-child(4) .search-more')).toHaveLength(0);
    expect(root.querySelector('.search-card:nth-child(3) .search-card-count')!.textContent).toBe('1 matching block');
  });

  it('keeps counts across collections when one collection is chosen, and reports no match', async () => {
    const worker = channel();
    show('view=fulltext&q=faith&collection=isbe', worker.connect);
    await worker.answer();
    expect(text('.search-card-title')).toEqual(['Hope']);
    expect(text('.search-filter option').slice(0, 2)).toEqual(['All collections (4)', 'Textual comparisons (1)']);

    show('view=fulltext&q=charity', worker.connect);
    await worker.answer();
    expect(root.querySelector('.search-status')!.textContent).toBe('0 matching resources · Page 1 of 1');
    expect(root.textContent).toContain(m.noResults);
    expect(root.querySelector('.search-pager')).toBeNull();
  });

  it('shows only the reply to the newest request', async () => {
    const worker = channel();
    show('view=fulltext&q=hope', worker.connect);
    show('view=fulltext&q=grace', worker.connect);
    const [first, second] = worker.requests;
    await worker.answer(second);
    await worker.answer(first);
    expect(text('.search-card-title')).toEqual(['Romans · chapter 2']);
    worker.reply({ id: first!.id, error: 'Invalid search terms.' });
    expect(alert()).toBeUndefined();
  });

  it('shows a failure reply and a worker that cannot run, each with the count notice', async () => {
    const worker = channel();
    show('view=fulltext&q=faith', worker.connect);
    worker.reply({ id: worker.requests[0]!.id, error: 'Invalid search postings.' });
    expect(alert()).toBe('Invalid search postings.' + m.noCount);
    worker.broken();
    expect(alert()).toBe(m.cannotStart + m.noCount);

    act(() => render(null, root));
    show('view=fulltext&q=faith', () => {
      throw new Error('no workers here');
    });
    await settle();
    expect(alert()).toBe(m.cannotStart + m.noCount);
  });

  it('asks again when the query the address holds is submitted after a failure', async () => {
    const worker = channel();
    show('view=fulltext&q=faith', worker.connect);
    worker.reply({ id: worker.requests[0]!.id, error: 'Library search data could not be loaded. Please retry.' });
    act(() => {
      root.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    });
    expect(navigate).not.toHaveBeenCalled();
    expect(worker.requests).toHaveLength(2);
    expect(alert()).toBeUndefined();
    await worker.answer();
    expect(root.querySelector('.search-status')!.textContent).toBe('4 matching resources · Page 1 of 1');
  });

  it('ends its worker when it goes', () => {
    const worker = channel();
    show('view=fulltext', worker.connect);
    act(() => render(null, root));
    expect(worker.closed()).toBe(true);
  });

  it('changes the query, the filters and the page in the address, dropping the page', async () => {
    const worker = channel();
    show('view=fulltext&q=faith&page=1', worker.connect);
    await worker.answer();
    const input = root.querySelector<HTMLInputElement>('#search-query')!;
    expect(input.value).toBe('faith');
    act(() => {
      input.value = '  "by hearing" ';
      input.dispatchEvent(new Event('input'));
    });
    act(() => {
      root.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    });
    expect(navigate).toHaveBeenLastCalledWith('/library?view=fulltext&q=%22by+hearing%22');

    const [collection, book] = [...root.querySelectorAll<HTMLSelectElement>('.search-filter select')];
    act(() => {
      book!.value = 'ROM';
      book!.dispatchEvent(new Event('change'));
    });
    expect(navigate).toHaveBeenLastCalledWith('/library?view=fulltext&q=faith&searchBook=ROM');
    expect(collection!.options).toHaveLength(4);
    expect(book!.options).toHaveLength(67);

    const [previous, next] = [...root.querySelectorAll<HTMLButtonElement>('.search-pager button')];
    expect([previous!.disabled, next!.disabled]).toEqual([true, true]);
  });

  it('pages through a long list with the page the worker settled on', async () => {
    const worker = channel();
    show('view=fulltext&q=faith&searchBook=ROM&page=9', worker.connect);
    expect(root.textContent).toContain(m.bookFilterHelp);
    const request = worker.requests[0]!;
    expect(request).toMatchObject({ book: 'ROM', page: 9 });
    const page = await runSearch(library.source, [['faith']], request);
    worker.reply({ id: request.id, ...page, pages: 3, page: 3 });
    const [previous, next] = [...root.querySelectorAll<HTMLButtonElement>('.search-pager button')];
    expect(root.querySelector('.search-pager')!.textContent).toContain('Page 3 of 3');
    expect(next!.disabled).toBe(true);
    act(() => {
      previous!.click();
    });
    expect(navigate).toHaveBeenLastCalledWith('/library?view=fulltext&q=faith&searchBook=ROM&page=2');
  });

  it('keeps the scroll offset and the link followed, and returns focus to that link', async () => {
    const worker = channel();
    show('view=fulltext&q=faith', worker.connect);
    await worker.answer();
    const list = '/library?view=fulltext&q=faith';
    const open = root.querySelectorAll<HTMLAnchorElement>('.search-card-open a')[2]!;
    open.addEventListener('click', (event) => event.preventDefault());
    act(() => {
      open.click();
    });
    expect(sessionStorage.getItem(sessionKeys.searchFocus(list))).toBe('barnes:ROM:10:1');
    expect(sessionStorage.getItem(sessionKeys.searchScroll(list))).toBe('0');

    act(() => render(null, root));
    const again = channel();
    show('view=fulltext&q=faith', again.connect);
    await again.answer();
    await settle();
    expect(document.activeElement?.textContent).toBe(m.openInContext);
    expect(document.activeElement?.getAttribute('href')).toContain('resource=barnes%3AROM%3A10');
  });
});

describe('the context view', () => {
  it('shows the document with the matches marked and the target block focused', async () => {
    const worker = channel();
    show('view=fulltext&q=faith&resource=barnes%3AROM%3A1&match=3', worker.connect);
    expect(root.textContent).toContain(m.loadingContext);
    await settle();
    expect(worker.requests).toEqual([]);
    expect(root.querySelector('.search-context h2')!.textContent).toBe('Romans · chapter 1');
    expect(root.querySelector('.eyebrow')!.textContent).toBe('Barnes');
    expect(root.textContent).toContain('By Albert Barnes');
    expect(root.textContent).toContain('From Barnes’ Notes on the New Testament (1832–1851).');
    const viewer = [...root.querySelectorAll('a')].find((a) => a.textContent === m.openViewer)!;
    expect(viewer.getAttribute('href')).toBe('/library?view=commentaries&commentary=barnes&commentaryBook=ROM&commentaryChapter=1');
    expect(viewer.getAttribute('target')).toBeNull();
    const article = root.querySelector('article')!;
    expect(article.getAttribute('aria-label')).toBe(m.resourceContext);
    expect(article.querySelector('h3')!.textContent).toBe('Romans · chapter 1');
    expect(article.querySelectorAll('mark')).toHaveLength(7);
    expect(document.activeElement?.textContent).toBe('Paragraph 3 speaks of faith.');
    expect(root.textContent).toContain(m.sourceRelease('r'));
    expect(text('.search-back')).toEqual([m.backToResults, m.backToResults]);

    act(() => {
      root.querySelector<HTMLButtonElement>('.search-back')!.click();
    });
    expect(navigate).toHaveBeenLastCalledWith('/library?view=fulltext&q=faith');
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(navigate).toHaveBeenCalledTimes(2);
  });

  it('marks a phrase that crosses an element and renders markdown blocks safely', async () => {
    show('view=fulltext&q=%22reading+faith%22&resource=comparisons%3AROM.1.17&match=1', channel().connect);
    await settle();
    const block = root.querySelector('.search-target')!;
    expect(text('.search-target mark')).toEqual(['reading ', 'faith']);
    expect(block.querySelector('em')!.textContent).toBe('faith');
    expect(block.querySelector('b')).toBeNull();
    expect(block.querySelector('img')).toBeNull();
    expect(block.textContent).toContain('ms');
    const links = [...block.querySelectorAll('a')];
    expect(links.map((a) => [a.textContent, a.getAttribute('href'), a.getAttribute('target')])).toEqual([
      ['attested', 'https://example.org/notes', '_blank'],
    ]);
    expect(block.textContent).toContain('here');
  });

  it.each([
    ['an unknown collection', 'resource=walther%3Ax&match=0', m.unknownCollection],
    ['a document the release lacks', 'resource=isbe%3Afaith&match=0', m.resourceUnavailable],
    ['a match past the last block', 'resource=isbe%3Ahope&match=2', m.paragraphUnavailable],
    ['a match that is not a block number', 'resource=isbe%3Ahope&match=0.5', m.paragraphUnavailable],
  ])('refuses %s, keeping the way back', async (_, query, message) => {
    show(`view=fulltext&q=hope&${query}`, channel().connect);
    await settle();
    expect(alert()).toBe(message);
    expect(root.querySelector('article')).toBeNull();
    expect(text('.search-back')).toEqual([m.backToResults]);
  });
});
