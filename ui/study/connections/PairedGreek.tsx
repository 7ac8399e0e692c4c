/**
 * The two connected passages side by side in Greek: the New Testament in Nestle 1904, the Old in
 * the Septuagint. Lemmas the two share are marked, and on request one longest common subsequence
 * of their word forms or lemmas is underlined. Nothing here claims quotation or dependence.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { readerAddress, withKey } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { currentAddress, replaceAddress } from '../../foundations/navigation';
import { formatAnchor, formatRanges, isOldTestament, parseAnchor, type Range } from '../../foundations/references';
import { analyzeGreekPassage, describeNestleTag, describeSeptuagintParsing, greekViewExtensions, loadGreekWordViews } from '../../original-languages';
import type { AnalysisSegment, GreekToken } from '../../original-languages';
import { pairedGreekMessages as m } from './messages';
import { orderedComparison, sharedLemmas, type OrderedMatch } from './orderedComparison';

type WordViews = Awaited<ReturnType<typeof loadGreekWordViews>>;

export interface PairedGreekProps {
  /** The two sides, each a range list in one Testament. */
  readonly sides: readonly (readonly Range[])[];
  readonly reading: string;
  readonly navigate: (address: string) => void;
  /** In the study pane: the Testament of the study's own passage (its other side comes first). */
  readonly studyTestament: 'old' | 'new' | undefined;
  readonly embedded: boolean;
  /** Reads a side's Greek; by default the document's Greek analysis (Nestle 1904, Septuagint). */
  readonly analyze?: typeof analyzeGreekPassage;
}

interface Side {
  readonly ranges: readonly Range[];
  readonly old: boolean;
  readonly segments: readonly AnalysisSegment[];
  readonly failure?: string;
}

type Ordered = 'off' | 'surface' | 'lemma';

const isOld = (ranges: readonly Range[]) => ranges.length > 0 && isOldTestament(parseAnchor(ranges[0]!.start).book);
const plainClick = (event: MouseEvent) => event.button === 0 && !event.metaKey && !event.ctrlKey && !event.shiftKey && !event.altKey;

function segmentLabel(segment: AnalysisSegment, old: boolean): string {
  if (old) return segment.sourceLabel ?? segment.sourceRef;
  return m.ntSegment(formatAnchor(segment.anchors[0] ?? segment.sourceRef));
}

function tokensOf(side: Side): GreekToken[] {
  return side.segments.flatMap((segment) => (segment.status === 'available' ? segment.tokens : []));
}

export function PairedGreek(props: PairedGreekProps): JSX.Element {
  const ordered = useMemo(() => {
    const sides = props.sides.map((ranges) => ({ ranges, old: isOld(ranges) }));
    const firstOld = props.studyTestament === undefined ? false : props.studyTestament === 'new';
    return [...sides].sort((a, b) => Number(a.old !== firstOld) - Number(b.old !== firstOld));
  }, [props.sides.map(formatRanges).join('|'), props.studyTestament]);
  const key = ordered.map((s) => formatRanges(s.ranges)).join('|') + (props.studyTestament ?? '');

  const [sides, setSides] = useState<readonly Side[] | undefined>(undefined);
  const [views, setViews] = useState<WordViews | undefined>(undefined);
  const [interlinear, setInterlinear] = useState(() => new URLSearchParams(location.search).get('connectionGreekView') === 'interlinear');
  const [morphology, setMorphology] = useState(false);
  const [highlight, setHighlight] = useState(true);
  const [comparison, setComparison] = useState<Ordered>('off');
  const [selected, setSelected] = useState<string | undefined>(undefined);
  const [active, setActive] = useState<Record<number, string>>({});

  useEffect(() => {
    let live = true;
    loadGreekWordViews().then((loaded) => live && setViews(loaded), () => undefined);
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    const controller = new AbortController();
    setSides(undefined);
    setSelected(undefined);
    Promise.all(
      ordered.map(({ ranges, old }) =>
        (props.analyze ?? analyzeGreekPassage)(ranges, { signal: controller.signal }).then(
          (segments): Side => ({ ranges, old, segments }),
          (error: unknown): Side => {
            if (isCancellation(error)) throw error;
            return { ranges, old, segments: [], failure: error instanceof Error ? error.message : String(error) };
          },
        ),
      ),
    ).then(setSides, () => undefined);
    return () => controller.abort();
  }, [key]);

  const shared = useMemo(
    () => (sides && sides.length === 2 ? sharedLemmas(tokensOf(sides[0]!).map((t) => t.lemma), tokensOf(sides[1]!).map((t) => t.lemma)) : new Set<string>()),
    [sides],
  );

  const match = useMemo((): { result?: OrderedMatch; message?: string } => {
    if (comparison === 'off' || !sides || sides.length !== 2) return {};
    if (sides.some((side) => side.failure !== undefined || side.segments.some((s) => s.status === 'unavailable'))) {
      return { message: m.missingData };
    }
    const pick = (t: GreekToken) => (comparison === 'lemma' ? t.lemma : t.surface);
    try {
      return { result: orderedComparison(tokensOf(sides[0]!).map(pick), tokensOf(sides[1]!).map(pick)) };
    } catch (error) {
      return { message: error instanceof Error ? error.message : String(error) };
    }
  }, [sides, comparison]);

  const toggleInterlinear = (on: boolean) => {
    setInterlinear(on);
    if (props.embedded) replaceAddress(withKey(currentAddress(), 'connectionGreekView', on ? 'interlinear' : 'text'), { redispatch: false });
  };

  const summary = () => {
    if (!match.result || !sides) return null;
    const nt = sides.find((s) => !s.old);
    const ot = sides.find((s) => s.old);
    return (
      <p class="paired-greek-summary" role="status">
        {m.summary(
          match.result.count.toLocaleString(),
          comparison === 'lemma',
          tokensOf(nt ?? sides[0]!).length.toLocaleString(),
          tokensOf(ot ?? sides[1]!).length.toLocaleString(),
        )}
      </p>
    );
  };

  return (
    <section class="paired-greek" role="region" aria-label={m.region}>
      <div class="paired-greek-controls">
        <label>
          <input type="checkbox" checked={interlinear} onChange={(e) => toggleInterlinear((e.currentTarget as HTMLInputElement).checked)} />
          {m.interlinear}
        </label>
        {interlinear && (
          <label>
            <input type="checkbox" checked={morphology} onChange={(e) => setMorphology((e.currentTarget as HTMLInputElement).checked)} />
            {m.morphology}
          </label>
        )}
        <label>
          <input type="checkbox" checked={highlight} onChange={(e) => setHighlight((e.currentTarget as HTMLInputElement).checked)} />
          {m.highlight(shared.size.toLocaleString())}
        </label>
        <label>
          {m.ordered}
          <select value={comparison} onChange={(e) => setComparison((e.currentTarget as HTMLSelectElement).value as Ordered)}>
            {(Object.keys(m.orderedOptions) as Ordered[]).map((value) => (
              <option key={value} value={value}>
                {m.orderedOptions[value]}
              </option>
            ))}
          </select>
        </label>
      </div>
      {match.message && (
        <p class="connections-notice" role="status">
          {match.message}
        </p>
      )}
      {summary()}
      <details class="paired-greek-limits">
        <summary>{m.limitsSummary}</summary>
        <p>{m.limits}</p>
      </details>
      {!sides ? (
        <p class="connections-status" role="status">
          {m.loading}
        </p>
      ) : (
        <div class="paired-greek-cards">
          {sides.map((side, index) => {
            const marks = match.result ? (index === 0 ? match.result.left : match.result.right) : undefined;
            return (
              <GreekCard
                key={formatRanges(side.ranges)}
                side={side}
                index={index}
                views={views}
                interlinear={interlinear}
                morphology={morphology}
                shared={highlight ? shared : undefined}
                marks={marks}
                selected={selected}
                onSelect={setSelected}
                activeId={active[index]}
                onActivate={(id) => setActive((previous) => ({ ...previous, [index]: id }))}
                reading={props.reading}
                navigate={props.navigate}
              />
            );
          })}
        </div>
      )}
    </section>
  );
}

interface CardProps {
  readonly side: Side;
  readonly index: number;
  readonly views: WordViews | undefined;
  readonly interlinear: boolean;
  readonly morphology: boolean;
  readonly shared: ReadonlySet<string> | undefined;
  readonly marks: ReadonlySet<number> | undefined;
  readonly selected: string | undefined;
  readonly onSelect: (id: string | undefined) => void;
  readonly activeId: string | undefined;
  readonly onActivate: (id: string) => void;
  readonly reading: string;
  readonly navigate: (address: string) => void;
}

const wordId = (index: number, token: GreekToken) => `paired-${index}-${token.id.replace(/[^A-Za-z0-9-]/g, '_')}`;

function GreekCard(props: CardProps): JSX.Element {
  const { side, index, views } = props;
  const tokens = tokensOf(side);
  const ids = tokens.map((t) => wordId(index, t));
  // On a narrow window with a word selected, the arrow keys stay inside that word's verse.
  const narrow = typeof matchMedia === 'function' && matchMedia('(max-width: 650px)').matches;
  const selectedSegment = props.selected ? side.segments.find((s) => s.tokens.some((t) => wordId(index, t) === props.selected)) : undefined;
  const groupIds = narrow && selectedSegment ? selectedSegment.tokens.map((t) => wordId(index, t)) : ids;
  const group = {
    ids: groupIds,
    activeId: props.activeId && groupIds.includes(props.activeId) ? props.activeId : (groupIds[0] ?? ''),
    onActivate: props.onActivate,
  };
  const explore = `${readerAddress(side.ranges, side.old ? props.reading : 'N1904')}&panel=greek`;
  let position = -1;
  return (
    <article class={`paired-greek-card${props.selected && ids.includes(props.selected) ? ' has-selection' : ''}`}>
      <h4>{side.old ? m.lxxCard : m.ntCard}</h4>
      <p class="paired-greek-ranges">{formatRanges(side.ranges)}</p>
      {side.failure !== undefined ? (
        <div class="connections-alert" role="alert">
          <p>{m.sideFailed}</p>
          <p>
            <small>{side.failure}</small>
          </p>
        </div>
      ) : (
        side.segments.map((segment) => {
          const label = segmentLabel(segment, side.old);
          const selectedToken = segment.tokens.find((t) => wordId(index, t) === props.selected);
          return (
            <section key={segment.sourceRef} class="paired-greek-segment">
              <h5>{label}</h5>
              {segment.status === 'unavailable' ? (
                <p class="connections-notice">{segment.reason ?? m.noCorrespondence}</p>
              ) : (
                <p class={props.interlinear ? 'paired-greek-interlinear' : 'paired-greek-text'} lang="grc">
                  {!props.interlinear && segment.text.slice(0, segment.tokens[0]?.start ?? 0)}
                  {segment.tokens.map((token, i) => {
                    position++;
                    const id = wordId(index, token);
                    const classes = [
                      props.shared?.has(token.lemma.normalize('NFC')) ? 'is-shared-lemma' : '',
                      props.marks?.has(position) ? 'is-ordered-match' : '',
                    ]
                      .filter(Boolean)
                      .join(' ');
                    const gloss = token.gloss ?? m.glossUnavailable;
                    const after = props.interlinear ? ' ' : segment.text.slice(token.end, segment.tokens[i + 1]?.start ?? segment.text.length);
                    const content = props.interlinear ? (
                      <>
                        <span class="il-greek">{token.surface}</span>
                        <span class="il-gloss">{gloss}</span>
                        {props.morphology && <span class="il-grammar">{describeTag(token.functional, side.old)}</span>}
                        {props.morphology && token.form !== token.functional && <span class="il-grammar">{describeTag(token.form, side.old)}</span>}
                      </>
                    ) : (
                      token.surface
                    );
                    const wordLabel = m.wordLabel(token.surface, gloss, label, i + 1);
                    return (
                      <span key={token.id} class={`paired-word ${classes}`}>
                        {views ? (
                          <views.WordButton
                            word={token}
                            id={id}
                            label={wordLabel}
                            selected={props.selected === id}
                            group={group}
                            onChoose={() => props.onSelect(id)}
                            class={props.interlinear ? 'word-block' : 'word-inline'}
                          >
                            {content}
                          </views.WordButton>
                        ) : (
                          <span id={id}>{content}</span>
                        )}
                        {after}
                      </span>
                    );
                  })}
                </p>
              )}
              {selectedToken && (
                <SelectedWord
                  token={selectedToken}
                  label={label}
                  old={side.old}
                  position={segment.tokens.indexOf(selectedToken) + 1}
                  views={views}
                  reading={props.reading}
                  onReturn={() => {
                    const id = wordId(index, selectedToken);
                    props.onSelect(undefined);
                    document.getElementById(id)?.focus();
                  }}
                />
              )}
            </section>
          );
        })
      )}
      <a
        class="paired-greek-explore"
        href={explore}
        onClick={(event) => {
          if (!plainClick(event)) return;
          event.preventDefault();
          props.navigate(explore);
        }}
      >
        {m.explore}
      </a>
    </article>
  );
}

function describeTag(tag: string, old: boolean): string {
  return old ? describeSeptuagintParsing(tag) : describeNestleTag(tag);
}

function SelectedWord(props: {
  token: GreekToken;
  label: string;
  old: boolean;
  position: number;
  views: WordViews | undefined;
  reading: string;
  onReturn: () => void;
}): JSX.Element {
  const { token, views } = props;
  const { LemmaOccurrences } = greekViewExtensions();
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    heading.current?.focus();
    heading.current?.scrollIntoView?.({ block: 'nearest' });
  }, [token.id]);
  return (
    <section class="paired-greek-selected" role="region" aria-label={m.selectedRegion}>
      <h5 tabIndex={-1} ref={heading} lang="grc">
        {m.selectedHeading(token.surface, token.lemma)}
      </h5>
      <p>{m.selectedLine(props.label, props.old, props.position)}</p>
      <button type="button" onClick={props.onReturn}>
        {m.returnToWord}
      </button>
      {views && <views.DefinitionBlock word={token} size="full" />}
      <details>
        <summary>{m.sourceDetails}</summary>
        <p>{m.functionalTag(token.functional, describeTag(token.functional, props.old))}</p>
        <p>{m.formTag(token.form, describeTag(token.form, props.old))}</p>
        <p>{m.sourceId(token.sourceId)}</p>
      </details>
      {LemmaOccurrences && (
        <LemmaOccurrences
          lemma={token.lemma}
          lemmaId={token.lemmaId}
          startSide={token.lemmaId.startsWith('lxx-') ? 'septuagint' : 'new-testament'}
          edition={props.reading}
        />
      )}
    </section>
  );
}
