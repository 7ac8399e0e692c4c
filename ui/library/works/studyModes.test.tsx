// @vitest-environment happy-dom
/**
 * The pane's commentary and background modes and the source reading, on the fixture tree the
 * content build writes (served through a stand-in for the program origin).
 */
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseRangeList, type Range } from '../../foundations/references';
import { eventually } from '../../foundations/testing/eventually';
import type { StudyModeProps } from '../../study';
import type { Annotations } from './annotations';
import { BackgroundReferences } from './BackgroundReferences';
import { CommentaryReader } from './CommentaryReader';
import { referenceRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';
import { AnnotatedText, contentsBlocks } from './SourceReading';

const TREE = resolve(__dirname, '../../../content/fixtures/tree');
const built = referenceRelease !== undefined && existsSync(`${TREE}${referenceRelease.basePath}/runtime.json`);

let root: HTMLElement;

beforeAll(() => {
  vi.stubGlobal('fetch', async (input: string) => {
    const path = String(input);
    if (!existsSync(TREE + path)) return new Response('<!doctype html>', { status: 200 });
    return new Response(readFileSync(TREE + path));
  });
});
afterAll(() => vi.unstubAllGlobals());

beforeEach(() => {
  root = document.createElement('div');
  document.body.append(root);
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
});

const LOADING = [m.loadingCommentary, m.loadingBackground, m.loadingEncyclopedias, m.loadingArticle, m.previewLoading];

async function settle(): Promise<void> {
  for (let i = 0; i < 100; i++) await act(async () => await new Promise((resolve) => setTimeout(resolve, 0)));
  // Files are read and hashed in real time, which a busy machine slows past any number of turns.
  await eventually(() => expect(LOADING.filter((text) => root.textContent?.includes(text))).toEqual([]));
}

function props(passage: readonly Range[], mode: 'commentary' | 'background'): StudyModeProps {
  return {
    mode,
    passage,
    edition: 'BSB',
    address: '/read/JHN/3',
    params: new URLSearchParams(),
    source: undefined,
    docked: true,
    navigate: () => undefined,
    report: () => undefined,
  };
}

describe.skipIf(!built)('the commentary mode', () => {
  it('shows the notes of the selected verses with their citations linked', async () => {
    act(() => render(<CommentaryReader {...props(parseRangeList('John 3:16'), 'commentary')} />, root));
    expect(root.textContent).toContain(m.loadingCommentary);
    await settle();
    expect(root.querySelector('.commentary-title h3')!.textContent).toBe("Barnes' Notes on the New Testament");
    const sections = [...root.querySelectorAll('.commentary-section h4')].map((h) => h.textContent);
    expect(sections).toEqual(['John 3:16']);
    expect(root.textContent).toContain('For God so loved. The fixture note');
    const link = () => [...root.querySelectorAll<HTMLAnchorElement>('a.citation-link')].find((a) => a.textContent === 'Ro 5:8');
    await eventually(() => expect(link()?.getAttribute('href')).toBe('/read/ROM/5?translation=BSB&passage=ROM.5.8'));
    expect(root.querySelector('#barnes-JHN-3-p-1')).not.toBeNull();
  });

  it('reads the whole chapter on request and names the commentary of each Testament', async () => {
    act(() => render(<CommentaryReader {...props(parseRangeList('Genesis 1:2; John 3:17'), 'commentary')} />, root));
    await settle();
    const titles = [...root.querySelectorAll('.commentary-title h3')].map((h) => h.textContent);
    expect(titles).toEqual(["Adam Clarke's Commentary on the Old Testament", "Barnes' Notes on the New Testament"]);
    const toggle = [...root.querySelectorAll('button')].find((b) => b.textContent === m.readChapter)!;
    act(() => toggle.click());
    expect(toggle.getAttribute('aria-pressed')).toBe('true');
    expect(toggle.textContent).toBe(m.showSelected);
    // The whole of Genesis 1 after its introduction.
    expect(root.querySelector('#clarke-GEN-1-p-0')).toBeNull();
    expect(root.querySelector('#clarke-GEN-1-p-1')).not.toBeNull();
  });

  it('refuses more than ten chapters and loads nothing', async () => {
    act(() => render(<CommentaryReader {...props(parseRangeList('Genesis 1-11'), 'commentary')} />, root));
    await settle();
    expect(root.textContent).toContain(m.tooManyChapters);
    expect(root.querySelector('.commentary-chapter')).toBeNull();
  });

  it('shows a failed chapter as an alert', async () => {
    act(() => render(<CommentaryReader {...props(parseRangeList('John 2:1'), 'commentary')} />, root));
    await settle();
    expect(root.querySelector('[role=alert]')!.textContent).toBe(m.commentaryUnreadable);
  });
});

describe.skipIf(!built)('the background mode', () => {
  it('links each article citing the verses at its citing paragraph', async () => {
    act(() => render(<BackgroundReferences {...props(parseRangeList('Esther 1:10'), 'background')} />, root));
    await settle();
    const links = [...root.querySelectorAll<HTMLAnchorElement>('.background-list a')].map((a) => a.getAttribute('href'));
    expect(links).toEqual([
      '/library?view=encyclopedias&work=isbe&entry=abagtha#encyclopedia-isbe-abagtha-p-0',
      '/library?view=encyclopedias&work=easton&entry=abagtha#encyclopedia-easton-abagtha-p-0',
    ]);
    expect(root.textContent).toContain('International Standard Bible Encyclopaedia · 1915');
  });

  it('says when no article cites the selection', async () => {
    act(() => render(<BackgroundReferences {...props(parseRangeList('Jude 1:3'), 'background')} />, root));
    await settle();
    expect(root.textContent).toContain(m.noBackground);
  });
});

describe('annotated text', () => {
  const base: Annotations = {
    schemaVersion: 1,
    releaseId: 'r',
    sourceSha256: 's',
    blocks: [],
    see: [],
    related: [],
    joins: [],
    citations: [],
  };
  const text = 'See Ex 6:20 and Ps 151:1 here.';

  it('links the first of overlapping annotations, skips misplaced ones and marks unmatched references', () => {
    const annotations: Annotations = {
      ...base,
      citations: [
        { paragraph: 0, start: 4, end: 11, text: 'Ex 6:20', sourceRef: 'Exodus 6:20', ref: { start: 'EXO.6.20', end: 'EXO.6.20' } },
        // overlaps the first: ignored
        { paragraph: 0, start: 7, end: 11, text: '6:20', sourceRef: 'Exodus 6:20', ref: { start: 'EXO.6.20', end: 'EXO.6.20' } },
        // text differs from the slice: ignored
        { paragraph: 0, start: 12, end: 15, text: 'xyz', sourceRef: 'x', ref: null },
        { paragraph: 0, start: 16, end: 24, text: 'Ps 151:1', sourceRef: 'Ps 151:1', ref: null },
      ],
    };
    act(() => render(<AnnotatedText text={text} paragraph={0} annotations={annotations} abbreviations={{ AJT: 'American Journal of Theology' }} />, root));
    expect(root.textContent).toBe(text);
    expect([...root.querySelectorAll('a')].map((a) => a.textContent)).toEqual(['Ex 6:20']);
    expect(root.querySelector('.citation-unlinked')!.getAttribute('title')).toBe(m.noVerifiedCorrespondence('Ps 151:1'));
  });

  it('expands abbreviations written in capitals only', () => {
    act(() => render(<AnnotatedText text="See AJT and Akk." paragraph={0} annotations={base} abbreviations={{ AJT: 'American Journal of Theology', Akk: 'Akkadian' }} />, root));
    expect([...root.querySelectorAll('abbr')].map((a) => a.getAttribute('title'))).toEqual(['American Journal of Theology']);
  });

  it.each([
    [['heading', 'heading'], ['heading', 'heading']],
    [['outline', 'run-in', 'para', 'heading'], ['run-in', 'heading']],
    [['outline', 'outline', 'outline'], ['outline', 'outline', 'outline']],
  ] as const)('takes the contents of %j from headings before outline lines', (kinds, expected) => {
    const blocks = kinds.map((kind, paragraph) => ({ paragraph, kind }));
    expect(contentsBlocks(blocks, 0, blocks.length).map((b) => b.kind)).toEqual(expected);
  });
});
