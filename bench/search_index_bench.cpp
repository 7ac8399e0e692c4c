// Benchmark of the library search index build (make bench-search-index): the time and size of the
// index over the library releases of a built tree, against baselines measured in the same run —
// reading and parsing the same inputs (the floor any index build pays), tokenizing every block
// text once, and compressing every block text once at the same gzip level. Nothing here is a
// pass/fail check.
//
//   tessera-bench-search-index --tree build/content/tree --pins build/content/pins.json [--runs N]

#include "file_util.hpp"
#include "library/search_index.hpp"
#include "library/search_release.hpp"
#include "library/search_text.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
namespace tc = tessera::content;
using Clock = std::chrono::steady_clock;

namespace {

// Wall time and processor time of a phase; on a shared machine the processor time is the steadier.
struct Phase {
  // Both clocks are read when a Phase is made, so assigning a fresh Phase() restarts the timing of
  // the next phase; std::clock gives this process's processor time.
  Clock::time_point wall = Clock::now();
  std::clock_t cpu = std::clock();
};

struct Timing {
  std::vector<double> wall, cpu;
  // Appends the seconds since p was made to both lists, the wall time from the steady clock and
  // the processor time from clock ticks divided by CLOCKS_PER_SEC.
  void add(const Phase& p) {
    wall.push_back(std::chrono::duration<double>(Clock::now() - p.wall).count());
    cpu.push_back(static_cast<double>(std::clock() - p.cpu) / CLOCKS_PER_SEC);
  }
};

// With an even count this takes the upper of the two middle values: for {1, 2, 3, 4} it returns
// index 2, the value 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The releases the pins say were built, as the content build passes them to the index.
tc::LibrarySearchOptions options_from(const fs::path& tree, const fs::path& pins_file) {
  const std::string text = tc::read_source_file(pins_file);
  rapidjson::Document pins;
  pins.Parse(text.data(), text.size());
  // A file that does not parse, or has no "releases" member, stops the benchmark with an
  // exception.
  if (pins.HasParseError() || !pins.HasMember("releases")) throw std::runtime_error(pins_file.string() + ": not a pins file");
  tc::LibrarySearchOptions options;
  options.tree = tree;
  options.fixtures = std::string_view(pins["origin"].GetString()) == "fixtures";
  // Each release's kind decides where its id goes: commentary ids accumulate, the encyclopedias
  // and textual-units ids keep the last one seen, and other kinds are ignored.
  for (const auto& r : pins["releases"].GetObject()) {
    const std::string_view kind = r.value["kind"].GetString();
    const std::string id = r.name.GetString();
    if (kind == "commentary") options.commentary_releases.push_back(id);
    if (kind == "encyclopedias") options.encyclopedias_release = id;
    if (kind == "textual-units") options.textual_units_release = id;
  }
  return options;
}

// Walks the folder recursively and counts only regular files; files is reset first, so it holds
// this folder's count alone.
std::uintmax_t folder_bytes(const fs::path& folder, std::size_t& files) {
  std::uintmax_t bytes = 0;
  files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    ++files;
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path tree = "build/content/tree", pins = "build/content/pins.json";
  int runs = 3;
  // Arguments come in key and value pairs; an unknown key skips its value, and a last key with no
  // value is ignored. A --runs value below 1 becomes 1, so every Timing gets at least one value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--tree") tree = argv[i + 1];
    else if (arg == "--pins") pins = argv[i + 1];
    else if (arg == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  // Without a built content tree the benchmark reports and exits with 0, so the make target does
  // not fail.
  if (!fs::exists(pins)) {
    std::fprintf(stderr, "bench-search-index: no %s; build the content first\n", pins.c_str());
    return 0;
  }
  const tc::LibrarySearchOptions options = options_from(tree, pins);
  const fs::path out = fs::temp_directory_path() / ("tessera-bench-search-" + std::to_string(::getpid()));

  Timing read, tokenize, compress, build;
  std::size_t documents = 0, blocks = 0, tokens = 0, text_bytes = 0, gzip_bytes = 0, files = 0;
  std::uintmax_t index_bytes = 0;
  // Every run repeats all four phases; the counts are overwritten each time and so describe the
  // last run.
  for (int run = 0; run < runs; ++run) {
    Phase start;
    std::map<std::string, std::string> inputs;
    const auto collections = tc::read_library_search_collections(options, inputs);
    read.add(start);

    // One block per document title and one per paragraph, in document order.
    std::vector<std::string> texts;
    for (const auto& c : collections) {
      for (const auto& d : c.collection.documents) {
        texts.push_back(d.title);
        for (const auto& p : d.paragraphs) texts.push_back(p.text);
      }
    }
    // Restarting here keeps the gathering of texts out of the tokenize timing.
    start = Phase();
    tokens = 0;
    for (const std::string& t : texts) tokens += tc::search_tokens(t).size();
    tokenize.add(start);

    start = Phase();
    std::string all;
    // A newline follows every block, so text_bytes counts one byte more per block than the texts
    // themselves.
    for (const std::string& t : texts) all += t, all += '\n';
    gzip_bytes = tc::search_gzip_member(all).size();
    compress.add(start);
    text_bytes = all.size();
    blocks = texts.size();
    documents = 0;
    for (const auto& c : collections) documents += c.collection.documents.size();

    // The output folder is emptied before each build, so folder_bytes measures only what this run
    // wrote.
    fs::remove_all(out);
    tc::LibrarySearchOptions into = options;
    into.out = out;
    start = Phase();
    const tc::LibrarySearchReport report = tc::build_library_search(into);
    build.add(start);
    index_bytes = folder_bytes(out / "library" / "search" / tc::kLibrarySearchReleaseId, files);
    // When the build indexed nothing, the temporary folder is removed and the program exits with 0
    // on that run.
    if (!report.built) {
      std::fprintf(stderr, "bench-search-index: nothing to index in %s\n", tree.c_str());
      fs::remove_all(out);
      return 0;
    }
  }
  fs::remove_all(out);

  const auto line = [](const char* name, const Timing& t) {
    std::printf("  %-38s %7.2f s processor, %7.2f s wall\n", name, median(t.cpu), median(t.wall));
  };
  std::printf("library search index build (%s, median of %d)\n", tree.c_str(), runs);
  std::printf("  %zu documents, %zu blocks, %zu tokens, %.1f MB of block text\n", documents, blocks, tokens,
              text_bytes / 1048576.0);
  line("baseline: read and parse the inputs", read);
  line("baseline: tokenize every block once", tokenize);
  line("baseline: gzip every block once", compress);
  line("index build (read, index, write)", build);
  // The floor adds the median processor times of the three baselines; with 0.5 s, 1.0 s and 0.5 s
  // and a 6 s build, the ratio prints 3.00x.
  const double floor = median(read.cpu) + median(tokenize.cpu) + median(compress.cpu);
  std::printf("  index build / the three baselines together: %.2fx (processor time)\n", median(build.cpu) / floor);
  std::printf("  index size: %zu files, %.1f MB; the block text alone gzipped: %.1f MB (%.2fx)\n", files,
              index_bytes / 1048576.0, gzip_bytes / 1048576.0,
              static_cast<double>(index_bytes) / static_cast<double>(gzip_bytes));
  return 0;
}
