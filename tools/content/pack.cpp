// Packing a tree into a store: walking the directories, hashing and compressing the files in
// parallel, adding the manifest, writing the store and reading it back.

#include "pack.hpp"

#include "store.hpp"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace tessera::content {

namespace fs = std::filesystem;

namespace {

// Reserved for the manifest the packer generates. A source file with this key is rejected.
constexpr std::string_view kManifestKey = "/desktop-content.json";

// `key` is "/" followed by the path relative to its root, with forward slashes.
struct Source {
  std::string key;
  fs::path path;
  bool content = false;  // part of the content tree (listed in the manifest)
};

// Accepts only well-formed UTF-8. The narrowed lo/hi bounds on the first continuation byte reject
// overlong forms (after E0 and F0), surrogates (after ED) and code points above U+10FFFF (after
// F4). Lead bytes C0, C1 and F5 and above are rejected outright.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= need; ++k) {
      // A sequence cut off by the end of the string is rejected.
      if (i + k >= s.size()) return false;
      const auto c = static_cast<unsigned char>(s[i + k]);
      if (c < lo || c > hi) return false;
      lo = 0x80;
      hi = 0xBF;
    }
    i += need + 1;
  }
  return true;
}

// An empty root means the option was not given. Entries are judged by symlink_status, so a
// symbolic link is not followed and is rejected like any other entry that is neither a file nor a
// directory.
void collect(const fs::path& root, bool content, std::vector<Source>& out) {
  if (root.empty()) return;
  if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a directory");
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const auto status = it->symlink_status();
    if (fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status)) {
      throw std::runtime_error(it->path().string() + " is not a regular file or directory");
    }
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (!valid_utf8(relative)) {
      throw std::runtime_error(it->path().string() + ": file names must be UTF-8");
    }
    out.push_back({"/" + relative, it->path(), content});
  }
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The check after the read catches I/O errors that happen partway through the file.
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return data;
}

// Files that are compressed already (images, fonts, gzip shards) gain nothing from the slowest
// Brotli levels, so they are packed at a fast one.
bool already_compressed(std::string_view data) {
  // Looks at the leading magic bytes only: JPEG, PNG, WOFF2 and gzip.
  return data.starts_with("\xFF\xD8\xFF") || data.starts_with("\x89PNG") ||
         data.starts_with("wOF2") || data.starts_with("\x1F\x8B");
}

// Runs task(i) for every i below count on `jobs` threads, with the calling thread as one of them.
// Indexes are claimed through the atomic counter, so each runs at most once. The first exception
// is kept, and moving `next` to count stops the workers after their current task. The exception is
// rethrown once all threads have joined. A `jobs` of 0 or 1 runs everything on the caller.
template <typename Task>
void parallel_for(std::size_t count, unsigned jobs, Task task) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto work = [&] {
    while (true) {
      const std::size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        task(i);
      } catch (...) {
        std::lock_guard lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        next = count;
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

PackReport pack(const PackOptions& options) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  if (options.out.empty()) throw std::runtime_error("no output file given");
  if (options.quality < 0 || options.quality > 11) {
    throw std::runtime_error("the quality must be 0 to 11");
  }
  std::vector<Source> sources;
  collect(options.ui, false, sources);
  collect(options.content, true, sources);
  // The UI and content trees share one key space. Sorting puts equal keys next to each other, so
  // the loop below only needs to compare neighbours.
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return path_segments_less(a.key, b.key); });
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (sources[i].key == kManifestKey) {
      throw std::runtime_error(sources[i].path.string() + ": " + std::string(kManifestKey) +
                               " is written by the packer");
    }
    if (i > 0 && sources[i].key == sources[i - 1].key) {
      throw std::runtime_error("both " + sources[i - 1].path.string() + " and " +
                               sources[i].path.string() + " would be " + sources[i].key);
    }
  }

  // The extra last slot is for the manifest. Each worker writes only slot i, so the vectors need
  // no lock.
  std::vector<StoreInput> inputs(sources.size() + 1);
  std::vector<ManifestFile> manifest_files(sources.size());
  std::atomic<std::uint64_t> input_bytes{0};
  const unsigned jobs = options.jobs != 0 ? options.jobs
                                          : std::max(1u, std::thread::hardware_concurrency());
  parallel_for(sources.size(), jobs, [&](std::size_t i) {
    const std::string data = read_file(sources[i].path);
    input_bytes += data.size();
    // Only content files get a manifest entry. The other slots keep an empty path and are erased
    // below.
    if (sources[i].content) manifest_files[i] = {sources[i].key.substr(1), manifest_digest(data)};
    // Example: quality 11 on a PNG becomes 5, while quality 3 stays 3.
    const int quality = already_compressed(data) ? std::min(options.quality, 5) : options.quality;
    inputs[i] = {sources[i].key, brotli_compress(data, quality), data.size()};
  });
  std::erase_if(manifest_files, [](const ManifestFile& f) { return f.path.empty(); });

  const std::string manifest = content_manifest(options.content, std::move(manifest_files));
  inputs.back() = {std::string(kManifestKey), brotli_compress(manifest, options.quality),
                   manifest.size()};
  // Optionally writes a plain copy of the manifest.
  if (!options.manifest.empty()) {
    if (options.manifest.has_parent_path()) fs::create_directories(options.manifest.parent_path());
    std::ofstream m(options.manifest, std::ios::binary | std::ios::trunc);
    m << manifest;
    if (!m) throw std::runtime_error("cannot write " + options.manifest.string());
  }

  if (options.out.has_parent_path()) fs::create_directories(options.out.parent_path());
  // A name of this process's own, so that two packers writing the same store never mix, and a
  // reader of the old store keeps its (unchanged) file until it closes it.
  const fs::path temporary = options.out.string() + ".tmp" + std::to_string(::getpid());
  std::vector<std::pair<std::string, std::uint64_t>> expected;
  expected.reserve(inputs.size());
  // Records the uncompressed sizes before `inputs` is moved into write_store.
  for (const auto& in : inputs) expected.emplace_back(in.key, in.size);
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot write " + temporary.string());
      write_store(out, std::move(inputs));
      // Closing before the check makes a failed final flush visible.
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }

    // Read the result back through the host's reader: every key must be found with its size.
    const auto store = host::Store::open_file(temporary);
    if (store.size() != expected.size()) throw std::runtime_error("the written store is incomplete");
    for (const auto& [key, size] : expected) {
      const auto e = store.find(key);
      if (!e || e->size != size) throw std::runtime_error("the written store does not find " + key);
    }
    // The rename happens only after the read-back passes. On any failure the temporary file is
    // removed and the error rethrown, so an existing output file is left as it was.
    fs::rename(temporary, options.out);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }

  PackReport report;
  report.files = expected.size();
  // The manifest is generated rather than read, so its size is added separately.
  report.input_bytes = input_bytes + manifest.size();
  report.store_bytes = fs::file_size(options.out);
  return report;
}

int pack_main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: tessera-content pack --out FILE [--ui DIR] [--content DIR] [--manifest FILE]\n"
      "                            [--quality 0-11] [--jobs N]\n";
  PackOptions options;
  // Every option except help takes the next argument as its value.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tessera-content pack: %s needs a value\n%s", argv[i], kUsage);
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--out") {
      options.out = value;
    } else if (arg == "--ui") {
      options.ui = value;
    } else if (arg == "--content") {
      options.content = value;
    } else if (arg == "--manifest") {
      options.manifest = value;
    } else if (arg == "--quality" || arg == "--jobs") {
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      // The whole value must be digits from 0 to 1024. `pack` narrows the quality further to 0–11,
      // and a `jobs` of 0 means the hardware thread count.
      if (*value == '\0' || *end != '\0' || n < 0 || n > 1024) {
        std::fprintf(stderr, "tessera-content pack: %s must be a number\n", argv[i - 1]);
        return 2;
      }
      if (arg == "--quality") {
        options.quality = static_cast<int>(n);
      } else {
        options.jobs = static_cast<unsigned>(n);
      }
    } else {
      // `i` has already moved past the value, so argv[i - 1] is the unknown option.
      std::fprintf(stderr, "tessera-content pack: unknown option %s\n%s", argv[i - 1], kUsage);
      return 2;
    }
  }
  if (options.out.empty()) {
    std::fprintf(stderr, "tessera-content pack: --out is required\n%s", kUsage);
    return 2;
  }
  // Exit status: 0 on success, 1 when packing throws, 2 for usage errors.
  try {
    const auto start = std::chrono::steady_clock::now();
    const PackReport r = pack(options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("packed %zu files, %.1f MB into %s (%.1f MB) in %.1f s\n", r.files,
                static_cast<double>(r.input_bytes) / 1e6, options.out.c_str(),
                static_cast<double>(r.store_bytes) / 1e6, seconds);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessera-content pack: %s\n", e.what());
    return 1;
  }
}

}  // namespace tessera::content
