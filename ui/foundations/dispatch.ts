/**
 * Reader-shell dispatch: from an address to the view that shows it. Pure, so that every address
 * of the program can be checked in a table; the shell runs it at start and on back and forward.
 */
import { DEFAULT_EDITION, isStudyMode, withoutKeys, type StudyMode } from './addresses';
import { CodedError } from './errors';
import { shellMessages } from './messages';
import { chapterRange, parseRangeList, type Range } from './references';

interface RouteBase {
  /** Path and query of the address dispatched. */
  address: string;
  params: URLSearchParams;
  /** The `translation` value, or `BSB` when none is given. */
  edition: string;
  /** The study-pane mode asked for by `panel`, when it is one of the seven. */
  panel: StudyMode | null;
}

export type ShellRoute =
  | (RouteBase & { kind: 'source-reader'; edition: 'WLC' | 'CVUL' })
  | (RouteBase & { kind: 'septuagint-reader'; edition: 'LXX2012' })
  | (RouteBase & { kind: 'connections' })
  | (RouteBase & { kind: 'greek-research' })
  | (RouteBase & { kind: 'sources' })
  | (RouteBase & { kind: 'search'; q: string; book: string; page: string })
  | (RouteBase & {
      kind: 'reading';
      /** Book and chapter of the path (John 1 for `/`). */
      book: string;
      chapter: number;
      /** The passage read: the whole chapter, or the selection of `passage` or `verses`. */
      ranges: Range[];
      selection: 'chapter' | 'passage' | 'verses';
    })
  | (RouteBase & {
      kind: 'error';
      message: string;
      /** The edition "Open John 1" opens: the requested one when installed, else the default. */
      recoveryEdition: string;
    });

export type RouteKind = ShellRoute['kind'];

export interface DispatchResult {
  route: ShellRoute;
  /** When set, the address to put in place of the current history entry before showing the route. */
  replaceAddress?: string;
}

export interface EditionLookup {
  /** The registry's message when the edition is not installed, else nothing. */
  notInstalled(editionId: string): string | undefined;
}

const LECTIONARY_KEYS = ['panel', 'lectionarySeries', 'lectionaryYear', 'lectionaryPage', 'lectionaryObservance'];
const READING_PATH = /^\/read\/([A-Z0-9]{3})\/(\d+)$/;

function messageOf(error: unknown): string {
  if (error instanceof CodedError) return error.message;
  throw error;
}

export function dispatchAddress(
  location: { pathname: string; search: string; hash?: string },
  editions: EditionLookup,
): DispatchResult {
  let address = location.pathname + location.search;
  let replaceAddress: string | undefined;
  let params = new URLSearchParams(location.search);

  if (params.get('panel') === 'lectionary') {
    address = withoutKeys(address, LECTIONARY_KEYS);
    replaceAddress = address + (location.hash ?? '');
    params = new URLSearchParams(address.includes('?') ? address.slice(address.indexOf('?')) : '');
  }

  const panelValue = params.get('panel');
  const panel = isStudyMode(panelValue) ? panelValue : null;
  const edition = params.get('translation') || DEFAULT_EDITION;
  const base = { address, params, edition, panel };
  const done = (route: ShellRoute): DispatchResult => (replaceAddress === undefined ? { route } : { route, replaceAddress });

  if (edition === 'WLC' || edition === 'CVUL') return done({ ...base, kind: 'source-reader', edition, panel: null });
  if (edition === 'LXX2012') return done({ ...base, kind: 'septuagint-reader', edition, panel: null });

  const notInstalled = editions.notInstalled(edition);
  if (notInstalled !== undefined) {
    return done({ ...base, kind: 'error', message: notInstalled, recoveryEdition: DEFAULT_EDITION });
  }
  const error = (message: string): DispatchResult =>
    done({ ...base, kind: 'error', message, recoveryEdition: edition });

  switch (location.pathname) {
    case '/connections':
      return done({ ...base, kind: 'connections' });
    case '/greek':
      return done({ ...base, kind: 'greek-research' });
    case '/about/sources':
      return done({ ...base, kind: 'sources' });
    case '/search':
      return done({
        ...base,
        kind: 'search',
        q: params.get('q') ?? '',
        book: params.get('book') ?? '',
        page: params.get('page') ?? '',
      });
  }

  let book = 'JHN';
  let chapter = 1;
  if (location.pathname !== '/') {
    const match = READING_PATH.exec(location.pathname);
    if (!match) return error(shellMessages.invalidReadingLink);
    book = match[1]!;
    chapter = Number(match[2]);
  }
  let ranges: Range[];
  let selection: 'chapter' | 'passage' | 'verses' = 'chapter';
  try {
    ranges = [chapterRange(book, chapter)];
    const passage = params.get('passage');
    const verses = params.get('verses');
    if (passage) {
      ranges = parseRangeList(passage);
      selection = 'passage';
    } else if (verses) {
      ranges = parseRangeList(`${book} ${chapter}:${verses}`);
      selection = 'verses';
    }
  } catch (caught) {
    return error(messageOf(caught));
  }
  return done({ ...base, kind: 'reading', book, chapter, ranges, selection });
}
