/**
 * "Explore Hebrew": the Hebrew mode of the study pane. Beside an English reader it studies the
 * reader's passage; beside a source reader it first offers the book's `WLC` chapters (kept in
 * the address as `hebrewChapter`) and studies the chosen Hebrew chapter.
 */
import type { JSX } from 'preact';
import { useLayoutEffect, useMemo, useState } from 'preact/hooks';
import { formatPassageParam, withKey, withoutKeys } from '../foundations/addresses';
import { currentAddress, replaceAddress } from '../foundations/navigation';
import { books } from '../foundations/references';
import type { SourceContext, StudyModeProps } from '../study';
import { HebrewPassageView, type HebrewRequest } from './HebrewPassageView';
import { useHebrewSources } from './hebrewSources';
import type { SourceManifest } from './hebrewTypes';
import { hebrewStudyMessages as m } from './hebrewMessages';

export function HebrewStudy(props: StudyModeProps): JSX.Element {
  return props.source ? <HebrewSourceStudy {...props} source={props.source} /> : <HebrewPassageStudy {...props} />;
}

function HebrewPassageStudy(props: StudyModeProps): JSX.Element {
  const { report } = props;
  const passageKey = formatPassageParam(props.passage);
  const request = useMemo<HebrewRequest>(() => ({ kind: 'passage', ranges: props.passage }), [passageKey]);
  return <HebrewPassageView request={request} params={props.params} docked={props.docked} onStatus={report} />;
}

function HebrewSourceStudy(props: StudyModeProps & { source: SourceContext }): JSX.Element {
  const { source, params, report } = props;
  const { corpus } = useHebrewSources();
  const [manifest, setManifest] = useState<SourceManifest | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [chapter, setChapter] = useState<number | undefined>(undefined);

  useLayoutEffect(() => {
    let live = true;
    report({ loading: false, error: undefined });
    corpus.loadSourceEdition('WLC').then(
      (loaded) => {
        if (!live) return;
        setManifest(loaded);
        const chapters = loaded.books.find((book) => book.code === source.book)?.chapters ?? [];
        const asked = Number(params.get('hebrewChapter') ?? source.chapter);
        setChapter(chapters.includes(asked) ? asked : 0);
      },
      (caught: unknown) => live && setError(caught instanceof Error ? caught.message : String(caught)),
    );
    return () => {
      live = false;
    };
  }, [source.book, corpus]);

  const request = useMemo<HebrewRequest | undefined>(
    () => (chapter ? { kind: 'chapter', book: source.book, chapter } : undefined),
    [source.book, chapter],
  );
  // The chapter's study starts without a chosen word once the reader changes chapter.
  const [viewParams, setViewParams] = useState(params);

  if (error !== undefined) {
    return (
      <p class="hebrew-study-error" role="alert">
        {error}
      </p>
    );
  }
  if (!manifest || chapter === undefined) {
    return (
      <p class="hebrew-loading" role="status">
        {m.loadingChapter}
      </p>
    );
  }
  const book = manifest.books.find((entry) => entry.code === source.book);
  const bookName = books.find((entry) => entry.code === source.book)?.name ?? book?.name ?? source.book;
  const choose = (event: Event) => {
    const next = Number((event.currentTarget as HTMLSelectElement).value);
    setChapter(next);
    const kept = new URLSearchParams(viewParams);
    kept.delete('hebrewToken');
    setViewParams(kept);
    const here = withoutKeys(currentAddress(), ['hebrewToken']);
    replaceAddress(withKey(here, 'hebrewChapter', String(next)), { redispatch: false });
  };
  return (
    <div class="hebrew-source-study">
      <label class="hebrew-chapter-select">
        {m.chapterSelect(bookName)}
        <select value={String(chapter)} onChange={choose}>
          <option value="0">{m.chooseChapter}</option>
          {(book?.chapters ?? []).map((number) => (
            <option key={number} value={String(number)}>
              {number}
            </option>
          ))}
        </select>
      </label>
      {request ? (
        <HebrewPassageView key={request.kind === 'chapter' ? request.chapter : 0} request={request} params={viewParams} docked={props.docked} />
      ) : (
        <p class="notice">{m.chapterUnavailable}</p>
      )}
    </div>
  );
}
