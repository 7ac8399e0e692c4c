/**
 * The one module that touches local and session storage. Every key of the program is listed
 * here. Storage that is unavailable, full or holding something unexpected never stops a view:
 * reads fall back to defaults and writes are dropped; only the reader's preference saves tell
 * the user (through the notice listeners below).
 */
import { shellMessages } from './messages';

export const localKeys = {
  textSize: 'tsnt-text-size',
  readerGuideDismissed: 'tsnt-reader-guide-dismissed',
  position: 'tsnt-position',
  recentPassages: 'tsnt-recent-passages',
  recentStudies: 'tsnt-recent-studies',
  bookmarks: 'tsnt-library-bookmarks',
  interlinearRows: 'tsnt.interlinear.rows',
  syncVerses: 'tsnt.sync-verses',
  updateLastCheck: 'tsnt-desktop-update-last-check',
  studyPacket: 'ts-study-packet-v2',
  studyPacketPrevious: 'ts-study-packet-v1',
  lectionarySeries: 'ts-lectionary-series-v1',
} as const;

export const sessionKeys = {
  focusReading: 'tsnt-focus-reading',
  studyOrigin: 'tsnt-study-origin',
  readingReturn: 'tsnt-reading-return',
  studyReturn: 'tsnt-study-return',
  publisherOrigin: 'tsnt-publisher-origin',
  studyTrail: 'tsnt-study-trail',
  hebrewScroll: (address: string) => `ts-hebrew-scroll:${address}`,
  hebrewFocus: (address: string) => `ts-hebrew-focus:${address}`,
  searchScroll: (address: string) => `ts-search-scroll:${address}`,
  searchFocus: (address: string) => `ts-search-focus:${address}`,
  encyclopedia: (address: string) => `ts-encyclopedia:${address}`,
} as const;

export type ListKey = typeof localKeys.recentPassages | typeof localKeys.recentStudies | typeof localKeys.bookmarks;

export const listLimits: Readonly<Record<ListKey, number>> = {
  [localKeys.recentPassages]: 8,
  [localKeys.recentStudies]: 8,
  [localKeys.bookmarks]: 30,
};

export const TEXT_SIZE = { min: 18, max: 32, default: 21 } as const;

/** An entry of the recent and bookmark lists. */
export interface LibraryItem {
  url: string;
  label: string;
  detail?: string;
  /** Milliseconds since the epoch, set when the item is written. */
  savedAt: number;
}

export type NewLibraryItem = Omit<LibraryItem, 'savedAt'>;

/** Where to come back to: an in-app address, a scroll offset and the element to focus. */
export interface ReturnPoint {
  url: string;
  y: number;
  focusId?: string;
}

export interface ReadingPosition {
  url: string;
  y: number;
}

type Area = 'localStorage' | 'sessionStorage';

/** The storage object, or none when the web view refuses access to it. */
function areaOf(area: Area): Storage | undefined {
  try {
    return (globalThis as unknown as Record<Area, Storage | undefined>)[area] ?? undefined;
  } catch {
    return undefined;
  }
}

function read(area: Area, key: string): string | undefined {
  try {
    return areaOf(area)?.getItem(key) ?? undefined;
  } catch {
    return undefined;
  }
}

function write(area: Area, key: string, value: string): boolean {
  const storage = areaOf(area);
  if (!storage) return false;
  try {
    storage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

function remove(area: Area, key: string): void {
  try {
    areaOf(area)?.removeItem(key);
  } catch {
    // Nothing to do: a value that cannot be removed is read and overwritten later.
  }
}

function parseJson(text: string | undefined): unknown {
  if (text === undefined) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// --- Preferences -------------------------------------------------------------------------------

/** Values whose save failed; they hold for the life of the page. */
const unsavedPreferences = new Map<string, string>();
const noticeListeners = new Set<(message: string) => void>();

/** Subscribes the reader's notice area to failed preference saves; returns the unsubscriber. */
export function onPreferenceNotice(listener: (message: string) => void): () => void {
  noticeListeners.add(listener);
  return () => noticeListeners.delete(listener);
}

export function readPreference(key: string): string | undefined {
  return unsavedPreferences.get(key) ?? read('localStorage', key);
}

/** Stores a preference; on failure keeps it for the page and tells the notice listeners. */
export function savePreference(key: string, value: string): boolean {
  if (write('localStorage', key, value)) {
    unsavedPreferences.delete(key);
    return true;
  }
  unsavedPreferences.set(key, value);
  for (const listener of noticeListeners) listener(shellMessages.preferencesNotSaved);
  return false;
}

/** A stored value and whether the storage could be read at all (absent and unreadable differ). */
export function readLocalChecked(key: string): { readonly readable: boolean; readonly value?: string } {
  const storage = areaOf('localStorage');
  if (!storage) return { readable: false };
  try {
    const value = storage.getItem(key);
    return value === null ? { readable: true } : { readable: true, value };
  } catch {
    return { readable: false };
  }
}

/** Stores a value that is not a reading preference: a failure is silent. */
export function writeLocal(key: string, value: string): boolean {
  return write('localStorage', key, value);
}

export function removeLocal(key: string): void {
  remove('localStorage', key);
}

/** The Scripture text size: 18 to 32 when stored as a decimal integer, else 21. */
export function readTextSize(): number {
  const text = readPreference(localKeys.textSize);
  if (text === undefined || !/^\d+$/.test(text.trim())) return TEXT_SIZE.default;
  const size = Number(text.trim());
  return size >= TEXT_SIZE.min && size <= TEXT_SIZE.max ? size : TEXT_SIZE.default;
}

/** The stored study-packet configuration, the previous version's when the current one is absent. */
export function readStudyPacketConfig(): string | undefined {
  return read('localStorage', localKeys.studyPacket) ?? read('localStorage', localKeys.studyPacketPrevious);
}

// --- Lists ---------------------------------------------------------------------------------------

function toLibraryItem(value: unknown): LibraryItem | undefined {
  if (!isRecord(value) || typeof value.url !== 'string' || typeof value.label !== 'string') return undefined;
  const item: LibraryItem = {
    url: value.url,
    label: value.label,
    savedAt: typeof value.savedAt === 'number' && Number.isFinite(value.savedAt) ? value.savedAt : 0,
  };
  if (typeof value.detail === 'string') item.detail = value.detail;
  return item;
}

/** The stored list; anything malformed reads as an empty list or without its bad entries. */
export function readList(key: ListKey): LibraryItem[] {
  const value = parseJson(read('localStorage', key));
  if (!Array.isArray(value)) return [];
  return value.map(toLibraryItem).filter((item): item is LibraryItem => item !== undefined);
}

/** Stores the list unchanged (a failed write is ignored) and returns it. */
export function writeList(key: ListKey, list: LibraryItem[]): LibraryItem[] {
  write('localStorage', key, JSON.stringify(list));
  return list;
}

/** Puts the item first with a new `savedAt`, drops older entries of the same address, cuts to the limit. */
export function addToList(
  key: ListKey,
  item: NewLibraryItem,
  limit: number = listLimits[key],
  now: number = Date.now(),
): LibraryItem[] {
  const entry: LibraryItem = { url: item.url, label: item.label, savedAt: now };
  if (item.detail !== undefined) entry.detail = item.detail;
  const list = [entry, ...readList(key).filter((stored) => stored.url !== item.url)].slice(0, limit);
  return writeList(key, list);
}

export function isInList(key: ListKey, url: string): boolean {
  return readList(key).some((item) => item.url === url);
}

/** Bookmarks the item, or removes it when its address is already bookmarked. */
export function toggleBookmark(item: NewLibraryItem, now: number = Date.now()): { list: LibraryItem[]; saved: boolean } {
  const list = readList(localKeys.bookmarks);
  if (list.some((stored) => stored.url === item.url)) {
    return { list: writeList(localKeys.bookmarks, list.filter((stored) => stored.url !== item.url)), saved: false };
  }
  return { list: addToList(localKeys.bookmarks, item, listLimits[localKeys.bookmarks], now), saved: true };
}

// --- Reading position ----------------------------------------------------------------------------

/** The last reading position, when it parses and names a reading address. */
export function readPosition(): ReadingPosition | undefined {
  const value = parseJson(read('localStorage', localKeys.position));
  if (!isRecord(value) || typeof value.url !== 'string' || !value.url.startsWith('/read/')) return undefined;
  return { url: value.url, y: typeof value.y === 'number' && Number.isFinite(value.y) ? value.y : 0 };
}

export function savePosition(position: ReadingPosition): void {
  write('localStorage', localKeys.position, JSON.stringify({ url: position.url, y: position.y }));
}

// --- Session -------------------------------------------------------------------------------------

export function readSession(key: string): string | undefined {
  return read('sessionStorage', key);
}

export function writeSession(key: string, value: string): void {
  write('sessionStorage', key, value);
}

export function removeSession(key: string): void {
  remove('sessionStorage', key);
}

/** Reads a session value and removes it. */
export function takeSession(key: string): string | undefined {
  const value = readSession(key);
  if (value !== undefined) removeSession(key);
  return value;
}

export function parseReturnPoint(text: string | undefined): ReturnPoint | undefined {
  const value = parseJson(text);
  if (!isRecord(value) || typeof value.url !== 'string') return undefined;
  const point: ReturnPoint = { url: value.url, y: typeof value.y === 'number' ? value.y : Number.NaN };
  if (typeof value.focusId === 'string') point.focusId = value.focusId;
  return point;
}

export function readReturnPoint(key: string): ReturnPoint | undefined {
  return parseReturnPoint(readSession(key));
}

export function writeReturnPoint(key: string, point: ReturnPoint): void {
  writeSession(key, JSON.stringify(point));
}

/** Set before a programmatic navigation so that the next reader start focuses the reading area. */
export function requestReadingFocus(): void {
  writeSession(sessionKeys.focusReading, '1');
}

/** True once per request: the flag is removed as it is read. */
export function takeReadingFocusRequest(): boolean {
  return takeSession(sessionKeys.focusReading) === '1';
}
