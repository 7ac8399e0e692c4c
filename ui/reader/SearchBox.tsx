/** The unified search box: a passage opens in the reader, anything else searches Scripture. */
import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { CodedError } from '../foundations/errors';
import { parseRangeList, type Range } from '../foundations/references';
import { readerMessages as m } from './messages';

export type SearchBoxOutcome =
  | { readonly kind: 'passage'; readonly ranges: Range[] }
  | { readonly kind: 'error'; readonly message: string }
  | { readonly kind: 'search'; readonly query: string };

/**
 * What a submitted text asks for: a range list when it parses; the parser's message when it
 * does not but looks like a reference (a digit and no leading quote); otherwise a text search.
 */
export function interpretSearchText(text: string): SearchBoxOutcome | undefined {
  if (text.trim() === '') return undefined;
  try {
    return { kind: 'passage', ranges: parseRangeList(text) };
  } catch (error) {
    if (!(error instanceof CodedError)) throw error;
    if (/\d/.test(text) && !text.trimStart().startsWith('"')) return { kind: 'error', message: error.message };
    return { kind: 'search', query: text };
  }
}

export interface SearchBoxProps {
  initialText?: string;
  onSubmit: (outcome: SearchBoxOutcome) => void;
  /** The encyclopedia heading suggestions for the typed text (filled by the encyclopedias). */
  suggestions?: (text: string) => ComponentChildren;
}

export function SearchBox({ initialText = '', onSubmit, suggestions }: SearchBoxProps) {
  const [text, setText] = useState(initialText);
  // A history step to another search shows that search's query above its results.
  useEffect(() => setText(initialText), [initialText]);
  return (
    <div class="search-box">
      <form
        role="search"
        aria-label={m.searchForm}
        onSubmit={(event) => {
          event.preventDefault();
          const outcome = interpretSearchText(text);
          if (outcome) onSubmit(outcome);
        }}
      >
        <input
          type="search"
          aria-label={m.searchForm}
          placeholder={m.searchPlaceholder}
          value={text}
          onInput={(event) => setText((event.currentTarget as HTMLInputElement).value)}
        />
        <button type="submit">{m.go}</button>
      </form>
      {suggestions?.(text)}
    </div>
  );
}
