/**
 * The library releases this build holds, as the content build pinned them: the commentaries (one
 * per Testament), the encyclopedia release and the reference annotations with the digest of
 * their file list. Ids, titles and counts come from the pins, never from here.
 */
import { pins } from '../../foundations/releases';
import { isOldTestament } from '../../foundations/references';

export interface CommentaryDescriptor {
  readonly id: string;
  readonly title: string;
  readonly author: string;
  readonly years: string;
  /** The printed edition, for the About panel. */
  readonly edition: string;
  readonly testament: 'old' | 'new';
  readonly releaseId: string;
  readonly basePath: string;
  readonly books: number;
  readonly fromFixtures: boolean;
}

export interface EncyclopediaWork {
  readonly id: string;
  readonly title: string;
  readonly shortTitle: string;
  readonly year: string;
  readonly editors: string;
  readonly articleCount: number;
}

export interface EncyclopediaRelease {
  readonly releaseId: string;
  readonly basePath: string;
  readonly works: readonly EncyclopediaWork[];
}

export interface ReferenceRelease {
  readonly releaseId: string;
  readonly basePath: string;
  readonly runtimeSha256: string;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function descriptorsOf(kind: string): { releaseId: string; descriptor: Readonly<Record<string, unknown>>; fromFixtures: boolean }[] {
  return Object.entries(pins.releases)
    .filter(([, release]) => release.kind === kind && release.descriptor)
    .map(([releaseId, release]) => ({ releaseId, descriptor: release.descriptor!, fromFixtures: release.fromFixtures === true }));
}

export const commentaries: readonly CommentaryDescriptor[] = descriptorsOf('commentary').map(({ releaseId, descriptor, fromFixtures }) => ({
  id: text(descriptor.id),
  title: text(descriptor.title),
  author: text(descriptor.author),
  years: text(descriptor.years),
  edition: text(descriptor.edition),
  testament: descriptor.testament === 'old' ? 'old' : 'new',
  releaseId,
  basePath: text(descriptor.basePath),
  books: typeof descriptor.books === 'number' ? descriptor.books : 0,
  fromFixtures,
}));

/** The commentary read for a book: the Old Testament one for an Old Testament book. */
export function commentaryForBook(book: string): CommentaryDescriptor | undefined {
  const testament = isOldTestament(book) ? 'old' : 'new';
  return commentaries.find((commentary) => commentary.testament === testament);
}

export function commentaryForTestament(testament: 'old' | 'new'): CommentaryDescriptor | undefined {
  return commentaries.find((commentary) => commentary.testament === testament);
}

export function commentaryById(id: string): CommentaryDescriptor | undefined {
  return commentaries.find((commentary) => commentary.id === id);
}

export const encyclopediaRelease: EncyclopediaRelease | undefined = descriptorsOf('encyclopedias').map(({ releaseId, descriptor }) => ({
  releaseId,
  basePath: text(descriptor.basePath),
  works: (Array.isArray(descriptor.works) ? (descriptor.works as Record<string, unknown>[]) : []).map((work) => ({
    id: text(work.id),
    title: text(work.title),
    shortTitle: text(work.shortTitle),
    year: text(work.year),
    editors: text(work.editors),
    articleCount: typeof work.articleCount === 'number' ? work.articleCount : 0,
  })),
}))[0];

export const referenceRelease: ReferenceRelease | undefined = descriptorsOf('reference-annotations').map(({ releaseId, descriptor }) => ({
  releaseId,
  basePath: text(descriptor.basePath),
  runtimeSha256: text(descriptor.runtimeSha256),
}))[0];
