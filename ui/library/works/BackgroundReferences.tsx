/** The study pane's background mode: encyclopedia articles that explicitly cite the selected verses. */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { libraryAddress } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { Link } from '../../foundations/Link';
import type { StudyModeProps } from '../../study';
import { encyclopediaEntryAddress, encyclopediaLoader, type BackgroundReference } from './encyclopedias';
import { libraryMessages as m } from './messages';
import './works.css';

type State = { kind: 'loading' } | { kind: 'loaded'; rows: BackgroundReference[] } | { kind: 'failed'; message: string };

export function BackgroundReferences(props: StudyModeProps): JSX.Element {
  const [state, setState] = useState<State>({ kind: 'loading' });
  const key = props.passage.map((r) => `${r.start}-${r.end}`).join(' ');
  useEffect(() => {
    const controller = new AbortController();
    setState({ kind: 'loading' });
    encyclopediaLoader()
      .backgroundReferences(props.passage, controller.signal)
      .then(
        (rows) => setState({ kind: 'loaded', rows }),
        (error: unknown) => {
          if (!isCancellation(error)) setState({ kind: 'failed', message: error instanceof Error ? error.message : m.encyclopediaUnreadable });
        },
      );
    return () => controller.abort();
  }, [key]);

  return (
    <div class="background-references">
      <p class="eyebrow">{m.historicalReferenceWorks}</p>
      <h3>{m.background}</h3>
      <p class="library-help">{m.backgroundIntro}</p>
      {state.kind === 'failed' && (
        <p class="library-alert" role="alert">
          {state.message}
        </p>
      )}
      {state.kind === 'loading' && <p role="status">{m.loadingBackground}</p>}
      {state.kind === 'loaded' && state.rows.length === 0 && (
        <p class="notice">
          {m.noBackground}
          <Link href={libraryAddress('encyclopedias')}>{m.browseHeadings}</Link>
        </p>
      )}
      {state.kind === 'loaded' && state.rows.length > 0 && (
        <ul class="background-list">
          {state.rows.map((row) => (
            <li key={`${row.work.id}/${row.entry.id}`}>
              <Link href={encyclopediaEntryAddress(row.work.id, row.entry.id, row.paragraph)}>{row.entry.label}</Link>
              <span class="background-work">
                {row.work.title} · {row.work.year}
              </span>
            </li>
          ))}
        </ul>
      )}
      <p class="library-help">{m.expositionInCommentaries}</p>
    </div>
  );
}
