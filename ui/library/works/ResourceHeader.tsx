/** The header of a historical source page: eyebrow, focusable title, actions and the copyable citation. */
import type { ComponentChildren, JSX, Ref } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { Link } from '../../foundations/Link';
import { libraryMessages as m } from './messages';

export interface ResourceHeaderProps {
  readonly eyebrow: string;
  readonly title: string;
  readonly citation: string;
  readonly readerAddress?: string | undefined;
  readonly actions?: ComponentChildren;
  readonly titleRef?: Ref<HTMLHeadingElement>;
}

export function ResourceHeader(props: ResourceHeaderProps): JSX.Element {
  const [status, setStatus] = useState('');
  useEffect(() => setStatus(''), [props.title]);
  const copy = () => {
    const write = navigator.clipboard?.writeText(props.citation) ?? Promise.reject(new Error('no clipboard'));
    write.then(
      () => setStatus(m.citationCopied),
      () => setStatus(m.copyUnavailable(props.citation)),
    );
  };
  return (
    <header class="resource-header">
      <p class="eyebrow">{props.eyebrow}</p>
      <h2 tabIndex={-1} ref={props.titleRef}>
        {props.title}
      </h2>
      <div class="resource-actions">
        {props.actions}
        {props.readerAddress && <Link href={props.readerAddress}>{m.readBesideScripture}</Link>}
        <button type="button" onClick={copy}>
          {m.copyCitation}
        </button>
      </div>
      <p role="status" class="resource-status">
        {status}
      </p>
      <p class="library-help">
        {m.historicalSource}
        <Link href="/about/sources">{m.sourcesAndEditions}</Link>
      </p>
    </header>
  );
}
