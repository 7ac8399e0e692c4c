/** The Hebrew dictionary references of a word: one block per lemma key, with Strong's and BDB. */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { classifyDictionaryParagraph, isolateHebrewRuns } from './dictionaryText';
import { greekViewExtensions } from './extensions';
import { useHebrewSources } from './hebrewSources';
import type { HebrewDictionaryResult } from './hebrewTypes';
import { hebrewDictionaryDisplayMessages as m } from './hebrewMessages';

/** Text with its Hebrew runs isolated right to left. */
export function IsolatedText({ text }: { text: string }): JSX.Element {
  return (
    <>
      {isolateHebrewRuns(text).map((run, index) =>
        run.rtl ? (
          <bdi key={index} dir="rtl" class="hebrew-run">
            {run.text}
          </bdi>
        ) : (
          run.text
        ),
      )}
    </>
  );
}

type BlockState =
  | { readonly status: 'loading' }
  | { readonly status: 'failed'; readonly message: string }
  | { readonly status: 'ready'; readonly result: HebrewDictionaryResult };

export function DictionaryBlock({ lemmaKey, showTransliteration }: { lemmaKey: string; showTransliteration: boolean }): JSX.Element {
  const { glosses } = useHebrewSources();
  const [state, setState] = useState<BlockState>({ status: 'loading' });
  const [attempt, setAttempt] = useState(0);
  useEffect(() => {
    let live = true;
    setState({ status: 'loading' });
    glosses.lookupHebrewDictionary(lemmaKey).then(
      (result) => live && setState({ status: 'ready', result }),
      (error: unknown) => live && setState({ status: 'failed', message: error instanceof Error ? error.message : String(error) }),
    );
    return () => {
      live = false;
    };
  }, [lemmaKey, attempt, glosses]);

  return (
    <section class="hebrew-dictionary-block" aria-label={m.blockLabel(lemmaKey)}>
      {state.status === 'loading' && <p role="status">{m.loading(lemmaKey)}</p>}
      {state.status === 'failed' && (
        <div class="hebrew-dictionary-error">
          <p role="alert">{state.message}</p>
          <button type="button" onClick={() => setAttempt((n) => n + 1)}>
            {m.retry}
          </button>
        </div>
      )}
      {state.status === 'ready' && <DictionaryEntry lemmaKey={lemmaKey} result={state.result} showTransliteration={showTransliteration} />}
    </section>
  );
}

function DictionaryEntry({
  lemmaKey,
  result,
  showTransliteration,
}: {
  lemmaKey: string;
  result: HebrewDictionaryResult;
  showTransliteration: boolean;
}): JSX.Element {
  const { row, strongs, bdb } = result;
  const language = row?.language === 'arc' ? m.aramaic : m.hebrew;
  const HeadingMatches = greekViewExtensions().HeadingMatches;
  return (
    <>
      <h5 class="hebrew-dictionary-heading">
        {m.headword(lemmaKey)}
        {row?.headword && (
          <>
            {' · '}
            <bdi dir="rtl" lang={row.language === 'arc' ? 'arc' : 'he'} class="hebrew-run">
              {row.headword}
            </bdi>
          </>
        )}
      </h5>
      {showTransliteration && row?.transliteration && (
        <p class="hebrew-dictionary-transliteration">
          {row.transliteration} · {language}
        </p>
      )}
      {row?.gloss && (
        <p class="hebrew-dictionary-gloss">
          <strong>{row.lexical ? m.lexicalGloss : m.strongsDefinition}:</strong> <IsolatedText text={row.gloss} />
        </p>
      )}
      {HeadingMatches && row && <HeadingMatches terms={[row.headword, row.gloss, '']} />}
      {strongs ? (
        <details class="hebrew-dictionary-strongs">
          <summary>{m.strongsSummary(strongs.id)}</summary>
          <p>
            <bdi dir="rtl" class="hebrew-run">
              {strongs.headword}
            </bdi>
            {' · '}
            {strongs.transliteration}
          </p>
          {/[a-z]$/.test(lemmaKey) && <p class="hebrew-note">{m.homograph(lemmaKey)}</p>}
          <dl>
            {(
              [
                [m.pronunciation, strongs.pronunciation],
                [m.derivation, strongs.derivation],
                [m.definition, strongs.definition],
                [m.usage, strongs.usage],
              ] as const
            )
              .filter(([, text]) => text)
              .map(([term, text]) => (
                <div key={term}>
                  <dt>{term}</dt>
                  <dd>
                    <IsolatedText text={text} />
                  </dd>
                </div>
              ))}
          </dl>
          {strongs.notes.map((note, index) => (
            <p key={index} class="hebrew-note">
              <IsolatedText text={note} />
            </p>
          ))}
        </details>
      ) : (
        <p class="hebrew-note">{m.noStrongs}</p>
      )}
      {bdb ? (
        <details class="hebrew-dictionary-bdb">
          <summary>{m.bdbSummary}</summary>
          <p class="hebrew-note">
            {m.bdbMapping}
            {row?.lexical ?? ''} → {bdb.id}.
          </p>
          <div dir="ltr">
            {bdb.paragraphs.map((paragraph, index) => (
              <p key={index} class={classifyDictionaryParagraph(paragraph) ?? undefined}>
                <IsolatedText text={paragraph} />
              </p>
            ))}
          </div>
        </details>
      ) : (
        <p class="hebrew-note">
          {m.noBdb}
          {row?.mappingNote || m.noMapping}
        </p>
      )}
    </>
  );
}

/** "Dictionary references" for the distinct keys of a word (or of an explored key). */
export function DictionaryReferences({ keys, showTransliteration = true }: { keys: readonly string[]; showTransliteration?: boolean }): JSX.Element {
  const distinct = [...new Set(keys)];
  return (
    <section class="hebrew-dictionaries" aria-label={m.label}>
      <h4>{m.heading}</h4>
      {distinct.length === 0 && <p class="hebrew-note">{m.noKeys}</p>}
      {distinct.map((key) => (
        <DictionaryBlock key={key} lemmaKey={key} showTransliteration={showTransliteration} />
      ))}
      <p class="hebrew-note">{m.caution}</p>
      <details class="hebrew-dictionary-sources">
        <summary>{m.sourcesSummary}</summary>
        <p>{m.sourcesText}</p>
        <p>
          {m.electronicTexts}
          <a href={m.oshbUrl}>{m.oshbProject}</a>
          {' · '}
          <a href={m.ccByUrl}>{m.ccBy}</a>
          {m.publicDomain}
        </p>
      </details>
    </section>
  );
}
