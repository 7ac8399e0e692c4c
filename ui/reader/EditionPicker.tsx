/** The edition picker: English (with the English Septuagint), Hebrew / Aramaic, Latin and Greek. */
import { readerMessages as m } from './messages';

export interface PickerEdition {
  readonly editionId: string;
  readonly name: string;
  readonly language: string;
}

export interface EditionPickerProps {
  /** Installed editions in registry order. */
  editions: readonly PickerEdition[];
  value: string;
  /** False in the search view and for passages touching the Old Testament. */
  showGreek: boolean;
  onChoose: (editionId: string) => void;
}

export function EditionPicker({ editions, value, showGreek, onChoose }: EditionPickerProps) {
  const english = editions.filter((edition) => edition.language === 'en');
  const greek = editions.filter((edition) => edition.language === 'grc');
  // With the Greek group hidden, a Greek current edition is still named (not offered) so that the
  // closed picker does not show the first English entry as chosen.
  const unoffered = showGreek ? undefined : greek.find((edition) => edition.editionId === value);
  return (
    <label class="edition-picker">
      <span class="toolbar-label">{m.edition}</span>
      <select value={value} onChange={(event) => onChoose((event.currentTarget as HTMLSelectElement).value)}>
        {unoffered && (
          <option value={unoffered.editionId} disabled hidden>
            {unoffered.name}
          </option>
        )}
        <optgroup label={m.groupEnglish}>
          <option value="LXX2012">{m.lxx2012Option}</option>
          {english.map((edition) => (
            <option key={edition.editionId} value={edition.editionId}>
              {edition.name}
            </option>
          ))}
        </optgroup>
        <optgroup label={m.groupHebrew}>
          <option value="WLC">{m.wlcOption}</option>
        </optgroup>
        <optgroup label={m.groupLatin}>
          <option value="CVUL">{m.cvulOption}</option>
        </optgroup>
        {showGreek && greek.length > 0 && (
          <optgroup label={m.groupGreek}>
            {greek.map((edition) => (
              <option key={edition.editionId} value={edition.editionId}>
                {edition.name}
              </option>
            ))}
          </optgroup>
        )}
      </select>
    </label>
  );
}
