/** Notices for verses that the edition omits, brackets, joins or prints elsewhere. */
import type { CoverageNotice } from './chapterModel';
import { readerHooks, type ReadingHookContext } from './hooks';
import { readerMessages as m } from './messages';

export interface CoverageNoticesProps {
  notices: readonly CoverageNotice[];
  edition: string;
  context: ReadingHookContext;
  onReadNote: (noteId: string) => void;
}

export function noticeText(notice: CoverageNotice, edition: string): string {
  let text = `${notice.reference} `;
  if (notice.kind === 'absent') text += m.noticeAbsent(edition);
  else if (notice.kind === 'bracketed') text += m.noticeBracketed;
  else text += m.noticeOther;
  if (notice.kind !== 'bracketed' && notice.sources.length > 0) {
    text += m.noticeSource(notice.sources.join(', '));
    text += notice.relocated ? m.noticeRelocated : m.noticeJoined;
  }
  return text;
}

export function CoverageNotices({ notices, edition, context, onReadNote }: CoverageNoticesProps) {
  if (notices.length === 0) return null;
  return (
    <div class="coverage-notices">
      {notices.map((notice) => (
        <div
          key={notice.anchors[0]}
          class="notice coverage-notice"
          id={notice.kind === 'absent' ? notice.anchors[0] : undefined}
        >
          <span>{noticeText(notice, edition)}</span>
          {readerHooks().commentaryMarkers(notice.anchors, context)}
          {notice.noteIds.map((noteId) => (
            <button key={noteId} type="button" class="quiet" onClick={() => onReadNote(noteId)}>
              {m.readPublisherNote}
            </button>
          ))}
        </div>
      ))}
    </div>
  );
}
