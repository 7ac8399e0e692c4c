/**
 * The interface fonts, made at build time from the font packages of the npm registry and placed
 * in the built output: `/fonts/tessera-ui-v1/` (Source Serif 4 regular and semibold, Source Sans 3
 * variable, each cut to the Latin and general-punctuation ranges so that Greek and Hebrew fall
 * through to other faces; two licence texts; a manifest that nothing reads at run time) and the
 * Hebrew face under the original-languages release.
 *
 * Subsetting takes seconds, so results are kept in build/cache/fonts keyed by input digest.
 */
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';

const require = createRequire(import.meta.url);

export const UI_FONT_DIR = 'fonts/tessera-ui-v1';
export const HEBREW_FONT_DIR = 'corpus/original-languages-2026-10-09-v1/fonts';
const LICENCE = 'SIL Open Font License 1.1';

/** Code point ranges kept in the Latin interface faces (inclusive). */
export const LATIN_RANGES: readonly (readonly [number, number])[] = [
  [0x0000, 0x02ff],
  [0x0300, 0x036f],
  [0x1d00, 0x1dbf],
  [0x1e00, 0x1eff],
  [0x2000, 0x20cf],
  [0x2100, 0x214f],
  [0x2c60, 0x2c7f],
  [0xa720, 0xa7ff],
  [0xab30, 0xab6f],
  [0xfb00, 0xfb06],
];

/** The ranges as a CSS unicode-range value, e.g. "U+0-2FF, U+300-36F". */
export function unicodeRange(ranges: readonly (readonly [number, number])[]): string {
  const hex = (n: number) => n.toString(16).toUpperCase();
  return ranges.map(([from, to]) => (from === to ? `U+${hex(from)}` : `U+${hex(from)}-${hex(to)}`)).join(', ');
}

/** Every character of the ranges, the form the subsetter takes. */
export function rangeText(ranges: readonly (readonly [number, number])[]): string {
  let text = '';
  for (const [from, to] of ranges) {
    for (let code = from; code <= to; code++) {
      if (code >= 0xd800 && code <= 0xdfff) continue;
      text += String.fromCodePoint(code);
    }
  }
  return text;
}

interface FontSpec {
  /** Output path under the built tree. */
  path: string;
  family: string;
  weight: string;
  /** Package and file inside it. */
  packageName: string;
  file: string;
  subset: boolean;
  licencePath: string;
}

interface LicenceSpec {
  path: string;
  packageName: string;
  file: string;
}

const FONTS: readonly FontSpec[] = [
  {
    path: `${UI_FONT_DIR}/source-serif-4-regular.woff2`,
    family: 'Source Serif 4',
    weight: '400',
    packageName: 'source-serif',
    file: 'WOFF2/TTF/SourceSerif4-Regular.ttf.woff2',
    subset: true,
    licencePath: `${UI_FONT_DIR}/source-serif-4-LICENSE.md`,
  },
  {
    path: `${UI_FONT_DIR}/source-serif-4-semibold.woff2`,
    family: 'Source Serif 4',
    weight: '600',
    packageName: 'source-serif',
    file: 'WOFF2/TTF/SourceSerif4-Semibold.ttf.woff2',
    subset: true,
    licencePath: `${UI_FONT_DIR}/source-serif-4-LICENSE.md`,
  },
  {
    path: `${UI_FONT_DIR}/source-sans-3-variable.woff2`,
    family: 'Source Sans 3',
    weight: '200 900',
    packageName: 'source-sans',
    file: 'WOFF2/VF/SourceSans3VF-Upright.ttf.woff2',
    subset: true,
    licencePath: `${UI_FONT_DIR}/source-sans-3-LICENSE.md`,
  },
  {
    // Already limited to the Hebrew block by its package.
    path: `${HEBREW_FONT_DIR}/noto-serif-hebrew.woff2`,
    family: 'Noto Serif Hebrew',
    weight: '100 900',
    packageName: '@fontsource-variable/noto-serif-hebrew',
    file: 'files/noto-serif-hebrew-hebrew-wght-normal.woff2',
    subset: false,
    licencePath: `${HEBREW_FONT_DIR}/noto-serif-hebrew-LICENSE.txt`,
  },
];

const LICENCES: readonly LicenceSpec[] = [
  { path: `${UI_FONT_DIR}/source-serif-4-LICENSE.md`, packageName: 'source-serif', file: 'LICENSE.md' },
  { path: `${UI_FONT_DIR}/source-sans-3-LICENSE.md`, packageName: 'source-sans', file: 'LICENSE.md' },
  { path: `${HEBREW_FONT_DIR}/noto-serif-hebrew-LICENSE.txt`, packageName: '@fontsource-variable/noto-serif-hebrew', file: 'LICENSE' },
];

interface PackageInfo {
  dir: string;
  version: string;
  repository: string;
}

function packageInfo(name: string): PackageInfo {
  const manifestPath = require.resolve(`${name}/package.json`);
  const manifest = JSON.parse(readFileSync(manifestPath, 'utf8')) as {
    version: string;
    repository?: string | { url?: string };
  };
  const repository = typeof manifest.repository === 'string' ? manifest.repository : (manifest.repository?.url ?? '');
  return {
    dir: dirname(manifestPath),
    version: manifest.version,
    repository: repository.replace(/^git\+/, '').replace(/\.git(#.*)?$/, ''),
  };
}

function sha256(bytes: Uint8Array): string {
  return createHash('sha256').update(bytes).digest('hex');
}

async function subsetLatin(input: Buffer, cacheDir: string): Promise<Buffer> {
  const key = sha256(Buffer.concat([input, Buffer.from(unicodeRange(LATIN_RANGES))]));
  const cached = join(cacheDir, `${key}.woff2`);
  if (existsSync(cached)) return readFileSync(cached);
  const { default: subsetFont } = await import('subset-font');
  const output = await subsetFont(input, rangeText(LATIN_RANGES), { targetFormat: 'woff2' });
  mkdirSync(cacheDir, { recursive: true });
  writeFileSync(cached, output);
  return output;
}

/** Every font file of the built tree, by path (no leading "/"). */
export async function buildFontFiles(cacheDir: string): Promise<Map<string, Uint8Array>> {
  const files = new Map<string, Uint8Array>();
  const manifestEntries: object[] = [];
  for (const font of FONTS) {
    const info = packageInfo(font.packageName);
    const input = readFileSync(join(info.dir, font.file));
    const bytes = font.subset ? await subsetLatin(input, cacheDir) : input;
    files.set(font.path, bytes);
    if (font.path.startsWith(`${UI_FONT_DIR}/`)) {
      manifestEntries.push({
        file: font.path.slice(UI_FONT_DIR.length + 1),
        family: font.family,
        weight: font.weight,
        size: bytes.length,
        sha256: sha256(bytes),
        unicodeRange: unicodeRange(LATIN_RANGES),
        upstream: `npm ${font.packageName}@${info.version}, ${font.file} (${info.repository})`,
        licence: LICENCE,
        licenceFile: font.licencePath.slice(UI_FONT_DIR.length + 1),
      });
    }
  }
  for (const licence of LICENCES) {
    files.set(licence.path, readFileSync(join(packageInfo(licence.packageName).dir, licence.file)));
  }
  const manifest = { directory: `/${UI_FONT_DIR}/`, files: manifestEntries };
  files.set(`${UI_FONT_DIR}/manifest.json`, Buffer.from(`${JSON.stringify(manifest, null, 2)}\n`));
  return files;
}

const CONTENT_TYPES: Record<string, string> = {
  woff2: 'font/woff2',
  json: 'application/json',
  md: 'text/plain; charset=utf-8',
  txt: 'text/plain; charset=utf-8',
};

/** Emits the font files into the build output and serves them from the development server. */
export function interfaceFonts(options: { cacheDir: string }): Plugin {
  let pending: Promise<Map<string, Uint8Array>> | undefined;
  const files = () => (pending ??= buildFontFiles(options.cacheDir));
  return {
    name: 'tessera-interface-fonts',
    async generateBundle() {
      for (const [fileName, source] of await files()) this.emitFile({ type: 'asset', fileName, source });
    },
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const path = decodeURIComponent((request.url ?? '').split('?')[0] ?? '').replace(/^\//, '');
        files()
          .then((all) => {
            const bytes = all.get(path);
            if (!bytes) return next();
            response.setHeader('Content-Type', CONTENT_TYPES[path.split('.').pop() ?? ''] ?? 'application/octet-stream');
            response.end(bytes);
          })
          .catch(next);
      });
    },
  };
}
