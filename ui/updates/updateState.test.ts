import { describe, expect, it } from 'vitest';
import { updateMessages } from './messages';
import {
  CHECK_INTERVAL_MS,
  initialUpdateState,
  isAutomaticCheckDue,
  updateReducer,
  type DownloadEvent,
  type UpdateAction,
  type UpdateState,
} from './updateState';

const NOW = 1_800_000_000_000;
const HOUR = 3_600_000;

describe('automatic check', () => {
  it.each([
    ['nothing stored', undefined, true],
    ['not a number', 'yesterday', true],
    ['empty text', '', true],
    ['infinite', 'Infinity', true],
    ['23 hours ago', String(NOW - 23 * HOUR), false],
    ['just now', String(NOW), false],
    ['a moment short of a day', String(NOW - CHECK_INTERVAL_MS + 1), false],
    ['exactly a day ago', String(NOW - CHECK_INTERVAL_MS), true],
    ['25 hours ago', String(NOW - 25 * HOUR), true],
    ['in the future', String(NOW + HOUR), true],
  ])('%s → %s', (_name, stored, due) => {
    expect(isAutomaticCheckDue(stored, NOW)).toBe(due);
  });
});

function run(actions: UpdateAction[], from: UpdateState = initialUpdateState): UpdateState {
  return actions.reduce(updateReducer, from);
}

const offer = { handle: 3, version: '4.7.2', body: 'Notes' };

describe('checks', () => {
  it.each([
    ['found, manual', { type: 'check-found', offer } as const, 'available', ''],
    ['none, manual', { type: 'check-none', manual: true } as const, 'current', ''],
    ['none, automatic', { type: 'check-none', manual: false } as const, 'idle', ''],
    ['failed, manual', { type: 'check-failed', manual: true } as const, 'error', updateMessages.checkFailed],
    ['failed, automatic', { type: 'check-failed', manual: false } as const, 'idle', ''],
  ])('%s', (_name, outcome, phase, message) => {
    const checking = run([{ type: 'version', version: '4.7.1' }, { type: 'check-started' }]);
    expect(checking).toMatchObject({ phase: 'checking', message: '' });
    expect(updateReducer(checking, outcome)).toMatchObject({ phase, message, version: '4.7.1' });
  });

  it('clears an earlier message when a check starts', () => {
    const failed = run([{ type: 'check-started' }, { type: 'check-failed', manual: true }, { type: 'dismissed' }]);
    expect(run([{ type: 'check-started' }], { ...failed, message: 'left over' }).message).toBe('');
  });
});

describe('download progress', () => {
  const events = (list: DownloadEvent[]): (number | undefined)[] => {
    let state = run([{ type: 'check-found', offer }, { type: 'download-started' }]);
    const seen: (number | undefined)[] = [state.percent];
    for (const event of list) {
      state = updateReducer(state, { type: 'progress', event });
      seen.push(state.percent);
    }
    return seen;
  };

  it('counts chunks against the announced total, rounded and capped at 100', () => {
    expect(
      events([
        { event: 'Started', contentLength: 300 },
        { event: 'Progress', chunkLength: 1 },
        { event: 'Progress', chunkLength: 100 },
        { event: 'Progress', chunkLength: 298 },
        { event: 'Finished' },
      ]),
    ).toEqual([undefined, 0, 0, 34, 100, 100]);
  });

  it('shows nothing until the end when the size is unknown', () => {
    expect(events([{ event: 'Started' }, { event: 'Progress', chunkLength: 5000 }, { event: 'Finished' }])).toEqual([
      undefined,
      undefined,
      undefined,
      100,
    ]);
  });

  it('treats an announced size of zero as no total', () => {
    expect(events([{ event: 'Started', contentLength: 0 }, { event: 'Progress', chunkLength: 10 }])).toEqual([
      undefined,
      0,
      undefined,
    ]);
  });

  it('ignores progress outside a download', () => {
    const idle = updateReducer(initialUpdateState, { type: 'progress', event: { event: 'Finished' } });
    expect(idle).toBe(initialUpdateState);
  });
});

describe('install and dismiss', () => {
  it('moves through downloading to restarting, or to the install error', () => {
    const downloading = run([{ type: 'check-found', offer }, { type: 'download-started' }]);
    expect(downloading).toMatchObject({ phase: 'downloading', message: updateMessages.downloading, offer });
    expect(updateReducer(downloading, { type: 'installed' })).toMatchObject({
      phase: 'restarting',
      message: updateMessages.restarting,
    });
    expect(updateReducer(downloading, { type: 'install-failed' })).toMatchObject({
      phase: 'error',
      message: updateMessages.installFailed,
      offer,
    });
  });

  it('forgets the offer, the progress and the message but keeps the version', () => {
    const busy = run([
      { type: 'version', version: '4.7.1' },
      { type: 'check-found', offer },
      { type: 'download-started' },
      { type: 'progress', event: { event: 'Started', contentLength: 10 } },
      { type: 'progress', event: { event: 'Progress', chunkLength: 5 } },
      { type: 'install-failed' },
    ]);
    expect(updateReducer(busy, { type: 'dismissed' })).toEqual({ ...initialUpdateState, version: '4.7.1' });
  });
});
