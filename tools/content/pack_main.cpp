// tessera-pack: `tessera-content pack` on its own, for packing at build time without linking the
// importers.

#include "pack.hpp"

int main(int argc, char** argv) { return tessera::content::pack_main(argc, argv); }
