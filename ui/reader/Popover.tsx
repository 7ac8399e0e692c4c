/**
 * A non-modal popover anchored below its trigger. It takes the focus when it opens, gives it back
 * to the trigger when it closes, and closes on Escape and on a press outside it.
 */
import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useId, useRef } from 'preact/hooks';

export interface PopoverProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The trigger's content. */
  trigger: ComponentChildren;
  triggerLabel?: string;
  triggerClass?: string;
  triggerId?: string;
  /** The popover's accessible name. */
  label: string;
  class?: string;
  /** Whether the popover's first control, rather than the popover itself, takes the focus. */
  focusFirst?: boolean;
  children: ComponentChildren;
}

export function Popover(props: PopoverProps): JSX.Element {
  const { open, onOpenChange } = props;
  const id = useId();
  const root = useRef<HTMLSpanElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const wasOpen = useRef(open);

  useEffect(() => {
    if (open) {
      const first = props.focusFirst ? panel.current?.querySelector<HTMLElement>('select, button, a[href], input') : null;
      (first ?? panel.current)?.focus();
    } else if (wasOpen.current) {
      // The focused control went away with the panel; a press elsewhere keeps its own focus.
      const active = document.activeElement;
      if (!active || active === document.body || root.current?.contains(active)) trigger.current?.focus();
    }
    wasOpen.current = open;
  }, [open]);

  useEffect(() => {
    if (!open) return undefined;
    const onPointer = (event: Event) => {
      if (root.current && !root.current.contains(event.target as Node)) onOpenChange(false);
    };
    document.addEventListener('pointerdown', onPointer);
    return () => document.removeEventListener('pointerdown', onPointer);
  }, [open, onOpenChange]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape' && open) {
      event.stopPropagation();
      onOpenChange(false);
      trigger.current?.focus();
    }
  };

  return (
    <span class="popover-root" ref={root} onKeyDown={onKeyDown}>
      <button
        type="button"
        ref={trigger}
        id={props.triggerId}
        class={props.triggerClass ?? 'quiet'}
        aria-label={props.triggerLabel}
        aria-expanded={open}
        aria-controls={open ? id : undefined}
        onClick={() => onOpenChange(!open)}
      >
        {props.trigger}
      </button>
      {open && (
        <div id={id} ref={panel} class={`popover ${props.class ?? ''}`} role="dialog" aria-label={props.label} tabIndex={-1}>
          {props.children}
        </div>
      )}
    </span>
  );
}
