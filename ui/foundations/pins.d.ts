// The pins the content build writes (tools/content/pins.hpp documents the file), resolved by an
// alias in the Vite and Vitest configurations. Read it through pinsFile.ts, which types it.
declare module '@tessera/pins' {
  const pins: unknown;
  export default pins;
}
