/**
 * The Gospel parallels collection of the Study Library: find the groups of BSB publisher sections
 * by passage or heading, then read every account of a group side by side in an English edition.
 * Every choice lives in the address; the view rebuilds its state from it after each navigation.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress } from '../../foundations/addresses';
import type { Note } from '../../foundations/chapterFile';
import { isCancellation } from '../../foundations/dataErrors';
import { getEditionLoader, type PassageRecord } from '../../foundations/editionLoader';
import { expandRange, formatAnchor, formatRanges, parseAnchor, type Range } from '../../foundations/references';
import { editionRegistry } from '../../foundations/releases';
import type { LibraryViewProps } from '../../library';
import { parallelsMessages as m } from './messages';
import {
  loadParallels,
  matchGroups,
  PAGE_SIZE,
  pageCount,
  parallelGroups,
  parallelsAddress,
  parsePassage,
  pinnedParallels,
  sectionPassages,
  type ParallelGroup,
  type ParallelSection,
  type ParallelsState,
} from './parallelsData';
import './parallels.css';

const englishEditions = () => editionRegistry.editions.filter((edition) => edition.language === 'en');

function stateOf(params: URLSearchParams): ParallelsState {
  const edition = params.get('parallelEdition') ?? '';
  const page = Number(params.get('page') ?? '1');
  return {
    passage: params.get('passage') ?? '',
    q: params.get('q') ?? '',
    parallel: params.get('parallel') ?? '',
    edition: englishEditions().some((e) => e.editionId === edition) ? edition : 'BSB',
    page: Number.isInteger(page) && page > 1 ? page : 1,
  };
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

interface Account {
  readonly range: Range;
  readonly own: boolean;
  readonly record: PassageRecord;
  readonly notes: readonly Note[];
}

/** Loads every account of the selected section's group in the edition, with its publisher notes. */
async function loadAccounts(section: ParallelSection, editionId: string, signal: AbortSignal): Promise<Account[]> {
  const loader = getEditionLoader(editionId);
  return Promise.all(
    sectionPassages(section).map(async (range) => {
      let record: PassageRecord;
      let chapters;
      try {
        [record, chapters] = await Promise.all([loader.getPassage([range], { signal }), loader.getReadingChapters([range], { signal })]);
      } catch (error) {
        if (isCancellation(error)) throw error;
        throw new Error(m.readingFailed);
      }
      if (record.coverage.some((entry) => entry.dataState !== 'available')) throw new Error(m.readingFailed);
      const verses = new Set(expandRange(range));
      const listed = new Set(record.coverage.flatMap((entry) => entry.publisherNoteIds));
      const notes = new Map<string, Note>();
      for (const chapter of chapters) {
        for (const note of chapter.notes) {
          if (verses.has(note.anchor) || listed.has(note.id)) notes.set(note.id, note);
        }
      }
      for (const id of listed) if (!notes.has(id)) throw new Error(m.noteMissing);
      return { range, own: range === section.sourceRange, record, notes: [...notes.values()] };
    }),
  );
}

export function ParallelsView(props: LibraryViewProps): JSX.Element {
  const state = useMemo(() => stateOf(props.params), [props.locationKey]);
  const [sections, setSections] = useState<ParallelSection[] | undefined>(undefined);
  const [loadError, setLoadError] = useState<string | undefined>(undefined);
  const [passageInput, setPassageInput] = useState(state.passage);
  const [filterInput, setFilterInput] = useState(state.q);

  useEffect(() => {
    setPassageInput(state.passage);
    setFilterInput(state.q);
  }, [state.passage, state.q]);

  useEffect(() => {
    let live = true;
    loadParallels().then(
      (found) => live && setSections(found),
      (error: unknown) => live && setLoadError(errorText(error)),
    );
    return () => {
      live = false;
    };
  }, []);

  const go = (changes: Partial<ParallelsState>) => props.navigate(parallelsAddress({ ...state, ...changes }));
  const groups = useMemo(() => (sections ? parallelGroups(sections) : []), [sections]);
  const passage = parsePassage(state.passage);
  const matches = sections && 'ranges' in passage ? matchGroups(groups, passage.ranges, state.q, formatRanges) : [];
  const pages = pageCount(matches.length);
  const page = Math.min(state.page, pages);
  const shown = matches.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE);
  const selected = sections && state.parallel ? sections.find((section) => section.id === state.parallel) : undefined;
  const selectedGroup = selected ? groups.find((group) => group.includes(selected)) : undefined;
  const release = pinnedParallels();

  return (
    <div class="parallels-view">
      <header class="parallels-head">
        <p class="eyebrow">{m.eyebrow}</p>
        <h2>{m.title}</h2>
        <p>{m.lead}</p>
      </header>
      <form
        class="parallels-form"
        onSubmit={(event) => {
          event.preventDefault();
          go({ passage: passageInput.trim(), parallel: '', page: 1 });
        }}
      >
        <label>
          {m.passageLabel}
          <input type="text" value={passageInput} placeholder={m.passagePlaceholder} onInput={(e) => setPassageInput(e.currentTarget.value)} />
        </label>
        <button type="submit">{m.find}</button>
        <button type="button" class="quiet" onClick={() => go({ passage: '', q: '', parallel: '', page: 1 })}>
          {m.browseAll}
        </button>
      </form>
      <div class="parallels-filters">
        <label>
          {m.filterLabel}
          <input
            type="search"
            value={filterInput}
            placeholder={m.filterPlaceholder}
            onInput={(e) => {
              const q = e.currentTarget.value;
              setFilterInput(q);
              props.navigate(parallelsAddress({ ...state, q, parallel: '', page: 1 }), { replace: true });
            }}
          />
        </label>
        <label>
          {m.editionLabel}
          <select value={state.edition} onChange={(e) => go({ edition: e.currentTarget.value })}>
            {englishEditions().map((edition) => (
              <option key={edition.editionId} value={edition.editionId}>
                {edition.name}
              </option>
            ))}
          </select>
        </label>
      </div>

      {loadError !== undefined && (
        <p class="parallels-error" role="alert">
          {loadError}
        </p>
      )}
      {'error' in passage && (
        <p class="parallels-error" role="alert">
          {passage.error}
        </p>
      )}
      {!sections && loadError === undefined && <p role="status">{m.loading}</p>}

      {sections && state.parallel && !selected && <p class="notice">{m.unavailable}</p>}
      {selected && selectedGroup && (
        <GroupReading
          key={`${selected.id}/${state.edition}`}
          section={selected}
          group={selectedGroup}
          edition={state.edition}
          onClose={() => go({ parallel: '' })}
        />
      )}

      {sections && 'ranges' in passage && (
        <>
          <p class="parallels-count" role="status">
            {m.count(matches.length.toLocaleString(), page.toLocaleString(), pages.toLocaleString())}
          </p>
          {matches.length === 0 && <p class="notice">{m.noMatch}</p>}
          <ul class="parallels-list">
            {shown.map(({ group, representative }) => {
              const target = parallelsAddress({ passage: '', q: '', parallel: representative.id, edition: state.edition, page: 1 });
              const current = selectedGroup === group;
              return (
                <li key={representative.id} class="parallels-entry">
                  <h3>{representative.title}</h3>
                  <p>{formatRanges(sectionPassages(representative))}</p>
                  <p class="muted">{m.publisherSectionAt(formatRanges([representative.sourceRange]))}</p>
                  <a
                    href={target}
                    aria-current={current ? 'true' : undefined}
                    onClick={(event) => {
                      if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
                      event.preventDefault();
                      event.stopPropagation();
                      go({ parallel: representative.id });
                    }}
                  >
                    {m.readAccounts}
                  </a>
                </li>
              );
            })}
          </ul>
          {matches.length > PAGE_SIZE && (
            <nav class="parallels-pages" aria-label={m.pages}>
              <button type="button" class="quiet" disabled={page <= 1} onClick={() => go({ page: page - 1, parallel: '' })}>
                {m.previous}
              </button>
              <button type="button" class="quiet" disabled={page >= pages} onClick={() => go({ page: page + 1, parallel: '' })}>
                {m.next}
              </button>
            </nav>
          )}
        </>
      )}

      <details class="parallels-about">
        <summary>{m.about}</summary>
        <p>{m.aboutText((release?.groups ?? groups.length).toLocaleString(), (release?.records ?? sections?.length ?? 0).toLocaleString())}</p>
        {release?.canonCheck && (
          <p>
            {m.canonCheck(
              (release.canonCheck.agrees ?? 0).toLocaleString(),
              (release.canonCheck['agrees-in-part'] ?? 0).toLocaleString(),
              (release.canonCheck.disagrees ?? 0).toLocaleString(),
            )}
          </p>
        )}
        <a href="/about/sources">{m.sourcesLink}</a>
      </details>
    </div>
  );
}

function GroupReading(props: { section: ParallelSection; group: ParallelGroup; edition: string; onClose: () => void }) {
  const { section, group, edition } = props;
  const headingRef = useRef<HTMLHeadingElement>(null);
  const [accounts, setAccounts] = useState<Account[] | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const editionName = editionRegistry.find(edition)?.name ?? edition;

  useEffect(() => headingRef.current?.focus(), [section.id]);
  useEffect(() => {
    const controller = new AbortController();
    loadAccounts(section, edition, controller.signal).then(
      (found) => !controller.signal.aborted && setAccounts(found),
      (failure: unknown) => !controller.signal.aborted && !isCancellation(failure) && setError(errorText(failure)),
    );
    return () => controller.abort();
  }, [section.id, edition]);

  const headingId = `parallel-${section.id}`;
  return (
    <section class="parallel-reading" aria-labelledby={headingId}>
      <button type="button" class="quiet parallel-close" onClick={props.onClose}>
        {m.closeReading}
      </button>
      <h3 id={headingId} ref={headingRef} tabIndex={-1}>
        {section.title}
      </h3>
      <p class="muted">{m.sourceSection(formatRanges([section.sourceRange]))}</p>
      {error !== undefined && (
        <p class="parallels-error" role="alert">
          {error}
          {m.sourceDataError}
        </p>
      )}
      {!accounts && error === undefined && <p role="status">{m.loadingAccounts}</p>}
      {accounts && (
        <div class="parallel-accounts">
          {accounts.map((account) => (
            <article key={`${account.range.start}-${account.range.end}`} class="parallel-account" lang="en">
              <h4>{formatRanges([account.range])}</h4>
              <p class="eyebrow">{m.accountKind(editionName, account.own)}</p>
              <a href={readerAddress([account.range], edition)}>{m.readInContext}</a>
              {account.record.segments.map((segment) => (
                <p key={segment.id} class="parallel-verse">
                  <small>
                    {segment.anchors
                      .map((anchor) => {
                        const parts = parseAnchor(anchor);
                        return `${parts.chapter}:${parts.verse}`;
                      })
                      .join(', ')}
                  </small>{' '}
                  {segment.text}
                </p>
              ))}
              {account.record.coverage
                .filter((entry) => entry.textState === 'absent')
                .map((entry) => (
                  <p key={entry.anchor} class="notice">
                    {m.absentVerse(formatAnchor(entry.anchor))}
                  </p>
                ))}
              {account.notes.length > 0 && (
                <details>
                  <summary>{m.notes(account.notes.length.toLocaleString())}</summary>
                  {account.notes.map((note) => (
                    <p key={note.id}>
                      <strong>{formatAnchor(note.anchor)}</strong> {note.body}
                    </p>
                  ))}
                </details>
              )}
            </article>
          ))}
        </div>
      )}
      <details class="parallel-citations">
        <summary>{m.citations}</summary>
        {group.map((member) => (
          <blockquote key={member.id}>
            <p>{m.citationTitle(member.title, formatRanges([member.sourceRange]))}</p>
            <p>{member.publisherReference}</p>
            <footer class="small">{`${member.sourceEdition} · ${member.sourceRelease} · ${member.sourceId}`}</footer>
          </blockquote>
        ))}
        <p>{m.boundaries}</p>
        <p class="small">{`${section.sourceEdition} · ${section.sourceRelease} · ${section.sourceId}`}</p>
      </details>
    </section>
  );
}
