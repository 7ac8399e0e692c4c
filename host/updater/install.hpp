#pragma once
// Installing a verified update archive: the archive (a tar, optionally compressed) holds the whole
// installed directory's contents. It is unpacked beside the installed directory, checked, and the
// two directories are then swapped in one step, so a failure at any point leaves the installed
// program as it was.

#include "result.hpp"

#include <filesystem>

namespace tessera::updater {

struct InstallLocation {
  std::filesystem::path directory;   // replaced as a whole
  std::filesystem::path executable;  // inside `directory`; must exist in the new version too
};

// The location of a program whose executable is `executable` (resolved once at start, because
// after a swap the running process's own link points at the old directory): its directory.
InstallLocation install_location_of(const std::filesystem::path& executable);

// Unpacks into `into` (an existing empty directory). Only regular files and directories with
// relative paths free of ".." are accepted; anything else fails the whole archive.
Status extract_archive(const std::filesystem::path& archive, const std::filesystem::path& into);

// Unpacks, checks that the executable is present, and swaps the directories. The directory's
// parent must be writable (the unpacked copy is made there so the swap stays on one file system).
Status install_archive(const std::filesystem::path& archive, const InstallLocation& where);

}  // namespace tessera::updater
