/**
 * Which clicks the selection popover takes over: a plain press of a verse number in the reader's
 * own Scripture text. Kept apart so that the boot-time stand-in decides exactly as the popover does.
 */
import { parseRangeList, type Range } from '../foundations/references';

const VERSE_LINK = 'article.scripture a[data-study-reference]';

export interface VerseLinkPress {
  readonly link: HTMLAnchorElement;
  readonly ranges: Range[];
}

/** The verse link a click pressed, with its verses; nothing for any other click. */
export function verseLinkPress(event: MouseEvent): VerseLinkPress | undefined {
  const target = event.target instanceof Element ? event.target : null;
  const link = target?.closest<HTMLAnchorElement>(VERSE_LINK);
  // A study pane may draw text like the reader's; its links stay links.
  if (!link || link.closest('[data-study-dialog]')) return undefined;
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return undefined;
  try {
    return { link, ranges: parseRangeList(link.getAttribute('data-study-reference') ?? '') };
  } catch {
    return undefined;
  }
}
