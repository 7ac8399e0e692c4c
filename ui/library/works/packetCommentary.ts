/**
 * What a study packet takes from the commentaries: which work covers each Testament, and one
 * chapter group's paragraphs, read through the commentary loader and checked like any chapter.
 */
import { books } from '../../foundations/references';
import { commentaryAddress, commentaryLoader } from './commentaries';
import { commentaryForTestament } from './libraryReleases';

export interface PacketCommentaryChoice {
  readonly description: string;
  readonly oldTestament: { readonly collection: string; readonly label: string };
  readonly newTestament: { readonly collection: string; readonly label: string };
}

/** The two commentaries as the packet names their chapter groups, when both are installed. */
export function packetCommentaryChoice(): PacketCommentaryChoice | undefined {
  const old = commentaryForTestament('old');
  const nt = commentaryForTestament('new');
  if (!old || !nt) return undefined;
  return {
    description: `${nt.title} on New Testament chapters and ${old.title} on Old Testament chapters`,
    oldTestament: { collection: old.id, label: `${old.title} chapter` },
    newTestament: { collection: nt.id, label: `${nt.title} chapter` },
  };
}

export interface PacketCommentaryPiece {
  readonly label: string;
  readonly author: string;
  readonly notice: string;
  readonly paragraphs: readonly string[];
  readonly release: string;
  readonly link: string;
}

export async function packetCommentaryChapter(book: string, chapter: number, signal?: AbortSignal): Promise<PacketCommentaryPiece> {
  const { commentary, file } = await commentaryLoader().loadChapter(book, chapter, signal);
  const name = books.find((b) => b.code === book)?.name ?? book;
  return {
    label: commentary.title,
    author: commentary.author,
    notice: `${commentary.edition} Complete included chapter group (${name} ${chapter}); commentary is distinct from Scripture and Kestrel Press studies.`,
    paragraphs: file.paragraphs,
    release: commentary.releaseId,
    link: commentaryAddress({ book, chapter }),
  };
}
