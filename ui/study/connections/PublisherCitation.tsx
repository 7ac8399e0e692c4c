/**
 * A connection's publisher note as the publisher formatted it: the note's styled tree from the
 * edition chapter that carries it. Until the chapter arrives, and whenever it or the note cannot
 * be found, the stored note text stands in, without a message.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { ChapterFile, NoteNode } from '../../foundations/chapterFile';
import { fetchJson } from '../../foundations/verifiedLoad';
import type { ConnectionRecord } from './connectionData';

const chapters = new Map<string, Promise<ChapterFile>>();

/** One request per chapter address, shared by every citation; a failure is forgotten. */
function loadChapter(path: string, releaseId: string): Promise<ChapterFile> {
  let pending = chapters.get(path);
  if (!pending) {
    pending = fetchJson(path).then((file) => {
      const chapter = file as ChapterFile;
      if (chapter?.releaseId !== releaseId || !Array.isArray(chapter.notes)) throw new Error(`${path}: not a chapter of ${releaseId}`);
      return chapter;
    });
    pending.catch(() => chapters.delete(path));
    chapters.set(path, pending);
  }
  return pending;
}

function NoteTree({ node }: { node: NoteNode }): JSX.Element {
  if (typeof node === 'string') return <>{node}</>;
  const children = (node.content ?? []).map((child, i) => <NoteTree key={i} node={child} />);
  if (node.marker === 'fv') return <><sup>{children}</sup> </>;
  if (node.marker === 'fqa') return <i>{children}</i>;
  return <>{children}</>;
}

/** `shown` false: the citation sits in a closed disclosure, and its chapter is not asked for yet. */
export function PublisherCitation({ record, shown = true }: { record: ConnectionRecord; shown?: boolean }): JSX.Element {
  const [tree, setTree] = useState<NoteNode | undefined>(undefined);
  useEffect(() => {
    setTree(undefined);
    if (!shown || record.kind !== 'publisher-cross-reference') return undefined;
    const [book, chapter] = (record.sourceRanges[0]?.start ?? '').split('.');
    if (!book || !chapter) return undefined;
    let live = true;
    loadChapter(`/corpus/${record.sourceRelease}/${book}/${chapter}.json`, record.sourceRelease).then(
      (file) => {
        const note = file.notes.find((n) => n.id === record.noteId && n.body === record.publisherNote);
        if (live && note) setTree(note.original);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [record.id, shown]);
  return <span class="publisher-citation">{tree ? <NoteTree node={tree} /> : record.publisherNote}</span>;
}
