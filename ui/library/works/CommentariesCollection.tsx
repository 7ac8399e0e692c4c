/**
 * The Commentaries collection of the Study Library: the books of one commentary, and a chapter
 * (or a book's introduction) read as its source text with the resource header and chapter
 * navigation. The address says which; the workspace builds the view anew when it changes.
 */
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { readerAddress } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { addToList, localKeys } from '../../foundations/storage';
import { books, chapterRange, isOldTestament } from '../../foundations/references';
import type { LibraryViewProps } from '../registry';
import { AboutCommentary } from './AboutCommentary';
import { commentaryAddress, commentaryLoader, type LoadedChapter } from './commentaries';
import { commentaries, commentaryForTestament, type CommentaryDescriptor } from './libraryReleases';
import { libraryMessages as m } from './messages';
import { ResourceHeader } from './ResourceHeader';
import { SourceReading } from './SourceReading';
import './works.css';

const PUBLIC_SITE = 'https://kestrelpress.org';

interface Selection {
  readonly commentary: CommentaryDescriptor;
  readonly book: (typeof books)[number] | undefined;
  readonly chapter: number;
  readonly intro: boolean;
  readonly paragraph: number | undefined;
}

/** What the collection reads from its address. */
export function commentarySelection(params: URLSearchParams): Selection | undefined {
  const asked = params.get('commentaryBook') ?? '';
  const named = commentaries.find((c) => c.id === params.get('commentary'));
  const old = named?.testament === 'old' || (books.some((b) => b.code === asked) && isOldTestament(asked));
  const commentary = commentaryForTestament(old ? 'old' : 'new');
  if (!commentary) return undefined;
  const book = books.find((b) => b.code === asked && isOldTestament(b.code) === old);
  const count = book?.verses.length ?? 1;
  const parsed = Math.trunc(Number.parseFloat(params.get('commentaryChapter') ?? ''));
  const chapter = Number.isFinite(parsed) ? Math.min(Math.max(parsed, 1), count) : 1;
  const paragraph = Number.parseInt(params.get('commentaryParagraph') ?? '', 10);
  return {
    commentary,
    book,
    chapter,
    intro: params.get('commentaryView') === 'intro',
    paragraph: Number.isInteger(paragraph) ? paragraph : undefined,
  };
}

export function CommentariesCollection(props: LibraryViewProps): JSX.Element {
  const selection = commentarySelection(props.params);
  const [loaded, setLoaded] = useState<LoadedChapter | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const book = selection?.book;
  const chapter = selection?.chapter ?? 1;
  const intro = selection?.intro === true;

  useEffect(() => {
    if (!book || !selection) return undefined;
    const controller = new AbortController();
    setLoaded(undefined);
    setError(undefined);
    commentaryLoader()
      .loadChapter(book.code, chapter, controller.signal)
      .then(
        (result) => {
          setLoaded(result);
          if (selection.paragraph !== undefined) {
            requestAnimationFrame(() =>
              document.getElementById(`${result.commentary.id}-${book.code}-${chapter}-p-${selection.paragraph}`)?.scrollIntoView({ block: 'center' }),
            );
          }
        },
        (failure: unknown) => {
          if (!isCancellation(failure)) setError(failure instanceof Error ? failure.message : m.commentaryUnreadable);
        },
      );
    return () => controller.abort();
  }, [book?.code, chapter]);

  useEffect(() => {
    if (!book || !selection) return;
    const own = commentaryAddress({ book: book.code, chapter, view: intro ? 'intro' : 'chapter' });
    addToList(localKeys.recentStudies, { url: own, label: `${selection.commentary.author} · ${book.name} ${chapter}`, detail: selection.commentary.title });
    props.listsChanged();
  }, [book?.code, chapter, intro]);

  if (!selection) return <p class="notice">{m.commentaryNotInstalled}</p>;
  const { commentary } = selection;
  const testamentBooks = books.filter((b) => isOldTestament(b.code) === (commentary.testament === 'old'));
  const other = commentaries.filter((c) => c.id !== commentary.id);

  const header = (
    <>
      <p class="eyebrow">{m.commentaryType}</p>
      <nav aria-label={m.commentaryCollections} class="commentary-nav">
        {[commentary, ...other]
          .sort((a, b) => (a.testament === 'old' ? -1 : 1) - (b.testament === 'old' ? -1 : 1))
          .map((c) => (
            <a key={c.id} href={commentaryAddress({ commentary: c.id })} aria-current={c.id === commentary.id ? 'page' : undefined}>
              {c.author} · {c.testament === 'old' ? 'Old Testament' : 'New Testament'}
            </a>
          ))}
      </nav>
    </>
  );

  if (!book) {
    return (
      <div class="commentaries-collection">
        {header}
        <h2>{commentary.title}</h2>
        <p>
          {commentary.author}
          {m.bookCount(commentary.books)}
        </p>
        <AboutCommentary commentary={commentary} />
        <ul class="commentary-books">
          {testamentBooks.map((b) => (
            <li key={b.code}>
              <a href={commentaryAddress({ book: b.code, chapter: 1 })}>{b.name}</a>
              <span class="library-help">{m.chapterCount(b.verses.length)}</span>
            </li>
          ))}
        </ul>
      </div>
    );
  }

  const chapters = book.verses.length;
  const own = commentaryAddress({ book: book.code, chapter, view: intro ? 'intro' : 'chapter' });
  const bookmarked = props.bookmarks.some((b) => b.url === own);
  const file = loaded?.file;
  const prefix = `${commentary.id}-${book.code}-${chapter}`;
  const choose = (code: string, n: number, view: 'intro' | 'chapter' = 'chapter') => props.navigate(commentaryAddress({ book: code, chapter: n, view }));
  return (
    <div class="commentaries-collection">
      {header}
      <p>
        <a href={commentaryAddress({ commentary: commentary.id })}>{m.backToLibrary}</a>
      </p>
      <div class="commentary-nav">
        <label>
          <span>{m.bookLabel}</span>
          <select value={book.code} onChange={(e) => choose((e.target as HTMLSelectElement).value, 1)}>
            {testamentBooks.map((b) => (
              <option key={b.code} value={b.code}>
                {b.name}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>{m.chapterLabel}</span>
          <select
            value={intro ? 'intro' : String(chapter)}
            onChange={(e) => {
              const value = (e.target as HTMLSelectElement).value;
              if (value === 'intro') choose(book.code, 1, 'intro');
              else choose(book.code, Number(value));
            }}
          >
            <option value="intro">{m.introduction}</option>
            {Array.from({ length: chapters }, (_, i) => (
              <option key={i + 1} value={String(i + 1)}>
                {i + 1}
              </option>
            ))}
          </select>
        </label>
      </div>
      {error !== undefined && (
        <p class="library-alert" role="alert">
          {error}
        </p>
      )}
      {!file && error === undefined && <p role="status">{m.loadingCommentary}</p>}
      {file && (
        <>
          <ResourceHeader
            eyebrow={`${commentary.title} · ${commentary.author} · ${commentary.years}`}
            title={intro ? m.titleIntro(book.name) : m.titleChapter(book.name, chapter)}
            citation={m.commentaryCitation(commentary.author, commentary.title, book.name, intro ? undefined : chapter, PUBLIC_SITE + own)}
            readerAddress={`${readerAddress([chapterRange(book.code, chapter)], 'BSB')}&panel=commentary`}
            actions={
              <button
                type="button"
                aria-pressed={bookmarked}
                onClick={() => props.toggleBookmark({ url: own, label: `${commentary.author} · ${book.name} ${chapter}`, detail: commentary.title })}
              >
                {bookmarked ? m.removeBookmark : m.bookmark}
              </button>
            }
          />
          <p class="library-help">{m.commentaryHelp}</p>
          {intro && file.introEnd === 0 ? (
            <p>
              {m.noIntroduction}
              <a href={commentaryAddress({ book: book.code, chapter: 1 })}>{m.readChapterOne}</a>
            </p>
          ) : (
            <SourceReading
              paragraphs={file.paragraphs}
              annotationPath={`${commentary.id}/${book.code}.${chapter}.json`}
              sourceSha256={file.sourceSha256}
              from={intro ? 0 : file.introEnd}
              to={intro ? file.introEnd : file.paragraphs.length}
              idPrefix={prefix}
            />
          )}
          <nav aria-label={m.chapterNav} class="encyclopedia-neighbours">
            {chapter > 1 && <a href={commentaryAddress({ book: book.code, chapter: chapter - 1 })}>{m.previousChapter}</a>}
            {chapter < chapters && <a href={commentaryAddress({ book: book.code, chapter: chapter + 1 })}>{m.nextChapter}</a>}
          </nav>
        </>
      )}
    </div>
  );
}
