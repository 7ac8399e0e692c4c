/** The study actions and the "Reading settings" popover above the text. */
import { useState } from 'preact/hooks';
import type { StudyMode } from '../foundations/addresses';
import { TEXT_SIZE } from '../foundations/storage';
import { readerMessages as m } from './messages';
import { Popover } from './Popover';

export interface StudyActionsProps {
  /** The open study mode, shown as pressed. */
  openMode: StudyMode | null;
  showHebrew: boolean;
  /** The Gospel parallels address, when a range starts in a Gospel and the library can show it. */
  parallelsHref: string | undefined;
  focusMode: boolean;
  onOpenMode: (mode: StudyMode) => void;
  onToggleFocus: () => void;
}

interface ActionSpec {
  readonly mode: StudyMode;
  readonly label: string;
  readonly symbol?: string;
}

const ACTIONS: readonly ActionSpec[] = [
  { mode: 'compare', label: m.compare, symbol: 'Aa' },
  { mode: 'greek', label: m.greek, symbol: 'α' },
  { mode: 'hebrew', label: m.hebrew, symbol: 'א' },
  { mode: 'commentary', label: m.commentaries },
  { mode: 'background', label: m.background },
  { mode: 'connections', label: m.connections, symbol: '↔' },
];

export function StudyActions(props: StudyActionsProps) {
  if (props.focusMode) {
    return (
      <div class="study-actions focus-exit">
        <button type="button" class="quiet" id="focus-toggle" aria-pressed="true" onClick={props.onToggleFocus}>
          <span aria-hidden="true">◫ </span>
          {m.exitFocus}
        </button>
      </div>
    );
  }
  return (
    <div class="study-actions" role="group" aria-label={m.studyActions}>
      {ACTIONS.filter((action) => action.mode !== 'hebrew' || props.showHebrew).map((action) => (
        <button
          key={action.mode}
          type="button"
          id={`open-${action.mode}`}
          class="quiet"
          aria-pressed={props.openMode === action.mode}
          onClick={() => props.onOpenMode(action.mode)}
        >
          {action.symbol && (
            <span class="action-symbol" aria-hidden="true">
              {action.symbol}{' '}
            </span>
          )}
          {action.label}
        </button>
      ))}
      {props.parallelsHref && (
        <a class="button quiet" href={props.parallelsHref}>
          {m.gospelParallels}
        </a>
      )}
      <button type="button" class="quiet" id="focus-toggle" aria-pressed="false" onClick={props.onToggleFocus}>
        <span aria-hidden="true">◫ </span>
        {m.focus}
      </button>
    </div>
  );
}

export interface ReadingSettingsProps {
  textSize: number;
  editionName: string;
  editionDescription: string;
  sourcesHref: string;
  onTextSize: (size: number) => void;
  onShowGuide: () => void;
}

export function ReadingSettings(props: ReadingSettingsProps) {
  const [open, setOpen] = useState(false);
  const { textSize } = props;
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      trigger={m.readingSettings}
      triggerClass="quiet settings-trigger"
      label={m.readingSettings}
      class="settings-popover"
    >
      <h3 class="popover-title">{m.readingSettings}</h3>
      <div class="text-size" role="group" aria-label={m.textSize}>
        <span>{m.textSize}</span>
        <button
          type="button"
          class="quiet"
          aria-label={m.smallerLabel}
          disabled={textSize <= TEXT_SIZE.min}
          onClick={() => props.onTextSize(textSize - 1)}
        >
          {m.smaller}
        </button>
        <output class="text-size-value">{textSize}</output>
        <button
          type="button"
          class="quiet"
          aria-label={m.largerLabel}
          disabled={textSize >= TEXT_SIZE.max}
          onClick={() => props.onTextSize(textSize + 1)}
        >
          {m.larger}
        </button>
      </div>
      <p class="settings-edition">
        <strong>{props.editionName}</strong>
        <br />
        <span class="muted">{props.editionDescription}</span>
      </p>
      <div class="marker-key">
        <h4>{m.markerKey}</h4>
        <p>
          <span class="kp-marker">KP</span>
          {m.markerKeyCommentary}
        </p>
        <p>
          <span class="note-marker-key">†</span>
          {m.markerKeyNote}
        </p>
      </div>
      <button
        type="button"
        class="quiet"
        onClick={() => {
          setOpen(false);
          props.onShowGuide();
        }}
      >
        {m.showReaderGuide}
      </button>
      <a href={props.sourcesHref}>{m.sourcesAndEditions}</a>
    </Popover>
  );
}
