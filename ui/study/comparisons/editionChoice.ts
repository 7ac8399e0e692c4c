/**
 * Which editions a comparison shows and how they are grouped. The choice lives in the address
 * (`compareEditions`, `comparisonLayout`), written in place.
 */
import { withKey, withoutKeys } from '../../foundations/addresses';
import { expandRange, isOldTestament, parseAnchor, type Range } from '../../foundations/references';
import { EDITION_IDS, editionsForPassage, findEdition, pinnedRelease, touchesOldTestament, type Edition } from '../../foundations/releases';
import { comparisonMessages as m } from './messages';

export type Layout = 'compact' | 'comfortable';

/** Whether the tree holds every chapter of the passage for the edition (a partial build may not). */
function holdsPassage(edition: Edition, passage: readonly Range[]): boolean {
  for (const anchor of passage.flatMap((range) => expandRange(range))) {
    const { book, chapter } = parseAnchor(anchor);
    const releaseId = isOldTestament(book) ? edition.oldTestament?.releaseId : edition.releaseId;
    const chapters = releaseId === undefined ? undefined : pinnedRelease(releaseId)?.chapters;
    if (chapters && !chapters[book]?.includes(chapter)) return false;
  }
  return true;
}

/** The installed editions that can show the passage, in registry order. */
export function studyEditions(passage: readonly Range[]): readonly Edition[] {
  return editionsForPassage(passage).filter((edition) => holdsPassage(edition, passage));
}

/** Editions the passage would offer that this build does not install. */
export function missingEditions(passage: readonly Range[]): string[] {
  const oldTestament = touchesOldTestament(passage);
  const wanted = oldTestament ? EDITION_IDS.filter((id) => ['BSB', 'BLB', 'MSB', 'YLT'].includes(id)) : EDITION_IDS;
  return wanted.filter((id) => {
    const edition = findEdition(id);
    return !edition || (oldTestament && !edition.oldTestament) || !holdsPassage(edition, passage);
  });
}

/** The ids of `compareEditions` that name an offered edition, once each; all when none remain. */
export function chosenEditions(param: string | null, offered: readonly Edition[]): Edition[] {
  const ids = new Set((param ?? '').split(',').map((id) => id.trim()));
  const chosen = offered.filter((edition) => ids.has(edition.editionId));
  return chosen.length ? chosen : [...offered];
}

export function layoutOf(param: string | null): Layout {
  return param === 'comfortable' ? 'comfortable' : 'compact';
}

/** The address with the layout and the choice written: keys removed for the defaults. */
export function choiceAddress(address: string, layout: Layout, chosen: readonly Edition[], offered: readonly Edition[]): string {
  let next = layout === 'compact' ? withoutKeys(address, ['comparisonLayout']) : withKey(address, 'comparisonLayout', 'comfortable');
  const all = offered.every((edition) => chosen.includes(edition));
  next = all
    ? withoutKeys(next, ['compareEditions'])
    : withKey(
        next,
        'compareEditions',
        offered.filter((edition) => chosen.includes(edition)).map((edition) => edition.editionId).join(','),
      );
  return next;
}

export interface EditionGroup {
  readonly name: string;
  readonly editions: readonly Edition[];
}

/** New Testament editions by text group in the fixed order; an Old Testament passage has one group. */
export function groupEditions(chosen: readonly Edition[], oldTestament: boolean): EditionGroup[] {
  if (oldTestament) return chosen.length ? [{ name: m.englishGroup, editions: chosen }] : [];
  const named = m.groups.map((name) => ({ name, editions: chosen.filter((edition) => edition.group === name) }));
  const others = chosen.filter((edition) => !m.groups.includes(edition.group));
  // An edition whose release names another group still shows, under its own group name.
  const extra = [...new Set(others.map((edition) => edition.group))].map((name) => ({
    name,
    editions: others.filter((edition) => edition.group === name),
  }));
  return [...named, ...extra].filter((group) => group.editions.length > 0);
}
