/**
 * The seam through which each study mode hands the pane its content. The pane owns the frame;
 * a mode draws only what goes inside it and tells the pane how its study is going.
 */
import type { ComponentChildren, ComponentType } from 'preact';
import type { StudyMode } from '../foundations/addresses';
import type { Range } from '../foundations/references';

/** What a source-edition reader gives the pane when it opens it beside its own text. */
export interface SourceContext {
  readonly book: string;
  readonly chapter: number;
  /** Shown as the pane's eyebrow in place of the passage. */
  readonly label: string;
  /** Whether the Greek mode is offered. */
  readonly greek: boolean;
  /** Whether the source's verse mappings allow synchronised scrolling (by printed numbers). */
  readonly sync: boolean;
  /** Changes whenever the source view changes, so that the pane measures again. */
  readonly revision: string;
  /** Ready-made comparison content, shown above the mode's content. */
  readonly comparison?: ComponentChildren;
}

/** How a mode's study is going; each report replaces the fields it names. */
export interface StudyModeStatus {
  readonly loading?: boolean;
  /** A loading error, shown as an alert in place of the content. */
  readonly error?: string | undefined;
  /** The pane's title, for the modes that set their own (the comparison modes). */
  readonly title?: string;
  /** The label recorded among recent studies, for the modes that set their own. */
  readonly recentLabel?: string;
  /** A study of one publisher note: no tabs. */
  readonly noteOnly?: boolean;
  /** The readings use the compact layout: verse sync is shown off and disabled. */
  readonly compact?: boolean;
}

export interface StudyModeProps {
  readonly mode: StudyMode;
  readonly passage: readonly Range[];
  /** The reader's current edition id. */
  readonly edition: string;
  /** The current address (path and query) and its query. */
  readonly address: string;
  readonly params: URLSearchParams;
  readonly source: SourceContext | undefined;
  /** True while the pane is docked (window of 1,100 px or more). */
  readonly docked: boolean;
  /** In-pane navigation: records the study trail, then opens the address. */
  readonly navigate: (address: string) => void;
  readonly report: (status: StudyModeStatus) => void;
}

export interface StudyModeDefinition {
  readonly Content: ComponentType<StudyModeProps>;
  /** The content starts by loading: the pane shows its loading state until the first report. */
  readonly loadsFirst?: boolean;
}

const definitions = new Map<StudyMode, StudyModeDefinition>();

/** Plugs a mode's content into the pane; call before the pane renders. */
export function registerStudyMode(mode: StudyMode, definition: StudyModeDefinition): void {
  definitions.set(mode, definition);
}

export function studyModeDefinition(mode: StudyMode): StudyModeDefinition | undefined {
  return definitions.get(mode);
}

/** Forgets every registered mode (tests). */
export function resetStudyModes(): void {
  definitions.clear();
}
