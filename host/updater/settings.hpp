#pragma once
// The updater settings compiled into the program. They are build settings, not secrets: set
// TESSERA_UPDATE_ENDPOINT and TESSERA_UPDATE_PUBKEY when configuring the build (see
// host/updater/CMakeLists.txt for the defaults and how to make a key).

#include "updater.hpp"

namespace tessera::updater {

UpdaterSettings build_settings();

}  // namespace tessera::updater
