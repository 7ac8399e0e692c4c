/**
 * One verse of the Greek study: its text with word buttons in the word spans, or its interlinear
 * blocks. Each word redraws only when something it shows changes, so moving along the words with
 * the arrow keys or choosing a word touches two or three words, not the whole passage.
 */
import { Component, type JSX } from 'preact';
import type { AnalysisSegment, GreekToken } from './analysisTypes';
import { grammarRow, interlinearCells, textPieces, wordElementId, type InterlinearRow } from './greekStudyModel';
import { greekStudyMessages as m } from './messages';
import { transliterateGreek } from './transliteration';
import { WordButton, type WordGroup } from './WordButton';

export interface GreekVerseProps {
  readonly segment: AnalysisSegment;
  readonly interlinear: boolean;
  readonly rows: readonly InterlinearRow[];
  readonly selectedId: string | undefined;
  readonly group: WordGroup | undefined;
  readonly suppressed: boolean;
  /** Must keep its identity across renders. */
  readonly onChoose: (token: GreekToken) => void;
}

function InterlinearRows({ token, rows }: { readonly token: GreekToken; readonly rows: readonly InterlinearRow[] }): JSX.Element {
  return (
    <>
      {rows.map((row) => {
        switch (row) {
          case 'transliteration':
            return <span class="il-row il-transliteration">{transliterateGreek(token.surface)}</span>;
          case 'lemma':
            return (
              <span class="il-row il-lemma" lang="grc">
                {token.lemma}
              </span>
            );
          case 'strongs':
            return <span class="il-row il-strongs">{token.strongs || m.numberUnavailable}</span>;
          case 'grammar': {
            const grammar = grammarRow(token);
            return (
              <span class="il-row il-grammar" title={grammar.title}>
                {grammar.text}
              </span>
            );
          }
        }
      })}
    </>
  );
}

interface GreekWordProps {
  readonly token: GreekToken;
  readonly sourceRef: string;
  readonly position: number;
  /** Interlinear cells carry the text around the word; the text view passes none. */
  readonly cell?: { readonly before: string; readonly after: string; readonly rows: readonly InterlinearRow[] } | undefined;
  readonly selected: boolean;
  readonly group: WordGroup | undefined;
  readonly suppressed: boolean;
  readonly onChoose: (token: GreekToken) => void;
}

function isActive(props: GreekWordProps): boolean {
  return props.group?.activeId === wordElementId(props.token.id);
}

function sameWord(a: GreekWordProps, b: GreekWordProps): boolean {
  return (
    a.token === b.token &&
    a.sourceRef === b.sourceRef &&
    a.position === b.position &&
    a.cell?.before === b.cell?.before &&
    a.cell?.after === b.cell?.after &&
    a.cell?.rows === b.cell?.rows &&
    a.selected === b.selected &&
    a.suppressed === b.suppressed &&
    a.onChoose === b.onChoose &&
    a.group?.ids === b.group?.ids &&
    a.group?.onActivate === b.group?.onActivate &&
    isActive(a) === isActive(b)
  );
}

/** A word of the passage; a word that is not moved to or from keeps its last group, whose active id it does not read. */
class GreekWord extends Component<GreekWordProps> {
  override shouldComponentUpdate(next: GreekWordProps): boolean {
    return !sameWord(this.props, next);
  }

  override render(): JSX.Element {
    const { token, cell } = this.props;
    const gloss = token.gloss ?? m.glossUnavailable;
    return (
      <WordButton
        word={token}
        id={wordElementId(token.id)}
        label={
          cell
            ? m.interlinearWordLabel(token.surface, gloss, this.props.sourceRef, this.props.position)
            : m.wordLabel(token.surface, this.props.sourceRef, this.props.position)
        }
        selected={this.props.selected}
        group={this.props.group}
        suppressPopup={this.props.suppressed}
        onChoose={() => this.props.onChoose(token)}
        class={cell ? 'word-block' : 'word-inline'}
      >
        {cell ? (
          <>
            <span class="il-greek" lang="grc">
              {cell.before}
              {token.surface}
              {cell.after}
            </span>
            <span class={`il-gloss${token.gloss === null ? ' is-missing' : ''}`}>{gloss}</span>
            <InterlinearRows token={token} rows={cell.rows} />
          </>
        ) : (
          token.surface
        )}
      </WordButton>
    );
  }
}

export function GreekVerse(props: GreekVerseProps): JSX.Element {
  const { segment } = props;
  const word = (token: GreekToken, position: number, cell?: GreekWordProps['cell']) => (
    <GreekWord
      key={token.id}
      token={token}
      sourceRef={segment.sourceRef}
      position={position}
      cell={cell}
      selected={props.selectedId === token.id}
      group={props.group}
      suppressed={props.suppressed}
      onChoose={props.onChoose}
    />
  );

  if (segment.status === 'unavailable') {
    return (
      <>
        <p class="greek-verse-text" lang="grc">
          {segment.text}
        </p>
        {segment.reason && <p class="notice">{segment.reason}</p>}
      </>
    );
  }
  if (!props.interlinear) {
    return (
      <p class="greek-verse-text" lang="grc">
        {textPieces(segment).map((piece) => (piece.kind === 'text' ? piece.text : word(piece.token, piece.position)))}
      </p>
    );
  }
  return (
    <div class="interlinear" role="group" aria-label={m.interlinearGroup(segment.sourceRef)}>
      {interlinearCells(segment).map((cell) => word(cell.token, cell.position, { before: cell.before, after: cell.after, rows: props.rows }))}
    </div>
  );
}
