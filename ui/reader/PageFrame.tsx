/**
 * The reader shell's frame: skip link, masthead with its narrow-window menu, toolbar, the reading
 * area with its live region, and the footer.
 */
import type { ComponentChildren } from 'preact';
import { shellMessages } from '../foundations/messages';
import { readerMessages as m } from './messages';

export interface FrameLinks {
  /** The current chapter: the brand link and "Read". */
  readonly read: string;
  readonly library: string;
  readonly sources: string;
  readonly downloads: string;
}

export interface PageFrameProps {
  links: FrameLinks;
  /** The toolbar's content; none in views without one. */
  toolbar?: ComponentChildren;
  /** The edition being loaded, while a load runs. */
  loadingEdition?: string | undefined;
  /** The preference notice. */
  notice?: string | undefined;
  /** The request error message, shown in place of the content. */
  error?: string | undefined;
  onOpenJohn1?: () => void;
  focusMode?: boolean;
  children?: ComponentChildren;
}

function NavLinks({ links }: { links: FrameLinks }) {
  return (
    <ul>
      <li>
        <a href={links.read}>{m.navRead}</a>
      </li>
      <li>
        <a href={links.library}>{m.navLibrary}</a>
      </li>
      <li>
        <a href={links.sources}>{m.navSources}</a>
      </li>
      <li>
        <a href={links.downloads}>{m.navDownloads}</a>
      </li>
    </ul>
  );
}

export function RequestError({ message, onOpenJohn1 }: { message: string; onOpenJohn1: (() => void) | undefined }) {
  return (
    <div class="request-error" role="alert">
      <h2>{shellMessages.requestErrorHeading}</h2>
      <p>{message}</p>
      <button type="button" onClick={onOpenJohn1}>
        {shellMessages.openJohn1}
      </button>
    </div>
  );
}

export function LoadingSkeleton({ edition }: { edition: string }) {
  return (
    <div class="loading-skeleton">
      <p class="loading-label">{m.loading(edition)}</p>
      <div class="skeleton-bar" aria-hidden="true" />
      <div class="skeleton-bar" aria-hidden="true" />
      <div class="skeleton-bar short" aria-hidden="true" />
    </div>
  );
}

export function Imprint() {
  return (
    <div class="imprint">
      <p class="imprint-name">{m.imprintPublisher}</p>
      <p class="muted">{m.imprintLine}</p>
    </div>
  );
}

export function PageFrame(props: PageFrameProps) {
  const { links } = props;
  const focus = props.focusMode === true;
  return (
    <div class={`reader-shell${focus ? ' focus-mode' : ''}`}>
      <a class="skip-link" href="#reading">
        {m.skipToReading}
      </a>
      {!focus && (
        <header class="masthead">
          <div class="brand">
            <a class="brand-link" href={links.read}>
              {m.brand}
            </a>
            <span class="brand-subtitle">{m.brandSubtitle}</span>
          </div>
          <nav class="primary-nav" aria-label={m.primaryNavigation}>
            <NavLinks links={links} />
          </nav>
          <details class="narrow-menu">
            <summary>{m.menu}</summary>
            <nav aria-label={m.primaryNavigation}>
              <NavLinks links={links} />
            </nav>
            <p class="brand-subtitle">{m.brandSubtitle}</p>
          </details>
        </header>
      )}
      {!focus && props.toolbar && <div class="toolbar">{props.toolbar}</div>}
      <main id="reading" class="reading-area" tabIndex={-1}>
        <div class="live-region" aria-live="polite">
          {props.loadingEdition !== undefined && <LoadingSkeleton edition={props.loadingEdition} />}
          {props.notice && <p class="notice preference-notice">{props.notice}</p>}
        </div>
        {props.error !== undefined ? <RequestError message={props.error} onOpenJohn1={props.onOpenJohn1} /> : props.children}
      </main>
      {!focus && (
        <footer class="site-footer">
          <Imprint />
          <nav aria-label={m.footerNavigation}>
            <a href={links.library}>{m.navLibrary}</a>
            <a href={links.sources}>{m.footerSourceInformation}</a>
          </nav>
        </footer>
      )}
    </div>
  );
}
