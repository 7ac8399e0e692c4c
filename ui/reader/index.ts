/** The reader subsystem's public surface. */
export { ReaderShell, resetReaderDocument, startReader } from './ReaderShell';
export { registerReaderHooks, type ReaderHooks, type ReadingHookContext, type ReviewedCommentaryLink, type StudyPaneContext } from './hooks';
export { closeStudyPane, copiedText, openStudyMode, selectInPlace, selectionText, writeClipboard } from './readingSession';
export { PageFrame, type FrameLinks } from './PageFrame';
export { Popover } from './Popover';
export { PassageNav, type PassageBook } from './PassageNav';
export { NoteText } from './NoteText';
export { publisherNoteCategory } from './noteCategories';
