/** The selection row: study packet link, the selection, the verse picker, clearing and copying. */
import { useState } from 'preact/hooks';
import { readerMessages as m } from './messages';
import { Popover } from './Popover';

export interface VerseSpan {
  readonly from: number;
  readonly through: number;
}

export interface VersePickerProps {
  bookName: string;
  chapter: number;
  /** Verses in the chapter. */
  verses: number;
  /** The starting choice (1–1 without a selection). */
  initial: VerseSpan;
  onApply: (span: VerseSpan) => void;
  onCancel: () => void;
}

function numbers(from: number, through: number): number[] {
  return Array.from({ length: Math.max(0, through - from + 1) }, (_, i) => from + i);
}

export function VersePicker(props: VersePickerProps) {
  const [from, setFrom] = useState(props.initial.from);
  const [through, setThrough] = useState(Math.max(props.initial.from, props.initial.through));
  return (
    <form
      class="verse-picker"
      onSubmit={(event) => {
        event.preventDefault();
        props.onApply({ from, through });
      }}
    >
      <h3 class="popover-title">{m.versePickerTitle(props.bookName, props.chapter)}</h3>
      <label>
        {m.fromVerse}
        <select
          value={String(from)}
          onChange={(event) => {
            const value = Number((event.currentTarget as HTMLSelectElement).value);
            setFrom(value);
            setThrough((current) => Math.max(current, value));
          }}
        >
          {numbers(1, props.verses).map((n) => (
            <option key={n} value={String(n)}>
              {n}
            </option>
          ))}
        </select>
      </label>
      <label>
        {m.throughVerse}
        <select value={String(through)} onChange={(event) => setThrough(Number((event.currentTarget as HTMLSelectElement).value))}>
          {numbers(from, props.verses).map((n) => (
            <option key={n} value={String(n)}>
              {n}
            </option>
          ))}
        </select>
      </label>
      <div class="popover-actions">
        <button type="submit" class="primary">
          {m.applySelection}
        </button>
        <button type="button" class="quiet" onClick={props.onCancel}>
          {m.cancel}
        </button>
      </div>
    </form>
  );
}

export interface SelectionRowProps {
  /** The study packet address, when the library can show one. */
  packetHref: string | undefined;
  /** The display form of the selection, when there is one. */
  selection: string | undefined;
  picker: Omit<VersePickerProps, 'onCancel' | 'onApply'>;
  copyStatus: string | undefined;
  onApplyVerses: (span: VerseSpan) => void;
  onClear: () => void;
  onCopy: () => void;
}

export function SelectionRow(props: SelectionRowProps) {
  const [open, setOpen] = useState(false);
  const hasSelection = props.selection !== undefined;
  return (
    <div class="selection-row">
      {props.packetHref && (
        <a class="button quiet" href={props.packetHref}>
          {m.createStudyPacket}
        </a>
      )}
      {hasSelection && <span class="selection-hint">{m.selected(props.selection!)}</span>}
      <Popover
        open={open}
        onOpenChange={setOpen}
        trigger={hasSelection ? m.editSelection : m.selectVerses}
        label={m.versePickerTitle(props.picker.bookName, props.picker.chapter)}
        class="verse-picker-popover"
        focusFirst
      >
        <VersePicker
          {...props.picker}
          onApply={(span) => {
            setOpen(false);
            props.onApplyVerses(span);
          }}
          onCancel={() => setOpen(false)}
        />
      </Popover>
      {hasSelection && (
        <>
          <button type="button" class="quiet" onClick={props.onClear}>
            {m.clearSelection}
          </button>
          <button type="button" class="quiet" onClick={props.onCopy}>
            {m.copySelection}
          </button>
        </>
      )}
      <span class="copy-status" role="status">
        {props.copyStatus ?? ''}
      </span>
    </div>
  );
}

export function ReaderGuide({ onDismiss }: { onDismiss: () => void }) {
  return (
    <details class="reader-guide" open>
      <summary>{m.readerGuide}</summary>
      <div class="reader-guide-body">
        <h3>{m.threeWays}</h3>
        <button type="button" class="quiet dismiss" aria-label={m.dismissGuide} title={m.dismissGuide} onClick={onDismiss}>
          ×
        </button>
        <ul>
          <li>
            <strong>{m.guideVerseLead}</strong> {m.guideVerseText}
          </li>
          <li>
            <strong>{m.guideCommentaryLead}</strong>
            {m.guideCommentaryText}
          </li>
          <li>
            <strong>{m.guideNoteLead}</strong>
            {m.guideNoteText}
          </li>
        </ul>
      </div>
    </details>
  );
}
