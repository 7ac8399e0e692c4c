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
import { commentaryAddress, commentaryLoader, searchRows, type LoadedChapter, type SearchHit } from './commentaries';
import { commentaries, commentaryForTestament, type CommentaryDescriptor } from './libraryReleases';
import { libraryMessages as m } from './messages';
import { ResourceHeader } from './ResourceHeader';
import { SourceReading } from './SourceReading';
import './works.css';

const PUBLIC_SITE = 'https://kestrelpress.org';
const SHOWN_HITS = 100;

interface Selection {
  readonly commentary: CommentaryDescriptor;
  readonly book: (typeof books)[number] | undefined;
  readonly chapter: number;
  readonly intro: boolean;
  readonly paragraph: number | undefined;
  /** The book search's query, trimmed; empty when no search is active. */
  readonly query: string;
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
    query: (params.get('commentaryQ') ?? '').trim(),
  };
}

type SearchState = { kind: 'searching' } | { kind: 'found'; hits: SearchHit[] } | { kind: 'failed'; message: string };

/** The hits of a book search: a count line and the first hundred, each linking to its paragraph. */
function SearchResults(props: { readonly book: (typeof books)[number]; readonly query: string }): JSX.Element {
  const { book, query } = props;
  const [state, setState] = useState<SearchState>({ kind: 'searching' });
  useEffect(() => {
    const controller = new AbortController();
    setState({ kind: 'searching' });
    commentaryLoader()
      .loadSearch(book.code, controller.signal)
      .then(
        (rows) => setState({ kind: 'found', hits: searchRows(rows, query) }),
        (failure: unknown) => {
          if (!isCancellation(failure)) setState({ kind: 'failed', message: failure instanceof Error ? failure.message : m.searchUnreadable });
        },
      );
    return () => controller.abort();
  }, [book.code, query]);
  if (state.kind === 'searching') return <p role="status">{m.searching}</p>;
  if (state.kind === 'failed') {
    return (
      <p class="library-alert" role="alert">
        {state.message}
      </p>
    );
  }
  const { hits } = state;
  return (
    <section class="commentary-search-results">
      <p role="status">{m.matchCount(hits.length.toLocaleString(), hits.length > SHOWN_HITS)}</p>
      <ol class="commentary-hits">
        {hits.slice(0, SHOWN_HITS).map(({ row, excerpt }) => (
          <li key={`${row.chapter}.${row.paragraph}`}>
            <a href={commentaryAddress({ book: book.code, chapter: row.chapter, view: row.intro ? 'intro' : 'chapter', paragraph: row.paragraph })}>
              {book.name} {row.chapter}
              {row.verse === null ? m.chapterContext : `:${row.verse}`}
            </a>
            <p class="commentary-excerpt">{excerpt}</p>
          </li>
        ))}
      </ol>
    </section>
  );
}

export function CommentariesCollection(props: LibraryViewProps): JSX.Element {
  const selection = commentarySelection(props.params);
  const [loaded, setLoaded] = useState<LoadedChapter | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const book = selection?.book;
  const chapter = selection?.chapter ?? 1;
  const intro = selection?.intro === true;
  const query = selection?.query ?? '';
  const [input, setInput] = useState(query);

  useEffect(() => {
    // A search shows its hits in place of the chapter, so the chapter waits until it ends.
    if (!book || !selection || query) return undefined;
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
  // The query lives in the address, written over the current entry; the view is rebuilt from it.
  const search = (text: string) =>
    props.navigate(commentaryAddress({ book: book.code, chapter, view: intro ? 'intro' : 'chapter', q: text || undefined }), { replace: true });
  const searchLabel = m.searchLabel(m.shortName[commentary.id] ?? commentary.author, book.name);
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
      <form
        role="search"
        aria-label={searchLabel}
        class="commentary-search"
        onSubmit={(event) => {
          event.preventDefault();
          search(input.trim());
        }}
      >
        <label>
          <span>{searchLabel}</span>
          <input type="search" value={input} onInput={(event) => setInput((event.currentTarget as HTMLInputElement).value)} />
        </label>
        <button type="submit">{m.search}</button>
        {query && (
          <button
            type="button"
            onClick={() => {
              setInput('');
              search('');
            }}
          >
            {m.clear}
          </button>
        )}
      </form>
      {query && <SearchResults book={book} query={query} />}
      {!query && error !== undefined && (
        <p class="library-alert" role="alert">
          {error}
        </p>
      )}
      {!query && !file && error === undefined && <p role="status">{m.loadingCommentary}</p>}
      {!query && file && (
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
