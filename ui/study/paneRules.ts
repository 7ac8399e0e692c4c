/** The pane's fixed rules: which tabs a study offers, where "Back to Study Library" goes, limits. */
import { libraryAddress, type StudyMode } from '../foundations/addresses';
import { expandRange, isOldTestament, type Range } from '../foundations/references';
import { pins, touchesOldTestament } from '../foundations/releases';
import type { SourceContext } from './modes';

/** Windows at least this wide dock the pane beside the reader; narrower ones show it modally. */
export const DOCKED_MIN_WIDTH = 1100;
export const PASSAGE_LIMIT = 80;

export type TabMode = Exclude<StudyMode, 'notes'>;
export const TAB_ORDER: readonly TabMode[] = ['compare', 'greek', 'hebrew', 'connections', 'background', 'commentary'];

/** The tabs offered, in order. */
export function offeredTabs(passage: readonly Range[], source: SourceContext | undefined): TabMode[] {
  return TAB_ORDER.filter((mode) => {
    switch (mode) {
      case 'compare':
        return !source || source.comparison != null;
      case 'greek':
        return !source || source.greek;
      case 'hebrew':
        return source ? source.comparison == null && isOldTestament(source.book) : touchesOldTestament(passage);
      default:
        return !source;
    }
  });
}

/** The id of the installed Old Testament commentary, as the content build pinned it. */
function oldTestamentCommentary(): string | undefined {
  const release = Object.values(pins.releases).find((r) => r.kind === 'commentary' && r.descriptor?.testament === 'old');
  return typeof release?.descriptor?.id === 'string' ? release.descriptor.id : undefined;
}

export function libraryReturn(mode: StudyMode, passage: readonly Range[]): string {
  const oldTestament = touchesOldTestament(passage);
  switch (mode) {
    case 'background':
      return libraryAddress('encyclopedias');
    case 'hebrew':
      return libraryAddress('hebrew');
    case 'commentary': {
      const old = oldTestament ? oldTestamentCommentary() : undefined;
      return old ? libraryAddress('commentaries', [['commentary', old]]) : libraryAddress('commentaries');
    }
    case 'connections':
      return libraryAddress('connections');
    case 'greek':
      return libraryAddress(oldTestament ? 'research' : 'lexicon');
    case 'compare':
    case 'notes':
      return libraryAddress('comparisons');
  }
}

export function verseCount(passage: readonly Range[]): number {
  return passage.reduce((sum, range) => sum + expandRange(range).length, 0);
}

/** The compare, notes and greek studies refuse long passages (a source's own comparison excepted). */
export function exceedsPassageLimit(mode: StudyMode, passage: readonly Range[], source: SourceContext | undefined): boolean {
  if (mode !== 'compare' && mode !== 'notes' && mode !== 'greek') return false;
  if (source && mode === 'compare') return false;
  return verseCount(passage) > PASSAGE_LIMIT;
}

/** Modes that show the grey loading bars while their study loads. */
export function showsLoadingBars(mode: StudyMode): boolean {
  return mode === 'compare' || mode === 'notes' || mode === 'greek';
}

/** Whether the "Sync verses" choice is offered (docked, no source context, a mode with parallel text). */
export function offersSync(mode: StudyMode, docked: boolean, source: SourceContext | undefined): boolean {
  return docked && !source && mode !== 'connections' && mode !== 'commentary' && mode !== 'background';
}

/** The keys a mode switch removes from the address. */
export function modeSwitchDrops(source: SourceContext | undefined): string[] {
  return source ? ['token', 'hebrewToken', 'unit', 'parallel'] : ['token', 'hebrewToken', 'unit'];
}
