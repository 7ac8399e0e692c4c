// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { updateMessages } from './messages';
import type { LastCheckStore } from './updateController';
import type { UpdateHost } from './updateHost';
import type { DownloadEvent, UpdateOffer } from './updateState';
import { UpdatePanel } from './UpdatePanel';

const NOW = 1_800_000_000_000;
const HOUR = 3_600_000;

interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A host whose every answer the test gives by hand. */
class FakeHost implements UpdateHost {
  checks: Deferred<UpdateOffer | null>[] = [];
  installs: { handle: number; onEvent: (event: DownloadEvent) => void; answer: Deferred<void> }[] = [];
  restarts = 0;
  restartAnswer = deferred<void>();
  released: number[] = [];
  version = deferred<string>();

  readVersion = () => this.version.promise;
  check = () => {
    const answer = deferred<UpdateOffer | null>();
    this.checks.push(answer);
    return answer.promise;
  };
  downloadAndInstall = (handle: number, onEvent: (event: DownloadEvent) => void) => {
    const answer = deferred<void>();
    this.installs.push({ handle, onEvent, answer });
    return answer.promise;
  };
  restart = () => {
    this.restarts += 1;
    return this.restartAnswer.promise;
  };
  release = async (handle: number) => {
    this.released.push(handle);
    throw new Error('a failed release is ignored');
  };
}

class MemoryStore implements LastCheckStore {
  writes: string[] = [];
  constructor(
    public value: string | undefined,
    public failing = false,
  ) {}
  read = () => this.value;
  write = (value: string) => {
    if (this.failing) return false;
    this.writes.push(value);
    this.value = value;
    return true;
  };
}

let root: HTMLElement;
let host: FakeHost;

beforeEach(() => {
  vi.useFakeTimers();
  root = document.createElement('div');
  document.body.append(root);
  host = new FakeHost();
});

afterEach(() => {
  act(() => render(null, root));
  root.remove();
  vi.useRealTimers();
});

async function settle(): Promise<void> {
  await act(async () => {
    await vi.runAllTimersAsync();
  });
}

async function mount(store: LastCheckStore): Promise<void> {
  act(() => {
    render(<UpdatePanel host={host} lastCheck={store} now={() => NOW} />, root);
  });
  await settle();
}

const recent = () => new MemoryStore(String(NOW - 23 * HOUR));

function region(): HTMLElement {
  return root.querySelector('section[aria-label="Application updates"]') as HTMLElement;
}

function box(): HTMLElement | null {
  return region().querySelector('.update-panel-box');
}

function buttons(): string[] {
  return [...region().querySelectorAll('button')].map((b) => b.textContent ?? '');
}

async function click(label: string): Promise<void> {
  const button = [...region().querySelectorAll('button')].find((b) => b.textContent === label);
  if (!button) throw new Error(`no button ${label}; have ${buttons().join(', ')}`);
  act(() => button.click());
  await settle();
}

const offer: UpdateOffer = { handle: 7, version: '4.7.2', body: 'Faster search.\nNew maps.' };

describe('automatic check on page load', () => {
  it.each([
    ['nothing stored', undefined, 1],
    ['a malformed time', 'soon', 1],
    ['a check 23 hours ago', String(NOW - 23 * HOUR), 0],
    ['a check 25 hours ago', String(NOW - 25 * HOUR), 1],
  ])('with %s starts %i check(s)', async (_name, stored, count) => {
    const store = new MemoryStore(stored);
    await mount(store);
    expect(host.checks).toHaveLength(count);
    if (count) expect(store.writes).toEqual([String(NOW)]);
  });

  it('runs after the first render, not during it', async () => {
    act(() => {
      render(<UpdatePanel host={host} lastCheck={new MemoryStore(undefined)} now={() => NOW} />, root);
    });
    expect(host.checks).toHaveLength(0);
    expect(buttons()).toEqual([updateMessages.checkForUpdates]);
    await settle();
    expect(host.checks).toHaveLength(1);
  });

  it('fails and finds nothing silently, leaving only the button', async () => {
    for (const outcome of ['fail', 'none'] as const) {
      host = new FakeHost();
      await mount(new MemoryStore(undefined));
      expect(box()?.textContent).toBe(updateMessages.checking);
      if (outcome === 'fail') host.checks[0]!.reject(new Error('offline'));
      else host.checks[0]!.resolve(null);
      await settle();
      expect(box()).toBeNull();
      expect(buttons()).toEqual([updateMessages.checkForUpdates]);
      act(() => render(null, root));
    }
  });

  it('offers an update it finds, like a manual check', async () => {
    await mount(new MemoryStore(undefined));
    host.checks[0]!.resolve(offer);
    await settle();
    expect(buttons()).toEqual([updateMessages.downloadAndInstall, updateMessages.later]);
  });
});

describe('the button', () => {
  it('adds the version once the host has told it', async () => {
    await mount(recent());
    expect(buttons()).toEqual(['Check for updates']);
    host.version.resolve('4.7.1');
    await settle();
    expect(buttons()).toEqual(['Check for updates · 4.7.1']);
  });

  it('stays plain when the version cannot be read', async () => {
    await mount(recent());
    host.version.reject(new Error('refused'));
    await settle();
    expect(buttons()).toEqual(['Check for updates']);
  });
});

describe('manual check', () => {
  beforeEach(() => host.version.resolve('4.7.1'));

  it('shows the checking box, then "up to date"; Close returns to the button', async () => {
    const store = recent();
    await mount(store);
    await click('Check for updates · 4.7.1');
    expect(store.writes).toEqual([String(NOW)]);
    expect(box()?.textContent).toBe('Checking for updates…');
    expect(box()?.getAttribute('role')).toBe('status');
    expect(box()?.getAttribute('aria-live')).toBe('polite');
    expect(buttons()).toEqual([]);
    host.checks[0]!.resolve(null);
    await settle();
    expect(box()?.querySelector('p')?.textContent).toBe('Tessera 4.7.1 is up to date.');
    expect(buttons()).toEqual(['Close']);
    await click('Close');
    expect(box()).toBeNull();
    expect(buttons()).toEqual(['Check for updates · 4.7.1']);
    expect(host.released).toEqual([]);
  });

  it('reports an unreachable service as an alert', async () => {
    await mount(recent());
    await click('Check for updates · 4.7.1');
    host.checks[0]!.reject(new Error('timed out'));
    await settle();
    expect(box()?.getAttribute('role')).toBe('alert');
    expect(box()?.querySelector('p')?.textContent).toBe(
      'The update service could not be reached. Try again later.',
    );
    await click('Close');
    expect(buttons()).toEqual(['Check for updates · 4.7.1']);
  });

  it('fails without asking the host when the time cannot be stored', async () => {
    await mount(new MemoryStore(String(NOW - HOUR), true));
    await click('Check for updates · 4.7.1');
    expect(host.checks).toHaveLength(0);
    expect(box()?.querySelector('p')?.textContent).toBe(updateMessages.checkFailed);
  });
});

describe('an offered update', () => {
  async function offered(body = offer.body): Promise<void> {
    host.version.resolve('4.7.1');
    await mount(recent());
    await click('Check for updates · 4.7.1');
    host.checks[0]!.resolve({ ...offer, body });
    await settle();
  }

  it('shows the version in bold and the notes with their line breaks', async () => {
    await offered();
    expect(box()?.querySelector('strong')?.textContent).toBe('Tessera 4.7.2 is available.');
    const notes = box()?.querySelector('.update-panel-notes');
    expect(notes?.textContent).toBe('Faster search.\nNew maps.');
    expect(buttons()).toEqual(['Download and install', 'Later']);
    expect(region().querySelector('button.primary')?.textContent).toBe('Download and install');
  });

  it('leaves out empty notes', async () => {
    await offered('');
    expect(box()?.querySelector('.update-panel-notes')).toBeNull();
  });

  it('"Later" releases the handle and returns to the button', async () => {
    await offered();
    await click('Later');
    expect(host.released).toEqual([7]);
    expect(box()).toBeNull();
    expect(buttons()).toEqual(['Check for updates · 4.7.1']);
  });

  it('downloads with a progress bar, then restarts', async () => {
    await offered();
    await click('Download and install');
    expect(host.installs.map((i) => i.handle)).toEqual([7]);
    const progress = () => box()?.querySelector('progress');
    expect(box()?.querySelector('p')?.textContent).toBe('Downloading verified update…');
    expect(progress()).toBeNull();
    expect(buttons()).toEqual([]);

    const { onEvent, answer } = host.installs[0]!;
    act(() => onEvent({ event: 'Started', contentLength: 200 }));
    expect(progress()?.value).toBe(0);
    expect(progress()?.max).toBe(100);
    act(() => onEvent({ event: 'Progress', chunkLength: 101 }));
    expect(progress()?.value).toBe(51);
    act(() => onEvent({ event: 'Finished' }));
    expect(progress()?.value).toBe(100);
    expect(host.restarts).toBe(0);

    answer.resolve();
    await settle();
    expect(box()?.querySelector('p')?.textContent).toBe('Update installed. Restarting…');
    expect(host.restarts).toBe(1);
  });

  it('shows no bar until the end when the size is unknown', async () => {
    await offered();
    await click('Download and install');
    const { onEvent } = host.installs[0]!;
    act(() => onEvent({ event: 'Started' }));
    act(() => onEvent({ event: 'Progress', chunkLength: 4096 }));
    expect(box()?.querySelector('progress')).toBeNull();
    act(() => onEvent({ event: 'Finished' }));
    expect(box()?.querySelector('progress')?.value).toBe(100);
  });

  it.each(['download', 'restart'])('a failed %s leaves the current version; Close releases', async (step) => {
    await offered();
    await click('Download and install');
    if (step === 'download') {
      host.installs[0]!.answer.reject(new Error('signature mismatch'));
    } else {
      host.installs[0]!.answer.resolve();
      await settle();
      host.restartAnswer.reject(new Error('cannot relaunch'));
    }
    await settle();
    expect(box()?.getAttribute('role')).toBe('alert');
    expect(box()?.querySelector('p')?.textContent).toBe(
      'The verified update could not be installed. Your current version is unchanged.',
    );
    expect(box()?.querySelector('progress')).toBeNull();
    await click('Close');
    expect(host.released).toEqual([7]);
    expect(buttons()).toEqual(['Check for updates · 4.7.1']);
  });

  it('releases the handle when the panel goes away', async () => {
    await offered();
    act(() => render(null, root));
    expect(host.released).toEqual([7]);
  });
});
