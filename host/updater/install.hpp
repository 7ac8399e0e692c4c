#pragma once
// Installing a verified update archive: the archive (a tar, optionally compressed) holds the whole
// installed directory's contents. It is unpacked beside the installed directory, checked, and the
// two directories are then swapped in one step, so a failure at any point leaves the installed
// program as it was.

#include "archive_file.hpp"
#include "result.hpp"

#include <filesystem>

namespace tessera::updater {

struct InstallLocation {
  std::filesystem::path directory;   // replaced as a whole
  std::filesystem::path executable;  // inside `directory`; must exist in the new version too
};

// The file in the installed directory that proves the directory is the program's own: its first
// line is kInstallManifestHeader, then one relative path a line for every file the program
// installed (the manifest itself excepted). `make install` writes it, and every update archive
// carries one for the version it holds.
inline constexpr const char* kInstallManifest = "INSTALL-MANIFEST";
inline constexpr const char* kInstallManifestHeader = "tessera install manifest 1";

// Ok when `directory` holds an install manifest that lists `executable` (relative to it) and every
// file in the directory; otherwise an Install error saying why the directory is not the program's.
Status check_ownership(const std::filesystem::path& directory, const std::filesystem::path& executable);

// The location of a program whose executable is `executable` (resolved once at start, because
// after a swap the running process's own link points at the old directory): its directory.
InstallLocation install_location_of(const std::filesystem::path& executable);

// Unpacks into `into` (an existing empty directory). Only regular files and directories with
// relative paths free of ".." are accepted; anything else fails the whole archive, and so does a
// file that no longer comes to the length and digest it was sealed with.
Status extract_archive(const ArchiveFile& archive, const std::filesystem::path& into);

// Refuses, changing nothing, a directory whose install manifest does not prove it is the program's
// (a `tessera` placed among other files must never have them replaced). Unpacks, checks that the
// executable is present and that the new version carries its own manifest, and swaps the
// directories. The directory's parent must be writable (the unpacked copy is made there so the swap
// stays on one file system).
Status install_archive(const ArchiveFile& archive, const InstallLocation& where);

}  // namespace tessera::updater
