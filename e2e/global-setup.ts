// Builds the interfaces and packs the shared stores once before the browser tests run.
import {
  buildInterface,
  FIXTURE_INTERFACE,
  FIXTURE_PINS,
  FIXTURE_STORE,
  fixtureTree,
  packStore,
  REAL_INTERFACE,
  REAL_PINS,
  REAL_STORE,
  REAL_TREE,
  realText,
} from './harness';

export default async function setup(): Promise<void> {
  // With the sources named, the real-text suites must not be skipped unnoticed.
  if (process.env.TESSERA_SOURCES && !realText) {
    throw new Error(`TESSERA_SOURCES is set but ${REAL_PINS} was not built from the sources: run make content first`);
  }
  await buildInterface(FIXTURE_PINS, FIXTURE_INTERFACE);
  const fixture = packStore({ ui: FIXTURE_INTERFACE, content: fixtureTree(), out: FIXTURE_STORE });
  if (realText) {
    await buildInterface(REAL_PINS, REAL_INTERFACE);
    await packStore({ ui: REAL_INTERFACE, content: REAL_TREE, out: REAL_STORE });
  }
  await fixture;
}
