/**
 * The publisher's Hebrew word studies as cards, in the Hebrew collection: all of them page by page,
 * or every study of the explored lemma key. Following a study keeps the list's scroll offset and
 * the study followed, so that coming back to this address returns to that card.
 */
import type { JSX } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { hebrewExplorerAddress } from '../foundations/addresses';
import { readSession, sessionKeys, writeSession, type LibraryItem, type NewLibraryItem } from '../foundations/storage';
import { numbers, PAGE_SIZES, Pager, pageSlice, SaveButton } from './listParts';
import { studyMessages as m } from './studyMessages';

/** What a card shows of a study of the Hebrew index. */
export interface HebrewStudyCard {
  readonly slug: string;
  readonly headword?: string;
  readonly transliteration?: string;
  readonly description?: string;
  readonly author?: string;
  readonly keys: readonly string[];
}

export interface HebrewStudyCardsProps {
  /** The studies to show, filtered and in order. */
  readonly studies: readonly HebrewStudyCard[];
  /** The Hebrew collection's current query (no `article`). */
  readonly params: URLSearchParams;
  /** The explored lemma key, or empty for the whole collection. */
  readonly explored: string;
  /** A checked reader address to return to, or empty. */
  readonly returnTo: string;
  /** The view around the cards has finished loading: the place left can be restored. */
  readonly ready: boolean;
  readonly bookmarks: readonly LibraryItem[];
  readonly toggleBookmark: (item: NewLibraryItem) => void;
}

function withKey(params: URLSearchParams, key: string, value: string): string {
  const query = new URLSearchParams(params);
  query.set('view', 'hebrew');
  query.set(key, value);
  return `/library?${query.toString()}`;
}

const cardLabel = (study: HebrewStudyCard) => `${study.transliteration ?? study.slug}${study.headword ? ` (${study.headword})` : ''}`;

export function HebrewStudyCards(props: HebrewStudyCardsProps): JSX.Element {
  const { studies, params, explored, returnTo, ready } = props;
  const list = `/library?${params.toString()}`;
  const region = useRef<HTMLElement>(null);
  const paged = explored === '';
  const requested = Number(params.get('page') ?? '1');
  const slice = paged
    ? pageSlice(studies.length, PAGE_SIZES.studies, Number.isSafeInteger(requested) && requested >= 1 ? requested : 1)
    : { page: 1, pages: 1, start: 0, end: studies.length };

  // Back at an address left through one of its studies: its offset and that study's link again.
  useEffect(() => {
    if (!ready) return undefined;
    const offset = readSession(sessionKeys.hebrewScroll(list));
    if (offset === undefined) return undefined;
    const slug = readSession(sessionKeys.hebrewFocus(list)) ?? '';
    const frame = requestAnimationFrame(() => {
      window.scrollTo(0, Number(offset) || 0);
      const links = region.current?.querySelectorAll<HTMLAnchorElement>('a[data-study-slug]') ?? [];
      [...links].find((link) => link.dataset.studySlug === slug)?.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(frame);
  }, [list, ready]);

  const follow = (event: MouseEvent, slug: string) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    writeSession(sessionKeys.hebrewScroll(list), String(Math.round(window.scrollY)));
    writeSession(sessionKeys.hebrewFocus(list), slug);
  };

  return (
    <section class="hebrew-study-cards" aria-label={m.hebrewStudiesRegion} ref={region}>
      <p class="research-status" role="status">
        {m.hebrewStudyCount(numbers.format(studies.length), studies.length)}
      </p>
      {studies.length === 0 ? (
        <p class="notice">{m.noHebrewStudies}</p>
      ) : (
        <ul class="library-cards-list">
          {studies.slice(slice.start, slice.end).map((study) => {
            const address = withKey(params, 'article', study.slug);
            return (
              <li key={study.slug} class="library-entry">
                <div class="library-entry-top">
                  <p class="eyebrow">{m.hebrewStudyLine}</p>
                  <SaveButton
                    item={{ url: address, label: cardLabel(study), ...(study.description ? { detail: study.description } : {}) }}
                    bookmarks={props.bookmarks}
                    toggle={props.toggleBookmark}
                  />
                </div>
                <h3>
                  <a href={address} data-study-slug={study.slug} onClick={(event) => follow(event, study.slug)}>
                    {study.transliteration ?? study.slug}
                    {study.headword && (
                      <>
                        {' ('}
                        <span lang="he" dir="rtl">
                          {study.headword}
                        </span>
                        )
                      </>
                    )}
                  </a>
                </h3>
                {study.description && <p>{study.description}</p>}
                <p class="library-entry-foot muted">{m.hebrewStudyByline(study.author ?? '')}</p>
                <p class="hebrew-study-actions">
                  <a class="library-action" href={address} onClick={(event) => follow(event, study.slug)}>
                    {m.readTheStudy}
                  </a>
                  {paged && study.keys[0] && (
                    <a class="library-action" href={hebrewExplorerAddress(study.keys[0], returnTo)}>
                      {m.exploreOccurrences}
                    </a>
                  )}
                </p>
              </li>
            );
          })}
        </ul>
      )}
      {paged && <Pager slice={slice} href={(page) => withKey(params, 'page', String(page))} />}
    </section>
  );
}
