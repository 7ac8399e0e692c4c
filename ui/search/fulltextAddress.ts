/**
 * The full-text view's address: `/library?view=fulltext` with the query, the filters, the page and,
 * for the context view, the document and block shown. Addresses keep the order of the keys they
 * came with, so that the list address a result was opened from is the one it returns to.
 */

export interface FulltextKeys {
  readonly q: string;
  readonly collection: string;
  readonly searchBook: string;
  readonly page: number;
  /** A document id: the view shows that document in context instead of the list. */
  readonly resource: string;
  /** The block shown in context; not necessarily a whole number (the context view checks it). */
  readonly match: number;
}

/** The integer part of the page; anything unreadable, zero or negative is page 1. */
function pageOf(value: string | null): number {
  const page = Math.trunc(Number(value ?? ''));
  return Number.isSafeInteger(page) && page >= 1 ? page : 1;
}

export function readFulltextKeys(params: URLSearchParams): FulltextKeys {
  const match = params.get('match');
  return {
    q: params.get('q') ?? '',
    collection: params.get('collection') ?? '',
    searchBook: params.get('searchBook') ?? '',
    page: pageOf(params.get('page')),
    resource: params.get('resource') ?? '',
    match: match === null ? 0 : Number(match),
  };
}

const address = (params: URLSearchParams): string => `/library?${params.toString()}`;

/** The result list the current address belongs to: its keys without `resource` and `match`. */
export function listAddress(params: URLSearchParams): string {
  const next = new URLSearchParams(params);
  next.delete('resource');
  next.delete('match');
  return address(next);
}

export type FulltextChanges = Partial<Record<'q' | 'collection' | 'searchBook' | 'page', string>>;

/** The list address with the changes: an empty value drops its key. */
export function changedAddress(params: URLSearchParams, changes: FulltextChanges): string {
  const next = new URLSearchParams(params);
  next.set('view', 'fulltext');
  next.delete('resource');
  next.delete('match');
  for (const [key, value] of Object.entries(changes)) {
    if (value) next.set(key, value);
    else next.delete(key);
  }
  return address(next);
}

/** Where one matching block of a document is read in context. */
export function contextAddress(params: URLSearchParams, documentId: string, block: number): string {
  const next = new URLSearchParams(params);
  next.set('view', 'fulltext');
  next.set('resource', documentId);
  next.set('match', String(block));
  return address(next);
}

/** The value a result link leaves behind, so that returning can focus the link last followed. */
export function linkTarget(documentId: string, block: number): string {
  return `${documentId}:${block}`;
}
