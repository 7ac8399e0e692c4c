/**
 * Which of the publisher's word studies bear on a passage: Greek studies through the words' lemmas
 * and the reviewed lemma-to-study links of the Dodson lookup, Hebrew studies through the lemma
 * keys of the written words. A study is attached only through an exact lemma or lemma-key match,
 * and every place where matching could not be done becomes a note, never a silent gap.
 */
import { studyMatchesWord } from './hebrew';
import type { AnalysisSegment } from './analysisTypes';
import type { HebrewStudy, StudyVerse } from './hebrewTypes';
import { lookupDodson, type DodsonLookup } from './lexicons';

export const associationMessages = {
  greekUnavailable: 'Greek study associations are unavailable.',
  greekInventory: 'Greek study inventory is incomplete.',
  greekIncomplete: 'Greek study associations are incomplete.',
  greekUnapproved: 'A Greek study association is not in the approved inventory.',
  greekAnalysis: 'Greek source analysis is incomplete. The packet cannot be prepared.',
  greekUnavailableAt: (label: string, reason: string) => `Greek word-study matching unavailable at ${label}. ${reason}`,
  greekNote:
    'Greek word studies match the reader’s recorded source lemmas and reviewed associations: Nestle 1904 in the NT and the included Septuagint analysis in the OT. No English word alignment is implied.',
  hebrewAnalysis: 'Hebrew source analysis is incomplete. The packet cannot be prepared.',
  hebrewPartial: (reference: string) => `Hebrew word-study matching skipped at ${reference}: only partial canonical correspondence is recorded.`,
  hebrewMissing: (references: string) => `Hebrew source correspondence unavailable for ${references}. This does not establish textual absence.`,
  hebrewNote:
    'Hebrew studies match written source words through the recorded WLC numbering catalogue. Alternative readings, partial correspondences and English word alignment are not inferred.',
} as const;

const m = associationMessages;

export interface GreekStudyIndex {
  readonly releaseId: string;
  readonly articles: readonly { readonly slug: string; readonly url: string }[];
}

export interface GreekAssociationInput {
  readonly lookup: DodsonLookup;
  readonly index: GreekStudyIndex;
  /** The release and number of studies the program is built for. */
  readonly releaseId: string;
  readonly articleCount: number;
  /** The number of alias keys the reviewed lookup carries. */
  readonly aliasCount: number;
  /** Analysis segments, Old Testament ones first. */
  readonly segments: readonly AnalysisSegment[];
}

export interface HebrewAssociationInput {
  readonly studies: readonly HebrewStudy[];
  readonly verses: readonly StudyVerse[];
  readonly missing: readonly string[];
}

export interface Association {
  /** `greek:` or `hebrew:` and the study's slug. */
  readonly key: string;
  /** The match texts that produced it, in order, without repeats. */
  readonly matches: readonly string[];
}

export interface Associations {
  readonly associations: readonly Association[];
  readonly notes: readonly string[];
}

/** Thrown for every failure that aborts the whole association. */
export class AssociationError extends Error {}

const SLUG = /^[a-z0-9-]+$/;

class Collector {
  private readonly found = new Map<string, string[]>();

  add(key: string, match: string): void {
    const matches = this.found.get(key) ?? [];
    if (!matches.includes(match)) matches.push(match);
    this.found.set(key, matches);
  }

  list(): Association[] {
    return [...this.found].map(([key, matches]) => ({ key, matches }));
  }
}

/** Checks the study index and the lookup's links against each other; gives the slug of each linked address. */
export function checkGreekInventory(input: GreekAssociationInput): Map<string, string> {
  const { lookup, index } = input;
  if (index.releaseId !== input.releaseId || index.articles.length !== input.articleCount) throw new AssociationError(m.greekInventory);
  const linkLists = Object.values(lookup.links);
  const addresses = new Set(linkLists.flatMap((links) => links.map((link) => link.url)));
  if (
    linkLists.length !== input.articleCount ||
    Object.keys(lookup.aliases ?? {}).length !== input.aliasCount ||
    linkLists.some((links) => links.length === 0) ||
    addresses.size !== input.articleCount
  ) {
    throw new AssociationError(m.greekIncomplete);
  }
  const slugs = new Map(index.articles.map((article) => [article.url, article.slug]));
  for (const address of addresses) if (!slugs.has(address)) throw new AssociationError(m.greekUnapproved);
  return slugs;
}

function validSpans(segment: AnalysisSegment): boolean {
  if (!Array.isArray(segment.tokens)) return false;
  if (segment.tokens.length === 0 && segment.text.trim() !== '') return false;
  return segment.tokens.every(
    (token) =>
      typeof token.lemma === 'string' &&
      typeof token.strongs === 'string' &&
      Number.isInteger(token.start) &&
      Number.isInteger(token.end) &&
      token.start >= 0 &&
      token.end >= token.start &&
      segment.text.slice(token.start, token.end) === token.surface,
  );
}

function associateGreek(input: GreekAssociationInput, found: Collector, notes: string[]): void {
  const slugs = checkGreekInventory(input);
  for (const segment of input.segments) {
    const label = segment.sourceLabel ?? segment.sourceRef;
    if (segment.status === 'unavailable') {
      notes.push(m.greekUnavailableAt(label, segment.reason ?? '').trimEnd());
      continue;
    }
    if (!validSpans(segment)) throw new AssociationError(m.greekAnalysis);
    for (const token of segment.tokens) {
      for (const link of lookupDodson(input.lookup, token).links) {
        const slug = slugs.get(link.url);
        if (slug === undefined || !SLUG.test(slug)) throw new AssociationError(m.greekUnapproved);
        found.add(`greek:${slug}`, `${label} · ${token.lemma}`);
      }
    }
  }
  notes.push(m.greekNote);
}

function associateHebrew(input: HebrewAssociationInput, found: Collector, notes: string[]): void {
  for (const verse of input.verses) {
    if (verse.partial) {
      notes.push(m.hebrewPartial(verse.reference));
      continue;
    }
    const byId = new Map(verse.tokens.map((token) => [token.id, token]));
    const words = verse.parts.filter((part) => part.kind === 'word');
    const named = words.map((part) => (part.token === undefined ? undefined : byId.get(part.token)));
    if (named.some((token) => token === undefined || !Array.isArray(token.keys))) throw new AssociationError(m.hebrewAnalysis);
    const tokens = [...new Set(named)] as NonNullable<(typeof named)[number]>[];
    for (const study of input.studies) {
      if (SLUG.test(study.slug) && studyMatchesWord(study, tokens)) found.add(`hebrew:${study.slug}`, `${verse.reference} · ${study.headword ?? ''}`);
    }
  }
  if (input.missing.length > 0) notes.push(m.hebrewMissing(input.missing.join(', ')));
  notes.push(m.hebrewNote);
}

/**
 * The studies that bear on the analysed passage, in the order their keys were first found (Greek
 * before Hebrew, Old Testament segments before New), and the notes on what could not be matched.
 */
export function associateStudies(greek: GreekAssociationInput | undefined, hebrew: HebrewAssociationInput | undefined): Associations {
  const found = new Collector();
  const notes: string[] = [];
  if (greek) associateGreek(greek, found, notes);
  if (hebrew) associateHebrew(hebrew, found, notes);
  return { associations: found.list(), notes };
}
