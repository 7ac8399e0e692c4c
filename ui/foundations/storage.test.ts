import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addToList,
  localKeys,
  onPreferenceNotice,
  readList,
  readPosition,
  readPreference,
  readReturnPoint,
  readSession,
  readStudyPacketConfig,
  readTextSize,
  requestReadingFocus,
  savePreference,
  takeReadingFocusRequest,
  toggleBookmark,
  writeList,
  writeSession,
} from './storage';

/** A Storage whose failures can be switched on: full (writes throw) or locked (everything throws). */
class TestStorage implements Storage {
  items = new Map<string, string>();
  full = false;
  locked = false;
  get length(): number {
    return this.items.size;
  }
  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }
  getItem(key: string): string | null {
    if (this.locked) throw new DOMException('denied', 'SecurityError');
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    if (this.locked) throw new DOMException('denied', 'SecurityError');
    if (this.full) throw new DOMException('full', 'QuotaExceededError');
    this.items.set(key, String(value));
  }
  removeItem(key: string): void {
    if (this.locked) throw new DOMException('denied', 'SecurityError');
    this.items.delete(key);
  }
  clear(): void {
    this.items.clear();
  }
}

let local: TestStorage;
let session: TestStorage;

beforeEach(() => {
  local = new TestStorage();
  session = new TestStorage();
  vi.stubGlobal('localStorage', local);
  vi.stubGlobal('sessionStorage', session);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

function stored(key: string): unknown {
  return JSON.parse(local.items.get(key) ?? 'null');
}

describe('lists', () => {
  it('moves a re-read passage to the front with a new savedAt, keeping one entry', () => {
    addToList(localKeys.recentPassages, { url: '/read/JHN/3?translation=BSB', label: 'John 3:1–36', detail: 'BSB' }, 8, 100);
    addToList(localKeys.recentPassages, { url: '/read/ROM/8?translation=BSB', label: 'Romans 8:1–39' }, 8, 200);
    const list = addToList(localKeys.recentPassages, { url: '/read/JHN/3?translation=BSB', label: 'John 3:1–36', detail: 'BSB' }, 8, 300);
    expect(list).toEqual([
      { url: '/read/JHN/3?translation=BSB', label: 'John 3:1–36', detail: 'BSB', savedAt: 300 },
      { url: '/read/ROM/8?translation=BSB', label: 'Romans 8:1–39', savedAt: 200 },
    ]);
    expect(stored(localKeys.recentPassages)).toEqual(list);
  });

  it.each([
    [localKeys.recentPassages, 8],
    [localKeys.recentStudies, 8],
    [localKeys.bookmarks, 30],
  ] as const)('%s keeps at most %i entries, dropping the oldest', (key, limit) => {
    for (let i = 1; i <= limit + 1; i++) addToList(key, { url: `/u${i}`, label: `L${i}` }, undefined, i);
    const list = readList(key);
    expect(list).toHaveLength(limit);
    expect(list[0]!.url).toBe(`/u${limit + 1}`);
    expect(list.at(-1)!.url).toBe('/u2');
  });

  it.each([
    ['absent', undefined, []],
    ['not JSON', '[{"url":', []],
    ['an object, not a list', '{"url":"/"}', []],
    ['a string', '"x"', []],
    ['entries without label or url, or not objects',
      '[{"url":"/a"},{"label":"b"},{"url":"/c","label":"C","savedAt":5},null,7,["/d","D"],{"url":1,"label":"x"}]',
      [{ url: '/c', label: 'C', savedAt: 5 }]],
    ['a detail that is not a string is dropped, the entry kept',
      '[{"url":"/c","label":"C","detail":3,"savedAt":"x"}]', [{ url: '/c', label: 'C', savedAt: 0 }]],
  ])('reads a stored list that is %s', (_name, text, expected) => {
    if (text !== undefined) local.items.set(localKeys.recentStudies, text);
    expect(readList(localKeys.recentStudies)).toEqual(expected);
  });

  it('toggles a bookmark by whole-address comparison', () => {
    const item = { url: '/library?view=articles&article=grace', label: 'Grace' };
    expect(toggleBookmark(item, 10)).toEqual({ saved: true, list: [{ ...item, savedAt: 10 }] });
    // a differently encoded address is another address
    expect(toggleBookmark({ ...item, url: '/library?article=grace&view=articles' }, 11).saved).toBe(true);
    const removed = toggleBookmark(item, 12);
    expect(removed.saved).toBe(false);
    expect(removed.list.map((entry) => entry.url)).toEqual(['/library?article=grace&view=articles']);
    expect(readList(localKeys.bookmarks)).toEqual(removed.list);
  });

  it('returns the new list even when storage is full, and leaves the stored one alone', () => {
    writeList(localKeys.bookmarks, [{ url: '/a', label: 'A', savedAt: 1 }]);
    local.full = true;
    const list = addToList(localKeys.bookmarks, { url: '/b', label: 'B' }, 30, 2);
    expect(list.map((entry) => entry.url)).toEqual(['/b', '/a']);
    expect(readList(localKeys.bookmarks).map((entry) => entry.url)).toEqual(['/a']);
  });
});

describe('preferences', () => {
  it('keeps a value whose save failed for the page and tells the notice area each time', () => {
    const notices: string[] = [];
    const stop = onPreferenceNotice((message) => notices.push(message));
    try {
      local.full = true;
      expect(savePreference(localKeys.textSize, '24')).toBe(false);
      expect(readTextSize()).toBe(24);
      expect(savePreference(localKeys.textSize, '26')).toBe(false);
      expect(readPreference(localKeys.textSize)).toBe('26');
      expect(notices).toEqual([
        'Reading preferences could not be saved on this device.',
        'Reading preferences could not be saved on this device.',
      ]);
      local.full = false;
      expect(savePreference(localKeys.textSize, '20')).toBe(true);
      expect(local.items.get(localKeys.textSize)).toBe('20');
      expect(notices).toHaveLength(2);
    } finally {
      stop();
    }
  });

  it.each([
    [undefined, 21],
    ['18', 18],
    ['32', 32],
    ['17', 21],
    ['33', 21],
    ['24.5', 21],
    ['big', 21],
    ['', 21],
  ])('reads the text size %s as %i', (text, expected) => {
    if (text !== undefined) local.items.set(localKeys.textSize, text);
    expect(readTextSize()).toBe(expected);
  });

  it('reads the previous packet configuration only when the current one is absent', () => {
    local.items.set(localKeys.studyPacketPrevious, '{"v":1}');
    expect(readStudyPacketConfig()).toBe('{"v":1}');
    local.items.set(localKeys.studyPacket, 'not json');
    expect(readStudyPacketConfig()).toBe('not json');
  });
});

describe('reading position and session values', () => {
  it.each([
    ['{"url":"/read/JHN/3?translation=BSB","y":420}', { url: '/read/JHN/3?translation=BSB', y: 420 }],
    ['{"url":"/library?view=overview","y":10}', undefined],
    ['{"url":"/read/JHN/1"}', { url: '/read/JHN/1', y: 0 }],
    ['[1]', undefined],
    ['garbage', undefined],
  ])('reads position %s', (text, expected) => {
    local.items.set(localKeys.position, text);
    expect(readPosition()).toEqual(expected);
  });

  it('hands the focus request out once', () => {
    requestReadingFocus();
    expect(session.items.get('tsnt-focus-reading')).toBe('1');
    expect(takeReadingFocusRequest()).toBe(true);
    expect(takeReadingFocusRequest()).toBe(false);
  });

  it('reads a return point, keeping a missing offset recognisable as not finite', () => {
    session.items.set('tsnt-study-origin', '{"url":"/read/JHN/3?translation=BSB","y":120,"focusId":"open-greek"}');
    expect(readReturnPoint('tsnt-study-origin')).toEqual({ url: '/read/JHN/3?translation=BSB', y: 120, focusId: 'open-greek' });
    session.items.set('tsnt-reading-return', '{"url":"/read/JHN/3"}');
    expect(Number.isFinite(readReturnPoint('tsnt-reading-return')!.y)).toBe(false);
    session.items.set('tsnt-reading-return', '{"y":3}');
    expect(readReturnPoint('tsnt-reading-return')).toBeUndefined();
  });
});

describe('storage that fails', () => {
  it('never throws: reads give defaults, writes are dropped', () => {
    local.locked = true;
    session.locked = true;
    expect(readList(localKeys.bookmarks)).toEqual([]);
    expect(addToList(localKeys.bookmarks, { url: '/a', label: 'A' }, 30, 1)).toEqual([{ url: '/a', label: 'A', savedAt: 1 }]);
    expect(readPosition()).toBeUndefined();
    expect(readTextSize()).toBe(21);
    writeSession('tsnt-study-return', 'open-greek');
    expect(readSession('tsnt-study-return')).toBeUndefined();
    expect(takeReadingFocusRequest()).toBe(false);
  });

  it('survives a web view that refuses access to the storage objects themselves', () => {
    vi.stubGlobal('localStorage', undefined);
    Object.defineProperty(globalThis, 'sessionStorage', {
      configurable: true,
      get() {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    try {
      expect(readList(localKeys.recentPassages)).toEqual([]);
      expect(savePreference(localKeys.syncVerses, 'true')).toBe(false);
      expect(readPreference(localKeys.syncVerses)).toBe('true');
      expect(() => requestReadingFocus()).not.toThrow();
    } finally {
      Object.defineProperty(globalThis, 'sessionStorage', { configurable: true, writable: true, value: session });
    }
  });
});
