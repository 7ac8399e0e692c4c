/**
 * Encyclopedia catalogs, articles and the background references of a passage. Catalogs and
 * background files belong to the reference-annotation release; article files to the
 * encyclopedia release, each read against the digest its catalog entry gives.
 */
import { unavailableData } from '../../foundations/dataErrors';
import { expandRange, parseAnchor, type Range } from '../../foundations/references';
import { VerifiedLoader, type BytesFetch } from '../../foundations/verifiedLoad';
import { annotationStore, type AnnotationStore } from './annotations';
import { encyclopediaRelease, type EncyclopediaRelease, type EncyclopediaWork } from './libraryReleases';
import { libraryMessages as m } from './messages';

export interface CatalogEntry {
  readonly id: string;
  readonly title: string;
  readonly label: string;
  readonly letter: string;
  readonly preview: string;
  readonly kind: 'article' | 'front-matter';
  readonly sha256: string;
}

export interface WorkCatalog extends EncyclopediaWork {
  readonly entries: readonly CatalogEntry[];
}

export interface Catalog {
  readonly schemaVersion: 1;
  readonly releaseId: string;
  readonly works: readonly WorkCatalog[];
}

export interface Article {
  readonly schemaVersion: 1;
  readonly releaseId: string;
  readonly work: string;
  readonly id: string;
  readonly title: string;
  readonly label: string;
  readonly textSha256: string;
  readonly source: string;
  readonly paragraphs: readonly string[];
  readonly redirect: { readonly label: string; readonly targets: readonly string[]; readonly status: string } | null;
}

export interface BackgroundRow {
  readonly work: string;
  readonly id: string;
  readonly matches: readonly (readonly [number, number])[];
}

export interface BackgroundReference {
  readonly work: WorkCatalog;
  readonly entry: CatalogEntry;
  /** The paragraph of the first kept match. */
  readonly paragraph: number;
}

export const BACKGROUND_VERSE_LIMIT = 200;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export interface EncyclopediaLoader {
  loadCatalog(signal?: AbortSignal, initial?: string): Promise<Catalog>;
  loadArticle(work: string, entry: CatalogEntry, signal?: AbortSignal): Promise<Article>;
  /** Background references of the selection, in chapter and file order; throws the limit message past 200 verses. */
  backgroundReferences(ranges: readonly Range[], signal?: AbortSignal): Promise<BackgroundReference[]>;
}

export function createEncyclopediaLoader(
  store: AnnotationStore,
  release: EncyclopediaRelease | undefined,
  fetchBytes?: BytesFetch,
): EncyclopediaLoader {
  const articles = new VerifiedLoader(fetchBytes ? { fetchBytes } : {});
  const catalogs = new Map<string, Promise<Catalog>>();

  async function readCatalog(signal: AbortSignal | undefined, initial: string | undefined): Promise<Catalog> {
    const top = await store.readFile('catalog.json', signal);
    if (!isRecord(top) || !Array.isArray(top.works) || top.works.length !== 2) throw unavailableData(m.catalogIncomplete);
    const works = await Promise.all(
      (top.works as Record<string, unknown>[]).map(async (work) => {
        const id = String(work.id);
        const file = await store.readFile(initial ? `catalog/${id}/${initial}.json` : `catalog/${id}.json`, signal);
        if (!isRecord(file) || !Array.isArray(file.entries)) throw unavailableData(m.catalogIncomplete);
        const known = release?.works.find((w) => w.id === id);
        const catalog: WorkCatalog = {
          id,
          title: String(file.title ?? work.title),
          shortTitle: known?.shortTitle ?? id,
          year: String(file.year ?? work.year),
          editors: String(file.editors ?? work.editors),
          articleCount: Number(file.articleCount ?? work.articleCount),
          entries: file.entries as CatalogEntry[],
        };
        if (!initial && catalog.entries.length !== catalog.articleCount + 1) throw unavailableData(m.catalogIncomplete);
        return catalog;
      }),
    );
    return { schemaVersion: 1, releaseId: String(top.releaseId), works };
  }

  // The complete catalog and each initial's are kept for the program's life (the same object each
  // time, so what is prepared from one is reused); a failed load is tried again next time. They are
  // read past any one caller's signal, since every later caller shares the read.
  let whole: Catalog | undefined;
  function loadCatalog(_signal?: AbortSignal, initial?: string): Promise<Catalog> {
    // Once the complete catalog is here, an initial's rows are picked from it.
    if (whole) return Promise.resolve(whole);
    if (initial) return remembered(initial, () => readCatalog(undefined, initial));
    return remembered('', () =>
      readCatalog(undefined, undefined).then((catalog) => {
        whole = catalog;
        return catalog;
      }),
    );
  }

  function remembered(key: string, read: () => Promise<Catalog>): Promise<Catalog> {
    let pending = catalogs.get(key);
    if (!pending) {
      pending = read();
      catalogs.set(key, pending);
      pending.catch(() => catalogs.delete(key));
    }
    return pending;
  }

  return {
    loadCatalog,
    async loadArticle(work, entry, signal) {
      if (!release) throw unavailableData(m.encyclopediaUnreadable);
      return articles.load({
        path: `${release.basePath}/articles/${work}/${entry.id}.json`,
        digest: entry.sha256,
        releaseId: release.releaseId,
        check: (value) => {
          if (
            !isRecord(value) ||
            value.schemaVersion !== 1 ||
            value.work !== work ||
            value.id !== entry.id ||
            value.title !== entry.title ||
            !Array.isArray(value.paragraphs)
          ) {
            throw unavailableData(m.articleIncomplete);
          }
          return value as unknown as Article;
        },
        unreadable: () => unavailableData(m.encyclopediaUnreadable),
        invalid: () => unavailableData(m.articleIncomplete),
        mismatch: () => unavailableData(m.encyclopediaMismatch),
        ...(signal ? { signal } : {}),
      });
    },
    async backgroundReferences(ranges, signal) {
      const verses = ranges.flatMap((range) => expandRange(range));
      if (verses.length > BACKGROUND_VERSE_LIMIT) throw unavailableData(m.tooManyVerses);
      const selected = new Set(verses);
      const chapters: string[] = [];
      for (const anchor of verses) {
        const { book, chapter } = parseAnchor(anchor);
        const key = `${book}.${chapter}`;
        if (!chapters.includes(key)) chapters.push(key);
      }
      const [catalog, files] = await Promise.all([
        loadCatalog(signal),
        Promise.all(
          chapters.map(async (key) => {
            const path = `background/${key}.json`;
            if (!(await store.has(path, signal))) return [] as BackgroundRow[];
            const rows = await store.readFile(path, signal);
            if (!Array.isArray(rows)) throw unavailableData(m.annotationsOtherText);
            return rows as BackgroundRow[];
          }),
        ),
      ]);
      const merged = new Map<string, { work: string; id: string; matches: [number, number][] }>();
      files.forEach((rows, index) => {
        const key = chapters[index]!;
        for (const row of rows) {
          const kept = row.matches.filter(([verse]) => selected.has(`${key}.${verse}`));
          if (kept.length === 0) continue;
          const id = `${row.work}/${row.id}`;
          const entry = merged.get(id);
          if (entry) entry.matches.push(...kept.map(([v, p]) => [v, p] as [number, number]));
          else merged.set(id, { work: row.work, id: row.id, matches: kept.map(([v, p]) => [v, p] as [number, number]) });
        }
      });
      const out: BackgroundReference[] = [];
      for (const row of merged.values()) {
        const work = catalog.works.find((w) => w.id === row.work);
        const entry = work?.entries.find((e) => e.id === row.id);
        if (work && entry) out.push({ work, entry, paragraph: row.matches[0]![1] });
      }
      return out;
    },
  };
}

let shared: EncyclopediaLoader | undefined;

export function encyclopediaLoader(): EncyclopediaLoader {
  shared ??= createEncyclopediaLoader(annotationStore(), encyclopediaRelease);
  return shared;
}

/** `/library?view=encyclopedias&work=<work>&entry=<id>`, with the paragraph as a fragment when given. */
export function encyclopediaEntryAddress(work: string, id: string, paragraph?: number): string {
  const address = `/library?view=encyclopedias&work=${encodeURIComponent(work)}&entry=${encodeURIComponent(id)}`;
  return paragraph === undefined ? address : `${address}#encyclopedia-${work}-${id}-p-${paragraph}`;
}
