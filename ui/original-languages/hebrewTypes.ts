/** The records of the Hebrew and Latin corpus release, the contextual glosses and the Hebrew dictionaries. */

export type SourceEditionCode = 'WLC' | 'CVUL';

export interface SourceManifestBook {
  readonly code: string;
  readonly name: string;
  readonly chapters: readonly number[];
  readonly verses: number;
}

export interface SourceManifest {
  readonly releaseId: string;
  readonly editionId: SourceEditionCode;
  readonly name: string;
  readonly language: 'he' | 'la';
  readonly direction: 'rtl' | 'ltr';
  readonly verseCount: number;
  readonly books: readonly SourceManifestBook[];
}

export type SourcePartKind =
  | 'word'
  | 'text'
  | 'x-maqqef'
  | 'x-sof-pasuq'
  | 'x-paseq'
  | 'x-samekh'
  | 'x-pe'
  | 'x-reversednun';

export interface SourcePart {
  readonly kind: SourcePartKind | string;
  readonly text: string;
  readonly prefix: string;
  readonly token?: string;
}

export interface SourceReading {
  readonly type: string;
  readonly text: string;
}

export interface SourceNote {
  readonly kind: 'source' | 'variant' | 'alternative' | 'exegesis' | string;
  readonly text: string;
  readonly readings: readonly SourceReading[];
  readonly sourceXml: string;
}

export type EnglishRelationship = 'same-number' | 'full' | 'partial';

export interface EnglishReference {
  /** An anchor of the English canon, `GEN.1.1`. */
  readonly reference: string;
  readonly type: EnglishRelationship | string;
}

export interface SourceVerse {
  readonly verse: number;
  readonly text: string;
  readonly parts: readonly SourcePart[];
  readonly notes?: readonly SourceNote[];
  readonly englishReferences: readonly EnglishReference[];
  readonly sourceEnglishReferences?: readonly EnglishReference[];
}

export interface SourceChapter {
  readonly chapter: number;
  readonly verses: readonly SourceVerse[];
}

export interface SourceBook {
  readonly releaseId: string;
  readonly code: string;
  readonly name: string;
  readonly chapters: readonly SourceChapter[];
}

export interface HebrewToken {
  readonly id: string;
  readonly surface: string;
  readonly sourceSurface: string;
  readonly lemma: string;
  readonly morph: string;
  readonly language: 'Hebrew' | 'Aramaic' | string;
  readonly keys: readonly string[];
  readonly type: '' | 'x-ketiv' | string;
}

export interface HebrewAnalysisFile {
  readonly releaseId: string;
  readonly code: string;
  readonly chapter: number;
  readonly verses: readonly { readonly verse: number; readonly tokens: readonly HebrewToken[] }[];
}

export interface HebrewLemmaOccurrence {
  readonly reference: string;
  readonly token: string;
  readonly surface: string;
  readonly morph: string;
}

export interface HebrewLemmaFile {
  readonly releaseId: string;
  readonly key: string;
  readonly occurrences: readonly HebrewLemmaOccurrence[];
}

/** A publisher study of a Hebrew word or phrase. */
export interface HebrewStudy {
  readonly slug: string;
  readonly headword?: string;
  readonly transliteration?: string;
  readonly description?: string;
  readonly url?: string;
  readonly author?: string;
  readonly keys: readonly string[];
  readonly phraseKeys?: readonly (readonly string[])[];
}

export interface HebrewIndexLemma {
  readonly key: string;
  readonly form: string;
  readonly count: number;
}

export interface HebrewIndex {
  readonly tokenCount: number;
  readonly lemmas: readonly HebrewIndexLemma[];
  /** The installed Hebrew studies; empty when no studies release is installed. */
  readonly articles: readonly HebrewStudy[];
  /** The occurrence count by lemma key. */
  readonly counts: ReadonlyMap<string, number>;
}

export interface MorphologyFile {
  readonly codes: Readonly<Record<string, string>>;
}

export interface SearchVerse {
  readonly book: string;
  readonly chapter: number;
  readonly verse: number;
  readonly text: string;
}

/** A `WLC` verse prepared for the Hebrew study view. */
export interface StudyVerse extends SourceVerse {
  readonly book: string;
  readonly chapter: number;
  /** Book code, chapter and verse joined by dots, in Hebrew numbering. */
  readonly reference: string;
  /** The requested English references whose reading context this verse is. */
  readonly anchors: readonly string[];
  readonly partial: boolean;
  readonly tokens: readonly HebrewToken[];
}

export interface HebrewPassage {
  readonly verses: readonly StudyVerse[];
  readonly missing: readonly string[];
}

// Contextual glosses

export interface GlossPart {
  readonly id: string;
  readonly text: string;
  readonly gloss: string;
}

export interface GlossToken {
  readonly id: string;
  readonly surface: string;
  readonly language: string;
  readonly sourceWordRef: string;
  readonly parts: readonly GlossPart[];
}

export interface GlossVerse {
  readonly reference: string;
  readonly status: 'matched' | 'unmatched';
  readonly tokens: readonly GlossToken[];
}

export interface GlossChapterFile {
  readonly releaseId: string;
  readonly baseRelease: string;
  readonly code: string;
  readonly chapter: number;
  readonly baseAnalysisSha256?: string;
  readonly verses: readonly GlossVerse[];
}

export interface GlossRow {
  readonly status: 'matched' | 'blank' | 'unmatched';
  readonly parts: readonly GlossPart[];
}

export type GlossMap = ReadonlyMap<string, GlossRow>;

// Dictionaries

export interface HebrewDictionaryRow {
  readonly key: string;
  readonly strong: string | null;
  readonly lexical: string | null;
  readonly bdb: string | null;
  readonly headword: string;
  readonly transliteration: string;
  readonly gloss: string;
  readonly language: 'heb' | 'arc' | string;
  readonly mappingNote: string;
}

export interface StrongsHebrewEntry {
  readonly releaseId: string;
  readonly id: string;
  readonly headword: string;
  readonly language: string;
  readonly transliteration: string;
  readonly pronunciation: string;
  readonly derivation: string;
  readonly definition: string;
  readonly usage: string;
  readonly notes: readonly string[];
}

export interface BdbEntry {
  readonly releaseId: string;
  readonly id: string;
  readonly headwords: readonly string[];
  readonly paragraphs: readonly string[];
}

export interface HebrewDictionaryResult {
  readonly row: HebrewDictionaryRow | null;
  readonly strongs: StrongsHebrewEntry | null;
  readonly bdb: BdbEntry | null;
}
