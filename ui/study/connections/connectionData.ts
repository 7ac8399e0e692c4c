/**
 * The NT/OT connection files: their loaders and inventory checks, the merged lists, passage pairs,
 * and the selection rules the panel and the catalog share. Counts and digests come from the pins
 * the content build wrote; a release the build did not make (the MSB footnote index, the reviewed
 * classifications) is "not installed", never a failure.
 */
import { unavailableData } from '../../foundations/dataErrors';
import { pinnedRelease } from '../../foundations/releases';
import {
  compareAnchors,
  expandRange,
  isOldTestament,
  parseAnchor,
  parseRangeList,
  rangesOverlap,
  type Range,
} from '../../foundations/references';
import { VerifiedLoader, type JsonFetch } from '../../foundations/verifiedLoad';
import { loaderMessages as m, type ConnectionFilter, type ConnectionKind } from './messages';

export const BSB_CONNECTIONS_RELEASE = 'bsb-testament-connections-2026-10-07-v1';
export const MSB_CONNECTIONS_RELEASE = 'msb-testament-connections-2026-10-07-v1';
export const HEADING_CONNECTIONS_RELEASE = 'publisher-heading-connections-2026-10-07-v2';
export const LABELS_RELEASE = 'reviewed-labels-2026-10-07-v1';
export const EXPANDED_RELEASE = 'reviewed-connections-2026-10-07-v2';

const BSB_RELEASES = ['bsb-2026-09-05-m2-v1', 'bsb-ot-2026-10-07-v1'];
const MSB_RELEASES = ['msb-2026-09-05-m2-v2', 'msb-ot-2026-10-07-v1'];
const REVIEWER = 'elias-brandt';

export interface OriginalReference {
  readonly loc: string;
  readonly content: readonly string[];
  readonly path: string;
}

export interface ConnectionRecord {
  readonly id: string;
  readonly kind: 'publisher-cross-reference' | 'publisher-heading-reference';
  readonly sourceEdition: 'BSB' | 'MSB';
  readonly sourceRelease: string;
  readonly sourceRanges: readonly Range[];
  readonly targetRanges: readonly Range[];
  readonly noteId: string;
  readonly noteSourceId?: string;
  readonly publisherNote: string;
  readonly originalReference: OriginalReference;
  readonly anchorMeaning?: string;
}

export interface ConnectionIndexFile {
  readonly schemaVersion: number;
  readonly releaseId: string;
  readonly sourceEdition?: string;
  readonly coverage: string;
  readonly connections: readonly ConnectionRecord[];
}

export interface Evidence {
  readonly releaseId: string;
  readonly sourceRef: string;
  readonly text: string;
  readonly anchors?: readonly string[];
  readonly status?: string;
}

export interface Classification {
  readonly id: string;
  readonly kind: ConnectionKind;
  readonly connectionIds: readonly string[];
  readonly ntRanges: readonly Range[];
  readonly otRanges: readonly Range[];
  readonly displayNtRanges?: readonly Range[];
  readonly author: string;
  readonly sourceObservation: string;
  readonly interpretation: string;
  readonly evidence: readonly Evidence[];
  readonly approval: { readonly reviewerId: string; readonly contentHash: string; readonly reviewedAt: string };
}

/** What the pins say of one release: whether it is in the tree, its record count and digest. */
export interface ReleaseExpectation {
  readonly installed: boolean;
  readonly count?: number;
  readonly digest?: string;
  /** The expanded classifications: the approved review batch. */
  readonly reviewBatchHash?: string;
}

export type Expectations = Readonly<Record<string, ReleaseExpectation>>;

export function pinnedExpectation(releaseId: string): ReleaseExpectation {
  const release = pinnedRelease(releaseId);
  if (!release) return { installed: false };
  const descriptor = release.descriptor ?? {};
  const digest = typeof descriptor.indexSha256 === 'string' ? descriptor.indexSha256 : undefined;
  const batch = typeof descriptor.reviewBatchHash === 'string' ? descriptor.reviewBatchHash : undefined;
  const count = release.inventory?.connections ?? release.inventory?.records;
  return {
    installed: true,
    ...(count !== undefined ? { count } : {}),
    ...(digest ? { digest } : {}),
    ...(batch ? { reviewBatchHash: batch } : {}),
  };
}

const pinnedExpectations = (): Expectations =>
  Object.fromEntries(
    [BSB_CONNECTIONS_RELEASE, MSB_CONNECTIONS_RELEASE, HEADING_CONNECTIONS_RELEASE, LABELS_RELEASE, EXPANDED_RELEASE].map(
      (id) => [id, pinnedExpectation(id)],
    ),
  );

export interface ConnectionSources {
  readonly fetch?: JsonFetch;
  readonly expectations?: Expectations;
}

// ---- checks ---------------------------------------------------------------------------------

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value !== '';
const HEX64 = /^[0-9a-f]{64}$/;

// The same few thousand ranges recur in every index and classification file.
const rangeTestaments = new Map<string, 'old' | 'new' | undefined>();

function testamentOfRange(range: unknown): 'old' | 'new' | undefined {
  if (!isRecord(range) || typeof range.start !== 'string' || typeof range.end !== 'string') return undefined;
  const key = `${range.start}-${range.end}`;
  if (rangeTestaments.has(key)) return rangeTestaments.get(key);
  const testament = computeTestament(range.start, range.end);
  rangeTestaments.set(key, testament);
  return testament;
}

function computeTestament(start: string, end: string): 'old' | 'new' | undefined {
  try {
    const first = parseAnchor(start);
    const last = parseAnchor(end);
    if (compareAnchors(start, end) > 0) return undefined;
    const old = isOldTestament(first.book);
    if (old !== isOldTestament(last.book)) return undefined;
    return old ? 'old' : 'new';
  } catch {
    return undefined;
  }
}

/** Every range ordered and inside one Testament; the Testament of the first range. */
function rangeListTestament(list: unknown): 'old' | 'new' | undefined {
  if (!Array.isArray(list) || list.length === 0) return undefined;
  const testaments = list.map(testamentOfRange);
  if (testaments.some((t) => t === undefined)) return undefined;
  return testaments[0];
}

function crossesTestaments(record: Record<string, unknown>): boolean {
  const source = rangeListTestament(record.sourceRanges);
  if (!source || !Array.isArray(record.targetRanges) || record.targetRanges.length === 0) return false;
  return (record.targetRanges as unknown[]).every((range) => {
    const t = testamentOfRange(range);
    return t !== undefined && t !== source;
  });
}

interface IndexRules {
  readonly releaseId: string;
  readonly kind: ConnectionRecord['kind'];
  readonly editions: readonly string[];
  readonly releases: readonly string[];
  readonly needsLoc: boolean;
  /** The note fields: the BSB needs a note id and a note text, the MSB both non-empty, headings neither. */
  readonly note: 'text' | 'non-empty' | 'none';
  readonly schemaAndCoverage: boolean;
  readonly unreadable: string;
  readonly invalid: string;
}

const BSB_RULES: IndexRules = {
  releaseId: BSB_CONNECTIONS_RELEASE,
  kind: 'publisher-cross-reference',
  editions: ['BSB'],
  releases: BSB_RELEASES,
  needsLoc: true,
  note: 'text',
  schemaAndCoverage: true,
  unreadable: m.bsbUnreadable,
  invalid: m.bsbInvalid,
};
const MSB_RULES: IndexRules = {
  releaseId: MSB_CONNECTIONS_RELEASE,
  kind: 'publisher-cross-reference',
  editions: ['MSB'],
  releases: MSB_RELEASES,
  needsLoc: false,
  note: 'non-empty',
  schemaAndCoverage: false,
  unreadable: m.msbUnreadable,
  invalid: m.msbInvalid,
};
const HEADING_RULES: IndexRules = {
  releaseId: HEADING_CONNECTIONS_RELEASE,
  kind: 'publisher-heading-reference',
  editions: ['BSB', 'MSB'],
  releases: [...BSB_RELEASES, ...MSB_RELEASES],
  needsLoc: true,
  note: 'none',
  schemaAndCoverage: false,
  unreadable: m.headingUnreadable,
  invalid: m.headingInvalid,
};

/** The inventory check of one connection index file; throws the file's "mismatch" error. */
export function checkConnectionIndex(value: unknown, rules: IndexRules, count: number | undefined): ConnectionIndexFile {
  const fail = () => unavailableData(rules.invalid);
  if (!isRecord(value) || value.releaseId !== rules.releaseId || !Array.isArray(value.connections)) throw fail();
  if (count !== undefined && value.connections.length !== count) throw fail();
  if (rules.schemaAndCoverage && (value.schemaVersion !== 1 || typeof value.coverage !== 'string')) throw fail();
  const ids = new Set<string>();
  for (const record of value.connections as unknown[]) {
    if (!isRecord(record)) throw fail();
    const reference = record.originalReference;
    const ok =
      nonEmpty(record.id) &&
      record.kind === rules.kind &&
      rules.editions.includes(record.sourceEdition as string) &&
      rules.releases.includes(record.sourceRelease as string) &&
      (rules.note === 'none' || (nonEmpty(record.noteId) && typeof record.publisherNote === 'string')) &&
      (rules.note !== 'non-empty' || nonEmpty(record.publisherNote)) &&
      (!rules.needsLoc || (isRecord(reference) && nonEmpty(reference.loc))) &&
      crossesTestaments(record) &&
      rangeListTestament(record.targetRanges) !== undefined;
    if (!ok || ids.has(record.id as string)) throw fail();
    ids.add(record.id as string);
  }
  return value as unknown as ConnectionIndexFile;
}

function checkApproval(approval: unknown): boolean {
  return (
    isRecord(approval) &&
    approval.reviewerId === REVIEWER &&
    typeof approval.contentHash === 'string' &&
    HEX64.test(approval.contentHash) &&
    nonEmpty(approval.reviewedAt)
  );
}

const nonEmptyList = (value: unknown): value is unknown[] => Array.isArray(value) && value.length > 0;

export function checkFirstClassifications(value: unknown): Classification[] {
  const fail = () => unavailableData(m.labelsInvalid);
  if (
    !isRecord(value) ||
    value.schemaVersion !== 1 ||
    value.releaseId !== LABELS_RELEASE ||
    value.connectionRelease !== BSB_CONNECTIONS_RELEASE ||
    !Array.isArray(value.records)
  ) {
    throw fail();
  }
  for (const record of value.records as unknown[]) {
    const ok =
      isRecord(record) &&
      nonEmpty(record.id) &&
      ['quotation', 'allusion', 'parallel'].includes(record.kind as string) &&
      nonEmptyList(record.connectionIds) &&
      nonEmpty(record.sourceObservation) &&
      nonEmpty(record.interpretation) &&
      nonEmptyList(record.evidence) &&
      checkApproval(record.approval) &&
      rangeListTestament(record.ntRanges) === 'new' &&
      (record.ntRanges as unknown[]).every((r) => testamentOfRange(r) === 'new') &&
      rangeListTestament(record.otRanges) === 'old' &&
      (record.otRanges as unknown[]).every((r) => testamentOfRange(r) === 'old');
    if (!ok) throw fail();
  }
  return value.records as Classification[];
}

export function checkExpandedClassifications(value: unknown, expected: ReleaseExpectation): Classification[] {
  if (
    !isRecord(value) ||
    value.schemaVersion !== 1 ||
    value.releaseId !== EXPANDED_RELEASE ||
    (expected.reviewBatchHash !== undefined && value.reviewBatchHash !== expected.reviewBatchHash) ||
    !Array.isArray(value.records) ||
    (expected.count !== undefined && value.records.length !== expected.count)
  ) {
    throw unavailableData(m.expandedInvalid);
  }
  const inTestament = (list: unknown, testament: 'old' | 'new') =>
    Array.isArray(list) && list.every((r) => testamentOfRange(r) === testament);
  for (const record of value.records as unknown[]) {
    if (
      !isRecord(record) ||
      record.kind !== 'quotation' ||
      !nonEmpty(record.id) ||
      !Array.isArray(record.connectionIds) ||
      !Array.isArray(record.evidence) ||
      !Array.isArray(record.displayNtRanges) ||
      !checkApproval(record.approval)
    ) {
      throw unavailableData(m.expandedApproval);
    }
    if (!inTestament(record.ntRanges, 'new') || !inTestament(record.displayNtRanges, 'new') || !inTestament(record.otRanges, 'old')) {
      throw unavailableData(m.expandedPassage);
    }
  }
  return value.records as Classification[];
}

// ---- loaders --------------------------------------------------------------------------------

const documentLoader = new VerifiedLoader();

function indexPath(releaseId: string): string {
  return `/connections/${releaseId}/index.json`;
}

async function loadIndex(rules: IndexRules, sources: ConnectionSources): Promise<ConnectionIndexFile | undefined> {
  const expected = (sources.expectations ?? pinnedExpectations())[rules.releaseId] ?? { installed: false };
  if (!expected.installed) {
    if (rules === BSB_RULES) throw unavailableData(rules.unreadable);
    return undefined;
  }
  const check = (value: unknown) => checkConnectionIndex(value, rules, expected.count);
  if (sources.fetch) {
    let value: unknown;
    try {
      value = await sources.fetch(indexPath(rules.releaseId));
    } catch {
      throw unavailableData(rules.unreadable);
    }
    return check(value);
  }
  return documentLoader.load({
    path: indexPath(rules.releaseId),
    releaseId: rules.releaseId,
    ...(expected.digest ? { digest: expected.digest } : {}),
    check,
    unreadable: () => unavailableData(rules.unreadable),
    invalid: () => unavailableData(rules.invalid),
  });
}

/** The BSB footnote index, checked. */
export async function loadBsbConnections(sources: ConnectionSources = {}): Promise<ConnectionIndexFile> {
  return (await loadIndex(BSB_RULES, sources))!;
}

/** The BSB index with its records followed by the MSB and heading records (those installed). */
export async function loadAllConnections(sources: ConnectionSources = {}): Promise<ConnectionIndexFile> {
  const [bsb, msb, headings] = await Promise.all([
    loadIndex(BSB_RULES, sources),
    loadIndex(MSB_RULES, sources),
    loadIndex(HEADING_RULES, sources),
  ]);
  return { ...bsb!, connections: [...bsb!.connections, ...(msb?.connections ?? []), ...(headings?.connections ?? [])] };
}

/**
 * The merged classification list: the expanded records, then the first records none of whose
 * connections an expanded record already classifies. Read past any cache; both files at once.
 */
export async function loadClassifications(sources: ConnectionSources = {}): Promise<Classification[]> {
  const expectations = sources.expectations ?? pinnedExpectations();
  const fetch = sources.fetch;
  const read = async (releaseId: string, unreadable: string): Promise<unknown> => {
    const path = indexPath(releaseId);
    try {
      if (fetch) return await fetch(path, { bypassCache: true });
      const response = await globalThis.fetch(path, { cache: 'no-store' });
      if (!response.ok) throw new Error(String(response.status));
      return JSON.parse(await response.text()) as unknown;
    } catch {
      throw unavailableData(unreadable);
    }
  };
  const first = expectations[LABELS_RELEASE] ?? { installed: false };
  const expanded = expectations[EXPANDED_RELEASE] ?? { installed: false };
  const [firstRecords, expandedRecords] = await Promise.all([
    first.installed ? read(LABELS_RELEASE, m.labelsUnreadable).then(checkFirstClassifications) : Promise.resolve([]),
    expanded.installed
      ? read(EXPANDED_RELEASE, m.expandedUnreadable).then((value) => checkExpandedClassifications(value, expanded))
      : Promise.resolve([]),
  ]);
  return mergeClassifications(firstRecords, expandedRecords);
}

export function mergeClassifications(first: readonly Classification[], expanded: readonly Classification[]): Classification[] {
  const covered = new Set(expanded.flatMap((record) => record.connectionIds));
  return [...expanded, ...first.filter((record) => !record.connectionIds.some((id) => covered.has(id)))];
}

// ---- pairs and selection --------------------------------------------------------------------

const serialise = (ranges: readonly Range[]) => ranges.map((r) => `${r.start}-${r.end}`).join(',');

/** The same key for a record and its reciprocal: the two range lists, sorted. */
export function pairKey(record: ConnectionRecord): string {
  return [serialise(record.sourceRanges), serialise(record.targetRanges)].sort().join('|');
}

/** Records joined into passage pairs, in order of first appearance. */
export function passagePairs(records: readonly ConnectionRecord[]): ConnectionRecord[][] {
  const pairs = new Map<string, ConnectionRecord[]>();
  for (const record of records) {
    const key = pairKey(record);
    const pair = pairs.get(key);
    if (pair) pair.push(record);
    else pairs.set(key, [record]);
  }
  return [...pairs.values()];
}

export function overlaps(record: ConnectionRecord, ranges: readonly Range[]): boolean {
  const own = [...record.sourceRanges, ...record.targetRanges];
  return ranges.some((range) => own.some((r) => rangesOverlap(range, r)));
}

export function startsInNewTestament(ranges: readonly Range[]): boolean {
  return ranges.length > 0 && !isOldTestament(parseAnchor(ranges[0]!.start).book);
}

export function newTestamentSide(record: ConnectionRecord): readonly Range[] {
  return startsInNewTestament(record.sourceRanges) ? record.sourceRanges : record.targetRanges;
}

export function oldTestamentSide(record: ConnectionRecord): readonly Range[] {
  return startsInNewTestament(record.sourceRanges) ? record.targetRanges : record.sourceRanges;
}

export function classificationOf(id: string, classifications: readonly Classification[]): Classification | undefined {
  return classifications.find((c) => c.connectionIds.includes(id));
}

/** The first record id of each passage pair that overlaps the ranges, in list order. */
export function connectionsOfPassage(records: readonly ConnectionRecord[], ranges: readonly Range[]): string[] {
  return passagePairs(records.filter((record) => overlaps(record, ranges))).map((pair) => pair[0]!.id);
}

export interface ResolvedConnection {
  readonly id: string;
  readonly citations: readonly ConnectionRecord[];
  readonly label: Classification | undefined;
  readonly ntRanges: readonly Range[];
  readonly otRanges: readonly Range[];
}

export function resolveConnection(
  id: string,
  records: readonly ConnectionRecord[],
  classifications: readonly Classification[],
): ResolvedConnection {
  const record = records.find((r) => r.id === id);
  if (!record) throw unavailableData(m.unknownConnection);
  const key = pairKey(record);
  const label = classificationOf(id, classifications);
  const reviewed = label?.displayNtRanges !== undefined;
  return {
    id,
    citations: records.filter((r) => pairKey(r) === key),
    label,
    ntRanges: reviewed ? label.displayNtRanges! : newTestamentSide(record),
    otRanges: reviewed ? label.otRanges : oldTestamentSide(record),
  };
}

/** The panel's filter applies to records, before they are joined into pairs. */
export function panelPairs(
  records: readonly ConnectionRecord[],
  ranges: readonly Range[],
  filter: ConnectionFilter,
  classifications: readonly Classification[],
): ConnectionRecord[][] {
  const kept = records.filter((record) => {
    if (!overlaps(record, ranges)) return false;
    if (filter === 'all') return true;
    const containing = classifications.filter((c) => c.connectionIds.includes(record.id));
    if (filter === 'unclassified') return containing.length === 0;
    return containing.some((c) => c.kind === filter);
  });
  return passagePairs(kept);
}

export interface CatalogEntry {
  readonly records: readonly ConnectionRecord[];
  readonly ntSide: readonly Range[];
  readonly otSide: readonly Range[];
  readonly classification: Classification | undefined;
}

export function catalogEntries(records: readonly ConnectionRecord[], classifications: readonly Classification[]): CatalogEntry[] {
  return passagePairs(records).map((pair) => {
    const ntRecord = pair.find((r) => startsInNewTestament(r.sourceRanges)) ?? pair[0]!;
    return {
      records: pair,
      ntSide: newTestamentSide(ntRecord),
      otSide: oldTestamentSide(ntRecord),
      classification: classifications.find((c) => pair.some((r) => c.connectionIds.includes(r.id))),
    };
  });
}

export interface CatalogQuery {
  readonly nt: string;
  readonly ot: string;
  readonly category: string;
  readonly page: number;
}

export const CATALOG_PAGE_SIZE = 20;

const startsInBook = (ranges: readonly Range[], book: string) => ranges.some((r) => parseAnchor(r.start).book === book);

export function filterCatalog(entries: readonly CatalogEntry[], query: CatalogQuery): { entries: CatalogEntry[]; page: number; pages: number; count: number } {
  const passing = entries.filter(
    (entry) =>
      (!query.nt || startsInBook(entry.ntSide, query.nt)) &&
      (!query.ot || startsInBook(entry.otSide, query.ot)) &&
      (!query.category ||
        (query.category === 'unclassified' ? !entry.classification : entry.classification?.kind === query.category)),
  );
  const pages = Math.max(1, Math.ceil(passing.length / CATALOG_PAGE_SIZE));
  const page = Math.min(Math.max(1, Math.floor(query.page) || 1), pages);
  return { entries: passing.slice((page - 1) * CATALOG_PAGE_SIZE, page * CATALOG_PAGE_SIZE), page, pages, count: passing.length };
}

/** A typed passage for one side of a manual comparison; its message when it is not acceptable. */
export function checkManualSide(text: string, testament: 'old' | 'new'): Range[] {
  const ranges = parseRangeList(text);
  for (const range of ranges) {
    for (const anchor of [range.start, range.end]) {
      if (isOldTestament(parseAnchor(anchor).book) !== (testament === 'old')) {
        throw unavailableData(testament === 'old' ? m.chooseOld : m.chooseNew);
      }
    }
  }
  const verses = ranges.reduce((sum, range) => sum + expandRange(range).length, 0);
  if (verses > 60) throw unavailableData(m.tooManyVerses);
  return ranges;
}

export type DisplayMode = 'publisher' | 'reviewed' | 'manual';

export interface DisplaySides {
  readonly mode: DisplayMode;
  /** Source then target for publisher sides; New then Old Testament for reviewed and manual ones. */
  readonly sides: readonly [readonly Range[], readonly Range[]];
  readonly ntInput: readonly Range[];
  readonly otInput: readonly Range[];
  readonly ntText?: string;
  readonly otText?: string;
  readonly error?: string;
}

/** The passages shown for a selected record, from the address's display keys. */
export function displaySides(record: ConnectionRecord, label: Classification | undefined, params: URLSearchParams): DisplaySides {
  let result: DisplaySides = {
    mode: 'publisher',
    sides: [record.sourceRanges, record.targetRanges],
    ntInput: newTestamentSide(record),
    otInput: oldTestamentSide(record),
  };
  if (params.get('display') === 'publisher') return result;
  if (label?.displayNtRanges) {
    result = { ...result, mode: 'reviewed', sides: [label.displayNtRanges, label.otRanges], ntInput: label.displayNtRanges, otInput: label.otRanges };
  }
  const ntText = params.get('ntDisplay');
  const otText = params.get('otDisplay');
  if (ntText !== null && otText !== null) {
    try {
      const nt = checkManualSide(ntText, 'new');
      const ot = checkManualSide(otText, 'old');
      return { mode: 'manual', sides: [nt, ot], ntInput: nt, otInput: ot, ntText, otText };
    } catch (error) {
      return { ...result, error: error instanceof Error ? error.message : String(error) };
    }
  }
  return result;
}
