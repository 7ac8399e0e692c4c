/**
 * The comparison modes of the study pane: `compare` (every installed edition's text of the
 * passage side by side, with the textual units that overlap it) and `notes` (one publisher
 * footnote studied alone). The section, the layout and the chosen editions live in the address;
 * the layout and the choice are written in place.
 */
import { Fragment, type ComponentChildren, type JSX } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress, withKey } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { currentAddress, replaceAddress } from '../../foundations/navigation';
import { formatAnchor, formatRanges } from '../../foundations/references';
import { findEdition, touchesOldTestament, type Edition } from '../../foundations/releases';
import type { StudyModeProps } from '../modes';
import { NoteText, publisherNoteCategory } from '../../reader';
import {
  choiceAddress,
  chosenEditions,
  groupEditions,
  layoutOf,
  missingEditions,
  studyEditions,
  type Layout,
} from './editionChoice';
import { parseExplanation, type MarkupPart } from './markup';
import { comparisonMessages as m } from './messages';
import { loadEditionReading, type EditionReading } from './readings';
import { unitsLoader } from './unitsFile';
import {
  allPrint,
  editionSummary,
  isNoteUnit,
  overlappingUnits,
  selectUnits,
  unitAddress,
  type TextualUnit,
  type UnitReading,
  type UnitSelection,
} from './units';
import './compare.css';
import { TwoLabels } from '../TwoLabels';

type Section = 'explanation' | 'readings' | 'sources';

interface Loaded {
  readonly readings: readonly EditionReading[];
  readonly selection: UnitSelection;
}

/** A unit generated from a BSB footnote rather than a reviewed explanation. */
function fromFootnote(unit: TextualUnit): boolean {
  return unit.status === 'publisher-note';
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function initialSection(params: URLSearchParams, notesMode: boolean): Section {
  if (!notesMode && params.get('comparisonSection') === 'readings') return 'readings';
  if (params.has('unit') || notesMode) return 'explanation';
  return 'readings';
}

/** A study's title once loaded. */
export function studyTitle(selection: UnitSelection): { title: string; short?: string } {
  if (selection.noteOnly) return { title: m.titleNotes };
  // The BSB's footnotes are no commentary: a study of them alone stays an edition comparison.
  if (selection.explained.length > 0 && !selection.explained.every(fromFootnote)) {
    return { title: m.titleCommentary, short: m.titleCommentaryShort };
  }
  return { title: m.titleCompare };
}

export function CompareStudy(props: StudyModeProps): JSX.Element | null {
  const { passage, mode, params, report, navigate } = props;
  const notesMode = mode === 'notes';
  const passageKey = formatRanges(passage);
  const [loaded, setLoaded] = useState<Loaded | undefined>(undefined);
  const [section, setSection] = useState<Section>(() => initialSection(params, notesMode));
  const offered = useMemo(() => studyEditions(passage), [passageKey]);
  const [layout, setLayout] = useState<Layout>(() => layoutOf(params.get('comparisonLayout')));
  const [chosen, setChosen] = useState<Edition[]>(() => chosenEditions(params.get('compareEditions'), offered));
  const contentRef = useRef<HTMLDivElement>(null);
  const pendingSource = useRef<string | undefined>(undefined);
  const unit = params.get('unit') ?? undefined;

  useLayoutEffect(() => {
    if (props.source) {
      // A source reader brings its own comparison content; the pane shows it above this mode.
      report({ loading: false });
      return undefined;
    }
    const controller = new AbortController();
    const signal = controller.signal;
    report({ loading: true, error: undefined, title: notesMode ? m.titleNotes : m.titleLoading });
    setLoaded(undefined);
    Promise.all([
      Promise.all(offered.map((edition) => loadEditionReading(edition, passage, signal))),
      unitsLoader().forStudy(signal),
    ]).then(
      ([readings, units]) => {
        if (signal.aborted) return;
        const result = selectUnits(overlappingUnits(units, passage), unit, notesMode, units);
        if (!result.ok) {
          report({ loading: false, error: result.message });
          return;
        }
        const { selection } = result;
        setLoaded({ readings, selection });
        if (selection.noteOnly) setSection('explanation');
        const first = selection.explained[0];
        report({
          loading: false,
          title: studyTitle(selection).title,
          noteOnly: selection.noteOnly,
          recentLabel: first ? first.title : selection.noteOnly ? m.recentNotes(passageKey) : m.recentCompare(passageKey),
          compact: layout === 'compact',
        });
      },
      (error: unknown) => {
        if (signal.aborted || isCancellation(error)) return;
        report({ loading: false, error: errorText(error) });
      },
    );
    return () => controller.abort();
  }, [passageKey, mode, unit, props.source]);

  // A followed source link: the Sources section shows, the entry opens, takes focus, centres.
  useEffect(() => {
    const target = pendingSource.current;
    if (section !== 'sources' || target === undefined) return;
    pendingSource.current = undefined;
    const entry = document.getElementById(target);
    if (!entry) return;
    for (let node = entry.parentElement; node; node = node.parentElement) if (node instanceof HTMLDetailsElement) node.open = true;
    entry.focus({ preventScroll: true });
    entry.scrollIntoView?.({ block: 'center' });
  });

  if (props.source || !loaded) return null;
  const { readings, selection } = loaded;
  const oldTestament = touchesOldTestament(passage);

  const showSection = (next: Section) => {
    setSection(next);
    const pane = contentRef.current?.closest('[data-study-dialog]');
    if (pane) pane.scrollTop = 0;
  };
  const followSource = (id: string) => {
    pendingSource.current = id;
    if (section === 'sources') setSection('sources');
    setSection('sources');
  };
  const writeChoice = (nextLayout: Layout, nextChosen: readonly Edition[]) => {
    replaceAddress(choiceAddress(currentAddress(), nextLayout, nextChosen, offered), { redispatch: false });
  };
  const chooseLayout = (next: Layout) => {
    setLayout(next);
    writeChoice(next, chosen);
    report({ compact: next === 'compact' });
  };
  const toggleEdition = (edition: Edition, on: boolean) => {
    const next = on ? offered.filter((e) => e === edition || chosen.includes(e)) : chosen.filter((e) => e !== edition);
    if (next.length === 0) return;
    setChosen(next);
    writeChoice(layout, next);
  };
  const showAll = () => {
    setChosen([...offered]);
    writeChoice(layout, offered);
  };

  const sections: Section[] = selection.noteOnly ? ['explanation', 'sources'] : ['explanation', 'readings', 'sources'];
  const sectionLabel = (name: Section): ComponentChildren => {
    if (name === 'explanation') {
      if (selection.noteOnly) return m.sectionExplanationNoteOnly;
      const footnotes = selection.explained.length > 0 && selection.explained.every(fromFootnote);
      return <TwoLabels {...(footnotes ? m.sectionFootnotes : m.sectionExplanation)} />;
    }
    if (name === 'readings') return <TwoLabels {...m.sectionReadings} />;
    return m.sectionSources;
  };

  return (
    <div class="compare-study" ref={contentRef}>
      <div class="compare-sections" role="group" aria-label={m.sections}>
        {sections.map((name) => (
          <button key={name} type="button" class="quiet" aria-pressed={section === name} onClick={() => showSection(name)}>
            {sectionLabel(name)}
          </button>
        ))}
      </div>

      {!selection.noteOnly && (
        <details class="compare-about">
          <summary>{m.aboutReadings}</summary>
          <p>{oldTestament ? m.aboutReadingsOld : m.aboutReadingsNew}</p>
        </details>
      )}
      {selection.noteLinks.map((noteUnit) => (
        <p key={noteUnit.id} class="compare-note-link">
          <a href={unitAddress(noteUnit, props.edition, 'notes')} onClick={linkIn(navigate)}>
            {m.noteStudyLink(noteUnit.title)}
          </a>
        </p>
      ))}
      {!selection.noteOnly &&
        selection.explained
          .filter((shown) => shown.comparisonNotice)
          .map((shown) => (
            <p key={shown.id} class="notice">
              {shown.comparisonNotice}
            </p>
          ))}

      {section === 'explanation' && (
        <Explanation selection={selection} edition={props.edition} navigate={navigate} onSource={followSource} />
      )}
      {section === 'sources' && <Sources selection={selection} />}
      {section === 'readings' && !selection.noteOnly && (
        <Readings
          readings={readings}
          offered={offered}
          chosen={chosen}
          layout={layout}
          oldTestament={oldTestament}
          passage={passage}
          edition={props.edition}
          explained={selection.explained}
          missing={missingEditions(passage)}
          onLayout={chooseLayout}
          onToggle={toggleEdition}
          onShowAll={showAll}
        />
      )}
    </div>
  );
}

/** A plain click on an in-pane link goes through the pane's navigation (the study trail). */
function linkIn(navigate: (address: string) => void) {
  return (event: MouseEvent) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    const target = event.currentTarget as HTMLAnchorElement;
    event.preventDefault();
    navigate(target.getAttribute('href') ?? '');
  };
}

// ---- Explanation ----

function MarkupText({ text, unitId, onSource }: { text: string; unitId: string; onSource: (id: string) => void }) {
  const paragraphs = parseExplanation(text);
  const draw = (part: MarkupPart, index: number): ComponentChildren => {
    switch (part.kind) {
      case 'text':
        return part.text;
      case 'bold':
        return <strong key={index}>{part.text}</strong>;
      case 'italic':
        return <em key={index}>{part.text}</em>;
      case 'sources':
        return (
          <span key={index} class="source-list">
            [
            {part.ids.map((id, n) => {
              const target = `${unitId}-source-${id}`;
              return (
                <Fragment key={id}>
                  {n > 0 && ', '}
                  <a
                    href={`#${target}`}
                    onClick={(event) => {
                      event.preventDefault();
                      onSource(target);
                    }}
                  >
                    {id}
                  </a>
                </Fragment>
              );
            })}
            ]
          </span>
        );
    }
  };
  return (
    <>
      {paragraphs.map((parts, index) => (
        <p key={index}>{parts.map(draw)}</p>
      ))}
    </>
  );
}

function EditionSummary({ unit }: { unit: TextualUnit }) {
  const { entries } = editionSummary(unit);
  const headingId = `${unit.id}-summary`;
  return (
    <section class="edition-summary" aria-labelledby={headingId}>
      <h4 id={headingId}>{m.summaryHeading}</h4>
      <ul>
        {entries.map((entry) => (
          <li key={entry.editionId} data-state={entry.state}>
            <abbr title={entry.name}>{entry.editionId}</abbr> <span>{entry.label}</span>
          </li>
        ))}
      </ul>
      {allPrint(entries) && <p>{m.allSevenPrint}</p>}
      {isNoteUnit(unit) && <p>{m.noteReportsAlternative}</p>}
      <p class="muted">{m.frozenEditions}</p>
    </section>
  );
}

/** Manuscript plates exist only for the publisher's reviewed units; this build installs none. */
export function evidenceShown(unitId: string): boolean {
  const match = /^candidate-(\d+)$/.exec(unitId);
  if (!match) return false;
  const digits = match[1]!;
  const number = Number(digits);
  return number >= 1 && number <= 110 && (number < 40 ? digits.length === 2 : String(number) === digits);
}

function Explanation(props: {
  selection: UnitSelection;
  edition: string;
  navigate: (address: string) => void;
  onSource: (id: string) => void;
}) {
  const { selection, navigate, onSource } = props;
  const notes = selection.noteOnly ? selection.explained.flatMap((unit) => unit.publisherNotes ?? []) : [];
  return (
    <div class="compare-explanation">
      {selection.noteOnly && (
        <section class="compare-publisher-notes" aria-label={m.publisherNotesRegion}>
          <h3>{m.publisherNotesHeading}</h3>
          {notes.map((note) => (
            <div key={`${note.releaseId}/${note.noteId}`} class="compare-publisher-note">
              <p class="eyebrow">{m.publisherNoteLabel(note.editionId)}</p>
              <p>{note.body}</p>
              <p class="muted small">{m.publisherNoteSource(note.noteId, note.releaseId)}</p>
            </div>
          ))}
        </section>
      )}
      <h3>{selection.explained.length > 0 && selection.explained.every(fromFootnote) ? m.footnoteExplanations : m.reviewedExplanations}</h3>
      {selection.explained.length === 0 && <p class="notice">{m.noUnit}</p>}
      {selection.explained.map((unit) => {
        const related = selection.related.filter((other) => unit.relatedUnits?.includes(other.id));
        return (
          <article key={unit.id} id={`reviewed-${unit.id}`} class="reviewed-unit">
            <h4>{unit.title}</h4>
            {fromFootnote(unit) ? (
              <p class="unit-provenance" data-provenance="publisher-note">
                {m.footnoteLabel}
              </p>
            ) : (
              <p class="muted">{m.byline(unit.byline ?? unit.author)}</p>
            )}
            <EditionSummary unit={unit} />
            {evidenceShown(unit.id) && <p class="notice">{m.evidenceUnavailable}</p>}
            <h5>{m.whatEditionsPrint}</h5>
            <MarkupText text={unit.significance.sourceObservation} unitId={unit.id} onSource={onSource} />
            {unit.significance.interpretation.trim() !== '' && (
              <>
                <h5>{m.interpretation}</h5>
                <MarkupText text={unit.significance.interpretation} unitId={unit.id} onSource={onSource} />
              </>
            )}
            {fromFootnote(unit) && !selection.noteOnly && (unit.publisherNotes?.length ?? 0) > 0 && (
              <p>
                <a href={unitAddress(unit, props.edition, 'notes')} onClick={linkIn(navigate)}>
                  {m.noteStudyLink(unit.title)}
                </a>
              </p>
            )}
            {related.length > 0 && (
              <nav aria-label={m.relatedRegion(unit.title)}>
                <h5>{m.relatedHeading}</h5>
                <ul>
                  {related.map((other) => (
                    <li key={other.id}>
                      <a href={unitAddress(other, props.edition)} onClick={linkIn(navigate)}>
                        {m.relatedLink(formatRanges(other.ranges), other.title)}
                      </a>
                    </li>
                  ))}
                </ul>
              </nav>
            )}
          </article>
        );
      })}
    </div>
  );
}

// ---- Sources ----

function Sources({ selection }: { selection: UnitSelection }) {
  return (
    <section class="compare-sources" aria-label={m.studySources}>
      <h3>{m.sourcesHeading}</h3>
      {selection.explained.length === 0 && <p>{m.noSources}</p>}
      {selection.explained.map((unit) => (
        <details key={unit.id} class="compare-unit-sources">
          <summary>{unit.title}</summary>
          <p>{m.sourcesForExplanation}</p>
          <ul>
            {unit.explanationSources.map((source) => (
              <li key={source.id} id={`${unit.id}-source-${source.id}`} tabIndex={-1}>
                <strong>{source.id}</strong>
                {' · '}
                {source.url ? <a href={source.url}>{source.label}</a> : source.label}
                {'. '}
                {source.locator}
              </li>
            ))}
          </ul>
          <p class="compare-citations">
            {unit.citations
              .filter((citation) => citation.url)
              .map((citation) => (
                <a key={citation.editionId} href={citation.url}>
                  {m.editionSource(citation.editionId)}
                </a>
              ))}
          </p>
        </details>
      ))}
      <p>
        <a href="/about/sources">{m.allSources}</a>
      </p>
    </section>
  );
}

// ---- Readings ----

function focusLead(reading: UnitReading): string {
  if (reading.focus?.state === 'absent') return m.focusAbsent;
  if (reading.focus?.state === 'bracketed') return m.focusBracketed;
  return m.focusPresent;
}

function Readings(props: {
  readings: readonly EditionReading[];
  offered: readonly Edition[];
  chosen: readonly Edition[];
  layout: Layout;
  oldTestament: boolean;
  passage: StudyModeProps['passage'];
  edition: string;
  explained: readonly TextualUnit[];
  missing: readonly string[];
  onLayout: (layout: Layout) => void;
  onToggle: (edition: Edition, on: boolean) => void;
  onShowAll: () => void;
}) {
  const { readings, chosen, layout } = props;
  const groups = groupEditions(chosen, props.oldTestament);
  const count = chosen.length.toLocaleString();
  return (
    <section class={`compare-readings is-${layout}`}>
      <div class="compare-layout-row">
        <div class="compare-layout" role="group" aria-label={m.layoutGroup}>
          <button type="button" class="quiet" aria-pressed={layout === 'compact'} onClick={() => props.onLayout('compact')}>
            {m.compact}
          </button>
          <button type="button" class="quiet" aria-pressed={layout === 'comfortable'} onClick={() => props.onLayout('comfortable')}>
            {m.comfortable}
          </button>
        </div>
        <span role="status" class="muted">
          {m.editionsShown(count)}
        </span>
      </div>
      <details class="compare-choose">
        <summary>{m.chooseEditions}</summary>
        <fieldset>
          <legend>{m.editionsToCompare}</legend>
          {props.offered.map((edition) => {
            const on = chosen.includes(edition);
            return (
              <label key={edition.editionId}>
                <input
                  type="checkbox"
                  checked={on}
                  disabled={on && chosen.length === 1}
                  onChange={(event) => props.onToggle(edition, (event.currentTarget as HTMLInputElement).checked)}
                />{' '}
                {edition.name}
              </label>
            );
          })}
          <button type="button" class="quiet" onClick={props.onShowAll}>
            {m.showAllEditions}
          </button>
        </fieldset>
      </details>
      {layout === 'compact' && <p class="muted small">{m.compactHint}</p>}
      {props.missing.length > 0 && (
        <p class="muted small">{m.notInstalledEditions(props.missing.map((id) => findEdition(id)?.name ?? m.editionNames[id] ?? id).join(', '))}</p>
      )}
      <div class="compare-groups">
        {groups.map((group) => (
          <section key={group.name} class="compare-group" aria-label={group.name}>
            <h3>{group.name}</h3>
            <div class="compare-editions">
              {group.editions.map((edition) => {
                const reading = readings.find((r) => r.edition === edition);
                return reading ? (
                  <EditionArticle
                    key={edition.editionId}
                    reading={reading}
                    group={group.name}
                    layout={layout}
                    passage={props.passage}
                    main={props.edition === edition.editionId}
                    explained={props.explained}
                  />
                ) : null;
              })}
            </div>
          </section>
        ))}
      </div>
    </section>
  );
}

function mainEditionAddress(editionId: string, passage: StudyModeProps['passage']): string {
  let address = `${readerAddress(passage, editionId)}&panel=compare&comparisonSection=readings`;
  const here = new URLSearchParams(currentAddress().split('?')[1] ?? '');
  for (const key of ['unit', 'compareEditions', 'comparisonLayout']) {
    const value = here.get(key);
    if (value !== null) address = withKey(address, key, value);
  }
  return address;
}

function EditionArticle(props: {
  reading: EditionReading;
  group: string;
  layout: Layout;
  passage: StudyModeProps['passage'];
  main: boolean;
  explained: readonly TextualUnit[];
}) {
  const { reading, passage } = props;
  const { edition } = reading;
  const lang = edition.language === 'grc' ? 'grc' : 'en';
  const absent = reading.coverage.filter((entry) => entry.textState === 'absent').map((entry) => formatAnchor(entry.anchor));
  const bracketed = reading.coverage.some((entry) => entry.textState === 'bracketed');
  const focused = props.explained
    .map((unit) => ({ unit, reading: unit.readings.find((r) => r.editionId === edition.editionId) }))
    .filter((entry): entry is { unit: TextualUnit; reading: UnitReading } => entry.reading?.focus !== undefined);
  return (
    <article class="compare-edition" data-study-edition={edition.name} aria-label={edition.name}>
      <header>
        {props.layout === 'compact' && <p class="eyebrow">{props.group}</p>}
        <h4>{edition.name}</h4>
        <div class="compare-edition-actions">
          <a href={readerAddress(passage, edition.editionId)}>{m.readInContext}</a>
          <button
            type="button"
            class="quiet"
            disabled={props.main}
            onClick={() => location.assign(mainEditionAddress(edition.editionId, passage))}
          >
            {props.main ? m.mainEdition : m.makeMain}
          </button>
        </div>
      </header>
      {focused.map(({ unit, reading: unitReading }) => (
        <section key={unit.id} class="compare-focus" aria-label={m.unitRegion(unit.title)}>
          <p>
            {m.unitLead(unit.title)}
            {focusLead(unitReading)}
          </p>
          {unitReading.focus!.spans.length > 0 && (
            <blockquote lang={lang}>
              {unitReading.focus!.spans.map((span, n) => (
                <Fragment key={n}>
                  {n > 0 && ' '}
                  <small>{span.segmentId}</small> {span.text}
                </Fragment>
              ))}
            </blockquote>
          )}
        </section>
      ))}
      {absent.length > 0 && <p class="notice">{m.absentVerses(absent.join(', '))}</p>}
      {bracketed && <p class="notice">{m.bracketedVerses}</p>}
      <div class="compare-text" lang={lang}>
        {reading.segments.map((segment) => (
          <p key={segment.id} class="compare-segment" data-sync-anchors={segment.anchors.join(' ')} data-sync-edition={edition.editionId}>
            <small class="compare-ref">{formatAnchor(segment.sourceRef || segment.id)}</small> {segment.text}
          </p>
        ))}
      </div>
      {reading.notes.length > 0 && (
        <details class="compare-notes">
          <summary>{m.editionNotes(edition.editionId, reading.notes.length.toLocaleString())}</summary>
          <p class="muted small">{m.notesHint}</p>
          {reading.notes.map(({ note, releaseId }) => {
            const category = publisherNoteCategory(releaseId, note);
            return (
              <div key={note.id} class="compare-note">
                <p class="small muted">
                  {formatAnchor(note.anchor)}
                  {category && ` · ${category.label}`}
                </p>
                <p>
                  <NoteText note={note} />
                </p>
              </div>
            );
          })}
        </details>
      )}
      {reading.alternatives.length > 0 && (
        <details class="compare-alternatives">
          <summary>{m.separateAlternatives}</summary>
          {reading.alternatives.map((alternative, n) => (
            <div key={n}>
              <p class="small muted">{alternative.label}</p>
              <p lang={lang}>{alternative.text}</p>
            </div>
          ))}
        </details>
      )}
      <details class="compare-source-details">
        <summary>{m.sourceDetails}</summary>
        <p class="small">{m.sourceRelease(reading.releaseId)}</p>
      </details>
    </article>
  );
}
