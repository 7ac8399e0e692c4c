/** The overview of the Study Library: its heading and one card per collection this build has. */
import type { JSX } from 'preact';
import { collectionCaptions, collectionLabels, libraryMessages as m } from './messages';
import { libraryViewDefinition } from './registry';
import { collectionAddress, type CollectionId } from './route';

/** The cards' order, which differs from the collection list's. */
export const OVERVIEW_ORDER: readonly CollectionId[] = [
  'comparisons',
  'parallels',
  'connections',
  'lectionary',
  'articles',
  'lexicon',
  'hebrew',
  'research',
  'encyclopedias',
  'commentaries',
  'fulltext',
  'packets',
];

const numbers = new Intl.NumberFormat();

/** A decorative mark per collection (hidden from assistive technology). */
const ICONS: Readonly<Record<CollectionId, string>> = {
  comparisons: '⇄',
  parallels: '∥',
  connections: '↔',
  lectionary: '✠',
  articles: 'α',
  lexicon: 'Λ',
  hebrew: 'א',
  research: 'Σ',
  encyclopedias: '¶',
  commentaries: '✎',
  fulltext: '⌕',
  packets: '▤',
};

export interface OverviewProps {
  /** Counts the workspace knows itself (from the library index), by collection. */
  readonly counts?: Partial<Record<CollectionId, number>>;
}

export function Overview({ counts = {} }: OverviewProps): JSX.Element {
  const cards = OVERVIEW_ORDER.flatMap((id) => {
    const definition = libraryViewDefinition(id);
    if (!definition) return [];
    const count = definition.count?.() ?? counts[id];
    return [{ id, count, caption: definition.caption ?? collectionCaptions[id] }];
  });
  return (
    <>
      <header class="library-intro">
        <p class="eyebrow">{m.eyebrow}</p>
        <h1>{m.heading}</h1>
        <p>{m.intro}</p>
      </header>
      <section id="library-results" class="library-cards" aria-label={m.collectionsLabel}>
        <ul>
          {cards.map((card) => (
            <li key={card.id}>
              <a class="library-card" href={collectionAddress(card.id)} data-library-top="">
                <span class="library-card-icon" aria-hidden="true">
                  {ICONS[card.id]}
                </span>
                <span class="library-card-title">{collectionLabels[card.id]}</span>
                {card.count !== undefined && <span class="library-card-count">{numbers.format(card.count)}</span>}
                <span class="library-card-caption">{card.caption}</span>
              </a>
            </li>
          ))}
        </ul>
      </section>
    </>
  );
}
