/** The pane's chrome: eyebrow, focusable title, study history, width toggle, close, tabs and sync. */
import type { Ref } from 'preact';
import type { StudyMode } from '../foundations/addresses';
import { studyMessages as m } from './messages';
import type { TabMode } from './paneRules';
import { TwoLabels } from './TwoLabels';

export interface PaneChromeProps {
  headerRef: Ref<HTMLElement>;
  titleId: string;
  eyebrow: string;
  title: string;
  mode: StudyMode;
  canGoBack: boolean;
  canGoForward: boolean;
  docked: boolean;
  widened: boolean;
  /** The tabs offered, or none while they are hidden. */
  tabs: readonly TabMode[];
  /** The sync choice, when offered. */
  sync?: { checked: boolean; disabled: boolean; editionNames: string } | undefined;
  /** The sync's no-matching-verse-number message, or "". */
  syncMessage: string;
  onBack: () => void;
  onForward: () => void;
  onToggleWidth: () => void;
  onClose: () => void;
  onChooseMode: (mode: TabMode) => void;
  onSync: (on: boolean) => void;
}

export function PaneChrome(props: PaneChromeProps) {
  return (
    <header class="study-chrome" ref={props.headerRef}>
      <div class="study-heading">
        <div class="study-heading-text">
          <p class="eyebrow study-eyebrow">{props.eyebrow}</p>
          <h2 id={props.titleId} class="study-title" tabIndex={-1} data-study-title>
            {props.title}
          </h2>
        </div>
        <div class="study-window-actions" role="group" aria-label={m.windowActions}>
          <button type="button" class="quiet" aria-label={m.previousStudyLabel} disabled={!props.canGoBack} onClick={props.onBack}>
            {m.previousStudy}
          </button>
          <button type="button" class="quiet" aria-label={m.nextStudyLabel} disabled={!props.canGoForward} onClick={props.onForward}>
            {m.nextStudy}
          </button>
          {props.docked && (
            <button
              type="button"
              class="quiet study-width-toggle"
              aria-label={props.widened ? m.standardWidthLabel : m.widenLabel}
              aria-pressed={props.widened}
              onClick={props.onToggleWidth}
            >
              {props.widened ? m.standardWidth : m.widen}
            </button>
          )}
          <button type="button" class="quiet study-close" aria-label={m.closeLabel} onClick={props.onClose}>
            {m.close}
          </button>
        </div>
      </div>
      {props.tabs.length > 0 && (
        <div class="study-tabs" role="group" aria-label={m.studyTools}>
          {props.tabs.map((mode) => (
            <button
              key={mode}
              type="button"
              class="quiet study-tab"
              aria-pressed={props.mode === mode}
              onClick={() => props.mode !== mode && props.onChooseMode(mode)}
            >
              <TwoLabels {...m.tabs[mode]} />
            </button>
          ))}
        </div>
      )}
      {props.sync && (
        <div class="study-sync">
          <label>
            <input
              type="checkbox"
              checked={props.sync.checked}
              disabled={props.sync.disabled}
              onChange={(event) => props.onSync(event.currentTarget.checked)}
            />{' '}
            {m.syncVerses}
          </label>
          {props.sync.editionNames && (
            <span class="study-current-edition" role="note" aria-label={m.currentEdition(props.sync.editionNames)}>
              {props.sync.editionNames}
            </span>
          )}
        </div>
      )}
      <p class="study-sync-message" role="status">
        {props.syncMessage}
      </p>
    </header>
  );
}
