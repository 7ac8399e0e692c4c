// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseRangeList } from '../../foundations/references';
import {
  BSB_CONNECTIONS_RELEASE,
  EXPANDED_RELEASE,
  HEADING_CONNECTIONS_RELEASE,
  LABELS_RELEASE,
  type ConnectionRecord,
  type ConnectionSources,
} from './connectionData';
import { PaneConnections, ReaderConnections } from './ConnectionsPanel';

const range = (start: string, end = start) => ({ start, end });

function record(id: string, source: string, target: string): ConnectionRecord {
  const ot = /^(GEN|ISA|PSA)/.test(source);
  return {
    id,
    kind: 'publisher-cross-reference',
    sourceEdition: 'BSB',
    sourceRelease: ot ? 'bsb-ot-2026-10-07-v1' : 'bsb-2026-09-05-m2-v1',
    sourceRanges: [range(source)],
    targetRanges: [range(target)],
    noteId: `${source}.note.1`,
    publisherNote: `${source.split('.').slice(1).join(':')} See ${target}`,
    originalReference: { loc: target, content: [target], path: 'original/content/1/content/1' },
  };
}

const RECORDS = [record('i1', 'ISA.7.14', 'MAT.1.23'), record('m1', 'MAT.1.23', 'ISA.7.14'), record('p1', 'PSA.2.7', 'HEB.1.5')];
const QUOTATION = {
  id: 'connection-review-0000000000000001',
  kind: 'quotation',
  connectionIds: ['m1'],
  ntRanges: [range('MAT.1.23')],
  otRanges: [range('ISA.7.14')],
  displayNtRanges: [range('MAT.1.22', 'MAT.1.23')],
  author: 'A. Reader',
  sourceObservation: 'The wording agrees.',
  interpretation: 'A quotation.',
  evidence: [{ releaseId: 'bsb-2026-09-05-m2-v1', sourceRef: 'MAT.1.23', text: 'Behold', status: 'available' }],
  approval: { reviewerId: 'elias-brandt', contentHash: 'a'.repeat(64), reviewedAt: '2026-10-07' },
};

function sources(options: { labels?: 'none' | 'broken' | 'one'; bsb?: 'ok' | 'missing' } = {}): ConnectionSources {
  const labels = options.labels ?? 'none';
  return {
    expectations: {
      [BSB_CONNECTIONS_RELEASE]: { installed: true, count: RECORDS.length },
      [HEADING_CONNECTIONS_RELEASE]: { installed: false },
      [LABELS_RELEASE]: { installed: false },
      [EXPANDED_RELEASE]: labels === 'none' ? { installed: false } : { installed: true, count: 1 },
    },
    fetch: async (path) => {
      if (path.includes(BSB_CONNECTIONS_RELEASE)) {
        if (options.bsb === 'missing') throw new Error('404');
        return { schemaVersion: 1, releaseId: BSB_CONNECTIONS_RELEASE, sourceEdition: 'BSB', coverage: 'Notes.', connections: RECORDS };
      }
      if (path.includes(EXPANDED_RELEASE) && labels === 'one') {
        return { schemaVersion: 1, releaseId: EXPANDED_RELEASE, reviewBatchHash: 'b'.repeat(64), records: [QUOTATION] };
      }
      throw new Error(`404 ${path}`);
    },
  };
}

let root: HTMLElement;

beforeEach(() => {
  // The connected passages and the chapters of the citations are not served here.
  vi.stubGlobal('fetch', () => Promise.reject(new Error('offline')));
  root = document.createElement('div');
  document.body.append(root);
});

afterEach(() => {
  vi.unstubAllGlobals();
  render(null, root);
  root.remove();
  history.replaceState(null, '', '/');
});

async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

const text = (selector: string) => [...root.querySelectorAll(selector)].map((e) => e.textContent);

describe('the reader section', () => {
  it.each([
    ['Matthew 1:23', ['NT/OT connections 1']],
    ['Hebrews 1:5', ['NT/OT connections 1']],
    ['Hebrews 2:1', []], // nothing overlaps: no section at all
  ])('%s', async (passage, summaries) => {
    await act(() => render(<ReaderConnections ranges={parseRangeList(passage)} edition="BSB" sources={sources()} />, root));
    expect(root.textContent).toBe('Loading connections…');
    await settle();
    expect(text('.connections-section > summary')).toEqual(summaries);
    if (summaries.length === 0) expect(root.innerHTML).toBe('');
  });

  it('shows only the failure when the index cannot be read', async () => {
    await act(() => render(<ReaderConnections ranges={parseRangeList('Matthew 1:23')} edition="BSB" sources={sources({ bsb: 'missing' })} />, root));
    await settle();
    expect(root.textContent).toBe('NT/OT connections could not be loaded. This is a data error, not an absence of connections.');
  });
});

describe('the pane’s connections mode', () => {
  const pane = async (passage: string, address: string, options: Parameters<typeof sources>[0] = {}) => {
    history.replaceState(null, '', address);
    await act(() =>
      render(<PaneConnections ranges={parseRangeList(passage)} edition="BSB" embedded navigate={() => undefined} sources={sources(options)} />, root),
    );
    await settle();
  };

  it('says so when nothing overlaps, with the coverage sentence', async () => {
    await pane('Hebrews 2:1', '/read/HEB/2?panel=connections&connectionView=english');
    expect(text('.connections-notice')).toContain(
      'No indexed publisher cross-reference overlaps this selection. This index covers explicit reference objects in BSB and MSB notes and headings; it is not a complete account of the NT’s use of the OT.',
    );
    expect(text('.connections-chooser > summary')).toEqual(['Choose a connection (0)']);
  });

  it('selects the first overlapping record and notes an unknown connection named in the address', async () => {
    await pane('Matthew 1:23', '/read/MAT/1?panel=connections&connection=nothing&connectionView=english');
    expect(text('.connections-notice')).toContain('That connection is unavailable; showing another indexed connection when available.');
    expect(text('.connections-chooser > summary')).toEqual(['Connection 1 of 1: Matthew 1:23 ↔ Isaiah 7:14']);
    expect(text('.connections-display')).toEqual(['Display: Publisher passages · BSB']);
    // Without classification files, nothing is called a quotation.
    expect(text('.connection-choice')).toEqual(['Isaiah 7:14 ↔ Matthew 1:23 · Publisher reference']);
  });

  it('keeps publisher references usable when the classifications fail, with the filter disabled', async () => {
    await pane('Matthew 1:23', '/read/MAT/1?panel=connections&connectionView=english', { labels: 'broken' });
    expect(text('.connections-notice')[0]).toBe('Reviewed labels could not be loaded. Publisher references remain available.');
    expect(root.querySelector<HTMLSelectElement>('.connections-filter select')!.disabled).toBe(true);
    expect(text('.connection-choice')).toEqual(['Isaiah 7:14 ↔ Matthew 1:23 · Publisher reference']);
  });

  it('shows a reviewed quotation with its own sides, and the quotation filter keeps only its records', async () => {
    await pane('Matthew 1:23', '/read/MAT/1?panel=connections&connection=m1&connectionView=english', { labels: 'one' });
    expect(text('.connections-display')).toEqual(['Display: Reviewed quotation · BSB']);
    expect(text('.connection-review > summary')).toEqual(['Reviewed quotation · evidence and scope']);
    const select = root.querySelector<HTMLSelectElement>('.connections-filter select')!;
    await act(() => {
      select.value = 'quotation';
      select.dispatchEvent(new Event('change'));
    });
    expect(text('.connection-choice')).toEqual(['Matthew 1:23 ↔ Isaiah 7:14 · quotation']);
    await act(() => {
      select.value = 'unclassified';
      select.dispatchEvent(new Event('change'));
    });
    // The same pair appears with its other, unclassified record; the selection lies outside it.
    expect(text('.connection-choice')).toEqual(['Isaiah 7:14 ↔ Matthew 1:23 · Publisher reference']);
    expect(text('.connections-chooser > summary')).toEqual(['Connection outside current filter: Matthew 1:23 ↔ Isaiah 7:14']);
  });
});
