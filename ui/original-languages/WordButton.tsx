/**
 * A Greek word as a button with a small definition popup. The popup follows the pointer's rest and
 * the keyboard focus; it is drawn right after its word, so it stays inside the enclosing dialog
 * (above a modal study pane) and comes next in the tab order, and it keeps Escape to itself, so
 * closing a popup never closes the pane around it.
 */
import type { ComponentChildren, JSX, RefObject } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { DefinitionBlock, type DefinitionWord } from './DefinitionBlock';
import { wordMessages as m } from './messages';
import { transliterateGreek } from './transliteration';

/** The word buttons of a passage, moved between with the arrow keys. */
export interface WordGroup {
  /** Element ids of every word button of the passage, in order. */
  readonly ids: readonly string[];
  /** The one word in the tab order. */
  readonly activeId: string;
  readonly onActivate: (id: string) => void;
}

export interface WordButtonProps {
  readonly word: DefinitionWord;
  readonly id: string;
  readonly label: string;
  readonly selected: boolean;
  readonly group?: WordGroup | undefined;
  /** Focusing the word neither opens nor keeps its popup. */
  readonly suppressPopup?: boolean | undefined;
  readonly onChoose: () => void;
  readonly class?: string | undefined;
  readonly children: ComponentChildren;
}

/** Gap between the word and its popup. */
const POPUP_GAP = 4;
/** Room kept between the popup and the window's edge. */
const EDGE = 8;
/** Time the pointer may take to travel from the word to its popup. */
const LEAVE_GRACE_MS = 120;

const HELP_IDS = { grouped: 'greek-word-help-grouped', single: 'greek-word-help' } as const;

/**
 * The id of the one hidden description that every word button of a kind points to, added to the
 * document on first use (a description per word would put its text into the verse itself).
 */
function helpId(doc: Document, grouped: boolean): string {
  const id = grouped ? HELP_IDS.grouped : HELP_IDS.single;
  if (!doc.getElementById(id)) {
    const help = doc.createElement('div');
    help.id = id;
    help.hidden = true;
    help.textContent = grouped ? m.helpInGroup : m.help;
    doc.body.append(help);
  }
  return id;
}

const FOCUSABLE = 'a[href], button:not([disabled]), summary, [tabindex]:not([tabindex="-1"])';

/** Where the group's key sends focus, or none for a key that does not move. */
export function groupTarget(group: WordGroup, currentId: string, key: string): string | undefined {
  const index = group.ids.indexOf(currentId);
  if (index === -1 || group.ids.length === 0) return undefined;
  switch (key) {
    case 'ArrowLeft':
      return group.ids[Math.max(0, index - 1)];
    case 'ArrowRight':
      return group.ids[Math.min(group.ids.length - 1, index + 1)];
    case 'Home':
      return group.ids[0];
    case 'End':
      return group.ids[group.ids.length - 1];
    default:
      return undefined;
  }
}

function placePopup(button: HTMLElement, popup: HTMLElement): void {
  const word = button.getBoundingClientRect();
  const width = popup.offsetWidth;
  const left = Math.min(Math.max(EDGE, word.left + word.width / 2 - width / 2), Math.max(EDGE, window.innerWidth - width - EDGE));
  popup.style.left = `${Math.round(left)}px`;
  popup.style.top = `${Math.round(word.bottom + POPUP_GAP)}px`;
}

export function WordButton(props: WordButtonProps): JSX.Element {
  const { word, id, group, suppressPopup } = props;
  const buttonRef = useRef<HTMLButtonElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const leaveTimer = useRef<number | undefined>(undefined);
  /** Focus given back by the popup's Escape: the word takes it without opening the popup again. */
  const quietFocus = useRef(false);
  const [open, setOpen] = useState(false);
  const popupId = `${id}-popup`;
  const describedBy = helpId(document, group !== undefined);

  const cancelLeave = () => {
    if (leaveTimer.current !== undefined) window.clearTimeout(leaveTimer.current);
    leaveTimer.current = undefined;
  };
  const close = () => {
    cancelLeave();
    setOpen(false);
  };
  /** `moved`: the pointer moved over the word, which ends any suppression. */
  const show = (moved = false) => {
    cancelLeave();
    const button = buttonRef.current;
    if (!button || (suppressPopup && !moved)) return;
    if (quietFocus.current) {
      quietFocus.current = false;
      return;
    }
    setOpen(true);
  };

  useEffect(() => {
    if (suppressPopup && open) close();
  }, [suppressPopup]);

  const moveTo = (target: string | undefined): boolean => {
    if (!group || target === undefined) return false;
    close();
    if (target !== id) {
      group.onActivate(target);
      document.getElementById(target)?.focus();
    }
    return true;
  };

  const leaveSoon = () => {
    cancelLeave();
    leaveTimer.current = window.setTimeout(() => {
      leaveTimer.current = undefined;
      const button = buttonRef.current;
      // A word gone from the page has nothing to close.
      if (button === null) return;
      const focusKept = document.activeElement === button || popupRef.current?.contains(document.activeElement) === true;
      if (!focusKept) setOpen(false);
    }, LEAVE_GRACE_MS);
  };

  const onButtonKey = (event: KeyboardEvent) => {
    if (group && moveTo(groupTarget(group, id, event.key))) {
      event.preventDefault();
      return;
    }
    if (!open) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      const popup = popupRef.current;
      (popup?.querySelector<HTMLElement>(FOCUSABLE) ?? popup)?.focus();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  const onPopupKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
      quietFocus.current = true;
      buttonRef.current?.focus();
      quietFocus.current = false;
      return;
    }
    if (group && moveTo(groupTarget(group, id, event.key))) event.preventDefault();
  };

  const focusLeaves = (event: FocusEvent) => {
    const next = event.relatedTarget as Node | null;
    if (next && (next === buttonRef.current || popupRef.current?.contains(next))) return;
    // Focus moving nowhere (a click on plain text) leaves a hovered popup to the pointer.
    if (next === null && buttonRef.current?.matches(':hover')) return;
    close();
  };

  const tabIndex = group ? (group.activeId === id ? 0 : -1) : undefined;

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        id={id}
        class={`word-button${props.selected ? ' chosen' : ''}${props.class ? ` ${props.class}` : ''}`}
        aria-label={props.label}
        aria-describedby={describedBy}
        aria-pressed={props.selected}
        tabIndex={tabIndex}
        onClick={() => {
          close();
          props.onChoose();
        }}
        onKeyDown={onButtonKey}
        onFocus={() => show()}
        onBlur={focusLeaves}
        // Entering may come from the page scrolling under a resting pointer; moving is the pointer's own.
        onPointerEnter={(event) => event.pointerType !== 'touch' && show()}
        onPointerMove={(event) => event.pointerType !== 'touch' && !open && show(true)}
        onPointerLeave={leaveSoon}
      >
        {props.children}
      </button>
      {open && (
        <WordPopup
          popupRef={popupRef}
          buttonRef={buttonRef}
          id={popupId}
          word={word}
          onKeyDown={onPopupKey}
          onFocusOut={focusLeaves}
          onPointerEnter={cancelLeave}
          onPointerLeave={leaveSoon}
        />
      )}
    </>
  );
}

interface WordPopupProps {
  readonly popupRef: RefObject<HTMLDivElement | null>;
  readonly buttonRef: RefObject<HTMLButtonElement | null>;
  readonly id: string;
  readonly word: DefinitionWord;
  readonly onKeyDown: (event: KeyboardEvent) => void;
  readonly onFocusOut: (event: FocusEvent) => void;
  readonly onPointerEnter: () => void;
  readonly onPointerLeave: () => void;
}

function WordPopup(props: WordPopupProps): JSX.Element {
  const { popupRef, buttonRef, word } = props;
  // Below the word, centred; it follows the word when the page or the pane scrolls.
  useLayoutEffect(() => {
    const button = buttonRef.current;
    const popup = popupRef.current;
    if (!button || !popup) return undefined;
    const place = () => placePopup(button, popup);
    place();
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, []);
  return (
    <div
      ref={popupRef}
      id={props.id}
      class="word-popup"
      role="group"
      lang="en"
      aria-label={m.popupLabel(word.lemma)}
      tabIndex={-1}
      onKeyDown={props.onKeyDown}
      onFocusOut={props.onFocusOut}
      onPointerEnter={props.onPointerEnter}
      onPointerLeave={props.onPointerLeave}
    >
      <p class="word-popup-lemma">
        <span lang="grc">{word.lemma}</span> · {transliterateGreek(word.lemma)}
      </p>
      <DefinitionBlock word={word} size="compact" />
    </div>
  );
}
