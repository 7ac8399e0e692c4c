// One block of a library document, pinned to the search release, for study packets.
import { SearchError, searchMessages } from './messages';
import type { SearchDocument, SearchSource } from './searchRelease';

export interface ExcerptSelection {
  resource: string;
  block: number;
}

export interface LoadedExcerpt {
  selection: ExcerptSelection;
  doc: SearchDocument;
  content: { text: string; markdown?: string };
  sourceHash: string;
}

export async function loadExcerpt(source: SearchSource, selection: ExcerptSelection): Promise<LoadedExcerpt> {
  const manifest = await source.manifest();
  const collection = selection.resource.split(':')[0]!;
  const validCollection = selection.resource.includes(':') && Object.hasOwn(manifest.counts, collection);
  if (!validCollection || !Number.isInteger(selection.block) || selection.block < 0) {
    throw new SearchError(searchMessages.invalidExcerpt);
  }
  const index = (await source.file(`${collection}.bin`)) as { documents?: unknown };
  const documents = Array.isArray(index?.documents) ? (index.documents as SearchDocument[]) : [];
  const doc = documents.find((candidate) => candidate?.id === selection.resource);
  if (!doc) throw new SearchError(searchMessages.studyUnavailable);
  const unavailable = () => new SearchError(searchMessages.excerptUnavailable);
  const sourceHash = manifest.files[doc.shard];
  if (sourceHash === undefined) throw unavailable();
  const shard = (await source.file(doc.shard)) as { releaseId?: unknown; documents?: Record<string, unknown> } | null;
  if (shard?.releaseId !== manifest.releaseId) throw unavailable();
  const blocks = shard.documents?.[doc.id];
  if (!Array.isArray(blocks) || blocks.length !== doc.blocks || selection.block >= blocks.length) throw unavailable();
  const content = blocks[selection.block] as LoadedExcerpt['content'];
  if (typeof content?.text !== 'string') throw unavailable();
  return { selection, doc, content, sourceHash };
}
