import { describe, expect, it } from 'vitest';
import { sha256Hex } from '../foundations/verifiedLoad';
import { loadCompleteStudy } from './completeStudy';
import { fixtureRelease } from './fixtureRelease';
import { searchMessages as m } from './messages';

const PATH = 'kp/kp-test-v1/articles/agape.json';
const encode = (value: unknown) => new TextEncoder().encode(JSON.stringify(value));
const articleFile = (changes: Record<string, unknown> = {}, article: Record<string, unknown> = {}) =>
  encode({ schemaVersion: 2, releaseId: 'kp-test-v1', article: { slug: 'agape', markdown: '# Love', ...article }, ...changes });

async function setup(body: Uint8Array = articleFile(), pin = true) {
  const { source, manifest } = fixtureRelease({
    greek: [{ id: 'greek:agape', title: 'Agapē', release: 'kp-test-v1', paragraphs: ['Love.'] }],
    isbe: [{ id: 'isbe:v1-aaron', title: 'Aaron', paragraphs: ['A priest.'] }],
  });
  if (pin) manifest.inputs = { [PATH]: await sha256Hex(body) };
  const requests: [string, unknown][] = [];
  const fetch = async (path: string, options?: unknown) => {
    requests.push([path, options]);
    return body;
  };
  return { source, fetch, requests };
}

describe('the complete-study loader', () => {
  it('reads the pinned article past any cache', async () => {
    const { source, fetch, requests } = await setup();
    const study = await loadCompleteStudy(source, 'greek:agape', undefined, fetch);
    expect(study.markdown).toBe('# Love');
    expect(study.doc.title).toBe('Agapē');
    expect(requests).toEqual([[`/${PATH}`, { bypassCache: true }]]);
  });

  it('refuses with the fixed sentence for each way it can fail', async () => {
    const tampered = articleFile();
    const cases: [string, string, () => ReturnType<typeof setup>, string][] = [
      ['an encyclopedia article', 'isbe:v1-aaron', () => setup(), m.notAStudy],
      ['an upper-case slug', 'greek:Agape', () => setup(), m.notAStudy],
      ['a study the release does not list', 'greek:logos', () => setup(), m.studyUnavailable],
      ['an unpinned article', 'greek:agape', () => setup(articleFile(), false), m.studyNotPinned],
      ['another release', 'greek:agape', () => setup(articleFile({ releaseId: 'kp-old' })), m.completeStudyUnavailable],
      ['another slug', 'greek:agape', () => setup(articleFile({}, { slug: 'logos' })), m.completeStudyUnavailable],
      ['no markdown', 'greek:agape', () => setup(articleFile({}, { markdown: 3 })), m.completeStudyUnavailable],
    ];
    for (const [name, id, make, message] of cases) {
      const { source, fetch } = await make();
      await expect(loadCompleteStudy(source, id, undefined, fetch), name).rejects.toThrow(message);
    }
    const { source } = await setup(tampered);
    const changed = async () => articleFile({}, { markdown: '# Hate' });
    await expect(loadCompleteStudy(source, 'greek:agape', undefined, changed)).rejects.toThrow(m.completeStudyMismatch);
    const missing = async () => Promise.reject(new Error('status 404'));
    await expect(loadCompleteStudy(source, 'greek:agape', undefined, missing)).rejects.toThrow(m.completeStudyUnavailable);
  });
});
