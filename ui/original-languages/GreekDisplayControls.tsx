/** The Greek study's display controls: Greek text or interlinear, and the interlinear's extra rows. */
import type { JSX } from 'preact';
import { INTERLINEAR_ROWS, type InterlinearRow } from './greekStudyModel';
import { greekStudyMessages as m } from './messages';

export interface GreekDisplayControlsProps {
  readonly interlinear: boolean;
  readonly rows: readonly InterlinearRow[];
  readonly onChange: (interlinear: boolean, rows: InterlinearRow[]) => void;
}

export function GreekDisplayControls({ interlinear, rows, onChange }: GreekDisplayControlsProps): JSX.Element {
  const toggleRow = (row: InterlinearRow, on: boolean) =>
    onChange(
      interlinear,
      INTERLINEAR_ROWS.filter((name) => (name === row ? on : rows.includes(name))),
    );
  return (
    <div class="greek-controls">
      <div class="greek-display" role="group" aria-label={m.display}>
        <button type="button" aria-pressed={!interlinear} onClick={() => interlinear && onChange(false, [...rows])}>
          {m.greekText}
        </button>
        <button type="button" aria-pressed={interlinear} onClick={() => !interlinear && onChange(true, [...rows])}>
          {m.interlinear}
        </button>
      </div>
      <details class="greek-options">
        <summary>{m.options}</summary>
        {interlinear && (
          <fieldset class="greek-rows">
            <legend>{m.additionalRows}</legend>
            {INTERLINEAR_ROWS.map((row) => (
              <label key={row}>
                <input type="checkbox" checked={rows.includes(row)} onChange={(event) => toggleRow(row, event.currentTarget.checked)} />{' '}
                {m.rows[row]}
              </label>
            ))}
          </fieldset>
        )}
        <p class="greek-analysis-note">{m.nestleNote}</p>
      </details>
    </div>
  );
}
