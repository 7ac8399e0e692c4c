/**
 * The application entry: the only module that knows every view. Each subsystem hands its views to
 * the shell here; a view not handed in is drawn as a placeholder.
 */
import './foundations/theme.css';
import { boot } from './foundations/boot';
import { dataMessages } from './foundations/messages';
import { idle } from './foundations/idle';
import { findEdition } from './foundations/releases';
import { lazyView, type RouteViewProps } from './foundations/shell';
import { ReaderShell, startReader } from './reader';
import { installLibrary, installLibraryStudy, LibraryWorkspace, StudyArticleProvider } from './library';
import {
  installGreekResearch,
  installGreekStudy,
  installHebrewExplorer,
  installHebrewStudy,
  loadEnglishSeptuagintReader,
  loadGreekResearchPage,
  loadOriginalLanguageReader,
} from './original-languages';
import { installLectionary } from './packets';
import { installSearch } from './search';
import { ConnectionCatalogRoute, installConnections, installStudy } from './study';

// The study pane and the selection popover fill the reader's places before it first renders.
installStudy();
installGreekStudy();
installGreekResearch();
installHebrewStudy();
installHebrewExplorer();
installConnections();
installLectionary();
installLibrary();
installLibraryStudy();
installSearch();
// A document opened at `/` continues at the saved reading position, before the first dispatch.
startReader();
// A document opened on the English Septuagint asks for its reader's code at once, not after the first render.
if (new URLSearchParams(location.search).get('translation') === 'LXX2012') loadEnglishSeptuagintReader().catch(() => undefined);

// Views most navigations do not need load on first use, keeping the initial script small.
const OriginalLanguageReader = lazyView<RouteViewProps<'source-reader'>>(loadOriginalLanguageReader);
const EnglishSeptuagintReader = lazyView<RouteViewProps<'septuagint-reader'>>(() =>
  loadEnglishSeptuagintReader().then((module) => module.EnglishSeptuagintReader),
);
const GreekResearchPage = lazyView<RouteViewProps<'greek-research'>>(loadGreekResearchPage);
const SourcesPage = lazyView<RouteViewProps<'sources'>>(() => import('./foundations/sources/SourcesPage').then((module) => module.SourcesPage));
// The update panel is drawn only inside the desktop host, so a plain browser never loads it; its
// code and style wait until the first view is painted rather than delay that paint.
const DesktopUpdatePanel = lazyView<Record<string, never>>(() =>
  idle().then(() => import('./updates').then((module) => module.DesktopUpdatePanel)),
);

boot({
  editions: {
    notInstalled: (editionId) => (findEdition(editionId) ? undefined : dataMessages.notInstalled(editionId)),
  },
  views: {
    readerShell: ReaderShell,
    routeViews: {
      sources: SourcesPage,
      connections: ConnectionCatalogRoute,
      'source-reader': OriginalLanguageReader,
      'septuagint-reader': EnglishSeptuagintReader,
      'greek-research': GreekResearchPage,
    },
    updatePanel: DesktopUpdatePanel,
    library: LibraryWorkspace,
    studyArticleProvider: StudyArticleProvider,
  },
});
