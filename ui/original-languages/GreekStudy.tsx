/**
 * "Explore Greek": the Greek mode of the study pane. The passage's analysis as running Greek text
 * or as an interlinear, every word a word button, and the chosen word's detail beside the verses
 * (docked pane) or under its own verse. The display, the rows and the chosen word live in the
 * address, written in place so that a reload shows the same study.
 */
import type { JSX } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { formatPassageParam } from '../foundations/addresses';
import { isCancellation } from '../foundations/dataErrors';
import { currentAddress, replaceAddress } from '../foundations/navigation';
import { untilAborted } from '../foundations/verifiedLoad';
import { formatAnchor } from '../foundations/references';
import { touchesOldTestament } from '../foundations/releases';
import { localKeys, readPreference, writeLocal } from '../foundations/storage';
import type { StudyModeProps } from '../study';
import { ANALYSIS_RELEASE_ID } from './analysis';
import type { AnalysisSegment, GreekToken } from './analysisTypes';
import { GreekDisplayControls } from './GreekDisplayControls';
import { GreekVerse } from './GreekVerse';
import { useGreekSources } from './greekSources';
import {
  displayAddress,
  findToken,
  formatRows,
  initialRows,
  tokenAddress,
  wordElementId,
  type InterlinearRow,
} from './greekStudyModel';
import { greekStudyMessages as m } from './messages';
import { greekReadingContext } from './septuagint/correspondence';
import { DETAIL_HEADING_ID, WordDetail } from './WordDetail';
import type { WordGroup } from './WordButton';
import './greekStudy.css';

const MANIFEST = `/analysis/${ANALYSIS_RELEASE_ID}/manifest.json`;
const SYNC_EDITION = 'nestle-analysis';

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Popups stay shut after "Return to selected verse" until the pointer moves or Tab is pressed. */
function usePopupSuppression(): [boolean, () => void] {
  const [suppressed, setSuppressed] = useState(false);
  useEffect(() => {
    if (!suppressed) return undefined;
    const release = () => setSuppressed(false);
    const onKey = (event: KeyboardEvent) => event.key === 'Tab' && release();
    document.addEventListener('pointermove', release, true);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('pointermove', release, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [suppressed]);
  return [suppressed, () => setSuppressed(true)];
}

export function GreekStudy(props: StudyModeProps): JSX.Element {
  const { passage, params, report, docked } = props;
  const sources = useGreekSources();
  const [segments, setSegments] = useState<readonly AnalysisSegment[] | undefined>(undefined);
  const [interlinear, setInterlinear] = useState(() => params.get('greekView') === 'interlinear');
  const [rows, setRows] = useState<InterlinearRow[]>(() => initialRows(params, readPreference(localKeys.interlinearRows)));
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [activeId, setActiveId] = useState<string | undefined>(undefined);
  const [staleToken, setStaleToken] = useState(false);
  const [suppressed, suppress] = usePopupSuppression();
  const [focusRequest, setFocusRequest] = useState(0);
  const returnTo = useRef<string | undefined>(undefined);
  const focusInDetail = useRef(false);
  const sidePanel = useRef<HTMLElement>(null);
  const oldTestament = props.source !== undefined || touchesOldTestament(passage);
  const passageKey = formatPassageParam(passage);

  // A layout effect, so that the analysis is requested before the pane's first paint.
  useLayoutEffect(() => {
    const controller = new AbortController();
    report({ loading: true, error: undefined });
    setSegments(undefined);
    // A source reader asks for the Greek reading context of its chapter instead of a passage.
    const request = props.source
      ? untilAborted(greekReadingContext(props.source.book, props.source.chapter), controller.signal)
      : sources.analyzeGreekPassage(passage, { signal: controller.signal });
    request.then(
      (found) => {
        if (controller.signal.aborted) return;
        setSegments(found);
        const wanted = params.get('token');
        const token = wanted === null ? undefined : findToken(found, wanted);
        setStaleToken(wanted !== null && token === undefined);
        if (token) {
          setSelectedId(token.id);
          setActiveId(wordElementId(token.id));
          setFocusRequest((n) => n + 1);
        }
        report({ loading: false });
      },
      (error: unknown) => {
        if (controller.signal.aborted || isCancellation(error)) return;
        report({ loading: false, error: errorText(error) });
      },
    );
    return () => controller.abort();
  }, [passageKey, props.source, sources]);

  const wordIds = useMemo(
    () => (segments ?? []).flatMap((segment) => segment.tokens.map((token) => wordElementId(token.id))),
    [segments],
  );
  const active = activeId !== undefined && wordIds.includes(activeId) ? activeId : wordIds[0];
  const group = useMemo<WordGroup | undefined>(
    () => (active === undefined ? undefined : { ids: wordIds, activeId: active, onActivate: setActiveId }),
    [wordIds, active],
  );
  const selected = selectedId === undefined || !segments ? undefined : findToken(segments, selectedId);
  const choosable = wordIds.length > 0;

  // A chosen word: its detail takes focus and shows from its top.
  useEffect(() => {
    if (focusRequest === 0) return;
    const heading = document.getElementById(DETAIL_HEADING_ID);
    heading?.focus({ preventScroll: true });
    if (sidePanel.current) sidePanel.current.scrollTop = 0;
    else heading?.scrollIntoView?.({ block: 'start' });
  }, [focusRequest]);

  // Back from a word's detail to its button, scrolled to the middle of the view.
  useLayoutEffect(() => {
    const tokenId = returnTo.current;
    if (tokenId === undefined) return;
    returnTo.current = undefined;
    const button = document.getElementById(wordElementId(tokenId));
    button?.focus({ preventScroll: true });
    button?.scrollIntoView?.({ block: 'center' });
  });

  // The detail moves between the side panel and its verse when the pane changes form; if it had
  // the focus, it takes it again (the pane then keeps it through its own change of form).
  useEffect(() => {
    const onFocusIn = (event: FocusEvent) => {
      focusInDetail.current = event.target instanceof Element && event.target.closest('.word-detail') !== null;
    };
    document.addEventListener('focusin', onFocusIn);
    return () => document.removeEventListener('focusin', onFocusIn);
  }, []);
  const firstForm = useRef(true);
  useLayoutEffect(() => {
    if (firstForm.current) {
      firstForm.current = false;
      return;
    }
    const detail = document.querySelector<HTMLElement>('.greek-study .word-detail');
    if (focusInDetail.current && detail && !detail.contains(document.activeElement)) detail.focus({ preventScroll: true });
  }, [docked]);

  const choose = (token: GreekToken) => {
    setSelectedId(token.id);
    setActiveId(wordElementId(token.id));
    setStaleToken(false);
    setFocusRequest((n) => n + 1);
    replaceAddress(tokenAddress(currentAddress(), token.id), { redispatch: false });
  };
  const chooseNow = useRef(choose);
  chooseNow.current = choose;
  const onChoose = useCallback((token: GreekToken) => chooseNow.current(token), []);
  const returnToVerse = () => {
    if (selectedId === undefined) return;
    returnTo.current = selectedId;
    suppress();
    setSelectedId(undefined);
    replaceAddress(tokenAddress(currentAddress(), null), { redispatch: false });
  };
  const changeDisplay = (nextInterlinear: boolean, nextRows: InterlinearRow[]) => {
    setInterlinear(nextInterlinear);
    setRows(nextRows);
    replaceAddress(displayAddress(currentAddress(), nextInterlinear, nextRows), { redispatch: false });
    writeLocal(localKeys.interlinearRows, formatRows(nextRows));
  };

  const detail = (
    <WordDetail token={selected} choosable={choosable} oldTestament={oldTestament} edition={props.edition} onReturn={returnToVerse} />
  );
  const verses = (segments ?? []).map((segment) => (
    <section
      key={segment.sourceRef}
      class="greek-verse"
      data-sync-anchors={segment.anchors.join(' ')}
      data-sync-edition={SYNC_EDITION}
    >
      <h3 class="greek-verse-heading">{segment.sourceLabel ?? formatAnchor(segment.sourceRef)}</h3>
      <GreekVerse
        segment={segment}
        interlinear={interlinear}
        rows={rows}
        selectedId={selectedId}
        group={group}
        suppressed={suppressed}
        onChoose={onChoose}
      />
      {!docked && selected && segment.tokens.includes(selected) && detail}
    </section>
  ));

  return (
    <div class="greek-study">
      <div class="greek-intro">
        <p class="greek-intro-line">
          {m.nestle}
          {interlinear ? m.nestleGlosses : m.greekTextSuffix}
        </p>
        <p class="greek-intro-note">{interlinear ? m.interlinearIntro : m.textIntro}</p>
      </div>
      <GreekDisplayControls interlinear={interlinear} rows={rows} onChange={changeDisplay} />
      {staleToken && (
        <p class="greek-study-error" role="alert">
          {m.staleToken}
        </p>
      )}
      {segments?.length === 0 && <p class="notice">{m.noData}</p>}
      {segments && segments.length > 0 && (
        <div class={`greek-study-layout${docked ? ' is-side' : ''}`}>
          <div class="greek-verses" data-study-edition={m.nestle}>
            {verses}
            {!docked && !selected && detail}
          </div>
          {docked && (
            <aside class="greek-detail-side" ref={sidePanel}>
              {detail}
            </aside>
          )}
        </div>
      )}
      <footer class="greek-study-footer">
        <a href={MANIFEST}>{m.analysisSources}</a>
      </footer>
    </div>
  );
}
