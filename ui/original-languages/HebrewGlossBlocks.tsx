/** The contextual gloss of a Hebrew word: inline, in the word details, the error block and the sources notice. */
import type { JSX } from 'preact';
import { GLOSS_ROOT, glossNotation, inlineGloss } from './hebrewGlosses';
import type { GlossRow } from './hebrewTypes';
import { glossDisplayMessages as m } from './hebrewMessages';

const INLINE_TEXTS = { loading: m.loading, unavailable: m.unavailable, blank: m.blank };

export function inlineGlossText(row: GlossRow | undefined, loading: boolean): string {
  return inlineGloss(row, loading, INLINE_TEXTS);
}

export function InlineGloss({ row, loading }: { row: GlossRow | undefined; loading: boolean }): JSX.Element {
  return (
    <span class="hebrew-inline-gloss" title={m.tooltip} dir="ltr">
      {inlineGlossText(row, loading)}
    </span>
  );
}

const NOTES: Readonly<Record<GlossRow['status'], string>> = {
  unmatched: m.unmatchedNote,
  blank: m.blankNote,
  matched: m.matchedNote,
};

export function GlossDetail({ row, loading }: { row: GlossRow | undefined; loading: boolean }): JSX.Element {
  const note = row ? NOTES[row.status] : undefined;
  return (
    <section class="hebrew-gloss-detail" aria-label={m.detailLabel}>
      <h4>{m.detailHeading}</h4>
      <p class="hebrew-gloss-inline" dir="ltr">
        {inlineGlossText(row, loading)}
      </p>
      {note && <p class="hebrew-note">{note}</p>}
      {row && row.parts.length > 0 && (
        <details class="hebrew-gloss-notation">
          <summary>{m.notation}</summary>
          <p dir="ltr">{glossNotation(row)}</p>
          <p class="hebrew-note">{m.notationNote}</p>
        </details>
      )}
    </section>
  );
}

export function GlossError({ message, onRetry }: { message: string; onRetry: () => void }): JSX.Element {
  return (
    <div class="hebrew-gloss-error" role="alert">
      <p>
        {message}
        {m.errorSuffix}
      </p>
      <button type="button" onClick={onRetry}>
        {m.retry}
      </button>
    </div>
  );
}

export function GlossSourcesNotice(): JSX.Element {
  return (
    <details class="hebrew-gloss-sources">
      <summary>{m.sourcesSummary}</summary>
      <p>{m.sourcesCredit}</p>
      <p>{m.sourcesUse}</p>
      <p>
        <a href={`${GLOSS_ROOT}SILHA-LICENSE.txt`}>{m.silhaLicense}</a>
        {' · '}
        <a href={`${GLOSS_ROOT}MACULA-LICENSE.md`}>{m.maculaNotices}</a>
      </p>
      <p>{m.ownTerms}</p>
    </details>
  );
}
