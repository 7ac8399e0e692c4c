/**
 * A Hebrew verse as printed: every part after its prefix, an analysed word as a button. The word
 * buttons of a passage form one group moved through with the arrow keys; the text runs right to
 * left, so Left moves to the next word and Right to the previous one.
 */
import { Component, Fragment, type JSX } from 'preact';
import './hebrewStudy.css';
import { InlineGloss } from './HebrewGlossBlocks';
import type { GlossMap, HebrewToken, SourcePart, SourceVerse } from './hebrewTypes';
import { hebrewStudyMessages as m } from './hebrewMessages';

export interface HebrewWordGroup {
  readonly ids: readonly string[];
  /** The one word button in the tab order. */
  readonly activeId: string | undefined;
  readonly onActivate: (id: string) => void;
}

const HELP_ID = 'hebrew-word-help';

/** Where a key sends focus within the group, or none for a key that does not move. */
export function hebrewGroupTarget(ids: readonly string[], currentId: string, key: string): string | undefined {
  const index = ids.indexOf(currentId);
  if (index === -1) return undefined;
  switch (key) {
    case 'ArrowLeft':
      return ids[Math.min(ids.length - 1, index + 1)];
    case 'ArrowRight':
      return ids[Math.max(0, index - 1)];
    case 'Home':
      return ids[0];
    case 'End':
      return ids[ids.length - 1];
    default:
      return undefined;
  }
}

function helpId(): string {
  if (!document.getElementById(HELP_ID)) {
    const help = document.createElement('div');
    help.id = HELP_ID;
    help.hidden = true;
    help.textContent = m.wordHelp;
    document.body.append(help);
  }
  return HELP_ID;
}

export interface HebrewVerseTextProps {
  readonly verse: Pick<SourceVerse, 'parts'>;
  readonly reference: string;
  /** The verse's analysed tokens by id; a part whose token is absent stays plain text. */
  readonly tokens: ReadonlyMap<string, HebrewToken> | undefined;
  /** Element id prefix of the word buttons (`hebrew-study-`, `hebrew-token-`). */
  readonly idPrefix: string;
  readonly selectedId: string | undefined;
  readonly analysis: boolean;
  /** Whether the analysis display shows lemma keys and tags under the gloss. */
  readonly analysisRows?: boolean;
  readonly glosses: GlossMap | undefined;
  readonly glossLoading: boolean;
  readonly group: HebrewWordGroup;
  readonly onChoose: (token: HebrewToken) => void;
}

function VerseText(props: HebrewVerseTextProps): JSX.Element {
  const { tokens, idPrefix, group, analysis } = props;
  const describedBy = helpId();
  let position = 0;
  const render = (part: SourcePart, index: number) => {
    const token = part.token ? tokens?.get(part.token) : undefined;
    if (!token) {
      return (
        <span key={index} class={`hebrew-part hebrew-${part.kind}`}>
          {part.text}
        </span>
      );
    }
    position++;
    const id = idPrefix + token.id;
    const onKeyDown = (event: KeyboardEvent) => {
      const target = hebrewGroupTarget(group.ids, id, event.key);
      if (target === undefined) return;
      event.preventDefault();
      group.onActivate(target);
      document.getElementById(target)?.focus();
    };
    return (
      <button
        key={index}
        type="button"
        id={id}
        class={`hebrew-word${analysis ? ' is-analysis' : ''}${props.selectedId === token.id ? ' chosen' : ''}`}
        aria-pressed={props.selectedId === token.id}
        aria-label={analysis ? undefined : m.wordLabel(token.surface, props.reference, position)}
        aria-describedby={describedBy}
        tabIndex={group.activeId === id ? 0 : -1}
        onClick={() => props.onChoose(token)}
        onKeyDown={onKeyDown}
        onFocus={() => group.onActivate(id)}
      >
        <span class="hebrew-word-text">{part.text}</span>
        {analysis && (
          <>
            <InlineGloss row={props.glosses?.get(token.id)} loading={props.glossLoading} />
            {props.analysisRows !== false && (
              <>
                <span class="hebrew-word-keys" dir="ltr">
                  {token.keys.length > 0 ? token.keys.join(' · ') : m.lemmaUnavailable}
                </span>
                <span class="hebrew-word-morph" dir="ltr">
                  {token.morph}
                </span>
              </>
            )}
          </>
        )}
      </button>
    );
  };
  // Parts printed without a separator (a word, its maqqef and the next word; a sof pasuq) stay on one line.
  return (
    <>
      {groupParts(props.verse.parts).map((run, index) => (
        <Fragment key={index}>
          {run.prefix}
          <span class="hebrew-run-group">{run.parts.map(({ part, index: at }) => render(part, at))}</span>
        </Fragment>
      ))}
    </>
  );
}

/** Runs of parts joined without a separator, each with the separator printed before it. */
export function groupParts(parts: readonly SourcePart[]): { prefix: string; parts: { part: SourcePart; index: number }[] }[] {
  const runs: { prefix: string; parts: { part: SourcePart; index: number }[] }[] = [];
  parts.forEach((part, index) => {
    const last = runs[runs.length - 1];
    if (last && part.prefix === '') last.parts.push({ part, index });
    else runs.push({ prefix: part.prefix, parts: [{ part, index }] });
  });
  return runs;
}

/** Whether the token id, or the word button id, belongs to this verse. */
function inVerse(props: HebrewVerseTextProps, id: string | undefined): boolean {
  if (id === undefined || !props.tokens) return false;
  return props.tokens.has(id.startsWith(props.idPrefix) ? id.slice(props.idPrefix.length) : id);
}

/**
 * A chosen word or a moved focus touches one or two verses: the others are left as they are, so
 * that a press in a long passage repaints only what changed.
 */
function sameVerse(before: HebrewVerseTextProps, after: HebrewVerseTextProps): boolean {
  const touched = (props: HebrewVerseTextProps) => [inVerse(props, props.selectedId), inVerse(props, props.group.activeId)];
  const [selectedBefore, activeBefore] = touched(before);
  const [selectedAfter, activeAfter] = touched(after);
  return (
    before.verse === after.verse &&
    before.tokens === after.tokens &&
    before.analysis === after.analysis &&
    before.analysisRows === after.analysisRows &&
    before.glosses === after.glosses &&
    before.glossLoading === after.glossLoading &&
    before.group.ids === after.group.ids &&
    !selectedBefore &&
    !selectedAfter &&
    !activeBefore &&
    !activeAfter
  );
}

/**
 * A verse is drawn again only when `sameVerse` says its inputs changed, so that a word press redraws
 * the verses it touches. (Not `memo` from preact/compat: loading compat hooks every element the
 * document draws afterwards, the reader's included.)
 */
export class HebrewVerseText extends Component<HebrewVerseTextProps> {
  override shouldComponentUpdate(next: HebrewVerseTextProps): boolean {
    return !sameVerse(this.props, next);
  }

  override render(props: HebrewVerseTextProps): JSX.Element {
    return <VerseText {...props} />;
  }
}

/** In the word-analysis display: whether a gloss-loaded verse has a token without a verified match. */
export function hasUnmatchedToken(tokens: readonly HebrewToken[], glosses: GlossMap | undefined): boolean {
  return glosses !== undefined && tokens.some((token) => glosses.get(token.id)?.status === 'unmatched');
}
