/**
 * The reader's moves between addresses and its use of storage: where a chapter, an edition or a
 * study mode opens, the reading position and return points, recent passages and copying.
 */
import {
  addressOf,
  chapterAddress,
  readerAddress,
  searchAddress,
  sourceReaderAddress,
  sourcesAddress,
  studyAddress,
  withoutKeys,
  type StudyMode,
} from '../foundations/addresses';
import { openAddress, pushAddress } from '../foundations/navigation';
import { formatRanges, isOldTestament, parseAnchor, type Range } from '../foundations/references';
import type { Edition } from '../foundations/releases';
import {
  addToList,
  localKeys,
  parseReturnPoint,
  readPosition,
  readReturnPoint,
  readSession,
  removeSession,
  savePosition,
  sessionKeys,
  takeSession,
  writeReturnPoint,
  writeSession,
} from '../foundations/storage';
import { readerMessages as m } from './messages';

/** The address of the place being read, as location gives it. */
export function currentAddress(): string {
  return addressOf(location);
}

/** The address a reading position is saved under; `/` stands for John 1. */
export function positionAddress(address: string): string | undefined {
  if (address === '/' || address.startsWith('/?')) return '/read/JHN/1';
  return address.startsWith('/read/') ? address : undefined;
}

export interface StartRestore {
  /** When set, the document was at `/` and continues at this saved reading address. */
  readonly redirect?: string;
  /** The scroll offset to restore after the first load. */
  readonly y?: number;
  /** A study or reading return matched: focus is to be restored after the load. */
  readonly restoreFocus: boolean;
}

/**
 * The reading position at start: a saved position continues a document opened at `/` or restores
 * its offset on the same address, and a matching reading return or study origin wins.
 */
export function takeStartRestore(address: string): StartRestore {
  let y: number | undefined;
  let redirect: string | undefined;
  const position = readPosition();
  const path = address.split('?')[0];
  if (position) {
    if (path === '/') {
      redirect = position.url;
      y = position.y;
    } else if (address === position.url) {
      y = position.y;
    }
  }
  const target = redirect ?? address;
  const readingReturn = takeSession(sessionKeys.readingReturn);
  const point = parseReturnPoint(readingReturn) ?? readReturnPoint(sessionKeys.studyOrigin);
  let restoreFocus = false;
  if (point && point.url === target && Number.isFinite(point.y)) {
    y = point.y;
    removeSession(sessionKeys.studyOrigin);
    if (point.focusId) writeSession(sessionKeys.studyReturn, point.focusId);
    restoreFocus = true;
  }
  const restore: StartRestore = { restoreFocus };
  return {
    ...restore,
    ...(redirect !== undefined ? { redirect } : {}),
    ...(y !== undefined ? { y } : {}),
  };
}

export function saveReadingPosition(address: string, y: number): void {
  const url = positionAddress(address);
  if (url) savePosition({ url, y });
}

/** Records the passage among the recent passages. */
export function recordRecentPassage(address: string, ranges: readonly Range[], editionName: string) {
  let url = address;
  if (address === '/' || address.startsWith('/?')) {
    const first = parseAnchor(ranges[0]!.start);
    url = `/read/${first.book}/${first.chapter}${address.slice(1)}`;
  }
  return addToList(localKeys.recentPassages, { url, label: formatRanges(ranges), detail: editionName });
}

/** The chapter address in the edition, or in BSB for an Old Testament book the edition lacks. */
export function chapterTarget(book: string, chapter: number, edition: Edition | undefined): string {
  const canShow = edition && (!isOldTestament(book) || edition.oldTestament);
  return chapterAddress(book, chapter, canShow ? edition.editionId : 'BSB');
}

export function goToChapter(book: string, chapter: number, edition: Edition | undefined): void {
  openAddress(chapterTarget(book, chapter, edition), { focusReading: true });
}

export interface EditionChoiceContext {
  readonly view: 'read' | 'search' | 'sources';
  readonly book: string;
  readonly chapter: number;
  /** The selected passage, when there is one. */
  readonly selection: readonly Range[] | undefined;
  readonly searchQuery?: string;
  readonly searchBook?: string;
}

/** Where choosing an edition in the picker goes. */
export function editionChoiceTarget(choice: string, context: EditionChoiceContext): string {
  const ot = isOldTestament(context.book);
  if (choice === 'WLC') return sourceReaderAddress({ edition: 'WLC', book: ot ? context.book : 'GEN' });
  if (choice === 'CVUL') return sourceReaderAddress({ edition: 'CVUL', book: context.book });
  if (choice === 'LXX2012') return sourceReaderAddress({ edition: 'LXX2012', book: ot ? context.book : 'GEN' });
  if (context.view === 'search') {
    return searchAddress({ q: context.searchQuery ?? '', translation: choice, book: context.searchBook });
  }
  if (context.view === 'sources') return sourcesAddress(choice);
  if (context.selection && context.selection.length > 0) return readerAddress(context.selection, choice);
  return chapterAddress(context.book, context.chapter, choice);
}

/** Opens the study pane in a mode, remembering where it was opened from. */
export function openStudyMode(options: {
  mode: StudyMode;
  /** The mode open now, if any. */
  openMode: StudyMode | null;
  passage: readonly Range[];
  edition: string;
  ranges?: readonly Range[];
  focusId?: string;
  unit?: string;
}): void {
  if (!options.openMode) removeSession(sessionKeys.studyTrail);
  if (!options.openMode || readSession(sessionKeys.studyOrigin) === undefined) {
    writeReturnPoint(sessionKeys.studyOrigin, {
      url: currentAddress(),
      y: window.scrollY,
      focusId: options.focusId ?? `open-${options.mode}`,
    });
  }
  openAddress(studyAddress(options.ranges ?? options.passage, options.edition, options.mode, options.unit), { focusReading: true });
}

const STUDY_RETURN_FOCUS: Partial<Record<StudyMode, string>> = {
  background: 'open-background',
  hebrew: 'open-hebrew',
  commentary: 'open-commentary',
  connections: 'open-connections',
  greek: 'open-greek',
};

const PANE_KEYS = [
  'panel',
  'lectionarySeries',
  'lectionaryYear',
  'lectionaryPage',
  'lectionaryObservance',
  'hebrewToken',
  'token',
  'unit',
];

/** Closes the study pane: back to where it was opened from, else to the address without the pane. */
export function closeStudyPane(mode: StudyMode): void {
  const origin = readReturnPoint(sessionKeys.studyOrigin);
  removeSession(sessionKeys.studyOrigin);
  if (origin && (origin.url === '/' || (origin.url.startsWith('/read/') && !origin.url.includes('panel=')))) {
    writeReturnPoint(sessionKeys.readingReturn, origin);
    openAddress(origin.url, { focusReading: true });
    return;
  }
  writeSession(sessionKeys.studyReturn, STUDY_RETURN_FOCUS[mode] ?? 'open-compare');
  openAddress(withoutKeys(currentAddress(), PANE_KEYS), { focusReading: true });
}

/** Applies the verse picker: a fresh selection with no way back into an older study. */
export function applyVerseSelection(book: string, chapter: number, from: number, through: number, edition: string): void {
  removeSession(sessionKeys.studyOrigin);
  removeSession(sessionKeys.readingReturn);
  const range = { start: `${book}.${chapter}.${from}`, end: `${book}.${chapter}.${through}` };
  openAddress(readerAddress([range], edition), { focusReading: true });
}

/** Clears the selection, coming back to the same place in the chapter. */
export function clearSelection(book: string, chapter: number, edition: string): void {
  removeSession(sessionKeys.studyOrigin);
  const url = chapterAddress(book, chapter, edition);
  writeReturnPoint(sessionKeys.readingReturn, { url, y: window.scrollY, focusId: 'reading' });
  openAddress(url, { focusReading: true });
}

/**
 * Selects a passage in place (from the selection popover): a new history entry, the pane closed,
 * the passage recorded. The shell re-dispatches the pushed address.
 */
export function selectInPlace(ranges: readonly Range[], edition: Edition, studyOpen: boolean): void {
  const address = readerAddress(ranges, edition.editionId);
  if (studyOpen) {
    removeSession(sessionKeys.studyOrigin);
    removeSession(sessionKeys.studyTrail);
  }
  if (address !== currentAddress()) pushAddress(address);
  recordRecentPassage(address, ranges, edition.name);
  saveReadingPosition(address, window.scrollY);
}

/** The text copied for a selection: segment texts, trimmed and joined by single spaces. */
export function selectionText(segments: readonly { text: string }[]): string {
  return segments
    .map((segment) => segment.text.trim())
    .filter((text) => text !== '')
    .join(' ');
}

export function copiedText(text: string, ranges: readonly Range[], editionName: string): string {
  return `${text}\n\n${formatRanges(ranges)} — ${editionName}`;
}

/** Writes text to the clipboard, falling back to a hidden text area and the copy command. */
export async function writeClipboard(text: string, doc: Document = document): Promise<void> {
  const clipboard = doc.defaultView?.navigator.clipboard;
  if (clipboard?.writeText) {
    try {
      await clipboard.writeText(text);
      return;
    } catch {
      // Fall through to the copy command.
    }
  }
  const area = doc.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  doc.body.append(area);
  area.select();
  let copied = false;
  try {
    copied = doc.execCommand('copy');
  } catch {
    copied = false;
  } finally {
    area.remove();
  }
  if (!copied) throw new Error('copy refused');
}

/** Copies the selection and says how it went. */
export async function copySelection(
  getPassage: () => Promise<{ segments: readonly { text: string }[] }>,
  ranges: readonly Range[],
  editionName: string,
  write: (text: string) => Promise<void> = writeClipboard,
): Promise<string> {
  try {
    const passage = await getPassage();
    const text = selectionText(passage.segments);
    if (text === '') return m.copyEmpty;
    await write(copiedText(text, ranges, editionName));
    return m.copyDone;
  } catch {
    return m.copyFailed;
  }
}
