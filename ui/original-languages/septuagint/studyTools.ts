/**
 * The source study tools of a source reader in its address: which study mode the address opens,
 * how navigation keeps it, and what opening and closing a tool writes. Pure, checked in a table.
 */
import { withKey, withoutKeys, type StudyMode } from '../../foundations/addresses';
import { isOldTestament } from '../../foundations/references';

export type SourceStudyMode = Extract<StudyMode, 'greek' | 'hebrew'>;

/**
 * The mode an address opens: Hebrew when asked for on an Old Testament book; else Greek when the
 * reader offers it and the address asks for it by `panel` or by `parallel=1`; else none.
 */
export function sourceStudyMode(params: URLSearchParams, book: string, greekOffered: boolean): SourceStudyMode | null {
  const panel = params.get('panel');
  if (panel === 'hebrew' && isOldTestament(book)) return 'hebrew';
  if (greekOffered && (panel === 'greek' || params.get('parallel') === '1')) return 'greek';
  return null;
}

/** A reader address that keeps the open Greek or Hebrew pane, and the Hebrew chapter within one book. */
export function keepStudyPane(target: string, params: URLSearchParams, mode: SourceStudyMode | null, sameBook: boolean): string {
  if (!mode) return target;
  let address = withKey(target, 'panel', mode);
  const hebrewChapter = params.get('hebrewChapter');
  if (sameBook && hebrewChapter) address = withKey(address, 'hebrewChapter', hebrewChapter);
  return address;
}

/** Pressing a study tool: the mode goes into `panel`, and `parallel` gives way to it. */
export function openStudyToolAddress(address: string, mode: SourceStudyMode): string {
  return withKey(withoutKeys(address, ['parallel']), 'panel', mode);
}

/** Closing the pane drops every key that opened it or chose inside it. */
export function closeStudyPaneAddress(address: string): string {
  return withoutKeys(address, ['panel', 'parallel', 'token', 'hebrewToken']);
}
