// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { eventually } from '../foundations/testing/eventually';
import { renderRoot } from '../foundations/testing/renderRoot';
import { VerifiedLoader } from '../foundations/verifiedLoad';
import { LibraryIndexContext } from './indexContext';
import type { LibraryIndex } from './libraryIndex';
import { libraryViewProps } from './testing/viewProps';
import { clearStudyMemory, type StudyLoadOptions } from './studies';
import { studyMessages as m } from './studyMessages';
import { StudyPage } from './StudyPage';
import { FIXTURE_RELEASES, fetchFrom, pinnedBoth, studyFiles } from './testing/studyFixtures';

let root: HTMLElement;
renderRoot((element) => (root = element));
beforeEach(() => clearStudyMemory());

function options(files = studyFiles(), pinned = pinnedBoth): StudyLoadOptions {
  return { loader: new VerifiedLoader({ fetchJson: fetchFrom(files) }), releases: FIXTURE_RELEASES, pinned };
}

async function show(query: string, studies: StudyLoadOptions, index?: LibraryIndex): Promise<void> {
  const props = libraryViewProps(query);
  act(() =>
    render(
      <LibraryIndexContext.Provider value={index}>
        <StudyPage {...props} studies={studies} />
      </LibraryIndexContext.Provider>,
      root,
    ),
  );
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

const texts = (selector: string) => [...root.querySelectorAll(selector)].map((element) => element.textContent);

describe('the Greek study page', () => {
  it('shows the study with its byline, rendered markdown and website link', async () => {
    await show('?view=articles&q=love&article=agape', options());
    await eventually(() => expect(root.querySelector('h1')?.textContent).toBe('Agapē (ἀγάπη)'));
    await eventually(() => expect(root.querySelector('.study-markdown')).not.toBeNull());
    expect(root.textContent).toContain('By A. Writer · Saved 2026-10-30');
    expect(root.textContent).toContain(m.commentaryDistinct);
    expect(root.querySelector('.library-return a')?.getAttribute('href')).toBe('/library?view=articles&q=love');
    const body = root.querySelector('.study-markdown')!;
    // The editorial comment never shows.
    expect(body.innerHTML).not.toContain('editorial');
    expect(body.querySelector('h1')?.textContent).toBe('Love');
    const links = [...body.querySelectorAll('a')].map((link) => [link.textContent, link.getAttribute('href')]);
    expect(links).toEqual([
      ['Graphē', '/library?view=articles&q=love&article=graphe'],
      // A Hebrew study has no Greek study page: it stays a link to the website.
      ['ʾāb', 'https://studies.example/hebrew/ab/'],
      // Footnote references and their way back stay as written.
      ['1', '#user-content-fn-1'],
      ['elsewhere', 'https://other.example/x'],
      ['↩', '#user-content-fnref-1'],
    ]);
    const website = [...root.querySelectorAll('a')].find((link) => link.textContent === m.readOn('studies.example'));
    expect(website?.getAttribute('href')).toBe('https://studies.example/greek/agape/');
    expect(root.textContent).toContain('n1904');
  });

  it('links to the word page of the lemma the library index files the study under', async () => {
    const index = {
      textReleaseId: 'n1904-test',
      words: [
        { lemmaId: 'g-logos', lemma: 'λόγος', articleSlugs: [] },
        { lemmaId: 'g-agape', lemma: 'ἀγάπη', articleSlugs: ['agape'] },
      ],
    } as unknown as LibraryIndex;
    await show('?view=articles&q=love&article=agape', options(), index);
    await eventually(() => expect(root.querySelector('.study-occurrence-note')?.textContent).toContain('(n1904-test)'));
    const explore = [...root.querySelectorAll('a')].find((link) => link.textContent === m.exploreInLexicon('ἀγάπη'));
    expect(explore?.getAttribute('href')).toBe('/library?view=lexicon&lemma=g-agape');
    expect(root.querySelector('.study-occurrence-note')?.textContent).toContain('(n1904-test)');
    expect(root.querySelector('h1 [lang="grc"]')?.textContent).toBe('ἀγάπη');
    await show('?view=articles&article=graphe', options(), index);
    await eventually(() => expect(root.querySelector('h1')?.textContent).toBe('Graphē (γραφή)'));
    expect(root.textContent).not.toContain('Greek lexicon');
  });

  it('replaces the body with its alert when the article is missing, mismatched or not listed', async () => {
    const mismatched = studyFiles();
    (mismatched['/kp/kp-test-v1/articles/agape.json'] as any).article.contentSha256 = 'other';
    const missing = studyFiles();
    delete missing['/kp/kp-test-v1/articles/agape.json'];
    const cases: [string, string, StudyLoadOptions, string][] = [
      ['mismatched', 'agape', options(mismatched), m.pageMismatch],
      ['missing', 'agape', options(missing), m.pageNotLoaded],
      ['not listed', 'logos', options(), m.pageNotLoaded],
    ];
    for (const [name, slug, studies, message] of cases) {
      clearStudyMemory();
      await show(`?view=articles&article=${slug}`, studies);
      await eventually(() => expect(texts('[role="alert"]'), name).toEqual([message]));
      expect(root.querySelector('.study-markdown'), name).toBeNull();
      expect(root.querySelector('.library-return a'), name).not.toBeNull();
    }
  });

  it('says the studies are not installed when the tree holds no study release', async () => {
    await show('?view=articles&article=agape', options(studyFiles(), () => undefined));
    await eventually(() => expect(texts('.notice')).toEqual([m.notInstalled]));
    expect(root.querySelector('h1')).toBeNull();
    expect(root.querySelector('.library-return a')?.textContent).toBe(m.backToGreekStudies);
  });
});
