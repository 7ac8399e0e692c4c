/**
 * The wording of the Sources & Editions page. Where a source is described, the description is of
 * a release this build holds; a source the build does not hold is named as not included, never
 * described as if it were there.
 */

function list(names: readonly string[]): string {
  if (names.length <= 1) return names.join('');
  return `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

function isAre(count: number): string {
  return count === 1 ? 'is' : 'are';
}

export const sourcesMessages = {
  eyebrow: 'SOURCES & EDITIONS',
  heading: 'Read with a known source.',
  introAll:
    'The seven New Testament editions contain all 27 NT books and are stored locally. Textual groupings help organize comparison; they do not imply uniform texts or word alignment.',
  introSome: (installed: number, missing: readonly string[]) =>
    `${installed} of the seven New Testament editions ${isAre(installed)} installed in this build and stored locally; ${list(missing)} ${isAre(missing.length)} not installed. Textual groupings help organize comparison; they do not imply uniform texts or word alignment.`,

  notIncluded: (source: string, plural = false) => `${source} ${plural ? 'are' : 'is'} not included in this build.`,
  includedRelease: (releaseId: string) => `Included in this build as the local release ${releaseId}; its manifest records the source files and their checksums.`,

  encyclopedias: 'Historical encyclopedias',
  encyclopediasSource: 'The International Standard Bible Encyclopaedia (1915) and the Lutheran Cyclopedia (1899)',
  encyclopediasIncluded: (works: readonly string[], releaseId: string) =>
    `${list(works)}, included in this build as the local release ${releaseId}.`,
  browseEncyclopedias: 'Browse encyclopedias →',
  keilDelitzsch: 'Keil & Delitzsch commentary',
  keilDelitzschSource: 'The Keil & Delitzsch commentary on the Old Testament',
  keilDelitzschManifest: 'K&D source manifest',
  lenski: 'Lenski commentary',
  lenskiSource: 'Lenski’s commentary on the New Testament',
  lenskiManifest: 'Lenski source manifest',
  commentaryStandIn: (title: string, author: string, years: string, named: string, releaseId: string) =>
    `${title}${author ? ` by ${author}` : ''}${years ? ` (${years})` : ''} takes the place of ${named.replace(/^The /, 'the ')}, which is not included in this build. Local release ${releaseId}; its manifest records the source files and their checksums.`,
  commentaryManifest: 'Commentary source manifest',
  connections: 'NT/OT connections',
  connectionsSource: 'The reviewed connections between the Testaments',
  connectionsManifest: 'Connections source manifest',
  hebrewGlosses: 'Hebrew contextual glosses · Cherith Glosses',
  hebrewGlossesSource: 'Cherith Glosses for the Hebrew Old Testament (Andi Wu, Cherith Analytics), from the MACULA Hebrew Linguistic Datasets',
  hebrewDictionaries: 'Hebrew dictionaries',
  hebrewDictionariesSource: 'Strong’s Hebrew Dictionary and the Brown–Driver–Briggs lexicon',
  dictionaryAttribution: 'Dictionary attribution and coverage',
  hebrewExplorer: 'Hebrew Word Explorer →',
  hebrewLatin: 'Hebrew and Latin editions',
  hebrewLatinSource: 'The Westminster Leningrad Codex and the Clementine Vulgate',
  readHebrew: 'Read Hebrew / Aramaic →',
  readLatin: 'Read Latin →',
  englishSeptuagint: 'Brenton · English Septuagint (1844)',
  englishSeptuagintSource: 'Brenton’s English translation of the Septuagint (1844; the Apocrypha 1851), public domain',
  readEnglishSeptuagint: 'Read the English Septuagint and view its source notice →',

  // The Old Testament notice; with every English Old Testament and the Septuagint installed the
  // parts join to the program's full notice.
  otAllEnglish: 'The four English editions also include all 39 Old Testament books.',
  otSomeEnglish: (present: readonly string[], missing: readonly string[]) =>
    present.length === 0
      ? 'No English Old Testament release is installed in this build.'
      : `${list(present)} also include${present.length === 1 ? 's' : ''} all 39 Old Testament books; the Old Testament${missing.length === 1 ? '' : 's'} of ${list(missing)} ${isAre(missing.length)} not installed.`,
  otBlbDraft: 'BLB is a publisher draft;',
  otMsbMatchesBsb: 'MSB OT wording matches BSB.',
  otBlbDraftAlone: 'BLB is a publisher draft.',
  otSeptuagintPanel: 'The OT Greek study panel adds the Septuagint; the Greek editions below cover the New Testament.',
  otNoSeptuagint: 'The Greek editions below cover the New Testament; the Septuagint is not included in this build.',
  otGroupings: 'The edition groupings below describe NT comparison only.',

  english: 'English',
  greek: 'Greek',
  groupSeparator: ' · ',
  editionAndSource: 'Edition and source release',
  localRelease: 'Local release',
  textAuthority: 'Text authority',
  includedLayers: 'Included layers',
  excludedLayers: 'Excluded layers',
  sourcePublisher: 'Source publisher or repository',
  rightsEvidence: 'Rights evidence',
  manifest: 'Manifest and checksums',

  otSources: 'Old Testament English sources',
  otComparison: 'English comparison reflects translation wording, not independent manuscript witnesses.',
  otSeptuagintReading: 'Septuagint reading and interlinear are available through Explore Greek.',
  otSeptuagintMissing: 'The Septuagint is not included in this build.',
  otHebrewStudy: 'Hebrew study is not yet available.',
  blbDraftHeading: 'BLB — publisher draft',
  otManifest: 'OT source manifest',

  aboutEnvironment: 'About this environment',
  aboutEnvironmentText:
    'Tessera keeps every text of this build in a local, read-only content tree. Each release is pinned to its release id, and every file is checked against that release before it is shown. The program uses the network only to check for and download updates.',
  greekAnalysis: 'Greek word analysis',
  greekAnalysisSource: 'The Greek word analysis of the Nestle 1904 text',
  greekAnalysisCounts: (matchedVerses: string, tokens: string) =>
    `Word analysis of the Nestle 1904 text covers ${matchedVerses} matched verses and ${tokens} tokens, each with lemma, morphology and gloss.`,
  septuagintStudy: 'Septuagint study',
  septuagintStudySource: 'The Septuagint Greek text (Rahlfs 1935) and its word analysis',
  greekDefinitions: 'Greek definitions and word studies',
  greekDictionariesIncluded: (names: readonly string[]) => `Greek definitions in this build: ${list(names)}.`,
  greekDictionariesSource: 'The Greek dictionaries',
  wordStudiesSource: 'The publisher’s Greek word studies',
  dodson: 'Dodson’s Greek lexicon',
  abbottSmith: 'Abbott-Smith’s Manual Greek Lexicon of the New Testament',

  projectStatus: 'Project status',
  projectStatusFixtures:
    'This build runs on the small fixture content written for testing: its texts are invented and are not Scripture.',
  projectStatusSources:
    'This build’s content was made from public-domain and openly licensed source files; a source without such an edition is not included, as the sections above say.',
  version: 'This desktop build is version 4.7.1. Every release it holds is listed above with its local release id.',
} as const;
