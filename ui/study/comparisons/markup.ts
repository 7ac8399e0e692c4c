/**
 * The markup of explanation texts: paragraphs at blank lines, bracketed source lists ("[S3, C1]"),
 * **bold** and *italic*. Any other bracket is plain text.
 */

export type MarkupPart =
  | { readonly kind: 'text'; readonly text: string }
  | { readonly kind: 'bold'; readonly text: string }
  | { readonly kind: 'italic'; readonly text: string }
  | { readonly kind: 'sources'; readonly ids: readonly string[] };

const SOURCE_LIST = /^\[([SC]\d+(?:\s*,\s*[SC]\d+)*)\]$/;
const TOKENS = /\[[^\]\n]*\]|\*\*[^*\n]+?\*\*|\*[^*\n]+?\*/g;

export function parseParagraph(text: string): MarkupPart[] {
  const parts: MarkupPart[] = [];
  let plain = '';
  let last = 0;
  const flush = () => {
    if (plain) parts.push({ kind: 'text', text: plain });
    plain = '';
  };
  for (const match of text.matchAll(TOKENS)) {
    const token = match[0];
    plain += text.slice(last, match.index);
    last = match.index + token.length;
    const list = SOURCE_LIST.exec(token);
    if (token.startsWith('[')) {
      if (!list) {
        plain += token;
        continue;
      }
      flush();
      parts.push({ kind: 'sources', ids: list[1]!.split(',').map((id) => id.trim()) });
    } else if (token.startsWith('**')) {
      flush();
      parts.push({ kind: 'bold', text: token.slice(2, -2) });
    } else {
      flush();
      parts.push({ kind: 'italic', text: token.slice(1, -1) });
    }
  }
  plain += text.slice(last);
  flush();
  return parts;
}

/** The paragraphs of an explanation text, each split into its parts. */
export function parseExplanation(text: string): MarkupPart[][] {
  return text
    .split(/\n[ \t]*\n/)
    .map((paragraph) => paragraph.trim())
    .filter((paragraph) => paragraph !== '')
    .map(parseParagraph);
}
