/*
 * Installs a downloaded update in place of the installed directory. check_ownership first requires
 * that the installed directory holds only files its install manifest lists. install_archive then
 * unpacks the sealed archive through an ArchiveReader into a hidden sibling staging directory, so
 * the unpacked bytes are the verified ones. It checks that the staged copy has an executable
 * program and a manifest covering all its files, then flushes it to disk. Last, it swaps the
 * staged copy with the installed directory: atomically where the system allows it, otherwise by
 * two renames with a move back on failure. Each failure after the staging directory exists removes
 * it.
 */
#include "install.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace tessera::updater {
namespace fs = std::filesystem;
namespace {

Error install_error(std::string message) { return make_error(ErrorCode::Install, std::move(message)); }

std::string errno_text() { return std::strerror(errno); }

struct ReadDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
  void operator()(archive* a) const { archive_write_free(a); }  // closes too
};

// "./a/b" -> "a/b"; "" for the archive's own top ("." or "./"); nullopt for an unsafe path.
std::optional<std::string> safe_relative(const char* raw) {
  if (raw == nullptr) return std::nullopt;
  std::string_view path(raw);
  if (path.empty() || path.front() == '/') return std::nullopt;
  std::string out;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto part = path.substr(0, slash);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

// Removes a tree, ignoring failures: used only on copies that are no longer needed.
void remove_quietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

Result<fs::path> make_sibling_dir(const fs::path& dir, const char* tag) {
  // Example: dir /opt/tessera with tag ".update-" gives /opt/.tessera.update-XXXXXX. Being in the
  // same parent keeps the later renames on one file system.
  std::string pattern = (dir.parent_path() / ("." + dir.filename().string() + tag + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return install_error("cannot create a directory beside " + dir.string() + ": " + errno_text());
  }
  return fs::path(pattern);
}

void sync_tree(const fs::path& path) {
#ifdef __linux__
  // syncfs flushes the whole file system that holds path; other systems flush everything with
  // sync.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);  // the new files must be on disk before the swap makes them the program
    ::close(fd);
  }
#else
  (void)path;
  ::sync();
#endif
}

// Exchanges two directories in one step where the file system allows it.
bool exchange(const fs::path& a, const fs::path& b) {
#if defined(__linux__)
  // Both names must exist; on success each now names what the other did.
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#elif defined(__APPLE__)
  return ::renamex_np(a.c_str(), b.c_str(), RENAME_SWAP) == 0;
#else
  (void)a;
  (void)b;
  // ENOSYS makes install_archive fall back to two renames.
  errno = ENOSYS;
  return false;
#endif
}

std::string archive_why(archive* a) {
  const char* why = archive_error_string(a);
  return why != nullptr ? why : "unknown error";
}

// libarchive reads the archive through an ArchiveReader, so every byte it unpacks was hashed.
la_ssize_t read_block(archive* a, void* client, const void** buffer) {
  // Returns the block length, 0 at the end (empty block) and -1 with the reader's message on
  // error. The block stays valid until libarchive asks for the next one.
  auto* reader = static_cast<ArchiveReader*>(client);
  auto block = reader->next();
  if (!block) {
    archive_set_error(a, EIO, "%s", block.error().message.c_str());
    return -1;
  }
  *buffer = block->data();
  return static_cast<la_ssize_t>(block->size());
}

}  // namespace

// The manifest's first line must equal kInstallManifestHeader; each later non-empty line is a
// relative path. The executable must be listed, and every non-directory entry in the tree must be
// the manifest itself or listed. Directories need no line, and an unreadable tree is refused.
Status check_ownership(const fs::path& directory, const fs::path& executable) {
  const auto refuse = [&](const std::string& why) {
    return install_error(directory.string() + " is not a folder Tessera installed (" + why +
                         "), so the update leaves it alone. Install Tessera with its installer to receive updates.");
  };
  std::ifstream in(directory / kInstallManifest, std::ios::binary);
  if (!in) return refuse("it has no install manifest");
  std::string line;
  if (!std::getline(in, line) || line != kInstallManifestHeader) return refuse("its install manifest is not one");
  std::set<std::string> listed;
  while (std::getline(in, line)) {
    if (!line.empty()) listed.insert(line);
  }
  if (!listed.count(executable.generic_string())) return refuse("its install manifest does not list the program");
  std::error_code ec;
  for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // A symlink to a directory is not skipped, so it must be listed like a file.
    if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
    const std::string rel = it->path().lexically_relative(directory).generic_string();
    if (rel != kInstallManifest && !listed.count(rel)) return refuse("it holds " + rel + ", which is not the program's");
  }
  if (ec) return refuse("it cannot be read: " + ec.message());
  return Ok{};
}

InstallLocation install_location_of(const fs::path& executable) {
  return InstallLocation{executable.parent_path(), executable};
}

namespace {

Status extract_from(ArchiveReader& reader, const fs::path& into) {
  std::unique_ptr<archive, ReadDeleter> in(archive_read_new());
  std::unique_ptr<archive, WriteDeleter> out(archive_write_disk_new());
  if (!in || !out) return install_error("out of memory");
  archive_read_support_filter_all(in.get());
  archive_read_support_format_tar(in.get());
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                ARCHIVE_EXTRACT_NO_OVERWRITE);
  if (archive_read_open(in.get(), &reader, nullptr, read_block, nullptr) != ARCHIVE_OK) {
    return install_error(std::string("cannot open the update archive: ") + archive_why(in.get()));
  }
  archive_entry* entry = nullptr;
  int r;
  while ((r = archive_read_next_header(in.get(), &entry)) == ARCHIVE_OK) {
    const char* raw = archive_entry_pathname(entry);
    const auto rel = safe_relative(raw);
    if (!rel) return install_error(std::string("the update archive has an unsafe path: ") + (raw ? raw : "(none)"));
    const auto type = archive_entry_filetype(entry);
    // Symlinks, devices, FIFOs and hard links are refused outright, so only plain files and
    // directories reach the disk.
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr) {
      return install_error("the update archive has an entry that is not a file or directory: " + *rel);
    }
    if (rel->empty()) continue;  // the archive's own top directory
    // Owner keeps access to what it unpacks; set-id and sticky bits never come from an archive.
    const auto perm = archive_entry_perm(entry) & 0777;
    // Examples: a 0555 directory becomes 0755, a 0444 file 0644, and 04755 loses its set-id bit to
    // become 0755.
    archive_entry_set_perm(entry, type == AE_IFDIR ? (perm | 0700) : (perm | 0600));
    // The entry is rewritten to land under the staging directory, never at its archived path.
    archive_entry_set_pathname(entry, (into / *rel).c_str());
    if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
      return install_error("cannot unpack " + *rel + ": " + archive_why(out.get()));
    }
    if (type == AE_IFREG) {
      const void* buf;
      size_t size;
      la_int64_t offset;
      while ((r = archive_read_data_block(in.get(), &buf, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(out.get(), buf, size, offset) != ARCHIVE_OK) {
          return install_error("cannot write " + *rel + ": " + archive_why(out.get()));
        }
      }
      // Data blocks end with ARCHIVE_EOF when the entry is complete; any other code means the
      // entry could not be read.
      if (r != ARCHIVE_EOF) {
        return install_error("the update archive is damaged at " + *rel + ": " + archive_why(in.get()));
      }
    }
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
      return install_error("cannot finish " + *rel + ": " + archive_why(out.get()));
    }
  }
  if (r != ARCHIVE_EOF) {
    return install_error(std::string("the update archive is damaged: ") + archive_why(in.get()));
  }
  if (archive_write_close(out.get()) != ARCHIVE_OK) {
    return install_error(std::string("cannot finish unpacking: ") + archive_why(out.get()));
  }
  return Ok{};
}

}  // namespace

Status extract_archive(const ArchiveFile& archive, const fs::path& into) {
  ArchiveReader reader(archive);
  const auto unpacked = extract_from(reader, into);
  // A changed file is reported as such, whether or not it still unpacked.
  if (auto same = reader.finish(); !same) return same;
  return unpacked;
}

Status install_archive(const ArchiveFile& archive, const InstallLocation& where) {
  const fs::path dir = where.directory;
  std::error_code ec;
  const auto dir_status = fs::status(dir, ec);
  if (ec || !fs::is_directory(dir_status)) return install_error("the installed directory is missing: " + dir.string());
  // Example: /opt/t/bin/t relative to /opt/t gives "bin/t"; an empty result, or one starting with
  // "..", means the program lies outside.
  const fs::path exe_rel = where.executable.lexically_relative(dir);
  if (exe_rel.empty() || *exe_rel.begin() == "..") {
    return install_error("the program is not inside its installed directory");
  }
  // Checked before anything is created, so a directory that fails is left untouched.
  if (auto ours = check_ownership(dir, exe_rel); !ours) return ours;

  auto stage = make_sibling_dir(dir, ".update-");
  if (!stage) return stage.error();
  const fs::path staged = stage.value();
  if (auto unpacked = extract_archive(archive, staged); !unpacked) {
    remove_quietly(staged);
    return unpacked;
  }
  // An update without the program in it could never be started again.
  const auto exe_status = fs::symlink_status(staged / exe_rel, ec);
  if (ec || !fs::is_regular_file(exe_status) || (exe_status.permissions() & fs::perms::owner_exec) == fs::perms::none) {
    remove_quietly(staged);
    return install_error("the update archive does not contain the program " + exe_rel.string());
  }
  // The next update must be able to prove the new version's directory is the program's too.
  if (auto ours = check_ownership(staged, exe_rel); !ours) {
    remove_quietly(staged);
    return install_error("the update archive has no install manifest that lists all its files");
  }
  fs::permissions(staged, dir_status.permissions(), ec);  // the swap must not change who can read it
  sync_tree(staged);

  if (!exchange(staged, dir)) {
    // EINVAL, ENOSYS and ENOTSUP are taken as no exchange support; other errors end the install.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
      const auto why = errno_text();
      remove_quietly(staged);
      return install_error("cannot replace the installed directory: " + why);
    }
    // No atomic exchange on this file system: move the old directory aside, then put the new one
    // in its place, and move the old one back if that fails.
    auto aside = make_sibling_dir(dir, ".old-");
    if (!aside) {
      remove_quietly(staged);
      return aside.error();
    }
    // The aside directory is empty, so rename may replace it with the installed directory.
    if (::rename(dir.c_str(), aside.value().c_str()) != 0) {
      const auto why = errno_text();
      remove_quietly(staged);
      ::rmdir(aside.value().c_str());
      return install_error("cannot move the installed directory aside: " + why);
    }
    // When this fails, the old directory is renamed back to its place.
    if (::rename(staged.c_str(), dir.c_str()) != 0) {
      const auto why = errno_text();
      ::rename(aside.value().c_str(), dir.c_str());
      remove_quietly(staged);
      return install_error("cannot put the new version in place: " + why);
    }
    // The old version is deleted only once the new one is in place.
    remove_quietly(aside.value());
    return Ok{};
  }
  // After the exchange the old version sits where the unpacked copy was.
  remove_quietly(staged);
  return Ok{};
}

}  // namespace tessera::updater
