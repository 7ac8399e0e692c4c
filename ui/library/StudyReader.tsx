/**
 * The study reader: a modal dialog any view can open on a word study. It follows links from study
 * to study with a way back, keeps footnote jumps inside itself, and gives focus back on closing.
 */
import { render, type JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { findEdition } from '../foundations/releases';
import { websiteHost, type StudyEntry, type StudyList, type StudyLoadOptions } from './studies';
import { studyMarkdownHtml } from './studyMarkdown';
import './linkButton.css';
import './studyReader.css';
import { studyMessages as m } from './studyMessages';
import { StudyTitle, StudyWebsiteLink, useStudyArticle } from './useStudyArticle';

const TEXT_RELEASE = 'n1904-2026-09-05-m2-v1';

export interface StudyReaderOptions {
  /** The element focus goes back to on closing. */
  readonly returnFocus?: HTMLElement | null;
  readonly closeLabel?: string;
  /** Where the articles are read from (tests). */
  readonly load?: StudyLoadOptions;
}

let host: HTMLDialogElement | undefined;

/**
 * Opens the reader on `entry`, replacing whatever it showed, with an empty back list. It is a modal
 * dialog of its own, so it stacks above the study pane's dialog it is often opened from.
 */
/** Where focus goes when the opener has left the page: the reader's chosen Greek word, else its Greek button. */
function fallbackFocus(): HTMLElement | null {
  return document.querySelector<HTMLElement>('button.word-button[aria-pressed="true"]') ?? document.getElementById('open-greek');
}

export function openStudyReader(list: StudyList, entry: StudyEntry, options: StudyReaderOptions = {}): void {
  if (!host) {
    host = document.body.appendChild(document.createElement('dialog'));
    host.className = 'study-reader';
    host.setAttribute('aria-labelledby', 'study-reader-title');
    host.addEventListener('cancel', (event) => {
      event.preventDefault();
      close();
    });
    if (typeof host.showModal === 'function') host.showModal();
    else host.setAttribute('open', '');
  }
  function close() {
    if (host) {
      render(null, host);
      host.close?.();
      host.remove();
      host = undefined;
    }
    const target = options.returnFocus;
    requestAnimationFrame(() => (target?.isConnected ? target : fallbackFocus())?.focus());
  }
  render(null, host);
  render(<StudyReaderDialog key={entry.url} list={list} first={entry} options={options} close={close} />, host);
}

function StudyReaderDialog({
  list,
  first,
  options,
  close,
}: {
  list: StudyList;
  first: StudyEntry;
  options: StudyReaderOptions;
  close: () => void;
}): JSX.Element {
  const [entry, setEntry] = useState(first);
  const [back, setBack] = useState<readonly StudyEntry[]>([]);
  const article = useStudyArticle(entry, options.load);
  const dialog = useRef<HTMLDivElement>(null);

  // Every study shown starts at its top with focus on the dialog's first button.
  useEffect(() => {
    dialog.current?.parentElement?.scrollTo?.(0, 0);
    dialog.current?.querySelector('button')?.focus();
  }, [entry]);

  const html = useMemo(
    () =>
      article.status === 'shown'
        ? studyMarkdownHtml(article.markdown, entry.url, (url) => (list.entries.some((study) => study.url === url) ? url : undefined), true)
        : '',
    [article, entry, list],
  );

  const show = (next: StudyEntry) => {
    setBack([...back, entry]);
    setEntry(next);
  };
  const goBack = () => {
    const previous = back[back.length - 1];
    if (!previous) return;
    setBack(back.slice(0, -1));
    setEntry(previous);
  };
  const onClick = (event: MouseEvent) => {
    const target = event.target as Element | null;
    const studyUrl = target?.closest?.<HTMLElement>('button[data-study]')?.dataset.study;
    const study = studyUrl === undefined ? undefined : list.entries.find((candidate) => candidate.url === studyUrl);
    if (study) {
      show(study);
      return;
    }
    const link = target?.closest?.('a');
    const href = link?.getAttribute('href') ?? '';
    if (link && href.startsWith('#')) {
      event.preventDefault();
      const target = dialog.current?.querySelector<HTMLElement>(`[id="${CSS.escape(decodeURIComponent(href.slice(1)))}"]`);
      if (!target) return;
      target.scrollIntoView?.({ block: 'center' });
      target.tabIndex = -1;
      target.focus();
    }
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    event.preventDefault();
    close();
  };

  const previous = back[back.length - 1];
  const releaseId = findEdition('N1904')?.releaseId ?? TEXT_RELEASE;
  return (
    <div ref={dialog} onKeyDown={onKeyDown}>
        <div class="study-reader-top">
          <p class="eyebrow">{m.typeLine}</p>
          <button type="button" onClick={close}>
            {options.closeLabel ?? m.defaultClose}
          </button>
        </div>
        <h2 id="study-reader-title">
          <StudyTitle entry={entry} />
        </h2>
        {previous && (
          <button type="button" class="study-reader-back" onClick={goBack}>
            {m.backTo(previous.title)}
          </button>
        )}
        {entry.subtitle && <p class="library-entry-subtitle">{entry.subtitle}</p>}
        <p class="muted">{m.byline(entry.author, entry.snapshotDate)}</p>
        {entry.language === 'hebrew' && <p class="muted">{m.hebrewNote}</p>}
        {article.status === 'failed' && (
          <p class="notice library-alert" role="alert">
            {m.articleFailed}
          </p>
        )}
        {article.status === 'loading' && <p class="muted">{m.loadingArticle}</p>}
        {/* The markdown was rendered without raw HTML and its links rewritten; see studyMarkdown. */}
        {article.status === 'shown' && <div class="study-markdown" onClick={onClick} dangerouslySetInnerHTML={{ __html: html }} />}
        {entry.language === 'greek' && <p class="muted study-occurrence-note">{m.occurrenceNote(releaseId)}</p>}
        <StudyWebsiteLink entry={entry} />
        <ReaderHelp list={list} />
    </div>
  );
}

/** What the reader's studies are and where their counts come from; only with the Greek studies installed. */
function ReaderHelp({ list }: { list: StudyList }): JSX.Element | null {
  const greek = list.entries.filter((study) => study.language === 'greek');
  if (greek.length === 0) return null;
  return (
    <details class="study-reader-help">
      <summary>{m.helpSummary}</summary>
      <p class="muted">
        {m.help(new Intl.NumberFormat('en-US').format(greek.length), websiteHost(greek[0]!))}
        {m.helpOffline}
      </p>
    </details>
  );
}
