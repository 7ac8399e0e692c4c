/** The chapter-file records as the reader uses them, with guards for the three kinds of run. */
import type { NoteRun, Run, TextRun, VerseRun } from '../foundations/chapterFile';

export type {
  Alternative,
  Block,
  BlockRole,
  ChapterFile,
  CoverageEntry,
  MappingType,
  Note,
  NoteNode,
  NoteRun,
  Placement,
  Run,
  Segment,
  TextRun,
  TextState,
  VerseRun,
} from '../foundations/chapterFile';

export function isVerseRun(run: Run): run is VerseRun {
  return 'verse' in run;
}

export function isNoteRun(run: Run): run is NoteRun {
  return 'noteId' in run;
}

export function isTextRun(run: Run): run is TextRun {
  return 'text' in run && !('verse' in run) && !('noteId' in run);
}
