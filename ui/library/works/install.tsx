/**
 * Hands the study pane its commentary and background modes. Their views load on first use, so a
 * reading document carries none of them; a document opened on one of these studies asks at once.
 */
import type { ComponentType, JSX } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { registerGreekViewExtensions, type HeadingMatchesProps } from '../../original-languages';
import { registerReaderHooks } from '../../reader';
import { registerStudyMode, type StudyModeProps } from '../../study';
import { registerLibraryView } from '../registry';
import type { HeadingMode } from './headings';
import { commentaries, encyclopediaRelease } from './libraryReleases';
import { libraryMessages as m } from './messages';

type Views = typeof import('./studyModes');

let loaded: Views | undefined;
let pending: Promise<Views> | undefined;

function loadViews(): Promise<Views> {
  pending ??= import('./studyModes').then(
    (module) => (loaded = module),
    (error: unknown) => {
      pending = undefined;
      throw error;
    },
  );
  return pending;
}

function lazyMode(pick: (views: Views) => ComponentType<StudyModeProps>) {
  return function LazyLibraryMode(props: StudyModeProps): JSX.Element | null {
    const [, setVersion] = useState(0);
    useLayoutEffect(() => {
      if (loaded) return undefined;
      let live = true;
      loadViews().then(
        () => live && setVersion((version) => version + 1),
        () => live && props.report({ loading: false, error: m.studyNotLoaded }),
      );
      return () => {
        live = false;
      };
    }, []);
    const View = loaded ? pick(loaded) : undefined;
    return View ? <View {...props} /> : null;
  };
}

type HeadingView = typeof import('./HeadingMatches');
let headingView: HeadingView | undefined;
let headingPending: Promise<HeadingView> | undefined;

/** The heading matches, whose code loads when a block first has a term worth looking up. */
function LazyHeadingMatches({ terms, mode }: { readonly terms: readonly string[]; readonly mode: HeadingMode }): JSX.Element | null {
  const [, setVersion] = useState(0);
  // Normalising only shortens a term, so a block without three characters anywhere has nothing to look up.
  const worth = terms.some((term) => term.trim().length >= 3);
  const needed = worth && !headingView;
  useLayoutEffect(() => {
    if (!needed) return undefined;
    let live = true;
    headingPending ??= import('./HeadingMatches').then(
      (module) => (headingView = module),
      (error: unknown) => {
        headingPending = undefined;
        throw error;
      },
    );
    // A block whose code cannot arrive shows nothing: it never stops its host view.
    headingPending.then(
      () => live && setVersion((version) => version + 1),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [needed]);
  if (!worth || !headingView) return null;
  const View = headingView.HeadingMatchesBlock;
  return <View terms={terms} mode={mode} />;
}

function ExactHeadingMatches({ terms }: HeadingMatchesProps): JSX.Element | null {
  return <LazyHeadingMatches terms={terms} mode="exact" />;
}

export function installLibraryStudy(): void {
  const panel = new URLSearchParams(location.search).get('panel');
  if (panel === 'commentary' || panel === 'background') loadViews().catch(() => undefined);
  registerStudyMode('commentary', { Content: lazyMode((views) => views.CommentaryReader) });
  registerStudyMode('background', { Content: lazyMode((views) => views.BackgroundReferences) });
  if (commentaries.length > 0) {
    registerLibraryView('commentaries', {
      load: () => import('./CommentariesCollection').then((module) => module.CommentariesCollection),
      count: () => commentaries.length,
      caption: commentaries.map((c) => c.author).join(' · '),
    });
  }
  if (encyclopediaRelease) {
    registerGreekViewExtensions({ HeadingMatches: ExactHeadingMatches });
    registerReaderHooks({ searchSuggestions: (text: string) => <LazyHeadingMatches terms={[text]} mode="prefix" /> });
    registerLibraryView('encyclopedias', {
      load: () => import('./EncyclopediasCollection').then((module) => module.EncyclopediasCollection),
      count: () => encyclopediaRelease!.works.reduce((sum, w) => sum + w.articleCount, 0),
      caption: encyclopediaRelease.works.map((w) => w.shortTitle).join(' · '),
    });
  }
}
