/**
 * The study pane's commentary mode: for the selected chapters, the sections of the verse notes
 * that cover the selected verses (or, on request, the whole chapter), from the commentary of each
 * chapter's Testament.
 */
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { isCancellation } from '../../foundations/dataErrors';
import { Link } from '../../foundations/Link';
import { findBook } from '../../foundations/references';
import type { StudyModeProps } from '../../study';
import { AboutCommentary } from './AboutCommentary';
import { chapterGroups, commentaryAddress, commentaryLoader, sectionsForVerses, type ChapterGroup, type LoadedChapter } from './commentaries';
import { commentaryForBook, commentaryForTestament, type CommentaryDescriptor } from './libraryReleases';
import { libraryMessages as m } from './messages';
import { SourceReading } from './SourceReading';
import './works.css';

const GROUP_LIMIT = 10;

function bookName(code: string): string {
  return findBook(code)?.name ?? code;
}

function CommentaryTitle({ commentary }: { readonly commentary: CommentaryDescriptor }): JSX.Element {
  return (
    <header class="commentary-title">
      <p class="eyebrow">
        {m.historicalCommentary}
        {commentary.author}
      </p>
      <h3>{commentary.title}</h3>
      <AboutCommentary commentary={commentary} />
    </header>
  );
}

function ChapterCommentary(props: {
  readonly loaded: LoadedChapter;
  readonly group: ChapterGroup;
  readonly whole: boolean;
  readonly onToggle: () => void;
}): JSX.Element {
  const { loaded, group, whole } = props;
  const { commentary, file } = loaded;
  const name = bookName(file.book);
  const unmapped = group.verses.filter((v) => file.unmappedVerses.includes(v));
  const prefix = `${commentary.id}-${file.book}-${file.chapter}`;
  const annotationPath = `${commentary.id}/${file.book}.${file.chapter}.json`;
  const reading = (from: number, to: number) => (
    <SourceReading
      paragraphs={file.paragraphs}
      annotationPath={annotationPath}
      sourceSha256={file.sourceSha256}
      from={from}
      to={to}
      idPrefix={prefix}
    />
  );
  return (
    <section class="commentary-chapter" aria-label={`${name} ${file.chapter}`}>
      <h3 class="commentary-chapter-heading">
        {name} {file.chapter}
      </h3>
      {unmapped.length > 0 && <p class="notice">{m.unmappedVerses(unmapped)}</p>}
      <div class="commentary-actions">
        <button type="button" aria-pressed={whole} onClick={props.onToggle}>
          {whole ? m.showSelected : m.readChapter}
        </button>
        <Link href={commentaryAddress({ book: file.book, chapter: file.chapter })}>{m.openInLibrary}</Link>
        {file.chapter === 1 && file.introEnd > 0 && (
          <Link href={commentaryAddress({ book: file.book, chapter: 1, view: 'intro' })}>{m.bookIntroduction}</Link>
        )}
      </div>
      {whole
        ? reading(file.introEnd, file.paragraphs.length)
        : sectionsForVerses(file, group.verses).map((section) => (
            <section key={section.id} class="commentary-section">
              <h4>
                {name} {file.chapter}:{section.start}
                {section.end > section.start ? `–${section.end}` : ''}
              </h4>
              {section.mappingNote && <p class="notice">{section.mappingNote}</p>}
              {reading(section.paragraph, section.toParagraph)}
            </section>
          ))}
    </section>
  );
}

type LoadState = { kind: 'loading' } | { kind: 'loaded'; chapters: LoadedChapter[] } | { kind: 'failed'; message: string };

export function CommentaryReader(props: StudyModeProps): JSX.Element {
  const groups = useMemo(() => chapterGroups(props.passage), [props.passage]);
  const key = groups.map((g) => `${g.book}.${g.chapter}`).join(' ');
  const limited = groups.length > GROUP_LIMIT;
  const [state, setState] = useState<LoadState>({ kind: 'loading' });
  const [whole, setWhole] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    if (limited || groups.length === 0) {
      props.report({ loading: false });
      return undefined;
    }
    const controller = new AbortController();
    setState({ kind: 'loading' });
    props.report({ loading: true, error: undefined });
    Promise.all(groups.map((g) => commentaryLoader().loadChapter(g.book, g.chapter, controller.signal))).then(
      (chapters) => {
        setState({ kind: 'loaded', chapters });
        props.report({ loading: false });
      },
      (error: unknown) => {
        if (isCancellation(error)) return;
        const message = error instanceof Error ? error.message : m.commentaryUnreadable;
        setState({ kind: 'failed', message });
        props.report({ loading: false });
      },
    );
    return () => controller.abort();
  }, [key]);

  const heading = groups.length > 0 ? commentaryForBook(groups[0]!.book) : commentaryForTestament('new');
  return (
    <div class="commentary-reader">
      {limited ? (
        <p class="notice">{m.tooManyChapters}</p>
      ) : (
        <>
          {heading && <CommentaryTitle commentary={heading} />}
          {groups.length === 0 && (
            <p>
              {m.selectPassage}
              <Link href={commentaryAddress()}>{m.browseCommentaries}</Link>
            </p>
          )}
          {groups.length > 0 && state.kind === 'loading' && <p role="status">{m.loadingCommentary}</p>}
          {state.kind === 'failed' && (
            <p class="library-alert" role="alert">
              {state.message}
            </p>
          )}
          {state.kind === 'loaded' &&
            state.chapters.map((loaded, index) => {
              const group = groups[index]!;
              const chapterKey = `${group.book}.${group.chapter}`;
              return (
                <div key={chapterKey}>
                  {loaded.commentary.id !== heading?.id && <CommentaryTitle commentary={loaded.commentary} />}
                  <ChapterCommentary
                    loaded={loaded}
                    group={group}
                    whole={whole.has(chapterKey)}
                    onToggle={() =>
                      setWhole((previous) => {
                        const next = new Set(previous);
                        if (!next.delete(chapterKey)) next.add(chapterKey);
                        return next;
                      })
                    }
                  />
                </div>
              );
            })}
        </>
      )}
    </div>
  );
}
