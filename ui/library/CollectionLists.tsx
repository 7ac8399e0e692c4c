/**
 * The lists of the three collections built from the library index: Textual Comparisons, Greek
 * Word Studies and the Greek Lexicon. Each filters the index's entries by the route (the shared
 * "Find in this collection" text first, then its own filters), pages them and links every entry
 * to its own address.
 */
import { micromark } from 'micromark';
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { studyAddress } from '../foundations/addresses';
import { findBook, formatRanges } from '../foundations/references';
import { transliterateGreek } from '../original-languages';
import { filterList, searchableComparisons, searchableLemmas, searchableStudies } from './collectionFilter';
import { useLibraryIndex } from './indexContext';
import type { ComparisonEntry, LemmaEntry } from './libraryIndex';
import { numbers, PAGE_SIZES, Pager, pageSlice, SaveButton } from './listParts';
import { listMessages as m } from './messages';
import type { LibraryViewProps } from './registry';
import { DEFAULT_ROUTE, libraryRouteAddress, type LibraryRoute } from './route';

function ListIntro({ type, text }: { type: string; text: string }): JSX.Element {
  return (
    <div class="library-list-intro">
      <p class="eyebrow">{type}</p>
      <p>{text}</p>
    </div>
  );
}

function FilterSelect({
  label,
  value,
  options,
  onChange,
}: {
  label: string;
  value: string;
  options: readonly { value: string; label: string }[];
  onChange: (value: string) => void;
}): JSX.Element {
  return (
    <label class="library-select">
      <span>{label}</span>
      <select value={value} onChange={(event) => onChange(event.currentTarget.value)}>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}

// --- Textual Comparisons -------------------------------------------------------------------------

/** The study address that opens a comparison with its passage. */
export function comparisonLink(entry: ComparisonEntry): string {
  return studyAddress(entry.ranges, 'BSB', entry.presentation === 'publisher-note' ? 'notes' : 'compare', entry.id);
}

function bookOf(anchor: string): string {
  return anchor.slice(0, anchor.indexOf('.'));
}

/** The books of every range start of every comparison, in canonical order. */
export function coveredBooks(entries: readonly ComparisonEntry[]): string[] {
  const codes = new Set(entries.flatMap((entry) => entry.ranges.map((range) => bookOf(range.start))));
  return [...codes].sort((a, b) => (findBook(a)?.order ?? 999) - (findBook(b)?.order ?? 999));
}

export function filterComparisons(entries: readonly ComparisonEntry[], route: LibraryRoute): ComparisonEntry[] {
  return filterList(searchableComparisons(entries), route.q).filter(
    (entry) =>
      (!route.book || (entry.ranges[0]?.start ?? '').startsWith(`${route.book}.`)) &&
      (!route.kind || entry.presentation === route.kind),
  );
}

/** A summary in CommonMark without extensions; raw HTML is never rendered (it shows as text). */
function Summary({ text }: { text: string }): JSX.Element {
  const html = useMemo(() => micromark(text), [text]);
  return <div class="library-summary" dangerouslySetInnerHTML={{ __html: html }} />;
}

export function ComparisonList(props: LibraryViewProps): JSX.Element {
  const { route, navigate } = props;
  const index = useLibraryIndex();
  const covered = useMemo(() => coveredBooks(index.comparisons), [index]);
  const entries = useMemo(() => filterComparisons(index.comparisons, route), [index, route]);
  const slice = pageSlice(entries.length, PAGE_SIZES.comparisons, route.page);
  const go = (changes: Partial<LibraryRoute>) => navigate(libraryRouteAddress(route, { ...changes, page: 1 }));
  const bookOptions = [
    { value: '', label: m.allBooks },
    ...(route.book && !covered.includes(route.book)
      ? [{ value: route.book, label: m.uncoveredBook(findBook(route.book)?.name ?? route.book) }]
      : []),
    ...covered.map((code) => ({ value: code, label: findBook(code)?.name ?? code })),
  ];
  return (
    <div class="library-list">
      <ListIntro
        type={index.comparisons.length > 0 && index.comparisons.every((entry) => entry.status === 'publisher-note') ? m.footnoteComparisonsType : m.comparisonsType}
        text={m.comparisonsIntro}
      />
      <div class="library-filters">
        <FilterSelect label={m.bookFilter} value={route.book} options={bookOptions} onChange={(book) => go({ book })} />
        <FilterSelect
          label={m.presentationFilter}
          value={route.kind}
          options={[
            { value: '', label: m.allComparisons },
            { value: 'comparison', label: m.editionComparison },
            { value: 'publisher-note', label: m.publisherNoteComparison },
          ]}
          onChange={(kind) => go({ kind })}
        />
      </div>
      <p class="library-count" role="status">
        {m.comparisonCount(numbers.format(entries.length), entries.length)}
      </p>
      {entries.length === 0 ? (
        <p class="notice">
          {m.noComparisons}
          <a href={libraryRouteAddress(route, { book: '', kind: '', q: '', page: 1 })}>{m.clearComparisonFilters}</a>
        </p>
      ) : (
        <ul class="library-cards-list">
          {entries.slice(slice.start, slice.end).map((entry) => {
            const link = comparisonLink(entry);
            const passage = formatRanges(entry.ranges);
            return (
              <li key={entry.id} class="library-entry">
                <div class="library-entry-top">
                  <p class="eyebrow">
                    {entry.presentation === 'publisher-note' ? m.publisherNoteComparison : m.textualComparison} · {passage}
                  </p>
                  <SaveButton
                    item={{ url: link, label: entry.title, detail: passage }}
                    bookmarks={props.bookmarks}
                    toggle={props.toggleBookmark}
                  />
                </div>
                <h2>
                  <a href={link}>{entry.title}</a>
                </h2>
                <Summary text={entry.summary} />
                <p class="library-entry-foot muted">
                  {entry.status === 'publisher-note' ? m.footnoteComparisonFoot : m.comparisonFoot}
                  {entry.publisherNoteCount !== 0 && m.pinnedNotes(numbers.format(entry.publisherNoteCount))}
                </p>
                <a class="library-action" href={link}>
                  {m.openWithPassage}
                </a>
              </li>
            );
          })}
        </ul>
      )}
      <Pager slice={slice} href={(page) => libraryRouteAddress(route, { page })} />
    </div>
  );
}

// --- Greek Word Studies --------------------------------------------------------------------------

export function StudyList(props: LibraryViewProps): JSX.Element {
  const { route, navigate } = props;
  const index = useLibraryIndex();
  const filtered = useMemo(() => filterList(searchableStudies(index.articles), route.q), [index, route.q]);
  const categories = useMemo(
    () => [...new Set(filtered.map((entry) => entry.category))].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0)),
    [filtered],
  );
  const entries = route.category ? filtered.filter((entry) => entry.category === route.category) : filtered;
  const slice = pageSlice(entries.length, PAGE_SIZES.studies, route.page);
  return (
    <div class="library-list">
      <ListIntro type={m.studiesType} text={m.studiesIntro} />
      <div class="library-filters">
        <FilterSelect
          label={m.categoryFilter}
          value={route.category}
          options={[{ value: '', label: m.allCategories }, ...categories.map((category) => ({ value: category, label: category }))]}
          onChange={(category) => navigate(libraryRouteAddress(route, { category, page: 1 }))}
        />
      </div>
      <p class="library-count" role="status">
        {m.studyCount(numbers.format(entries.length), entries.length)}
      </p>
      {entries.length === 0 ? (
        <p class="notice">{m.noStudies}</p>
      ) : (
        <ul class="library-cards-list">
          {entries.slice(slice.start, slice.end).map((entry) => {
            const address = libraryRouteAddress(route, { article: entry.slug });
            return (
              <li key={entry.slug} class="library-entry">
                <div class="library-entry-top">
                  <p class="eyebrow">
                    {m.greekWordStudy} · {entry.category}
                  </p>
                  <SaveButton
                    item={{ url: libraryRouteAddress(DEFAULT_ROUTE, { view: 'articles', article: entry.slug }), label: entry.title, detail: entry.subtitle }}
                    bookmarks={props.bookmarks}
                    toggle={props.toggleBookmark}
                  />
                </div>
                <h2>
                  <a href={address}>{entry.title}</a>
                </h2>
                <p class="library-entry-subtitle">{entry.subtitle}</p>
                <p>{entry.description}</p>
                <p class="library-entry-foot muted">{m.byline(entry.author)}</p>
                <a class="library-action" href={address}>
                  {m.readStudy}
                </a>
              </li>
            );
          })}
        </ul>
      )}
      <Pager slice={slice} href={(page) => libraryRouteAddress(route, { page })} />
    </div>
  );
}

// --- Greek Lexicon -------------------------------------------------------------------------------

export function filterLemmas(entries: readonly LemmaEntry[], route: LibraryRoute): LemmaEntry[] {
  const filtered = filterList(searchableLemmas(entries), route.q);
  return route.kind === 'with-study' ? filtered.filter((entry) => entry.articleSlugs.length > 0) : filtered;
}

export function definitionSummary(entry: LemmaEntry): string {
  if (entry.definitions.length === 1) return entry.definitions[0]!.brief;
  return entry.definitions.length > 1 ? m.multipleEntries : m.noDefinition;
}

export function LexiconList(props: LibraryViewProps): JSX.Element {
  const { route, navigate } = props;
  const index = useLibraryIndex();
  const entries = useMemo(() => filterLemmas(index.words, route), [index, route.q, route.kind]);
  const slice = pageSlice(entries.length, PAGE_SIZES.lemmas, route.page);
  return (
    <div class="library-list">
      <ListIntro type={m.lexiconType} text={m.lexiconIntro} />
      <div class="library-filters">
        <FilterSelect
          label={m.availabilityFilter}
          value={route.kind === 'with-study' ? 'with-study' : ''}
          options={[
            { value: '', label: m.allLemmas },
            { value: 'with-study', label: m.withStudy },
          ]}
          onChange={(kind) => navigate(libraryRouteAddress(route, { kind, page: 1 }))}
        />
      </div>
      <p class="library-count" role="status">
        {m.lemmaCount(numbers.format(entries.length), entries.length)}
      </p>
      {entries.length === 0 ? (
        <p class="notice">{m.noLemmas}</p>
      ) : (
        <ul class="library-lemmas">
          {entries.slice(slice.start, slice.end).map((entry) => {
            const address = libraryRouteAddress(route, { lemma: entry.lemmaId, page: 1 });
            const transliteration = transliterateGreek(entry.lemma);
            return (
              <li key={entry.lemmaId} class="library-lemma">
                <div class="library-lemma-head">
                  <a href={address} lang="grc" class="library-lemma-link">
                    {entry.lemma}
                  </a>
                  <span class="library-lemma-translit">{transliteration}</span>
                </div>
                <p class="library-lemma-definition">{definitionSummary(entry)}</p>
                <p class="library-lemma-meta muted">
                  {m.occurrences(numbers.format(entry.occurrenceCount), entry.occurrenceCount)}
                  {entry.articleSlugs.length > 0 && <span class="library-badge">{m.studyAvailable}</span>}
                </p>
                <SaveButton
                  item={{ url: libraryRouteAddress(DEFAULT_ROUTE, { view: 'lexicon', lemma: entry.lemmaId }), label: entry.lemma, detail: transliteration }}
                  bookmarks={props.bookmarks}
                  toggle={props.toggleBookmark}
                />
              </li>
            );
          })}
        </ul>
      )}
      <Pager slice={slice} href={(page) => libraryRouteAddress(route, { page })} />
    </div>
  );
}
