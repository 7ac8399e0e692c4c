/**
 * Printing and the printable HTML copy. The copy is one standalone document: the packet stylesheet
 * and its serif faces inline, the preview's markup as shown, and no script.
 */
import { callHost, isDesktopHost } from '../../foundations/hostBridge';
import packetCss from './packet.css?inline';

const INLINE_FONTS = [
  { family: 'Source Serif 4', weight: '400', path: '/fonts/tessera-ui-v1/source-serif-4-regular.woff2' },
  { family: 'Source Serif 4', weight: '600', path: '/fonts/tessera-ui-v1/source-serif-4-semibold.woff2' },
];

export const HTML_FILE_NAME = 'tessera-study-packet.html';

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => `&${({ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot', "'": '#39' } as const)[c as '&']};`);
}

function base64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/** The font faces as data addresses; a face that cannot be read is left to the fallback serif. */
async function inlineFontFaces(fetchBytes: (path: string) => Promise<Uint8Array | undefined>): Promise<string> {
  const faces = await Promise.all(
    INLINE_FONTS.map(async (font) => {
      const bytes = await fetchBytes(font.path).catch(() => undefined);
      if (!bytes) return '';
      return `@font-face{font-family:'${font.family}';font-weight:${font.weight};font-style:normal;src:url(data:font/woff2;base64,${base64(bytes)}) format('woff2');}`;
    }),
  );
  return faces.join('\n');
}

async function fetchFromOrigin(path: string): Promise<Uint8Array | undefined> {
  const response = await fetch(path);
  return response.ok ? new Uint8Array(await response.arrayBuffer()) : undefined;
}

/** The standalone document of a packet preview's markup. */
export async function packetDocument(
  title: string,
  previewMarkup: string,
  fetchBytes: (path: string) => Promise<Uint8Array | undefined> = fetchFromOrigin,
): Promise<string> {
  const fonts = await inlineFontFaces(fetchBytes);
  const extra = '@page{margin:0}.packet-preview{border:none}.packet-sources ol{font-size:10pt}';
  // The markup is the rendered preview; it carries no script, and none is added.
  const markup = previewMarkup.replace(/<script[\s\S]*?<\/script>/gi, '');
  return [
    '<!doctype html>',
    '<html lang="en">',
    '<head>',
    '<meta charset="utf-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<title>${escapeHtml(title)}</title>`,
    `<style>${fonts}\n${packetCss}\n${extra}</style>`,
    '</head>',
    `<body>${markup}</body>`,
    '</html>',
  ].join('\n');
}

/**
 * Saves the document: through the host's save dialog inside the desktop window (which never
 * follows a download link), else as a download whose object address is released after ten seconds.
 */
export async function savePacketHtml(title: string, previewMarkup: string): Promise<void> {
  const html = await packetDocument(title, previewMarkup);
  if (isDesktopHost()) {
    await callHost('saveFile', { name: HTML_FILE_NAME, text: html });
    return;
  }
  const url = URL.createObjectURL(new Blob([html], { type: 'text/html;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = HTML_FILE_NAME;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

/**
 * Opens the system print dialog: through the host's print operation inside the desktop window,
 * else (or with a host that does not offer it) the web view's own, which shows the same dialog.
 */
export async function printPacket(): Promise<void> {
  if (isDesktopHost()) {
    try {
      await callHost('print');
      return;
    } catch {
      // An older host without the operation: the web view's print request opens the dialog too.
    }
  }
  window.print();
}
