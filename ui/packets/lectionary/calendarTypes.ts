/** The lectionary calendar compiled into the program: observances with their four readings. */
import type { Range } from '../../foundations/references';

export type LectionarySeries = 'one-year' | 'three-year';
export type LectionaryCycle = 'A' | 'B' | 'C';
export type ReadingRole = 'First Reading' | 'Psalm' | 'Epistle' | 'Gospel';

export const READING_ROLES: readonly ReadingRole[] = ['First Reading', 'Psalm', 'Epistle', 'Gospel'];

export interface LectionaryChoice {
  /** The choice as printed, such as "Luke 2:1–14 (15–20)". */
  readonly label: string;
  /** The required verses. */
  readonly ranges: readonly Range[];
  /** The verses with the parenthesised optional ones, in print order. */
  readonly extendedRanges: readonly Range[];
  /** The appointment names part of a verse; the ranges hold whole verses. */
  readonly partialVerses: boolean;
  /** Present when the citation names no verses; both range lists are then empty. */
  readonly unresolved?: string;
}

export interface LectionaryReading {
  readonly role: ReadingRole;
  /** The appointment as printed, alternatives joined by "or". */
  readonly text: string;
  readonly choices: readonly LectionaryChoice[];
}

export interface Observance {
  /** `{calendar document}:{row}`; unique. */
  readonly id: string;
  readonly date: string;
  readonly series: LectionarySeries;
  readonly cycle: LectionaryCycle | null;
  readonly churchYear: string;
  readonly season: string;
  readonly title: string;
  /** The date cell: "Nov. 30", "or" for an alternative row, "Oct. 25\n(Observed)". */
  readonly dateLabel: string;
  readonly alternative: boolean;
  /** Where the propers of this observance come from. */
  readonly sourceUrl: string;
  readonly sourceFile: string;
  readonly sourceRow: number;
  readonly readings: readonly LectionaryReading[];
}

export interface CalendarRelease {
  readonly schemaVersion: 1;
  readonly releaseId: string;
  /** Who computed the calendar and from what. */
  readonly provenance: string;
  readonly coverage: { readonly start: string; readonly end: string };
  readonly observances: readonly Observance[];
}
