/**
 * The encyclopedia heading matches that other views place beside their own content: articles whose
 * heading equals (exact mode) or begins with (prefix mode) one of the terms. The complete catalog
 * loads once and is shared by every block; in prefix mode its load waits for a pause in typing.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { Link } from '../../foundations/Link';
import { encyclopediaEntryAddress, encyclopediaLoader, type Catalog } from './encyclopedias';
import { headingMatches, headingTerms, type HeadingMode } from './headings';
import { libraryMessages as m } from './messages';
import './works.css';

const PREFIX_PAUSE_MS = 250;

/** The catalog once it is here, so later blocks match at once. */
let known: Catalog | undefined;

export interface HeadingMatchesBlockProps {
  /** The terms as the host has them; only those of three code units or more once normalised are looked up. */
  readonly terms: readonly string[];
  readonly mode: HeadingMode;
}

export function HeadingMatchesBlock(props: HeadingMatchesBlockProps): JSX.Element | null {
  const { mode } = props;
  const [catalog, setCatalog] = useState<Catalog | undefined>(known);
  const [failed, setFailed] = useState(false);
  const key = headingTerms(props.terms).join('\u001f');
  const terms = useMemo(() => (key ? key.split('\u001f') : []), [key]);
  useEffect(() => {
    if (catalog || terms.length === 0) return undefined;
    let live = true;
    const load = () =>
      encyclopediaLoader()
        .loadCatalog()
        .then(
          (loaded) => {
            known = loaded;
            if (live) setCatalog(loaded);
          },
          () => live && setFailed(true),
        );
    setFailed(false);
    if (mode === 'exact') {
      void load();
      return () => {
        live = false;
      };
    }
    const timer = setTimeout(load, PREFIX_PAUSE_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [key, mode, catalog]);

  const rows = useMemo(() => (catalog ? headingMatches(catalog, terms, mode) : []), [catalog, key, mode]);
  if (terms.length === 0) return null;
  if (failed) return <p class="library-help heading-matches-failed">{m.headingMatchesUnavailable}</p>;
  if (rows.length === 0) return null;
  return (
    <aside class={`heading-matches is-${mode}`} aria-label={m.headingMatches} data-terms={key}>
      <p class="heading-matches-line">
        {m.headingMatchesLine}
        {mode === 'exact' ? m.exactHeadingMatches : m.headingSuggestions}
      </p>
      <ul>
        {rows.map(({ work, entry }) => (
          <li key={`${work.id}:${entry.id}`}>
            <Link href={encyclopediaEntryAddress(work.id, entry.id)}>
              {entry.label} · {m.headingMatchWork[work.id] ?? work.title}
            </Link>
          </li>
        ))}
      </ul>
      {mode === 'exact' && <p class="library-help">{m.headingMatchesNote}</p>}
    </aside>
  );
}

/** Forgets the shared catalog (tests). */
export function resetHeadingMatches(): void {
  known = undefined;
}
