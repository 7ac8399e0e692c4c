/**
 * The reader shell's frame: skip link, masthead with its narrow-window menu, toolbar, the reading
 * area with its live region, and the footer.
 */
import type { ComponentChildren } from 'preact';
import { Imprint } from '../foundations/Imprint';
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
  focusMode?: boolean;
  /** The reading area is still being filled, focused or scrolled into place. */
  busy?: boolean;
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
            <div class="menu-panel">
              <nav aria-label={m.primaryNavigation}>
                <NavLinks links={links} />
              </nav>
              <p class="brand-subtitle">{m.brandSubtitle}</p>
            </div>
          </details>
        </header>
      )}
      {!focus && props.toolbar && <div class="toolbar">{props.toolbar}</div>}
      <main id="reading" class="reading-area" tabIndex={-1} aria-busy={props.busy ? 'true' : undefined}>
        <div class="live-region" aria-live="polite">
          {props.loadingEdition !== undefined && <LoadingSkeleton edition={props.loadingEdition} />}
          {props.notice && <p class="notice preference-notice">{props.notice}</p>}
        </div>
        {props.children}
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
