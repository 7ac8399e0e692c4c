import { describe, expect, it } from 'vitest';
import type { HostWindow } from '../foundations/hostBridge';
import { bridgeUpdateHost, parseCheckResult, parseDownloadEvent } from './updateHost';
import type { DownloadEvent } from './updateState';

type Message = Record<string, unknown>;

/** A desktop window whose host answers with `reply` and can push channel messages. */
function desktop(reply: (message: Message, win: FakeWindow) => Promise<unknown>) {
  const win: FakeWindow = {
    sent: [],
    webkit: {
      messageHandlers: {
        tessera: {
          postMessage: (message: unknown) => {
            win.sent.push(message as Message);
            return reply(message as Message, win);
          },
        },
      },
    },
  };
  return win;
}

type FakeWindow = HostWindow & { sent: Message[]; __tesseraChannel?: (channel: number, message: unknown) => void };

describe('update host over the bridge', () => {
  it('checks with the 30 s time-out and keeps handle, version and notes', async () => {
    const win = desktop(async () => ({ handle: 4, currentVersion: '4.7.1', version: '4.7.2', date: 'd', body: 'b', rawJson: {} }));
    expect(await bridgeUpdateHost(win).check()).toEqual({ handle: 4, version: '4.7.2', body: 'b' });
    expect(win.sent).toEqual([{ op: 'updateCheck', timeout: 30000 }]);
  });

  it('answers null for no update and rejects a failed check', async () => {
    expect(await bridgeUpdateHost(desktop(async () => null)).check()).toBeNull();
    await expect(bridgeUpdateHost(desktop(async () => Promise.reject(new Error('offline')))).check()).rejects.toThrow('offline');
  });

  it('releases the handle of an answer it cannot use', async () => {
    const win = desktop(async (m) => (m.op === 'updateCheck' ? { handle: 9, version: 42 } : null));
    await expect(bridgeUpdateHost(win).check()).rejects.toThrow();
    expect(win.sent).toContainEqual({ op: 'releaseHandle', handle: 9 });
  });

  it('passes a channel to download-and-install and delivers its messages until the answer', async () => {
    const events: DownloadEvent[] = [];
    let channel = 0;
    const win = desktop(async (m, w) => {
      channel = m.channel as number;
      w.__tesseraChannel?.(channel, { event: 'Started', data: { contentLength: 10 } });
      w.__tesseraChannel?.(channel + 1000, { event: 'Finished' });  // someone else's channel
      w.__tesseraChannel?.(channel, { event: 'Progress', data: { chunkLength: 10 } });
      w.__tesseraChannel?.(channel, { event: 'Finished' });
      return null;
    });
    await bridgeUpdateHost(win).downloadAndInstall(4, (e) => events.push(e));
    expect(win.sent).toEqual([{ op: 'updateDownloadAndInstall', handle: 4, channel }]);
    expect(events).toEqual([
      { event: 'Started', contentLength: 10 },
      { event: 'Progress', chunkLength: 10 },
      { event: 'Finished' },
    ]);
    win.__tesseraChannel?.(channel, { event: 'Finished' });  // after the answer: closed
    expect(events).toHaveLength(3);
  });

  it('releases and restarts through their operations', async () => {
    const win = desktop(async () => null);
    const host = bridgeUpdateHost(win);
    await host.release(4);
    await host.restart();
    expect(win.sent).toEqual([{ op: 'releaseHandle', handle: 4 }, { op: 'restart' }]);
  });
});

describe('parsing host answers', () => {
  it.each([
    [{ event: 'Started', data: { contentLength: 5 } }, { event: 'Started', contentLength: 5 }],
    [{ event: 'Started', data: {} }, { event: 'Started' }],
    [{ event: 'Started' }, { event: 'Started' }],
    [{ event: 'Started', data: { contentLength: -1 } }, { event: 'Started' }],
    [{ event: 'Progress', data: { chunkLength: 7 } }, { event: 'Progress', chunkLength: 7 }],
    [{ event: 'Progress', data: { chunkLength: '7' } }, undefined],
    [{ event: 'Finished' }, { event: 'Finished' }],
    [{ event: 'Paused' }, undefined],
    ['Finished', undefined],
    [null, undefined],
  ])('%j → %j', (message, expected) => {
    expect(parseDownloadEvent(message)).toEqual(expected);
  });

  it('reads the check answer', () => {
    expect(parseCheckResult(null)).toBeNull();
    expect(parseCheckResult({ handle: 1, version: '5.0.0' })).toEqual({ handle: 1, version: '5.0.0', body: '' });
    for (const bad of [{}, { handle: 1 }, { handle: 1.5, version: '5.0.0' }, { handle: '1', version: '5.0.0' }, 'update']) {
      expect(() => parseCheckResult(bad)).toThrow();
    }
  });
});
