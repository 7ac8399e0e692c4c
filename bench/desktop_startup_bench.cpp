// Start-up of the real desktop program under Xvfb (make bench-desktop): from exec to the window
// being mapped, and to the first chapter being painted, for a fresh home folder (cold) and then
// warm starts in the same home (median of the runs). The painted chapter is detected from outside,
// in the window's pixels: the moment the reading area first holds half the ink (dark pixels) it
// holds once the page has settled. Also reported: the CPU time the program's processes spent, and
// the memory (PSS) of the process tree, by process and by the kind of mapping.
//
//   tessera-bench-startup --program build/cpp/host/tessera [--runs 7] [--settle-ms 3000]
//                         [--out build/bench/startup.json] [--frame build/bench/startup.ppm] [--trace 1]
//                         [--baseline other/tessera]
// Every start records the program's own start-up moments (TESSERA_TRACE_STARTUP), from which the
// phases are reported (medians of the warm starts); --trace 1 also prints one warm start's timeline.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) clash with the standard headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

// Empty when the file cannot be read, as when a process ends while /proc is walked.
std::string read_file(const fs::path& p) {
  try {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::exception&) {
    return {};
  }
}

struct Xvfb {
  pid_t pid = -1;
  std::string display;

  void start() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
              "tcp", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    display = ":" + number;
  }
  ~Xvfb() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// ---- the process tree ------------------------------------------------------------------------

struct ProcInfo {
  pid_t pid;
  pid_t ppid;
  std::string name;
  double cpu_ms;
};

std::vector<ProcInfo> all_processes() {
  std::vector<ProcInfo> out;
  const long ticks = ::sysconf(_SC_CLK_TCK);
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string n = e.path().filename().string();
    if (n.empty() || !std::all_of(n.begin(), n.end(), ::isdigit)) continue;
    const std::string stat = read_file(e.path() / "stat");
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string state;
    long ppid = 0;
    rest >> state >> ppid;
    std::string skip;
    for (int i = 0; i < 9; ++i) rest >> skip;  // fields 6..14 up to utime
    unsigned long utime = 0, stime = 0;
    rest >> utime >> stime;
    out.push_back({static_cast<pid_t>(std::stol(n)), static_cast<pid_t>(ppid), stat.substr(open + 1, close - open - 1),
                   1000.0 * static_cast<double>(utime + stime) / static_cast<double>(ticks)});
  }
  return out;
}

std::vector<ProcInfo> tree_of(pid_t root) {
  const auto procs = all_processes();
  std::vector<ProcInfo> tree;
  std::vector<pid_t> frontier{root};
  for (const auto& p : procs) {
    if (p.pid == root) tree.push_back(p);
  }
  while (!frontier.empty()) {
    const pid_t parent = frontier.back();
    frontier.pop_back();
    for (const auto& p : procs) {
      if (p.ppid == parent) {
        tree.push_back(p);
        frontier.push_back(p.pid);
      }
    }
  }
  return tree;
}

double tree_cpu_ms(pid_t root) {
  double total = 0;
  for (const auto& p : tree_of(root)) total += p.cpu_ms;
  return total;
}

// Mapping kinds that explain a process's PSS.
std::string kind_of(const std::string& mapping, const std::string& program) {
  if (mapping.empty()) return "anonymous (heaps, JavaScript, caches)";
  if (mapping == "[heap]") return "malloc heap";
  if (mapping.rfind("[stack", 0) == 0) return "stacks";
  if (mapping.rfind("[", 0) == 0) return "kernel ([vdso], [vvar] …)";
  if (mapping == program) return "the program (code and the built-in content store)";
  if (mapping.find("libwebkitgtk") != std::string::npos) return "libwebkitgtk";
  if (mapping.find("libjavascriptcoregtk") != std::string::npos) return "libjavascriptcoregtk";
  if (mapping.find("/dev/dri") != std::string::npos || mapping.find("drm") != std::string::npos) return "graphics";
  if (mapping.find("memfd:") != std::string::npos || mapping.rfind("/memfd", 0) == 0) return "shared memory (memfd)";
  if (mapping.find("/dev/shm") != std::string::npos || mapping.find("SYSV") != std::string::npos) return "shared memory";
  if (mapping.find("libLLVM") != std::string::npos || mapping.find("dri/") != std::string::npos ||
      mapping.find("swrast") != std::string::npos || mapping.find("libgallium") != std::string::npos)
    return "Mesa / LLVM (software GL)";
  if (mapping.find("libicudata") != std::string::npos) return "ICU data";
  if (mapping.find("/fonts/") != std::string::npos) return "fonts";
  if (mapping.find(".so") != std::string::npos) return "other shared libraries";
  if (mapping.find("(deleted)") != std::string::npos) return "deleted files";
  return "other files";
}

// PSS in KiB of every mapping kind of one process.
std::map<std::string, long> pss_by_kind(pid_t pid, const std::string& program) {
  std::map<std::string, long> kinds;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, current;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A mapping header: "start-end perms offset dev inode [path]".
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream h(line);
      std::string range, perms, offset, dev, inode;
      h >> range >> perms >> offset >> dev >> inode;
      std::string path;
      std::getline(h, path);
      path.erase(0, path.find_first_not_of(' '));
      current = kind_of(path, program);
      continue;
    }
    if (line.rfind("Pss:", 0) == 0) kinds[current] += std::atol(line.c_str() + 4);
  }
  return kinds;
}

struct TreeMemory {
  long total_kib = 0;
  std::vector<std::pair<std::string, long>> by_process;  // name (pid) → KiB
  std::map<std::string, long> by_kind;                   // over the whole tree
};

TreeMemory tree_memory(pid_t root, const std::string& program) {
  TreeMemory m;
  for (const auto& p : tree_of(root)) {
    long process_total = 0;
    for (const auto& [kind, kib] : pss_by_kind(p.pid, program)) {
      m.by_kind[kind] += kib;
      process_total += kib;
    }
    m.total_kib += process_total;
    m.by_process.emplace_back(p.name + " (" + std::to_string(p.pid) + ")", process_total);
  }
  std::sort(m.by_process.begin(), m.by_process.end(), [](auto& a, auto& b) { return a.second > b.second; });
  return m;
}

// ---- the window -------------------------------------------------------------------------------

Window find_window(Display* d, const char* title) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    XWindowAttributes a;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr && std::strcmp(name, title) == 0 &&
        XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable) {
      found = children[i];
    }
    if (name != nullptr) XFree(name);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Window captures through shared memory where the server offers it (MIT-SHM): the server writes
// the pixels into our memory rather than sending megabytes through the socket at every sample,
// which took CPU from the program being measured. Elsewhere, XGetImage.
class Capture {
 public:
  explicit Capture(Display* d) : d_(d), shm_(XShmQueryExtension(d) != 0) {}
  ~Capture() { release(); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // The image stays valid until the next grab; free it with done().
  XImage* grab(Window w, const XWindowAttributes& a, int y, unsigned width, unsigned height) {
    if (shm_ && (image_ == nullptr || image_->width != static_cast<int>(width) ||
                 image_->height != static_cast<int>(height) || depth_ != a.depth)) {
      release();
      make(a, width, height);
    }
    if (image_ == nullptr) return XGetImage(d_, w, 0, y, width, height, AllPlanes, ZPixmap);
    return XShmGetImage(d_, w, image_, 0, y, AllPlanes) ? image_ : nullptr;
  }
  void done(XImage* image) {
    if (image != nullptr && image != image_) XDestroyImage(image);
  }

 private:
  void make(const XWindowAttributes& a, unsigned width, unsigned height) {
    image_ = XShmCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &info_, width, height);
    if (image_ == nullptr) {
      shm_ = false;
      return;
    }
    depth_ = a.depth;
    info_.shmid = ::shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height, IPC_CREAT | 0600);
    void* memory = info_.shmid >= 0 ? ::shmat(info_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
      if (info_.shmid >= 0) ::shmctl(info_.shmid, IPC_RMID, nullptr);
      XDestroyImage(image_);
      image_ = nullptr;
      shm_ = false;
      return;
    }
    info_.shmaddr = image_->data = static_cast<char*>(memory);
    info_.readOnly = False;
    XShmAttach(d_, &info_);
    XSync(d_, False);
    ::shmctl(info_.shmid, IPC_RMID, nullptr);  // freed once both sides have let go
  }
  void release() {
    if (image_ == nullptr) return;
    XShmDetach(d_, &info_);
    XSync(d_, False);
    ::shmdt(info_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }

  Display* d_;
  bool shm_;
  XImage* image_ = nullptr;
  int depth_ = 0;
  XShmSegmentInfo info_{};
};

// Dark pixels in the lower half of the window, where the chapter's verses stand once it is painted
// (above them are the reader's title, tools and guide, drawn before the chapter arrives); the
// update button in the corner is left out. A window not yet drawn (black) has no ink.
long ink(Display* d, Capture& capture, Window w, const fs::path& frame = {}) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) == 0) return -1;
  const int top = a.height / 2;
  const int height = a.height - top - 60;
  if (height <= 0) return 0;
  XImage* image = capture.grab(w, a, top, static_cast<unsigned>(a.width), static_cast<unsigned>(height));
  if (image == nullptr) return -1;
  long count = 0, black = 0;
  std::string ppm;
  if (!frame.empty()) ppm = "P6\n" + std::to_string(a.width) + " " + std::to_string(height) + "\n255\n";
  // Read 32-bit pixels straight from the image (XGetPixel per pixel made a sample take
  // milliseconds, which both delayed the detection and took CPU from the program measured).
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  auto pixel = [&](int x, int y) -> unsigned long {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    return (direct ? row[x] : XGetPixel(image, x, y)) & 0xffffff;
  };
  // Every second pixel of every second row: lines of text are far taller than two pixels, and a
  // quarter of the work keeps the sampling light.
  long seen = 0;
  for (int y = 0; y < height; y += 2) {
    for (int x = 0; x < a.width; x += 2) {
      const unsigned long p = pixel(x, y);
      const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      ++seen;
      if (p == 0) ++black;
      if (r * 299 + g * 587 + b * 114 < 110 * 1000) ++count;
    }
  }
  if (!frame.empty()) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const unsigned long p = pixel(x, y);
        ppm += {static_cast<char>((p >> 16) & 0xff), static_cast<char>((p >> 8) & 0xff), static_cast<char>(p & 0xff)};
      }
    }
    std::ofstream(frame, std::ios::binary) << ppm;
  }
  capture.done(image);
  return black * 2 > seen ? 0 : count;
}

// --env NAME=VALUE, for trying the program's and the toolkit's settings.
std::vector<std::string>& extra_env() {
  static std::vector<std::string> list;
  return list;
}

// ---- one start --------------------------------------------------------------------------------

struct Run {
  double mapped_ms = -1;
  double painted_ms = -1;
  double detection_step_ms = 0;  // time between the sample that saw the chapter and the one before
  double cpu_after_settle_ms = 0;
  double cpu_at_paint_ms = 0;  // the CPU the program's processes had used when the chapter was painted
  std::map<std::string, double> cpu_at_paint_by_process;
  long final_ink = 0;
  TreeMemory memory;
  // The program's moments, ms from exec (-1: not seen): the load asked for, the web process
  // starting it, the first content file (the chapter) and the first font asked for.
  double load_asked_ms = -1;
  double load_started_ms = -1;
  double chapter_asked_ms = -1;
  double font_asked_ms = -1;
};

Run start_once(const std::string& program, const Xvfb& x, const fs::path& home, std::chrono::milliseconds settle,
               const fs::path& frame, bool trace = false) {
  // A loaded machine's server sometimes refuses a connection for a moment.
  Display* d = nullptr;
  for (int attempt = 0; attempt < 20 && d == nullptr; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(100ms);
    d = XOpenDisplay(x.display.c_str());
  }
  if (d == nullptr) throw std::runtime_error("cannot open " + x.display);
  auto capture = std::make_unique<Capture>(d);
  std::vector<std::string> env{"DISPLAY=" + x.display,
                               "HOME=" + home.string(),
                               "XDG_DATA_HOME=" + (home / "data").string(),
                               "XDG_CONFIG_HOME=" + (home / "config").string(),
                               "XDG_CACHE_HOME=" + (home / "cache").string(),
                               "WAYLAND_DISPLAY=",
                               "GDK_BACKEND=x11"};
  // As in the desktop smoke test: where the machine allows no user namespaces, no sandbox.
  static const bool sandbox_ok = std::system("bwrap --ro-bind / / --dev /dev /bin/true >/dev/null 2>&1") == 0;
  if (!sandbox_ok) env.push_back("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1");
  env.push_back("TESSERA_TRACE_STARTUP=1");
  for (const auto& extra : extra_env()) env.push_back(extra);
  const fs::path trace_file = home / "trace.txt";

  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(::open(trace_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }

  Run run;
  Window w = 0;
  std::vector<std::pair<double, long>> samples;
  // Every few samples: the time, and the CPU each process of the tree has used (by kind of process).
  std::vector<std::pair<double, std::map<std::string, double>>> cpu;
  const auto give_up = t0 + 60s;
  while (Clock::now() < give_up) {
    if (w == 0) {
      w = find_window(d, "Tessera");
      if (w != 0) run.mapped_ms = ms_between(t0, Clock::now());
    }
    if (w != 0) {
      // The moment the capture starts: whatever the capture holds was on screen by then.
      const double t = ms_between(t0, Clock::now());
      const long n = ink(d, *capture, w);
      samples.emplace_back(t, n);
      if (samples.size() % 4 == 1) {
        std::map<std::string, double> by_process;
        for (const auto& p : tree_of(pid)) by_process[p.pid == pid ? "the program" : p.name] += p.cpu_ms;
        cpu.emplace_back(t, std::move(by_process));
      }
      // Enough samples once the page has been still for the settle time after some ink arrived.
      if (n > 0 && t - samples.front().first > static_cast<double>(settle.count())) {
        const auto first_ink = std::find_if(samples.begin(), samples.end(), [](auto& s) { return s.second > 0; });
        if (t - first_ink->first > static_cast<double>(settle.count())) break;
      }
    }
    std::this_thread::sleep_for(8ms);
  }
  run.final_ink = w != 0 ? ink(d, *capture, w, frame) : 0;
  run.cpu_after_settle_ms = tree_cpu_ms(pid);
  if (std::getenv("TESSERA_BENCH_TRACE") != nullptr) {
    for (const auto& [t, n] : samples) std::fprintf(stderr, "%8.1f ms  %ld\n", t, n);
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (run.final_ink > 0 && samples[i].second * 2 >= run.final_ink) {
      run.painted_ms = samples[i].first;
      // The paint came after the sample before, so the figure is late by at most this much.
      run.detection_step_ms = i > 0 ? samples[i].first - samples[i - 1].first : 0;
      break;
    }
  }
  for (const auto& [t, used] : cpu) {
    if (t > run.painted_ms) break;
    run.cpu_at_paint_by_process = used;
    run.cpu_at_paint_ms = 0;
    for (const auto& [name, ms] : used) run.cpu_at_paint_ms += ms;
  }
  run.memory = tree_memory(pid, fs::canonical(program).string());
  {
    // The program's own moments, from exec: "tessera-trace <monotonic ms> <what> <detail>".
    const double exec_ms = std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count();
    std::istringstream lines(read_file(trace_file));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("tessera-trace ", 0) != 0) continue;
      std::istringstream fields(line.substr(14));
      double at = 0;
      std::string what, detail;
      fields >> at >> what;
      std::getline(fields, detail);
      detail.erase(0, detail.find_first_not_of(' '));
      at -= exec_ms;
      auto first = [at](double& moment) {
        if (moment < 0) moment = at;
      };
      if (what == "view-ready") first(run.load_asked_ms);
      if (what == "load" && detail == "started") first(run.load_started_ms);
      if (what == "request" && detail.rfind("/corpus/", 0) == 0) first(run.chapter_asked_ms);
      if (what == "request" && detail.rfind("/fonts/", 0) == 0) first(run.font_asked_ms);
      if (trace) std::printf("  %7.0f ms %s %s\n", at, what.c_str(), detail.c_str());
    }
    if (trace) {
      std::printf("  %7.0f ms window mapped (seen by X)\n  %7.0f ms first chapter painted (seen by X)\n",
                  run.mapped_ms, run.painted_ms);
    }
  }

  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  capture.reset();
  XCloseDisplay(d);
  std::this_thread::sleep_for(300ms);  // WebKit's helpers go with their parent
  return run;
}

std::string json_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program, baseline;
  int runs = 7;
  int settle_ms = 3000;
  fs::path out = "build/bench/startup.json", frame;
  bool trace = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--program") program = argv[i + 1];
    else if (key == "--baseline") baseline = argv[i + 1];
    else if (key == "--runs") runs = std::atoi(argv[i + 1]);
    else if (key == "--settle-ms") settle_ms = std::atoi(argv[i + 1]);
    else if (key == "--out") out = argv[i + 1];
    else if (key == "--frame") frame = argv[i + 1];
    else if (key == "--env") extra_env().push_back(argv[i + 1]);
    else if (key == "--trace") trace = std::string(argv[i + 1]) == "1";
  }
  if (program.empty() || ::access(program.c_str(), X_OK) != 0 ||
      (!baseline.empty() && ::access(baseline.c_str(), X_OK) != 0)) {
    std::fprintf(stderr, "usage: tessera-bench-startup --program PATH [--baseline PATH] [--runs N] [--out FILE]\n");
    return 2;
  }
  if (!frame.empty() && frame.has_parent_path()) fs::create_directories(frame.parent_path());
  Xvfb x;
  x.start();
  const fs::path home = fs::temp_directory_path() / ("tessera-startup-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);

  // The first start in a fresh home folder, then warm starts in the home it left. With a
  // baseline, its starts alternate with the program's (each in a home of its own), so that both
  // meet the same machine load.
  const fs::path baseline_home = home / "baseline";
  const auto settle = std::chrono::milliseconds(settle_ms);
  const Run cold = start_once(program, x, home, settle, frame);
  std::vector<Run> warm, baseline_warm;
  if (!baseline.empty()) {
    fs::create_directories(baseline_home);
    start_once(baseline, x, baseline_home, settle, {});
  }
  for (int i = 0; i < runs; ++i) {
    if (!baseline.empty()) baseline_warm.push_back(start_once(baseline, x, baseline_home, settle, {}));
    warm.push_back(start_once(program, x, home, settle, {}));
  }
  if (trace) {
    std::printf("one more warm start, traced:\n");
    start_once(program, x, home, std::chrono::milliseconds(settle_ms), {}, true);
  }
  fs::remove_all(home);

  std::vector<double> mapped, painted, cpu_paint, cpu_settle, pss, step;
  for (const auto& r : warm) {
    step.push_back(r.detection_step_ms);
    mapped.push_back(r.mapped_ms);
    painted.push_back(r.painted_ms);
    cpu_settle.push_back(r.cpu_after_settle_ms);
    cpu_paint.push_back(r.cpu_at_paint_ms);
    pss.push_back(static_cast<double>(r.memory.total_kib));
  }
  const auto& last = warm.empty() ? cold : warm.back();

  std::printf("desktop start-up (%s, Xvfb; %d warm runs, median):\n", program.c_str(), runs);
  std::printf("  window mapped:          cold %7.0f ms   warm %7.0f ms\n", cold.mapped_ms, median(mapped));
  std::printf("  first chapter painted:  cold %7.0f ms   warm %7.0f ms   (goal 500 ms warm)\n", cold.painted_ms,
              median(painted));
  // Where the time goes: the phases between the program's moments, each a median over the warm starts.
  auto phase = [&](const char* name, double Run::*from, double Run::*to) {
    std::vector<double> spans;
    for (const auto& r : warm) {
      if (r.*from >= 0 && r.*to >= 0) spans.push_back(r.*to - r.*from);
    }
    if (spans.size() == warm.size() && !spans.empty()) std::printf("    %-58s %5.0f ms\n", name, median(spans));
  };
  std::printf("  phases, warm (median of each):\n");
  std::vector<double> asked;
  for (const auto& r : warm) asked.push_back(r.load_asked_ms);
  std::printf("    %-58s %5.0f ms\n", "exec -> page load asked for (toolkit up, view made)", median(asked));
  phase("page load asked for -> started (web process launched)", &Run::load_asked_ms, &Run::load_started_ms);
  phase("load started -> chapter asked for (document, scripts)", &Run::load_started_ms, &Run::chapter_asked_ms);
  phase("chapter asked for -> painted (verify, draw, layout, fonts, paint)", &Run::chapter_asked_ms, &Run::painted_ms);
  phase("first font asked for -> painted", &Run::font_asked_ms, &Run::painted_ms);
  std::printf("  (the paint is seen at most %.0f ms late, warm: the median step between window samples)\n",
              median(step));
  std::printf("  CPU used until painted:  cold %7.0f ms   warm %7.0f ms   (all the program's processes)\n",
              cold.cpu_at_paint_ms, median(cpu_paint));
  {
    std::map<std::string, std::vector<double>> by_process;
    for (const auto& r : warm) {
      for (const auto& [name, ms] : r.cpu_at_paint_by_process) by_process[name].push_back(ms);
    }
    std::printf("    by process:");
    for (const auto& [name, values] : by_process) std::printf(" %s %.0f ms;", name.c_str(), median(values));
    std::printf("\n");
  }
  std::printf("  CPU used by %d ms after: cold %7.0f ms   warm %7.0f ms\n", settle_ms, cold.cpu_after_settle_ms,
              median(cpu_settle));
  std::printf("  memory (PSS) of the process tree: cold %.0f MiB, warm %.0f MiB\n", cold.memory.total_kib / 1024.0,
              median(pss) / 1024.0);
  std::printf("  by process (last warm run):\n");
  for (const auto& [name, kib] : last.memory.by_process) std::printf("    %-40s %7.1f MiB\n", name.c_str(), kib / 1024.0);
  std::printf("  by kind of mapping (last warm run):\n");
  std::vector<std::pair<std::string, long>> kinds(last.memory.by_kind.begin(), last.memory.by_kind.end());
  std::sort(kinds.begin(), kinds.end(), [](auto& a, auto& b) { return a.second > b.second; });
  for (const auto& [kind, kib] : kinds) std::printf("    %-52s %7.1f MiB\n", kind.c_str(), kib / 1024.0);

  if (!baseline.empty()) {
    // Medians of each, and the median of the per-pair ratios (a start and the baseline's start
    // just before it), the figure a changing machine load moves least.
    std::printf("  against the baseline %s (alternating warm starts):\n", baseline.c_str());
    std::printf("    %-46s %9s %9s %7s\n", "", "program", "baseline", "ratio");
    auto compare = [&](const char* name, auto value) {
      std::vector<double> a, b, ratio;
      for (std::size_t i = 0; i < warm.size() && i < baseline_warm.size(); ++i) {
        const double va = value(warm[i]), vb = value(baseline_warm[i]);
        if (va < 0 || vb < 0) continue;
        a.push_back(va);
        b.push_back(vb);
        if (vb > 0) ratio.push_back(va / vb);
      }
      if (!a.empty()) std::printf("    %-46s %6.0f ms %6.0f ms %7.2f\n", name, median(a), median(b), median(ratio));
    };
    auto span = [](double Run::*from, double Run::*to) {
      return [from, to](const Run& r) { return r.*from >= 0 && r.*to >= 0 ? r.*to - r.*from : -1.0; };
    };
    compare("first chapter painted", [](const Run& r) { return r.painted_ms; });
    compare("window mapped", [](const Run& r) { return r.mapped_ms; });
    compare("page load asked for", [](const Run& r) { return r.load_asked_ms; });
    compare("load started", [](const Run& r) { return r.load_started_ms; });
    compare("load started -> chapter asked for", span(&Run::load_started_ms, &Run::chapter_asked_ms));
    compare("chapter asked for -> painted", span(&Run::chapter_asked_ms, &Run::painted_ms));
    compare("CPU used until painted", [](const Run& r) { return r.cpu_at_paint_ms; });
  }

  fs::create_directories(out.parent_path().empty() ? fs::path(".") : out.parent_path());
  std::ofstream json(out);
  json << "{\n  \"cold\": {\"mappedMs\": " << cold.mapped_ms << ", \"paintedMs\": " << cold.painted_ms
       << ", \"cpuAtPaintMs\": " << cold.cpu_at_paint_ms << ", \"cpuMs\": " << cold.cpu_after_settle_ms << ", \"pssKiB\": " << cold.memory.total_kib << "},\n"
       << "  \"warm\": {\"mappedMs\": " << median(mapped) << ", \"paintedMs\": " << median(painted)
       << ", \"cpuAtPaintMs\": " << median(cpu_paint) << ", \"cpuMs\": " << median(cpu_settle) << ", \"pssKiB\": " << median(pss) << ", \"detectionStepMs\": " << median(step) << ", \"runs\": [";
  for (std::size_t i = 0; i < warm.size(); ++i) json << (i ? ", " : "") << warm[i].painted_ms;
  json << "]},\n  \"pssByProcess\": {";
  for (std::size_t i = 0; i < last.memory.by_process.size(); ++i) {
    json << (i ? ", " : "") << "\"" << json_escape(last.memory.by_process[i].first) << "\": " << last.memory.by_process[i].second;
  }
  json << "},\n  \"pssByKind\": {";
  bool first = true;
  for (const auto& [kind, kib] : kinds) {
    json << (first ? "" : ", ") << "\"" << json_escape(kind) << "\": " << kib;
    first = false;
  }
  json << "}\n}\n";
  return 0;
}
