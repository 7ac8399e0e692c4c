/**
 * The Sources & Editions page (`/about/sources`): what this build holds, release by release, with
 * the texts of the releases' own manifests. Everything shown comes from the registry and the pins,
 * so a source the build does not hold is reported as not included.
 */
import type { ComponentChildren, JSX } from 'preact';
import { hebrewExplorerAddress, sourceReaderAddress } from '../addresses';
import { Imprint } from '../Imprint';
import { Link } from '../Link';
import type { PinnedRelease, PinsFile } from '../pinsFile';
import { EDITION_IDS, editionRegistry, pins as buildPins, type Edition, type EditionRegistry } from '../releases';
import { sourcesMessages as m } from './messages';
import './sources.css';

/** Release ids of the sources the page names, as the content tree calls them. */
export const SOURCE_RELEASES = {
  encyclopedias: 'encyclopedias-2026-10-16-v2',
  keilDelitzsch: 'kd-2026-10-08-v1',
  lenski: 'lenski-2026-10-08-v1',
  connections: 'bsb-testament-connections-2026-10-07-v1',
  hebrewGlosses: 'sil-hebrew-glosses-2026-10-28-v1',
  hebrewDictionaries: 'hebrew-lexicon-2026-10-14-v1',
  hebrewLatin: 'original-languages-2026-10-09-v1',
  englishSeptuagint: 'lxx2012-2026-10-09-v2',
  greekAnalysis: 'nestle-analysis-1.3-m3-v1',
  septuagint: 'lxx-rahlfs-1935-2026-10-07-v3',
  dodson: 'dodson-2010-v6',
  abbottSmith: 'abbott-smith-1922-2026-10-14-v1',
  wordStudies: 'kp-studies-2026-11-07-v9',
} as const;

const ENGLISH_IDS = EDITION_IDS.filter((id) => ['BSB', 'BLB', 'MSB', 'YLT'].includes(id));

interface PageLink {
  label: string;
  href: string;
}

interface FixedSource {
  heading: string;
  /** Named when the release is not in this build. */
  source: string;
  plural?: boolean;
  releaseId: string;
  links: (release: PinnedRelease) => PageLink[];
  /**
   * A release of another id that holds the same kind of work, for a build that carries a
   * public-domain work in place of the named one (or a newer release of it).
   */
  standIn?: (pins: PinsFile) => StandIn | undefined;
}

interface StandIn {
  heading: string;
  text: string;
  links: PageLink[];
}

function descriptorText(release: PinnedRelease, key: string): string {
  const value = release.descriptor?.[key];
  return typeof value === 'string' ? value : '';
}

function releasesOf(pins: PinsFile, kind: string): [string, PinnedRelease][] {
  return Object.entries(pins.releases).filter(([, release]) => release.kind === kind);
}

/** The build's encyclopedia release under whatever id it carries, described by its works. */
function encyclopediaStandIn(pins: PinsFile): StandIn | undefined {
  const [releaseId, release] = releasesOf(pins, 'encyclopedias')[0] ?? [];
  if (!releaseId || !release) return undefined;
  const works = release.descriptor?.works;
  const names = Array.isArray(works)
    ? works.flatMap((work: { title?: unknown; year?: unknown }) =>
        typeof work?.title === 'string' ? [typeof work.year === 'string' ? `${work.title} (${work.year})` : work.title] : [],
      )
    : [];
  return {
    heading: m.encyclopedias,
    text: names.length > 0 ? m.encyclopediasIncluded(names, releaseId) : m.includedRelease(releaseId),
    links: [{ label: m.browseEncyclopedias, href: '/library?view=encyclopedias' }],
  };
}

/** The build's commentary on one Testament when it is another work than the one the page names. */
function commentaryStandIn(testament: 'old' | 'new', named: string) {
  return (pins: PinsFile): StandIn | undefined => {
    const [releaseId, release] = releasesOf(pins, 'commentary').find(([, r]) => descriptorText(r, 'testament') === testament) ?? [];
    if (!releaseId || !release) return undefined;
    const title = descriptorText(release, 'title') || releaseId;
    return {
      heading: title,
      text: m.commentaryStandIn(title, descriptorText(release, 'author'), descriptorText(release, 'years'), named, releaseId),
      links: [{ label: m.commentaryManifest, href: manifestOf(release) }],
    };
  };
}

function manifestOf(release: PinnedRelease): string {
  return `${release.path.endsWith('/') ? release.path : `${release.path}/`}manifest.json`;
}

const explorerLink = (): PageLink => ({ label: m.hebrewExplorer, href: `${hebrewExplorerAddress()}&words=1` });

const BEFORE_NOTICE: FixedSource[] = [
  {
    heading: m.encyclopedias,
    source: m.encyclopediasSource,
    plural: true,
    releaseId: SOURCE_RELEASES.encyclopedias,
    links: () => [{ label: m.browseEncyclopedias, href: '/library?view=encyclopedias' }],
    standIn: encyclopediaStandIn,
  },
  {
    heading: m.keilDelitzsch,
    source: m.keilDelitzschSource,
    releaseId: SOURCE_RELEASES.keilDelitzsch,
    links: (release) => [{ label: m.keilDelitzschManifest, href: manifestOf(release) }],
    standIn: commentaryStandIn('old', m.keilDelitzschSource),
  },
  {
    heading: m.lenski,
    source: m.lenskiSource,
    releaseId: SOURCE_RELEASES.lenski,
    links: (release) => [{ label: m.lenskiManifest, href: manifestOf(release) }],
    standIn: commentaryStandIn('new', m.lenskiSource),
  },
  {
    heading: m.connections,
    source: m.connectionsSource,
    plural: true,
    releaseId: SOURCE_RELEASES.connections,
    links: (release) => [{ label: m.connectionsManifest, href: manifestOf(release) }],
  },
];

const AFTER_NOTICE: FixedSource[] = [
  {
    heading: m.hebrewGlosses,
    source: m.hebrewGlossesSource,
    plural: true,
    releaseId: SOURCE_RELEASES.hebrewGlosses,
    links: () => [],
  },
  {
    heading: m.hebrewDictionaries,
    source: m.hebrewDictionariesSource,
    plural: true,
    releaseId: SOURCE_RELEASES.hebrewDictionaries,
    // The dictionary release ships no manifest; its notice carries the attribution and coverage.
    links: (release) => [{ label: m.dictionaryAttribution, href: `${release.path.endsWith('/') ? release.path : `${release.path}/`}NOTICE.txt` }, explorerLink()],
  },
  {
    heading: m.hebrewLatin,
    source: m.hebrewLatinSource,
    plural: true,
    releaseId: SOURCE_RELEASES.hebrewLatin,
    links: () => [
      { label: m.readHebrew, href: sourceReaderAddress({ edition: 'WLC', book: 'GEN' }) },
      { label: m.readLatin, href: sourceReaderAddress({ edition: 'CVUL', book: 'GEN' }) },
      explorerLink(),
    ],
  },
  {
    heading: m.englishSeptuagint,
    source: m.englishSeptuagintSource,
    releaseId: SOURCE_RELEASES.englishSeptuagint,
    links: () => [{ label: m.readEnglishSeptuagint, href: sourceReaderAddress({ edition: 'LXX2012', book: 'GEN' }) }],
  },
];

function Links({ links }: { links: readonly PageLink[] }): JSX.Element | null {
  const shown = links.filter((link) => link.href !== '');
  if (shown.length === 0) return null;
  return (
    <ul class="sources-links">
      {shown.map((link) => (
        <li key={link.label}>
          <Link href={link.href}>{link.label}</Link>
        </li>
      ))}
    </ul>
  );
}

function Section({ heading, id, children }: { heading: string; id?: string; children: ComponentChildren }): JSX.Element {
  return (
    <section class="sources-section" id={id}>
      <h2>{heading}</h2>
      {children}
    </section>
  );
}

/** The release's own description where its manifest gives one, else what the build knows of it. */
function presentText(releaseId: string, release: PinnedRelease): string {
  return release.registry?.description || m.includedRelease(releaseId);
}

function FixedSection({ entry, pins }: { entry: FixedSource; pins: PinsFile }): JSX.Element {
  const release = pins.releases[entry.releaseId];
  const standIn = release ? undefined : entry.standIn?.(pins);
  if (standIn) {
    return (
      <Section heading={standIn.heading}>
        <p>{standIn.text}</p>
        <Links links={standIn.links} />
      </Section>
    );
  }
  return (
    <Section heading={entry.heading}>
      <p>{release ? presentText(entry.releaseId, release) : m.notIncluded(entry.source, entry.plural)}</p>
      {release ? <Links links={entry.links(release)} /> : null}
    </Section>
  );
}

export function introText(registry: EditionRegistry): string {
  const installed = new Set(registry.editions.map((edition) => edition.editionId as string));
  const missing = EDITION_IDS.filter((id) => !installed.has(id));
  return missing.length === 0 ? m.introAll : m.introSome(installed.size, missing);
}

export function oldTestamentNotice(registry: EditionRegistry, pins: PinsFile): string {
  const withOt = ENGLISH_IDS.filter((id) => registry.find(id)?.oldTestament);
  const missing = ENGLISH_IDS.filter((id) => !withOt.includes(id));
  const parts: string[] = [missing.length === 0 ? m.otAllEnglish : m.otSomeEnglish(withOt, missing)];
  const blb = withOt.includes('BLB');
  const msb = withOt.includes('MSB');
  if (blb && msb) parts.push(m.otBlbDraft, m.otMsbMatchesBsb);
  else if (blb) parts.push(m.otBlbDraftAlone);
  else if (msb) parts.push(m.otMsbMatchesBsb);
  parts.push(pins.releases[SOURCE_RELEASES.septuagint] ? m.otSeptuagintPanel : m.otNoSeptuagint, m.otGroupings);
  return parts.join(' ');
}

function EditionSection({ edition, current }: { edition: Edition; current: boolean }): JSX.Element {
  return (
    <section class="sources-section sources-edition" id={`edition-${edition.editionId}`} aria-current={current ? 'true' : undefined}>
      <h2>{edition.name}</h2>
      <p class="sources-group">
        {edition.group}
        {m.groupSeparator}
        {edition.language === 'en' ? m.english : m.greek}
      </p>
      <p>{edition.description}</p>
      <dl class="sources-facts">
        <dt>{m.editionAndSource}</dt>
        <dd>{edition.editionLabel}</dd>
        <dt>{m.localRelease}</dt>
        <dd>{edition.releaseId}</dd>
        <dt>{m.textAuthority}</dt>
        <dd>{edition.authority}</dd>
        <dt>{m.includedLayers}</dt>
        <dd>{edition.included.join('; ')}</dd>
        <dt>{m.excludedLayers}</dt>
        <dd>{edition.excluded.join('; ')}</dd>
      </dl>
      <p>{edition.rights}</p>
      <Links
        links={[
          { label: m.sourcePublisher, href: edition.url },
          { label: m.rightsEvidence, href: edition.rightsUrl },
          { label: m.manifest, href: `/corpus/${edition.releaseId}/manifest.json` },
        ]}
      />
    </section>
  );
}

function OldTestamentSources({ registry, pins }: { registry: EditionRegistry; pins: PinsFile }): JSX.Element {
  const septuagint = pins.releases[SOURCE_RELEASES.septuagint] ? m.otSeptuagintReading : m.otSeptuagintMissing;
  return (
    <Section heading={m.otSources}>
      <p>{[m.otComparison, septuagint, m.otHebrewStudy].join(' ')}</p>
      {registry.editions.map((edition) => {
        const ot = edition.oldTestament;
        if (!ot) return null;
        return (
          <section class="sources-ot" key={ot.releaseId} id={`old-testament-${edition.editionId}`}>
            <h3>{edition.editionId === 'BLB' ? m.blbDraftHeading : edition.editionId}</h3>
            <p>
              {ot.scope}
              {m.groupSeparator}
              {ot.releaseId}
            </p>
            <p>{ot.authority}</p>
            <p>{ot.rights}</p>
            <Links links={[{ label: m.otManifest, href: `/corpus/${ot.releaseId}/manifest.json` }]} />
          </section>
        );
      })}
    </Section>
  );
}

function count(value: unknown): string | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value.toLocaleString() : undefined;
}

/** A count of the Greek analysis: from its descriptor's coverage, else its inventory. */
function analysisCount(release: PinnedRelease | undefined, name: string): string | undefined {
  const coverage = release?.descriptor?.coverage;
  const fromCoverage = typeof coverage === 'object' && coverage !== null ? (coverage as Record<string, unknown>)[name] : undefined;
  return count(fromCoverage ?? release?.inventory?.[name]);
}

function GreekAnalysis({ pins }: { pins: PinsFile }): JSX.Element {
  const release = pins.releases[SOURCE_RELEASES.greekAnalysis];
  const matched = analysisCount(release, 'matchedVerses');
  const tokens = analysisCount(release, 'tokens');
  let text: string;
  if (!release) text = m.notIncluded(m.greekAnalysisSource);
  else if (matched !== undefined && tokens !== undefined) text = m.greekAnalysisCounts(matched, tokens);
  else text = presentText(SOURCE_RELEASES.greekAnalysis, release);
  return (
    <Section heading={m.greekAnalysis}>
      <p>{text}</p>
      {release ? <Links links={[{ label: m.manifest, href: manifestOf(release) }]} /> : null}
    </Section>
  );
}

function GreekDefinitions({ pins }: { pins: PinsFile }): JSX.Element {
  const dictionaries = [
    [SOURCE_RELEASES.dodson, m.dodson],
    [SOURCE_RELEASES.abbottSmith, m.abbottSmith],
  ] as const;
  const present = dictionaries.filter(([id]) => pins.releases[id]).map(([, name]) => name);
  return (
    <Section heading={m.greekDefinitions}>
      <p>{present.length > 0 ? m.greekDictionariesIncluded(present) : m.notIncluded(m.greekDictionariesSource, true)}</p>
      {pins.releases[SOURCE_RELEASES.wordStudies] ? null : <p>{m.notIncluded(m.wordStudiesSource, true)}</p>}
    </Section>
  );
}

export interface SourcesViewProps {
  registry: EditionRegistry;
  pins: PinsFile;
  /** The edition of the address, whose section is marked current. */
  currentEdition?: string;
}

export function SourcesView({ registry, pins, currentEdition }: SourcesViewProps): JSX.Element {
  const septuagint = pins.releases[SOURCE_RELEASES.septuagint];
  return (
    <article class="sources-page" aria-labelledby="sources-heading">
      <header class="sources-header">
        <p class="eyebrow">{m.eyebrow}</p>
        <h1 id="sources-heading" tabIndex={-1}>
          {m.heading}
        </h1>
        <p>{introText(registry)}</p>
        {pins.origin === 'fixtures' && pins.notice ? <p class="notice sources-origin">{pins.notice}</p> : null}
      </header>
      {BEFORE_NOTICE.map((entry) => (
        <FixedSection key={entry.releaseId} entry={entry} pins={pins} />
      ))}
      <p class="notice">{oldTestamentNotice(registry, pins)}</p>
      {AFTER_NOTICE.map((entry) => (
        <FixedSection key={entry.releaseId} entry={entry} pins={pins} />
      ))}
      {registry.editions.map((edition) => (
        <EditionSection key={edition.editionId} edition={edition} current={edition.editionId === currentEdition} />
      ))}
      <OldTestamentSources registry={registry} pins={pins} />
      <Section heading={m.aboutEnvironment}>
        <p>{m.aboutEnvironmentText}</p>
      </Section>
      <GreekAnalysis pins={pins} />
      <Section heading={m.septuagintStudy}>
        <p>{septuagint ? presentText(SOURCE_RELEASES.septuagint, septuagint) : m.notIncluded(m.septuagintStudySource, true)}</p>
      </Section>
      <GreekDefinitions pins={pins} />
      <Imprint />
      <Section heading={m.projectStatus}>
        <p>{pins.origin === 'fixtures' ? m.projectStatusFixtures : m.projectStatusSources}</p>
        <p>{m.version}</p>
      </Section>
    </article>
  );
}

/** The page as the reader shell frames it for the `sources` route. */
export function SourcesPage({ route }: { route: { edition: string } }): JSX.Element {
  return <SourcesView registry={editionRegistry} pins={buildPins} currentEdition={route.edition} />;
}
