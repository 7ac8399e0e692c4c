// The dependency rules of the code base, checked over the source files: foundations import no
// view, a subsystem reaches another only through its index module, and only the GTK shell
// includes GTK or WebKit headers.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const root = resolve(__dirname, '..');

function filesUnder(dir: string, pattern: RegExp): string[] {
  let entries: string[];
  try {
    entries = readdirSync(dir);
  } catch {
    return [];
  }
  return entries.flatMap((name) => {
    const path = join(dir, name);
    if (name === 'node_modules') return [];
    return statSync(path).isDirectory() ? filesUnder(path, pattern) : pattern.test(name) ? [path] : [];
  });
}

const IMPORT = /(?:^|\n)\s*(?:import|export)[^'"`;]*?from\s*['"]([^'"]+)['"]|import\(\s*['"]([^'"]+)['"]\s*\)/g;

/** Folder of ui/ a file belongs to ("foundations", "reader", …), or "" for ui/ itself. */
function subsystemOf(path: string): string {
  const parts = relative(join(root, 'ui'), path).split(sep);
  return parts.length > 1 ? parts[0]! : '';
}

function uiImportViolations(): string[] {
  const violations: string[] = [];
  for (const file of filesUnder(join(root, 'ui'), /\.(ts|tsx)$/)) {
    if (file.endsWith('.test.ts') || file.endsWith('.test.tsx')) continue;
    const from = subsystemOf(file);
    const source = readFileSync(file, 'utf8');
    for (const match of source.matchAll(IMPORT)) {
      const specifier = match[1] ?? match[2]!;
      if (!specifier.startsWith('.')) continue;
      const target = resolve(dirname(file), specifier);
      if (!target.startsWith(join(root, 'ui') + sep)) continue;
      const to = subsystemOf(target);
      // The build plugins run in Node while the interface is bundled; nothing shipped may load them.
      if (to === 'build') {
        if (from !== 'build') violations.push(`${relative(root, file)} imports ${specifier}: only the build reads ui/build`);
        continue;
      }
      if (from === 'build') continue;
      if (to === from || to === '' || to === 'components' || to === 'foundations') {
        if (from === 'foundations' && to !== 'foundations') {
          violations.push(`${relative(root, file)} imports ${specifier}: foundations import no view`);
        }
        continue;
      }
      if (from === 'foundations' || from === 'components') {
        violations.push(`${relative(root, file)} imports ${specifier}: ${from} import no subsystem`);
      } else if (!/[\\/]index(\.tsx?)?$/.test(target) && target !== join(root, 'ui', to)) {
        violations.push(`${relative(root, file)} imports ${specifier}: use ui/${to}/index instead`);
      }
    }
  }
  return violations;
}

describe('dependency rules', () => {
  it('keeps the interface layered', () => {
    expect(uiImportViolations()).toEqual([]);
  });

  it('keeps GTK and WebKit headers inside the GTK shell', () => {
    const shell = join(root, 'host', 'shell', 'gtk') + sep;
    const offenders = filesUnder(join(root, 'host'), /\.(c|cc|cpp|h|hh|hpp)$/)
      .filter((file) => !file.startsWith(shell))
      .filter((file) => /#\s*include\s*[<"](gtk|gdk|glib|gio|webkit|jsc)[/.]/.test(readFileSync(file, 'utf8')))
      .map((file) => relative(root, file));
    expect(offenders).toEqual([]);
  });
});
