// Packs the shared fixture store once before the browser tests run.
import { FIXTURE_STORE, fixtureTree, interfaceDirectory, packStore } from './harness';

export default async function setup(): Promise<void> {
  await packStore({ ui: interfaceDirectory(), content: fixtureTree(), out: FIXTURE_STORE });
}
