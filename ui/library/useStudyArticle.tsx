/**
 * What the study pages and the reader share: the study list, one study's article as it loads, and
 * a study title whose headword is set in its own script.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { linkAttributes } from '../foundations/outsideLinks';
import { studyMessages as m } from './studyMessages';
import { StudyLoadError, loadStudyList, loadStudyMarkdown, sharedStudyList, websiteHost, type StudyEntry, type StudyList, type StudyLoadOptions } from './studies';

/** The study list: this build's, or the one `options` describe (tests). */
export function useStudyList(options?: StudyLoadOptions): StudyList | undefined {
  const [list, setList] = useState<StudyList | undefined>(undefined);
  useEffect(() => {
    let live = true;
    (options ? loadStudyList(options) : sharedStudyList()).then(
      (loaded) => live && setList(loaded),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [options]);
  return list;
}

export type StudyArticle =
  | { readonly status: 'loading' }
  | { readonly status: 'shown'; readonly markdown: string }
  | { readonly status: 'failed'; readonly kind: StudyLoadError['kind'] };

type Held = StudyArticle & { readonly url: string };

/**
 * The article of `entry` (loading while there is none). A new entry cancels the request for the
 * previous one, and the previous article is never shown under the new study's title.
 */
export function useStudyArticle(entry: StudyEntry | undefined, options?: StudyLoadOptions): StudyArticle {
  const [held, setHeld] = useState<Held | undefined>(undefined);
  useEffect(() => {
    if (!entry) return undefined;
    const controller = new AbortController();
    const url = entry.url;
    loadStudyMarkdown(entry, {
      ...(options?.loader ? { loader: options.loader } : {}),
      ...(options?.releases ? { releases: options.releases } : {}),
      signal: controller.signal,
    }).then(
      (markdown) => setHeld({ url, status: 'shown', markdown }),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        setHeld({ url, status: 'failed', kind: error instanceof StudyLoadError ? error.kind : 'unreadable' });
      },
    );
    return () => controller.abort();
  }, [entry, options]);
  if (!entry || held?.url !== entry.url) return { status: 'loading' };
  return held;
}

/** The language a study's headword is written in, for its font and direction. */
const HEADWORD_LANG = { greek: 'grc', hebrew: 'he' } as const;

/**
 * A study title such as "ʾāb (אָב)", its headword marked with its language so it takes the
 * script's font (and, for Hebrew, runs right to left inside the parentheses).
 */
export function StudyTitle({ entry }: { readonly entry: StudyEntry }): JSX.Element {
  const { title, headword } = entry;
  const at = headword ? title.lastIndexOf(headword) : -1;
  if (at < 0) return <>{title}</>;
  const lang = HEADWORD_LANG[entry.language];
  return (
    <>
      {title.slice(0, at)}
      <span lang={lang} {...(lang === 'he' ? { dir: 'rtl' } : {})}>
        {headword}
      </span>
      {title.slice(at + headword.length)}
    </>
  );
}

/** The way to the study on its author's website, which needs the internet. */
export function StudyWebsiteLink({ entry }: { readonly entry: StudyEntry }): JSX.Element {
  return (
    <p>
      <a href={entry.url} {...linkAttributes(entry.url)}>
        {m.readOn(websiteHost(entry))}
      </a>
      {m.internetRequired}
    </p>
  );
}
