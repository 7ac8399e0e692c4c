/**
 * The definition block: the Dodson entry of a word, compact in its popup and full in its word
 * details, where the encyclopedia heading matches and the Abbott-Smith block follow it.
 */
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { AbbottSmithBlock } from './AbbottSmithBlock';
import { greekViewExtensions } from './extensions';
import { useDodson } from './greekSources';
import { lexiconMessages, wordMessages as m } from './messages';
import { lookupDodson, type LexiconWord, type WordStudyLink } from './lexicons';

/** A word as the definition block needs it: a Nestle or a Septuagint token. */
export interface DefinitionWord extends LexiconWord {
  readonly gloss?: string | null;
  /** Present on Septuagint words only. */
  readonly analysisReleaseId?: string | undefined;
}

export interface DefinitionBlockProps {
  readonly word: DefinitionWord;
  readonly size: 'compact' | 'full';
}

/** The word-study link's form until the study reader can open the study offline. */
function OutsideStudyLink({ link }: { readonly link: WordStudyLink }): JSX.Element {
  return (
    <p class="word-study-link">
      <a href={link.url}>
        {m.wordStudy}
        {link.title}
        {m.wordStudyOutside}
      </a>
      <br />
      <small>{m.wordStudyWebsite}</small>
    </p>
  );
}

export function DefinitionBlock({ word, size }: DefinitionBlockProps): JSX.Element {
  const dodson = useDodson();
  const found = useMemo(
    () => (dodson.status === 'ready' ? lookupDodson(dodson.lookup, word) : undefined),
    [dodson, word.lemma, word.strongs],
  );
  const { WordStudyLink = OutsideStudyLink, HeadingMatches } = greekViewExtensions();
  const definition = found?.definition ?? null;
  const links = found?.links ?? [];

  return (
    <div class={`definition-block is-${size}`}>
      <p class="definition-label">{m.dodsonLabel}</p>
      {dodson.status === 'loading' && <p role="status">{m.loadingDefinition}</p>}
      {dodson.status === 'failed' && <p class="definition-error">{lexiconMessages.dodsonUnreadable}</p>}
      {found && (
        <>
          <p class="definition-text">{definition ? (size === 'compact' ? definition.brief : definition.full) : m.noDodsonEntry}</p>
          <p class="definition-caution">{m.meaningRange}</p>
          {word.analysisReleaseId !== undefined && links.length > 0 && <p class="definition-caution">{m.septuagintStudies}</p>}
          {links.map((link) => (
            <WordStudyLink key={link.url} link={link} />
          ))}
        </>
      )}
      {size === 'full' && HeadingMatches && (
        <HeadingMatches terms={[word.lemma, word.gloss ?? '', definition?.brief ?? '']} />
      )}
      {size === 'full' && <AbbottSmithBlock lemma={word.lemma} strongs={word.strongs ?? null} />}
    </div>
  );
}
