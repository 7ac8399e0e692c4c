import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { buildFontFiles, LATIN_RANGES, rangeText, unicodeRange, UI_FONT_DIR } from './fonts';

const root = (path: string) => fileURLToPath(new URL(`../../${path}`, import.meta.url));

describe('interface fonts', () => {
  it('declares in the stylesheet exactly the ranges the faces are cut to', () => {
    const css = readFileSync(root('ui/foundations/theme.css'), 'utf8');
    const latinFaces = [...css.matchAll(/@font-face\s*{[^}]*font-family: '(Source [^']+)'[^}]*unicode-range: ([^;]+);/g)];
    expect(latinFaces.map((face) => face[1])).toEqual(['Source Serif 4', 'Source Serif 4', 'Source Sans 3']);
    for (const face of latinFaces) expect(face[2]).toBe(unicodeRange(LATIN_RANGES));
    expect(unicodeRange(LATIN_RANGES)).toBe(
      'U+0-2FF, U+300-36F, U+1D00-1DBF, U+1E00-1EFF, U+2000-20CF, U+2100-214F, U+2C60-2C7F, U+A720-A7FF, U+AB30-AB6F, U+FB00-FB06',
    );
  });

  it('lists every character of the ranges except surrogates, and no Greek or Hebrew', () => {
    const text = rangeText(LATIN_RANGES);
    expect([...text]).toHaveLength(0x300 + 0x70 + 0xc0 + 0x100 + 0xd0 + 0x50 + 0x20 + 0xe0 + 0x40 + 7);
    expect(text).not.toMatch(/[\u0370-\u03ff\u0590-\u05ff]/);
  });

  it('writes six files whose manifest records their true size and digest', async () => {
    const files = await buildFontFiles(root('build/cache/fonts'));
    const uiFiles = [...files.keys()].filter((path) => path.startsWith(`${UI_FONT_DIR}/`)).sort();
    expect(uiFiles).toEqual([
      `${UI_FONT_DIR}/manifest.json`,
      `${UI_FONT_DIR}/source-sans-3-LICENSE.md`,
      `${UI_FONT_DIR}/source-sans-3-variable.woff2`,
      `${UI_FONT_DIR}/source-serif-4-LICENSE.md`,
      `${UI_FONT_DIR}/source-serif-4-regular.woff2`,
      `${UI_FONT_DIR}/source-serif-4-semibold.woff2`,
    ]);
    expect(files.has('corpus/original-languages-2026-10-09-v1/fonts/noto-serif-hebrew.woff2')).toBe(true);
    const manifest = JSON.parse(Buffer.from(files.get(`${UI_FONT_DIR}/manifest.json`)!).toString('utf8')) as {
      files: { file: string; size: number; sha256: string; licence: string; upstream: string }[];
    };
    expect(manifest.files.map((entry) => entry.file)).toEqual([
      'source-serif-4-regular.woff2',
      'source-serif-4-semibold.woff2',
      'source-sans-3-variable.woff2',
    ]);
    for (const entry of manifest.files) {
      const bytes = files.get(`${UI_FONT_DIR}/${entry.file}`)!;
      expect(Buffer.from(bytes.subarray(0, 4)).toString('latin1')).toBe('wOF2');
      expect(entry.size).toBe(bytes.length);
      expect(entry.sha256).toBe(createHash('sha256').update(bytes).digest('hex'));
      expect(entry.licence).toBe('SIL Open Font License 1.1');
      expect(entry.upstream).toMatch(/^npm source-(serif|sans)@\d/);
    }
  }, 60_000);
});
