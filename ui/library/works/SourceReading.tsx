/**
 * The source reading: plain paragraphs of a historical work with its reference annotations laid
 * over them — headings and a contents list, Scripture citations that link to the reader and
 * preview the verse, "see" links to other articles, abbreviations and isolated Hebrew runs.
 * Until the annotations arrive (and when they fail) the paragraphs show as plain text.
 */
import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { readerAddress } from '../../foundations/addresses';
import { isCancellation } from '../../foundations/dataErrors';
import { getEditionLoader } from '../../foundations/editionLoader';
import { Link } from '../../foundations/Link';
import { formatAnchor } from '../../foundations/references';
import { isolateHebrewRuns } from '../../original-languages';
import { annotationStore, type AnnotationBlock, type AnnotationCitation, type Annotations, type SeeReference } from './annotations';
import { encyclopediaEntryAddress } from './encyclopedias';
import { libraryMessages as m } from './messages';

export interface SourceReadingProps {
  readonly paragraphs: readonly string[];
  readonly annotationPath: string;
  readonly sourceSha256: string;
  readonly from?: number;
  readonly to?: number;
  readonly idPrefix: string;
  readonly onAnnotations?: (annotations: Annotations) => void;
  readonly translations?: ReadonlySet<number>;
}

/** Text with its right-to-left runs isolated. */
export function HebrewIsolated({ text }: { readonly text: string }): JSX.Element {
  const runs = isolateHebrewRuns(text);
  if (runs.length === 1 && !runs[0]!.rtl) return <>{text}</>;
  return (
    <>
      {runs.map((run, i) =>
        run.rtl ? (
          <bdi key={i} dir="rtl" class="source-hebrew">
            {run.text}
          </bdi>
        ) : (
          run.text
        ),
      )}
    </>
  );
}

const ABBREVIATION = /\b[A-Z][A-Za-z]{1,7}\b/g;

function PlainText({ text, abbreviations }: { readonly text: string; readonly abbreviations: Readonly<Record<string, string>> }) {
  const parts: ComponentChildren[] = [];
  let last = 0;
  for (const match of text.matchAll(ABBREVIATION)) {
    const word = match[0];
    if (word !== word.toUpperCase() || !Object.hasOwn(abbreviations, word)) continue;
    if (match.index > last) parts.push(<HebrewIsolated key={`t${last}`} text={text.slice(last, match.index)} />);
    parts.push(
      <abbr key={`a${match.index}`} title={abbreviations[word]}>
        {word}
      </abbr>,
    );
    last = match.index + word.length;
  }
  if (last === 0) return <HebrewIsolated text={text} />;
  if (last < text.length) parts.push(<HebrewIsolated key={`t${last}`} text={text.slice(last)} />);
  return <>{parts}</>;
}

type PreviewState = { kind: 'loading' } | { kind: 'text'; text: string } | { kind: 'none' } | { kind: 'failed' };

function VersePreview({ citation }: { readonly citation: AnnotationCitation }): JSX.Element {
  const ref = citation.ref!;
  const [state, setState] = useState<PreviewState>({ kind: 'loading' });
  useEffect(() => {
    const controller = new AbortController();
    getEditionLoader('BSB')
      .getPassage([{ start: ref.start, end: ref.start }], { signal: controller.signal })
      .then(
        (passage) => {
          const text = passage.segments.map((segment) => segment.text).join(' ');
          setState(text ? { kind: 'text', text } : { kind: 'none' });
        },
        (error: unknown) => {
          if (!isCancellation(error)) setState({ kind: 'failed' });
        },
      );
    return () => controller.abort();
  }, [ref.start]);
  const body =
    state.kind === 'loading' ? m.previewLoading : state.kind === 'text' ? state.text : state.kind === 'none' ? m.previewNoText : m.previewFailed;
  return (
    <span class="citation-preview" role="tooltip">
      <span class="citation-preview-head">
        {m.previewEdition}
        <strong>{formatAnchor(ref.start)}</strong>
      </span>
      <span class="citation-preview-text">{body}</span>
      {ref.start !== ref.end && <small class="citation-preview-note">{m.previewRangeNote}</small>}
    </span>
  );
}

/** A citation's link to the reader, with the verse preview while it is focused or pointed at. */
function CitationLink({ citation }: { readonly citation: AnnotationCitation }): JSX.Element {
  const [open, setOpen] = useState(false);
  return (
    <span class="citation" onMouseEnter={() => setOpen(true)} onMouseLeave={() => setOpen(false)}>
      <Link
        href={readerAddress([citation.ref!], 'BSB')}
        class="citation-link"
        onFocus={() => setOpen(true)}
        onBlur={() => setOpen(false)}
        onKeyDown={(event: KeyboardEvent) => {
          if (event.key === 'Escape' && open) {
            event.preventDefault();
            event.stopPropagation();
            setOpen(false);
          }
        }}
      >
        {citation.text}
      </Link>
      {open && <VersePreview citation={citation} />}
    </span>
  );
}

type Annotation = { kind: 'citation'; value: AnnotationCitation } | { kind: 'see'; value: SeeReference };

/** The paragraph from `offset` with its citations and see references in place. */
export function AnnotatedText(props: {
  readonly text: string;
  readonly paragraph: number;
  readonly annotations: Annotations | undefined;
  readonly offset?: number;
  readonly abbreviations: Readonly<Record<string, string>>;
}): JSX.Element {
  const { text, paragraph, annotations, abbreviations } = props;
  const offset = props.offset ?? 0;
  const marks: Annotation[] = annotations
    ? [
        ...annotations.citations.filter((c) => c.paragraph === paragraph).map((value) => ({ kind: 'citation' as const, value })),
        ...annotations.see.filter((s) => s.paragraph === paragraph).map((value) => ({ kind: 'see' as const, value })),
      ].sort((a, b) => a.value.start - b.value.start || b.value.end - a.value.end)
    : [];
  const parts: ComponentChildren[] = [];
  let cursor = offset;
  for (const mark of marks) {
    const { start, end } = mark.value;
    if (start < cursor || end > text.length || text.slice(start, end) !== mark.value.text) continue;
    if (start > cursor) parts.push(<PlainText key={`p${cursor}`} text={text.slice(cursor, start)} abbreviations={abbreviations} />);
    if (mark.kind === 'see') {
      parts.push(
        <Link key={`s${start}`} href={encyclopediaEntryAddress(mark.value.work, mark.value.id)} class="see-link">
          {mark.value.text}
        </Link>,
      );
    } else if (mark.value.ref) {
      parts.push(<CitationLink key={`c${start}`} citation={mark.value} />);
    } else {
      parts.push(
        <span key={`u${start}`} class="citation-unlinked" title={m.noVerifiedCorrespondence(mark.value.sourceRef)}>
          {mark.value.text}
        </span>,
      );
    }
    cursor = end;
  }
  if (cursor < text.length) parts.push(<PlainText key={`p${cursor}`} text={text.slice(cursor)} abbreviations={abbreviations} />);
  return <>{parts}</>;
}

const VERSE_LABEL = /^(\d{1,3}(?:\s*[,\u2013\u2014-]\s*\d+)*)\)\s+/;

/** The blocks that make the contents list: headings, or outline lines when there are no headings. */
export function contentsBlocks(blocks: readonly AnnotationBlock[], from: number, to: number): AnnotationBlock[] {
  const inRange = blocks.filter((b) => b.paragraph >= from && b.paragraph < to && ['heading', 'run-in', 'outline'].includes(b.kind));
  return inRange.some((b) => b.kind !== 'outline') ? inRange.filter((b) => b.kind !== 'outline') : inRange;
}

export function SourceReading(props: SourceReadingProps): JSX.Element {
  const { paragraphs, annotationPath, sourceSha256, idPrefix, onAnnotations, translations } = props;
  const from = props.from ?? 0;
  const to = Math.min(props.to ?? paragraphs.length, paragraphs.length);
  const [annotations, setAnnotations] = useState<Annotations | undefined>(undefined);
  const [failure, setFailure] = useState<string | undefined>(undefined);
  const [abbreviations, setAbbreviations] = useState<Readonly<Record<string, string>>>({});

  useEffect(() => {
    const controller = new AbortController();
    setAnnotations(undefined);
    setFailure(undefined);
    annotationStore()
      .readAnnotations(annotationPath, sourceSha256, controller.signal)
      .then(
        (loaded) => {
          setAnnotations(loaded);
          onAnnotations?.(loaded);
          const fragment = location.hash.slice(1);
          if (fragment) {
            requestAnimationFrame(() => {
              let id = fragment;
              try {
                id = decodeURIComponent(fragment);
              } catch {
                // keep the raw fragment
              }
              document.getElementById(id)?.scrollIntoView({ block: 'center' });
            });
          }
        },
        (error: unknown) => {
          if (!isCancellation(error)) setFailure(error instanceof Error ? error.message : m.annotationsUnreadable);
        },
      );
    if (annotationPath.startsWith('articles/isbe/')) {
      annotationStore()
        .readAbbreviations(controller.signal)
        .then(setAbbreviations, () => undefined);
    }
    return () => controller.abort();
  }, [annotationPath, sourceSha256]);

  const blocks = new Map((annotations?.blocks ?? []).map((block) => [block.paragraph, block]));
  const joins = new Set(annotations?.joins ?? []);
  const contents = annotations ? contentsBlocks(annotations.blocks, from, to) : [];
  const id = (i: number) => `${idPrefix}-p-${i}`;
  const annotated = (i: number, offset = 0) => (
    <AnnotatedText text={paragraphs[i]!} paragraph={i} annotations={annotations} offset={offset} abbreviations={abbreviations} />
  );

  const rendered: ComponentChildren[] = [];
  for (let i = from; i < to; i++) {
    const text = paragraphs[i]!;
    const block = blocks.get(i);
    if (block?.kind === 'heading') {
      rendered.push(
        <h3 key={i} id={id(i)} class={`source-heading level-${block.level ?? 2}`}>
          {annotated(i)}
        </h3>,
      );
    } else if (block?.kind === 'run-in' && block.heading !== undefined && block.headingEnd !== undefined) {
      const dot = text.slice(block.headingEnd).startsWith('.');
      rendered.push(
        <section key={i} id={id(i)} class="source-run-in">
          <h3 class={`source-heading level-${block.level ?? 2}`}>
            <HebrewIsolated text={block.heading} />
            {dot ? '.' : ''}
          </h3>
          <p>{annotated(i, block.headingEnd + (dot ? 1 : 0))}</p>
        </section>,
      );
    } else if (block?.kind === 'outline') {
      rendered.push(
        <p key={i} id={id(i)} class="source-outline">
          {annotated(i)}
        </p>,
      );
    } else if (translations?.has(i)) {
      const label = VERSE_LABEL.exec(text);
      rendered.push(
        <blockquote key={i} id={id(i)} class="source-translation">
          <small class="source-translation-caption">{m.translationCaption}</small>
          <p>
            {label ? (
              <>
                <span class="source-verse-marker">{label[1]})</span> {annotated(i, label[0].length)}
              </>
            ) : (
              annotated(i)
            )}
          </p>
        </blockquote>,
      );
    } else if (block?.kind === 'signature') {
      rendered.push(
        <p key={i} id={id(i)} class="source-signature">
          {m.signatureBy}
          {block.byline ? (
            <>
              {block.byline} <small>({annotated(i)})</small>
            </>
          ) : (
            annotated(i)
          )}
        </p>,
      );
    } else if (joins.has(i) && i + 1 < to) {
      rendered.push(
        <p key={i} id={id(i)}>
          {annotated(i)} <span id={id(i + 1)}>{annotated(i + 1)}</span>
        </p>,
      );
    } else if (i > from && joins.has(i - 1)) {
      continue;
    } else {
      rendered.push(
        <p key={i} id={id(i)}>
          {annotated(i)}
        </p>,
      );
    }
  }

  return (
    <div class="source-reading">
      {failure !== undefined && (
        <p class="notice source-reading-status" role="status">
          {m.textRemainsReadable(failure)}
        </p>
      )}
      {contents.length > 2 && (
        <details class="source-contents">
          <summary>{m.contentsSummary}</summary>
          <nav aria-label={m.contentsLabel}>
            <ul>
              {contents.map((block) => (
                <li key={block.paragraph}>
                  <a href={`#${id(block.paragraph)}`}>{block.heading ?? paragraphs[block.paragraph]}</a>
                </li>
              ))}
            </ul>
          </nav>
        </details>
      )}
      {rendered}
    </div>
  );
}
