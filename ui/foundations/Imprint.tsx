import type { JSX } from 'preact';
import { imprintMessages as m } from './messages';

/** The publisher's imprint block, a shared part of every page frame. */
export function Imprint(): JSX.Element {
  return (
    <div class="imprint">
      <p class="imprint-name">{m.publisher}</p>
      <p class="muted">{m.line}</p>
    </div>
  );
}
