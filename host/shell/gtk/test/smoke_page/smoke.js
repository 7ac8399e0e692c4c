// Drives the host bridge from inside the desktop window and reports what happened through the
// one channel a page has to the outside: an https address handed to the browser, which the test
// installs as a recording stand-in.
const bridge = window.webkit?.messageHandlers?.tessera;

async function call(message) {
  try {
    return { ok: true, value: await bridge.postMessage(message) };
  } catch (error) {
    return { ok: false, error: String(error?.message ?? error) };
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const run = Number(localStorage.getItem('smoke-run') ?? '0') + 1;
  localStorage.setItem('smoke-run', String(run));
  const report = { run, bridge: Boolean(bridge), origin: location.origin, inner: [innerWidth, innerHeight] };
  report.version = await call({ op: 'version' });
  report.http = await call({ op: 'openUrl', url: 'http://example.org/' });
  report.mailto = await call({ op: 'openUrl', url: 'mailto:someone@example.org' });
  report.tel = await call({ op: 'openUrl', url: 'tel:+15555550100' });
  report.unknown = await call({ op: 'exit' });
  report.https = await call({ op: 'openUrl', url: 'https://example.org/opened-by-run-' + run });
  // The test names a file, so the print operation prints there without its dialog.
  if (run === 1) report.print = await call({ op: 'print' });
  if (run === 1) report.save = await call({ op: 'saveFile', name: 'packet.html', text: '<!doctype html><p>Saved packet</p>' });
  report.saveBad = await call({ op: 'saveFile', name: '../escape.html', text: 'x' });
  // Host messages on a channel arrive in order, before the answer of the call that sent them.
  const received = [];
  window.__tesseraChannel = (channel, message) => received.push({ channel, message });
  await call({ op: 'smokeChannel', channel: 7 });
  report.channel = received;
  // Leaving the origin takes the outside-link path; the document stays.
  location.href = 'https://example.org/navigated-by-run-' + run;
  await sleep(500);
  report.stayed = location.origin;
  await call({ op: 'openUrl', url: 'https://smoke.invalid/report?' + encodeURIComponent(JSON.stringify(report)) });
  if (run === 1) await call({ op: 'restart' });
}

main();
