// Benchmarks of the content store (make bench): serving a chapter-sized and a 10 MB file against
// decompressing the same Brotli bytes alone, start-up of tessera-serve to its first answer, and
// packing time and size against compressing each file alone with `brotli -q 11`. Every figure is
// a ratio against a baseline measured in the same run; nothing here is a pass/fail check.
//
//   tessera-bench-store --serve PATH --pack PATH [--tree DIR]... [--files-from DIR]
//                       [--full-tree DIR] [--out FILE]
// --tree: pack this tree and compare every file with brotli; --full-tree: the same for a large
// tree, compared on a sample; --files-from: serve real files of this tree (else synthetic ones).

#include "pack.hpp"
#include "resolve.hpp"
#include "store.hpp"

#include <arpa/inet.h>
#include <brotli/decode.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace th = tessera::host;
namespace tc = tessera::content;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text shaped like a chapter file: JSON records of words drawn with a skewed frequency, so it
// compresses about as well as real prose.
std::string synthetic_json(std::size_t target, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    const int len = 2 + static_cast<int>(rng() % 9);
    for (int k = 0; k < len; ++k) w.push_back(static_cast<char>('a' + rng() % 26));
    words.push_back(w);
  }
  std::string out = "{\"releaseId\":\"bench-2026-01-01-v1\",\"segments\":[";
  int verse = 1;
  while (out.size() < target) {
    out += "{\"id\":\"s" + std::to_string(verse) + "\",\"anchors\":[\"JHN.3." +
           std::to_string(verse) + "\"],\"text\":\"";
    const int n = 15 + static_cast<int>(rng() % 30);
    for (int k = 0; k < n; ++k) {
      const double u = std::uniform_real_distribution<double>(0, 1)(rng);
      out += words[static_cast<std::size_t>(u * u * u * static_cast<double>(words.size()))];
      out += k + 1 < n ? " " : ".";
    }
    out += "\"},";
    ++verse;
  }
  out.back() = ']';
  out += "}";
  return out;
}

// The files of `tree` (path relative to it, size), or nothing when it does not exist.
std::vector<std::pair<std::string, std::uintmax_t>> files_of(const fs::path& tree) {
  std::vector<std::pair<std::string, std::uintmax_t>> files;
  std::error_code ec;
  if (tree.empty() || !fs::is_directory(tree, ec)) return files;
  for (const auto& e : fs::recursive_directory_iterator(tree)) {
    if (e.is_regular_file()) files.emplace_back(e.path().lexically_relative(tree).generic_string(), e.file_size());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A keep-alive HTTP/1.1 client for the loopback server.
class Client {
 public:
  explicit Client(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Client() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return fd_ >= 0; }

  // The body's length, or -1.
  long get(const std::string& path) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: bench\r\n\r\n";
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) return -1;
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill()) return -1;
    }
    const std::size_t at = buffer_.find("Content-Length: ");
    if (at == std::string::npos || at > end) return -1;
    const std::size_t length = std::stoul(buffer_.substr(at + 16));
    buffer_.erase(0, end + 4);
    while (buffer_.size() < length) {
      if (!fill()) return -1;
    }
    buffer_.erase(0, length);
    return static_cast<long>(length);
  }

 private:
  bool fill() {
    char chunk[1 << 16];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string buffer_;
};

struct Json {
  std::ostringstream out;
  bool first = true;
  void field(const std::string& key, double value) {
    out << (first ? "{\n" : ",\n") << "  \"" << key << "\": " << value;
    first = false;
  }
  std::string text() { return out.str() + "\n}\n"; }
};

void bench_serving(const std::string& serve_path, const fs::path& full_tree, Json& json) {
  ::signal(SIGPIPE, SIG_IGN);
  // Real files when a full tree is there: a chapter near 70 kB and the file nearest 10 MB.
  std::string chapter, large, chapter_name = "synthetic", large_name = "synthetic";
  const auto files = files_of(full_tree);
  auto nearest = [&](std::uintmax_t size, const char* suffix) -> std::string {
    std::string best;
    std::uintmax_t best_delta = ~std::uintmax_t{0};
    for (const auto& [path, s] : files) {
      if (!path.ends_with(suffix)) continue;
      const std::uintmax_t delta = s > size ? s - size : size - s;
      if (delta < best_delta) best_delta = delta, best = path;
    }
    return best;
  };
  if (const auto c = nearest(70'000, ".json"); !c.empty() && c.starts_with("corpus/")) {
    chapter_name = c;
    chapter = read_file(full_tree / c);
  }
  if (const auto l = nearest(10'000'000, ".json"); !l.empty()) {
    const auto size = fs::file_size(full_tree / l);
    if (size > 8'000'000 && size < 12'000'000) {
      large_name = l;
      large = read_file(full_tree / l);
    }
  }
  if (chapter.empty()) chapter = synthetic_json(70'000, 1);
  if (large.empty()) large = synthetic_json(10'000'000, 2);

  // A store the size of the real one: 87,528 keys, so the index is as large as it gets.
  std::printf("serving: packing the two files at quality 11 with 87,526 small neighbours...\n");
  std::vector<tc::StoreInput> inputs;
  inputs.push_back({"/index.html", tc::brotli_compress("<!doctype html>", 11), 15});
  inputs.push_back({"/corpus/bench/JHN/3.json", tc::brotli_compress(chapter, 11), chapter.size()});
  inputs.push_back({"/analysis/bench/large.json", tc::brotli_compress(large, 11), large.size()});
  const auto tiny = tc::brotli_compress("{}", 1);
  for (int i = 0; inputs.size() < 87'528; ++i) {
    inputs.push_back({"/library/bench-2026-01-01-v1/entries/" + std::to_string(i / 100) + "/" +
                          std::to_string(i) + ".json",
                      tiny, 2});
  }
  const auto chapter_compressed = inputs[1].compressed;
  const auto large_compressed = inputs[2].compressed;
  std::ostringstream out;
  tc::write_store(out, std::move(inputs));
  const std::string bytes = out.str();
  const auto store = th::Store::from_memory(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});

  // HTTP goes to tessera-serve in its own process, so that its threads do not disturb the
  // in-process measurements.
  const fs::path store_file = fs::temp_directory_path() / "tessera-bench.store";
  std::ofstream(store_file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Starts tessera-serve on any free port; returns its pid and port once it has printed them.
  auto start_server = [&]() -> std::pair<pid_t, std::uint16_t> {
    int out[2];
    if (::pipe(out) != 0) return {-1, 0};
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execl(serve_path.c_str(), "tessera-serve", "--store", store_file.c_str(), "--port", "0",
              nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::size_t colon = line.find("127.0.0.1:");
    if (colon == std::string::npos) return {pid, 0};
    return {pid, static_cast<std::uint16_t>(std::stoi(line.substr(colon + 10)))};
  };
  const auto [http_server, http_port] = start_server();
  auto connection = std::make_unique<Client>(http_port);
  Client& client = *connection;

  struct Case {
    const char* name;
    std::string file;
    std::string path;
    const std::vector<std::uint8_t>* compressed;
    std::size_t size;
    int reps;
  } cases[] = {
      {"chapter", chapter_name, "/corpus/bench/JHN/3.json", &chapter_compressed, chapter.size(), 2000},
      {"large", large_name, "/analysis/bench/large.json", &large_compressed, large.size(), 40},
  };
  for (const auto& c : cases) {
    std::vector<double> bare, respond, http, lookup;
    volatile std::size_t sink = 0;
    for (int r = 0; r < c.reps; ++r) {
      // The measurements are interleaved, and the first two swap places every round, so that
      // drift in the machine's speed and cache warmth hit them alike.
      auto time_bare = [&] {
        const auto t = Clock::now();
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[c.size]);
        std::size_t n = c.size;
        BrotliDecoderDecompress(c.compressed->size(), c.compressed->data(), &n, buffer.get());
        sink = sink + n;
        bare.push_back(seconds_since(t));
      };
      auto time_respond = [&] {
        const auto t = Clock::now();
        {
          const auto response = th::respond(store, c.path);
          sink = sink + response.body.size();
        }
        respond.push_back(seconds_since(t));
      };
      if (r % 2 == 0) {
        time_bare();
        time_respond();
      } else {
        time_respond();
        time_bare();
      }
      auto t = Clock::now();
      sink = sink + static_cast<std::size_t>(client.get(c.path));
      http.push_back(seconds_since(t));
      t = Clock::now();
      sink = sink + th::resolve(store, c.path)->size;
      lookup.push_back(seconds_since(t));
    }
    const double b = median(bare), s = median(respond), h = median(http), l = median(lookup);
    std::printf("  %-8s %s (%.1f kB, %.1f kB compressed)\n", c.name, c.file.c_str(),
                static_cast<double>(c.size) / 1e3, static_cast<double>(c.compressed->size()) / 1e3);
    std::printf("    bare Brotli decode %10.1f us\n", b * 1e6);
    std::printf("    store response     %10.1f us   %.3fx of bare decode\n", s * 1e6, s / b);
    std::printf("    HTTP request       %10.1f us   %.3fx of bare decode\n", h * 1e6, h / b);
    std::printf("    lookup alone       %10.3f us   %.4fx of bare decode\n", l * 1e6, l / b);
    json.field(std::string("serve_") + c.name + "_bare_us", b * 1e6);
    json.field(std::string("serve_") + c.name + "_respond_ratio", s / b);
    json.field(std::string("serve_") + c.name + "_http_ratio", h / b);
    json.field(std::string("serve_") + c.name + "_lookup_ratio", l / b);
  }
  connection.reset();
  ::kill(http_server, SIGTERM);
  ::waitpid(http_server, nullptr, 0);

  // Start-up: from starting tessera-serve on a store file to the first answered request.
  std::vector<double> startup;
  for (int r = 0; r < 10; ++r) {
    const auto t = Clock::now();
    const auto [pid, port] = start_server();
    long got = -1;
    if (port != 0) {
      Client probe(port);
      if (probe.connected()) got = probe.get("/");
    }
    const double elapsed = seconds_since(t);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (got >= 0) startup.push_back(elapsed);
  }
  fs::remove(store_file);
  std::printf("  start-up of tessera-serve to first answer (%.1f MB store): %.1f ms\n",
              static_cast<double>(bytes.size()) / 1e6, median(startup) * 1e3);
  json.field("serve_startup_ms", median(startup) * 1e3);
}

// Packs `tree` with `pack_path` at `quality` and compares the store with `brotli -q 11` of each
// file alone (of every file, or of an even sample of `sample` files for a large tree).
void bench_packing(const std::string& pack_path, const fs::path& tree, const std::string& label,
                   std::size_t sample, Json& json) {
  const auto files = files_of(tree);
  if (files.empty()) return;
  std::uintmax_t total = 0;
  for (const auto& f : files) total += f.second;
  const fs::path out = fs::temp_directory_path() / ("tessera-bench-" + label + ".store");
  const std::string command = pack_path + " --content '" + tree.string() + "' --out '" + out.string() +
                              "' --quality 11 > /dev/null";
  const auto t = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::printf("  packing %s failed\n", label.c_str());
    return;
  }
  const double pack_seconds = seconds_since(t);
  const auto store_size = fs::file_size(out);
  const auto store = th::Store::open_file(out);

  // The baseline: the brotli command line at quality 11, one file at a time.
  const std::size_t step = std::max<std::size_t>(1, files.size() / sample);
  std::uintmax_t cli = 0, ours = 0, raw = 0;
  std::size_t compared = 0;
  for (std::size_t i = 0; i < files.size(); i += step) {
    const fs::path file = tree / files[i].first;
    const std::string c = "brotli -q 11 -c '" + file.string() + "' | wc -c";
    FILE* p = ::popen(c.c_str(), "r");
    unsigned long long n = 0;
    if (p == nullptr || std::fscanf(p, "%llu", &n) != 1) {
      if (p != nullptr) ::pclose(p);
      std::printf("  brotli command line not available\n");
      return;
    }
    ::pclose(p);
    cli += n;
    ours += store.find("/" + files[i].first)->compressed.size();
    raw += files[i].second;
    ++compared;
  }
  fs::remove(out);
  std::printf("  %-8s %zu files, %.1f MB: packed in %.1f s into %.2f MB (%.1f%%)\n", label.c_str(),
              files.size(), static_cast<double>(total) / 1e6, pack_seconds,
              static_cast<double>(store_size) / 1e6,
              100.0 * static_cast<double>(store_size) / static_cast<double>(total));
  std::printf("           entries vs brotli -q 11 per file (%zu files, %.1f MB): %.4fx; whole store "
              "vs the files' brotli sizes%s: %.4fx\n",
              compared, static_cast<double>(raw) / 1e6,
              static_cast<double>(ours) / static_cast<double>(cli), step > 1 ? " (scaled)" : "",
              static_cast<double>(store_size) /
                  (static_cast<double>(cli) * static_cast<double>(total) / static_cast<double>(raw)));
  json.field("pack_" + label + "_seconds", pack_seconds);
  json.field("pack_" + label + "_store_mb", static_cast<double>(store_size) / 1e6);
  json.field("pack_" + label + "_entries_vs_brotli_q11", static_cast<double>(ours) / static_cast<double>(cli));
}

}  // namespace

int main(int argc, char** argv) {
  std::string serve_path, pack_path, out_path;
  std::vector<fs::path> trees;
  fs::path full_tree, files_from;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--serve") serve_path = argv[i + 1];
    else if (arg == "--pack") pack_path = argv[i + 1];
    else if (arg == "--tree") trees.emplace_back(argv[i + 1]);
    else if (arg == "--full-tree") full_tree = argv[i + 1];
    else if (arg == "--files-from") files_from = argv[i + 1];
    else if (arg == "--out") out_path = argv[i + 1];
  }
  if (serve_path.empty() || pack_path.empty()) {
    std::fprintf(stderr,
                 "usage: tessera-bench-store --serve PATH --pack PATH [--tree DIR]... "
                 "[--files-from DIR] [--full-tree DIR] [--out FILE]\n");
    return 2;
  }
  Json json;
  std::printf("content store benchmark\n");
  bench_serving(serve_path, files_from, json);
  std::printf("packing at quality 11:\n");
  for (const auto& tree : trees) bench_packing(pack_path, tree, tree.filename().string(), 1u << 30, json);
  if (!full_tree.empty()) bench_packing(pack_path, full_tree, "full", 400, json);
  if (!out_path.empty()) {
    fs::create_directories(fs::path(out_path).parent_path());
    std::ofstream(out_path) << json.text();
  }
  return 0;
}
