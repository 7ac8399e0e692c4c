// A whole word study for a packet: found through its search document and read past any cache
// against the digest the search release pinned for it.
import { fetchBytes, sha256Hex, type BytesFetch } from '../foundations/verifiedLoad';
import { cancellationError } from '../foundations/dataErrors';
import { loadExcerpt } from './excerptLoader';
import { SearchError, searchMessages } from './messages';
import type { SearchDocument, SearchSource } from './searchRelease';

export interface CompleteStudy {
  id: string;
  doc: SearchDocument;
  markdown: string;
}

const STUDY_ID = /^(?:greek|hebrew):([a-z0-9-]+)$/;

export async function loadCompleteStudy(
  source: SearchSource,
  id: string,
  signal?: AbortSignal,
  fetch: BytesFetch = fetchBytes,
): Promise<CompleteStudy> {
  const slug = STUDY_ID.exec(id)?.[1];
  if (slug === undefined) throw new SearchError(searchMessages.notAStudy);
  const { doc } = await loadExcerpt(source, { resource: id, block: 0 });
  const path = `kp/${doc.release}/articles/${slug}.json`;
  const digest = (await source.manifest()).inputs?.[path];
  if (typeof digest !== 'string') throw new SearchError(searchMessages.studyNotPinned);
  const unavailable = () => new SearchError(searchMessages.completeStudyUnavailable);
  let bytes: Uint8Array;
  try {
    bytes = await fetch(`/${path}`, { bypassCache: true, ...(signal ? { signal } : {}) });
  } catch {
    if (signal?.aborted) throw cancellationError();
    throw unavailable();
  }
  if ((await sha256Hex(bytes)) !== digest) throw new SearchError(searchMessages.completeStudyMismatch);
  let file: unknown;
  try {
    file = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
  } catch {
    throw unavailable();
  }
  const article = (file as { releaseId?: unknown; article?: { slug?: unknown; markdown?: unknown } } | null) ?? {};
  if (article.releaseId !== doc.release || article.article?.slug !== slug || typeof article.article.markdown !== 'string') {
    throw unavailable();
  }
  return { id, doc, markdown: article.article.markdown };
}
