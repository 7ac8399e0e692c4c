/** The note bodies the content build pinned for the categorised publisher notes (none when absent). */
import { pins } from '../foundations/releases';
import type { PinnedNoteBodies } from './noteCategories';

function isBodies(value: unknown): value is PinnedNoteBodies {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  return Object.values(value).every(
    (release) =>
      typeof release === 'object' &&
      release !== null &&
      Object.values(release as object).every((body) => typeof body === 'string'),
  );
}

const raw = (pins as unknown as { noteCategoryBodies?: unknown }).noteCategoryBodies;

export const pinnedNoteBodies: PinnedNoteBodies = isBodies(raw) ? raw : {};
