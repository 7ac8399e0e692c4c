/**
 * The library page's frame: skip link, masthead with its narrow-window menu, the main area and the
 * footer. It shares the reader frame's look (its class names), with the library marked current.
 */
import type { ComponentChildren, JSX } from 'preact';
import { Imprint } from '../foundations/Imprint';
import { libraryMessages as m } from './messages';

function NavLinks(): JSX.Element {
  return (
    <ul>
      <li>
        <a href="/">{m.navRead}</a>
      </li>
      <li>
        <a href="/library" aria-current="page" class="current">
          {m.navLibrary}
        </a>
      </li>
      <li>
        <a href="/about/sources">{m.navSources}</a>
      </li>
      <li>
        <a href="/downloads">{m.navDownloads}</a>
      </li>
    </ul>
  );
}

export function LibraryFrame({ busy, children }: { busy?: boolean; children?: ComponentChildren }): JSX.Element {
  return (
    <div class="library-workspace">
      <a class="skip-link" href="#library-results">
        {m.skipToResults}
      </a>
      <header class="masthead">
        <div class="brand">
          <a class="brand-link" href="/">
            {m.brand}
          </a>
          <span class="brand-subtitle">{m.brandSubtitle}</span>
        </div>
        <nav class="primary-nav" aria-label={m.primaryNavigation}>
          <NavLinks />
        </nav>
        <details class="narrow-menu">
          <summary>{m.menu}</summary>
          <div class="menu-panel">
            <nav aria-label={m.primaryNavigation}>
              <NavLinks />
            </nav>
            <p class="brand-subtitle">{m.brandSubtitle}</p>
          </div>
        </details>
      </header>
      <main id="library-top" class="library-main" tabIndex={-1} aria-busy={busy ? 'true' : undefined}>
        {children}
      </main>
      <footer class="site-footer">
        <Imprint />
        <nav aria-label={m.footerNavigation}>
          <a href="/about/sources">{m.footerSources}</a>
          <a href="/downloads">{m.navDownloads}</a>
        </nav>
      </footer>
    </div>
  );
}
