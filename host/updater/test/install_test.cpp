/*
 * Tests install_archive, which replaces an installed program's directory with the contents of a
 * sealed tar.gz archive, and the helpers that make unnamed archive files and work out an install
 * location. Each test builds a fresh Installed fixture: a 4.7.1 program with its own install
 * manifest in a scratch directory. It then passes install_archive an ArchiveFile made from
 * in-memory archive bytes. A successful install is checked by snapshotting the directory and
 * running the new program. A failed install is checked by the error code, by comparing snapshots
 * taken before and after, and by confirming that nothing is left beside the directory.
 */
#include "install.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace tu = tessera::updater;
namespace tt = tessera::updater::test;
namespace fs = std::filesystem;
using Item = tt::ArchiveItem;

namespace {

// An installed program (version 4.7.1) in <scratch>/app, and the paths an install may touch.
struct Installed {
  // scratch must stay declared before app and where, because members are initialised in
  // declaration order and both are built from scratch.path().
  tt::ScratchDir scratch;
  fs::path app = scratch.path() / "app";
  // where pairs the directory to replace with the program inside it, the same pair
  // install_location_of derives from an executable path in the last test.
  tu::InstallLocation where{app, app / "tessera"};

  Installed() {
    fs::create_directories(app / "share");
    // The program is a shell script that prints its version, so run() can tell which version ended
    // up installed.
    tt::write_file(app / "tessera", "#!/bin/sh\necho 4.7.1\n");
    fs::permissions(app / "tessera", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    tt::write_file(app / "share" / "VERSION", "4.7.1\n");
    tt::write_file(app / "share" / "old-only.txt", "removed by the update\n");
    // The manifest lists every non-directory file, here tessera, share/VERSION and
    // share/old-only.txt, which lets the install prove the directory is the program's own.
    tt::write_install_manifest(app);
    // Set last so that the creates above are not affected by it; ReplacesTheWholeDirectory asserts
    // that exactly this mode survives an install.
    fs::permissions(app, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  // The archive file is created in the scratch directory but leaves no name there, so siblings()
  // still sees only "app".
  tu::ArchiveFile archive(const std::string& bytes) const { return tt::archive_file(bytes, scratch.path()); }

  // Names directly beside the installed directory: nothing but "app" after any install.
  std::vector<std::string> siblings() const {
    std::vector<std::string> names;
    // directory_iterator yields names in no fixed order, hence the sort before comparing against
    // kClean.
    for (const auto& e : fs::directory_iterator(scratch.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The only name allowed beside the scratch directory's contents after any install, successful or
// not, so leftover unpacking or backup directories fail the tests.
const std::vector<std::string> kClean{"app"};

}  // namespace

TEST(Install, ReplacesTheWholeDirectory) {
  Installed installed;
  // The new archive has no old-only.txt, so its absence from the snapshot below shows the
  // directory was replaced rather than merged.
  const auto status = tu::install_archive(installed.archive(tt::make_tar_gz(tt::program_items("4.7.2"))), installed.where);
  ASSERT_TRUE(status) << status.error().message;
  EXPECT_EQ(tt::snapshot(installed.app),
            (std::map<std::string, std::string>{{"tessera", "#!/bin/sh\necho 4.7.2\n"},
                                                {"share", "<dir>"},
                                                {"share/VERSION", "4.7.2\n"},
                                                {"INSTALL-MANIFEST", "tessera install manifest 1\ntessera\nshare/VERSION\n"}}));
  // The path is single-quoted because run() hands the command to a shell.
  EXPECT_EQ(tt::run("'" + installed.where.executable.string() + "'"), "4.7.2\n");
  EXPECT_EQ(installed.siblings(), kClean);
  // The directory keeps the permissions it had, not those of a private unpacking directory.
  EXPECT_EQ(fs::status(installed.app).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST(Install, AcceptsALeadingDotDirectory) {
  Installed installed;
  // Tar tools often prefix entries with "./"; the "./" directory entry itself must be taken as the
  // root, not as a new subdirectory.
  const std::vector<Item> items{{Item::Directory, "./", "", 0755},
                                {Item::File, "./tessera", "#!/bin/sh\necho dot\n", 0755},
                                {Item::File, "./INSTALL-MANIFEST", "tessera install manifest 1\ntessera\n", 0644}};
  ASSERT_TRUE(tu::install_archive(installed.archive(tt::make_tar_gz(items)), installed.where));
  EXPECT_EQ(tt::run("'" + installed.where.executable.string() + "'"), "dot\n");
}

TEST(Install, FailuresLeaveTheInstalledProgramAlone) {
  const auto good = tt::make_tar_gz(tt::program_items("4.7.2"));
  // Appends extra entries to a valid 4.7.2 program, so the only thing wrong with each such archive
  // is the entry added.
  auto with = [](std::vector<Item> extra) {
    auto items = tt::program_items("4.7.2");
    items.insert(items.end(), extra.begin(), extra.end());
    return tt::make_tar_gz(items);
  };
  const struct {
    const char* name;
    std::string archive;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"not an archive", "just some text, not a tar file"},
      {"empty file", ""},
      {"parent path", with({{Item::File, "../escape.txt", "x", 0644}})},
      {"parent inside path", with({{Item::File, "share/../../escape.txt", "x", 0644}})},
      {"absolute path", with({{Item::File, "/tmp/tessera-escape.txt", "x", 0644}})},
      {"symbolic link", with({{Item::Symlink, "share/link", "/etc/passwd", 0777}})},
      {"hard link", with({{Item::Hardlink, "share/hard", "tessera", 0644}})},
      {"duplicate file", with({{Item::File, "share/VERSION", "again", 0644}})},
      {"without the program", tt::make_tar_gz({{Item::File, "share/VERSION", "4.7.2\n", 0644}})},
      {"program not executable", tt::make_tar_gz({{Item::File, "tessera", "#!/bin/sh\n", 0644}})},
      {"program is a directory", tt::make_tar_gz({{Item::Directory, "tessera", "", 0755}})},
      {"without an install manifest", tt::make_tar_gz({{Item::File, "tessera", "#!/bin/sh\n", 0755}})},
      {"a file its manifest does not list", with({{Item::File, "share/extra", "x", 0644}})},
  };
  // Cases cover a damaged or non-tar archive, paths that leave the directory, links, duplicate
  // entries, an archive missing or mis-typing the program or manifest, and an unlisted file. Each
  // case must fail with ErrorCode::Install.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case keeps damage from one case from hiding in the next.
    Installed installed;
    const auto before = tt::snapshot(installed.app);
    const auto status = tu::install_archive(installed.archive(c.archive), installed.where);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, tu::ErrorCode::Install);
    // The installed directory must be byte-for-byte as it was, so nothing may be written into it
    // before the archive is fully accepted.
    EXPECT_EQ(tt::snapshot(installed.app), before);
    EXPECT_EQ(installed.siblings(), kClean);
    // An escape through parent paths could land beside app, which siblings() catches, or above the
    // scratch directory, checked here; the absolute-path case is checked at its literal location.
    EXPECT_FALSE(fs::exists(installed.scratch.path().parent_path() / "escape.txt"));
    EXPECT_FALSE(fs::exists("/tmp/tessera-escape.txt"));
  }
}

// What is unpacked is what was verified: the archive file is read once more and must come to the
// length and digest it was sealed with, whatever changed it in between.
TEST(Install, RefusesAnArchiveChangedAfterItWasSealed) {
  // Every case starts from a sealed archive of this valid program, so only the change made
  // afterwards can cause the failure.
  const auto good = tt::make_tar_gz(tt::program_items("4.7.2"));
  const auto other = tt::make_tar_gz(tt::program_items("6.6.6"));
  const struct {
    const char* name;
    std::function<void(int fd)> change;
  } cases[] = {
      {"replaced by another archive",
       [&](int fd) {
         // Truncating and rewriting through the same descriptor keeps the file but replaces all of
         // its bytes with the 6.6.6 archive.
         ASSERT_EQ(::ftruncate(fd, 0), 0);
         ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
       }},
      {"one byte changed",
       [&](int fd) {
         // Flipping the lowest bit of the middle byte keeps the length, so only the digest
         // comparison can catch it.
         const char byte = static_cast<char>(good[good.size() / 2] ^ 1);
         ASSERT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(good.size() / 2)), 1);
       }},
      {"bytes appended", [&](int fd) { ASSERT_EQ(::pwrite(fd, "tail", 4, static_cast<off_t>(good.size())), 4); }},
      {"cut short", [&](int fd) { ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(good.size() - 10)), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installed installed;
    const auto archive = installed.archive(good);
    // The change is made through the descriptor after sealing, because the file has no path to
    // open it by.
    c.change(archive.fd());
    const auto before = tt::snapshot(installed.app);
    const auto status = tu::install_archive(archive, installed.where);
    ASSERT_FALSE(status);
    // A changed archive reports Verification rather than Install, with this exact message, so it
    // is told apart from an archive that was bad all along.
    EXPECT_EQ(status.error().code, tu::ErrorCode::Verification) << status.error().message;
    EXPECT_EQ(status.error().message, "the update archive changed after it was verified");
    EXPECT_EQ(tt::snapshot(installed.app), before);
    EXPECT_EQ(installed.siblings(), kClean);
  }
}

// The download has no name, so nothing can swap or edit it by path while it waits to be installed.
TEST(Install, ArchiveFilesHaveNoName) {
  tt::ScratchDir dir;
  const auto file = tt::archive_file("bytes", dir.path());
  // The directory stays empty, so the file was unlinked right after it was created.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Five bytes, the length of "bytes"; the size is known without any name.
  EXPECT_EQ(file.size(), 5u);
  char link[512] = {};
  // readlink does not NUL-terminate, so one byte is held back to keep the zero-filled buffer a C
  // string; Linux shows an unlinked file's descriptor target with a " (deleted)" suffix.
  ASSERT_GT(::readlink(("/proc/self/fd/" + std::to_string(file.fd())).c_str(), link, sizeof link - 1), 0);
  EXPECT_TRUE(std::string(link).ends_with(" (deleted)")) << link;
}

TEST(Install, RefusesAMissingDirectoryOrAProgramOutsideIt) {
  Installed installed;
  const auto archive = installed.archive(tt::make_tar_gz(tt::program_items("4.7.2")));
  // The directory does not exist.
  EXPECT_FALSE(tu::install_archive(archive, {installed.scratch.path() / "absent", installed.app / "tessera"}));
  // The program lies beside the directory instead of inside it; in both cases the installed
  // program must still be 4.7.1.
  EXPECT_FALSE(tu::install_archive(archive, {installed.app, installed.scratch.path() / "tessera"}));
  EXPECT_EQ(tt::snapshot(installed.app).at("tessera"), "#!/bin/sh\necho 4.7.1\n");
}

// A program placed among other files (~/.local/bin, /usr/local/bin) never has them replaced: only
// a directory whose install manifest lists the program and every file in it is updated.
TEST(Install, RefusesADirectoryItsInstallManifestDoesNotProveIsTheProgramsOwn) {
  // Each change spoils the fixture's manifest check in one way, and why is the part of the error
  // message that must name that reason.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> change;
    const char* why;
  } cases[] = {
      {"no manifest", [](const fs::path& app) { fs::remove(app / "INSTALL-MANIFEST"); }, "no install manifest"},
      {"a neighbour's file", [](const fs::path& app) { tt::write_file(app / "notes.txt", "mine\n"); }, "notes.txt"},
      {"another header", [](const fs::path& app) { tt::write_file(app / "INSTALL-MANIFEST", "files\ntessera\n"); },
       "is not one"},
      {"the program unlisted",
       [](const fs::path& app) { tt::write_file(app / "INSTALL-MANIFEST", "tessera install manifest 1\nshare/VERSION\n"); },
       "does not list the program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Installed installed;
    // The change is made after the fixture wrote a matching manifest, so it is the only mismatch.
    c.change(installed.app);
    const auto before = tt::snapshot(installed.app);
    const auto status =
        tu::install_archive(installed.archive(tt::make_tar_gz(tt::program_items("4.7.2"))), installed.where);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, tu::ErrorCode::Install);
    // Every refusal shares one general phrase and adds its own reason, and both are checked.
    EXPECT_NE(status.error().message.find("is not a folder Tessera installed"), std::string::npos) << status.error().message;
    EXPECT_NE(status.error().message.find(c.why), std::string::npos) << status.error().message;
    EXPECT_EQ(tt::snapshot(installed.app), before);
    EXPECT_EQ(installed.siblings(), kClean);
  }
}

TEST(Install, StripsSpecialPermissionBits) {
  Installed installed;
  // 04755 carries the set-user-ID bit, and locked is read-only yet holds a file, so the install
  // must still write into a directory whose own mode forbids writing.
  const std::vector<Item> items{{Item::File, "tessera", "#!/bin/sh\n", 04755},
                                {Item::Directory, "locked", "", 0500},
                                {Item::File, "locked/inside", "x", 0400},
                                {Item::File, "INSTALL-MANIFEST", "tessera install manifest 1\ntessera\nlocked/inside\n", 0644}};
  ASSERT_TRUE(tu::install_archive(installed.archive(tt::make_tar_gz(items)), installed.where));
  struct stat st{};
  ASSERT_EQ(::stat((installed.app / "tessera").c_str(), &st), 0);
  // Masking with 07777 keeps the special bits, so this proves 04755 was stored as 0755.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // Reading works because 0500 still lets the owner list and enter the directory.
  EXPECT_EQ(tt::read_file(installed.app / "locked" / "inside"), "x");
}

TEST(Install, LocationOfTheRunningProgram) {
  // The directory is the executable's parent path, and the executable is kept as given.
  const auto where = tu::install_location_of("/opt/tessera/tessera");
  EXPECT_EQ(where.directory, fs::path("/opt/tessera"));
  EXPECT_EQ(where.executable, fs::path("/opt/tessera/tessera"));
}
