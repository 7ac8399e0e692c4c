/**
 * Places in the Greek views that other parts of the program fill: the publisher's word-study link,
 * the encyclopedia heading matches and the lemma's occurrences across the Greek sources. Until a
 * part registers its view, its place stays empty (the word-study link falls back to a plain
 * outside link to the study on the publisher's website).
 */
import type { ComponentChildren, ComponentType } from 'preact';
import type { WordStudyLink } from './lexicons';

export interface HeadingMatchesProps {
  /** The terms looked up: lemma, gloss (or empty) and brief definition (or empty). */
  readonly terms: readonly string[];
}

export interface LemmaOccurrencesProps {
  readonly lemma: string;
  readonly lemmaId: string;
  /** Which side the list starts on. */
  readonly startSide: 'new-testament' | 'septuagint';
  /** The edition whose English the occurrences show. */
  readonly edition: string;
}

export interface GreekViewExtensions {
  readonly WordStudyLink?: ComponentType<{ readonly link: WordStudyLink }>;
  readonly HeadingMatches?: ComponentType<HeadingMatchesProps>;
  readonly LemmaOccurrences?: ComponentType<LemmaOccurrencesProps>;
  /** Starts reading a lemma's occurrences as soon as its word is chosen, before the list is drawn. */
  readonly preloadOccurrences?: (lemmaId: string) => void;
}

let extensions: GreekViewExtensions = {};

/** Adds views to the Greek places; call before the views render. */
export function registerGreekViewExtensions(added: GreekViewExtensions): void {
  extensions = { ...extensions, ...added };
}

export function greekViewExtensions(): GreekViewExtensions {
  return extensions;
}

/** Forgets every registered view (tests). */
export function resetGreekViewExtensions(): void {
  extensions = {};
}

export interface HebrewStudyLinkProps {
  /** The study's address on the author's website. */
  readonly address: string;
  readonly children: ComponentChildren;
  /** The label of the study reader's close button. */
  readonly returnLabel?: string;
}

/** What other parts of the program add to the Hebrew views. */
export interface HebrewViewExtensions {
  /** The library's Hebrew Word Explorer exists: word details link their keys' occurrences to it. */
  readonly explorer?: boolean;
  /** Opens a word study in the program; until one is registered, studies open on the website. */
  readonly StudyLink?: ComponentType<HebrewStudyLinkProps>;
}

let hebrewExtensions: HebrewViewExtensions = {};

export function registerHebrewViewExtensions(added: HebrewViewExtensions): void {
  hebrewExtensions = { ...hebrewExtensions, ...added };
}

export function hebrewViewExtensions(): HebrewViewExtensions {
  return hebrewExtensions;
}

export function resetHebrewViewExtensions(): void {
  hebrewExtensions = {};
}
