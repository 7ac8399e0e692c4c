// The real desktop program under Xvfb: its window, a screenshot, the bridge and restart. The
// window is inspected from outside through X11; the bridge results come from a test page that
// reports through the link opener, which the test replaces with a recording script.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with the C++ headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& env, int out_fd = -1) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(out_fd >= 0 ? out_fd : null, 1);
    ::dup2(null, 2);  // GTK's session-bus warnings
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status;
  for (int i = 0; i < 50 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(100ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

bool alive(pid_t pid) {
  int status;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// One Xvfb server and a private home (storage, default browser) for the program under test.
class DesktopSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    home_ = fs::temp_directory_path() /
            ("tessera-smoke-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "data" / "applications");
    fs::create_directories(home_ / "config");
    opened_ = home_ / "opened.txt";
    std::ofstream(home_ / "browser.sh") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_.string()
                                        << "'\n";
    fs::permissions(home_ / "browser.sh", fs::perms::owner_all);
    std::ofstream(home_ / "data" / "applications" / "recording-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recording browser\nExec="
        << (home_ / "browser.sh").string()
        << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\nNoDisplay=true\n";
    std::ofstream(home_ / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=recording-browser.desktop\n"
           "x-scheme-handler/http=recording-browser.desktop\n";

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    xvfb_ = ::fork();
    if (xvfb_ == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
              "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_name_ = ":" + number;
    display_ = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(display_, nullptr);
    env_ = {"DISPLAY=" + display_name_,
            "XDG_DATA_HOME=" + (home_ / "data").string(),
            "XDG_CONFIG_HOME=" + (home_ / "config").string(),
            "XDG_CACHE_HOME=" + (home_ / "cache").string(),
            "XDG_DATA_DIRS=" + (home_ / "data").string(),
            "WAYLAND_DISPLAY=",
            "GDK_BACKEND=x11"};
    // WebKit sandboxes its page process with bubblewrap; where the machine allows no user
    // namespaces (some CI containers) the test runs the page unsandboxed instead.
    if (std::system("bwrap --ro-bind / / --dev /dev /bin/true >/dev/null 2>&1") != 0) {
      env_.push_back("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1");
    }
  }

  void TearDown() override {
    stop(program_);
    if (display_ != nullptr) XCloseDisplay(display_);
    stop(xvfb_);
    if (!home_.empty()) fs::remove_all(home_);
  }

  // The top-level window titled "Tessera", or 0.
  Window program_window() {
    Window root = DefaultRootWindow(display_), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display_, root, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XFetchName(display_, children[i], &name) != 0 && name != nullptr &&
          std::string(name) == "Tessera" && XGetWindowAttributes(display_, children[i], &a) != 0 &&
          a.map_state == IsViewable) {
        found = children[i];
      }
      if (name != nullptr) XFree(name);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  std::pair<int, int> size_of(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    return {a.width, a.height};
  }

  // Number of distinct colours in the window below its menu bar (sampled).
  std::size_t distinct_colours(Window w) {
    const auto [width, height] = size_of(w);
    XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::set<unsigned long> colours;
    for (int y = 40; y < height; y += 3) {
      for (int x = 0; x < width; x += 3) colours.insert(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return colours.size();
  }

  std::vector<std::string> opened() {
    std::vector<std::string> lines;
    std::istringstream in(read_file(opened_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path home_, opened_;
  pid_t xvfb_ = -1, program_ = -1;
  std::string display_name_;
  Display* display_ = nullptr;
  std::vector<std::string> env_;
};

}  // namespace

TEST_F(DesktopSmoke, WindowOpensAtItsSizeWithItsTitleAndShowsThePage) {
  program_ = spawn(TESSERA_PATH, env_);
  Window w = 0;
  ASSERT_TRUE(wait_for([&] { return (w = program_window()) != 0; }, 30s)) << "no window";
  // The page gets 1280 × 900 (checked from inside by the smoke page); the menu bar adds to the
  // window's height and to its minimum alike.
  const auto [window_width, window_height] = size_of(w);
  EXPECT_EQ(window_width, 1280);
  const int bar = window_height - 900;
  EXPECT_GT(bar, 0) << "the menu bar takes the page's room";

  // GTK sets the minimum once it has measured the web view, which may come after the first map.
  XSizeHints hints{};
  long supplied = 0;
  wait_for([&] { return XGetWMNormalHints(display_, w, &hints, &supplied) != 0 && (hints.flags & PMinSize); }, 10s);
  ASSERT_NE(XGetWMNormalHints(display_, w, &hints, &supplied), 0);
  EXPECT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(std::pair(hints.min_width, hints.min_height), std::pair(360, 600 + bar));

  // The page draws more than a blank window.
  EXPECT_TRUE(wait_for([&] { return distinct_colours(w) > 2; }, 30s)) << "the window stays blank";

  // Asked from outside to shrink below its minimum, the window keeps at least that size.
  XResizeWindow(display_, w, 200, 200);
  XSync(display_, False);
  std::this_thread::sleep_for(1s);
  const auto [width, height] = size_of(w);
  EXPECT_GE(width, 360);
  EXPECT_GE(height, 600);
  EXPECT_TRUE(alive(program_));
}

TEST_F(DesktopSmoke, BridgeRefusesOtherSchemesOpensHttpsAndRestartKeepsStorage) {
  const fs::path printed = home_ / "printed.pdf";
  auto env = env_;
  env.push_back("TESSERA_PRINT_TO_FILE=" + printed.string());
  const fs::path saved = home_ / "saved.html";
  env.push_back("TESSERA_SAVE_TO_FILE=" + saved.string());
  const pid_t pid = program_ = spawn(TESSERA_SMOKE_PATH, env);
  auto report = [&](int run) -> std::string {
    for (const auto& line : opened()) {
      const std::string prefix = "https://smoke.invalid/report?";
      if (line.starts_with(prefix)) {
        const std::string json = percent_decode(line.substr(prefix.size()));
        if (json.find("\"run\":" + std::to_string(run) + ",") != std::string::npos) return json;
      }
    }
    return {};
  };
  ASSERT_TRUE(wait_for([&] { return !report(2).empty(); }, 60s))
      << "reports: " << read_file(opened_);
  // execv keeps the process: the same pid came back with the same storage.
  EXPECT_TRUE(alive(pid));

  for (int run : {1, 2}) {
    rapidjson::Document r;
    r.Parse(report(run).c_str());
    ASSERT_FALSE(r.HasParseError()) << report(run);
    SCOPED_TRACE("run " + std::to_string(run));
    EXPECT_EQ(r["run"].GetInt(), run);  // local storage survived the restart
    ASSERT_TRUE(r["inner"].IsArray());
    EXPECT_EQ(std::pair(r["inner"][0].GetInt(), r["inner"][1].GetInt()), std::pair(1280, 900));
    EXPECT_TRUE(r["bridge"].GetBool());
    EXPECT_STREQ(r["origin"].GetString(), "tessera://app");
    EXPECT_STREQ(r["stayed"].GetString(), "tessera://app");
    EXPECT_TRUE(r["version"]["ok"].GetBool());
    EXPECT_STREQ(r["version"]["value"].GetString(), "4.7.1");
    for (const char* refused : {"http", "mailto", "tel"}) {
      EXPECT_FALSE(r[refused]["ok"].GetBool()) << refused;
      EXPECT_STREQ(r[refused]["error"].GetString(),
                   "Only https addresses can be opened in the browser.")
          << refused;
    }
    EXPECT_FALSE(r["unknown"]["ok"].GetBool());
    EXPECT_TRUE(r["https"]["ok"].GetBool()) << r["https"]["error"].GetString();
    if (run == 1) {
      EXPECT_TRUE(r["print"]["ok"].GetBool()) << r["print"]["error"].GetString();
      EXPECT_TRUE(r["save"]["ok"].GetBool()) << r["save"]["error"].GetString();
    }
    EXPECT_FALSE(r["saveBad"]["ok"].GetBool());
    const auto& channel = r["channel"];
    ASSERT_EQ(channel.Size(), 2u);
    EXPECT_EQ(channel[0]["channel"].GetInt(), 7);
    EXPECT_STREQ(channel[0]["message"]["event"].GetString(), "Started");
    EXPECT_STREQ(channel[1]["message"]["event"].GetString(), "Finished");
  }
  const auto lines = opened();
  for (const char* url : {"https://example.org/opened-by-run-1", "https://example.org/opened-by-run-2",
                          "https://example.org/navigated-by-run-1"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), url), lines.end()) << url;
  }
  for (const auto& line : lines) {
    EXPECT_TRUE(line.starts_with("https://")) << "the browser received " << line;
  }
  Window w = 0;
  ASSERT_TRUE(wait_for([&] { return (w = program_window()) != 0; }, 10s));
  EXPECT_EQ(size_of(w).first, 1280);
  // The print operation wrote the page to the file the test named, and nothing crashed.
  EXPECT_TRUE(wait_for([&] { return read_file(printed).starts_with("%PDF"); }, 30s)) << printed;
  EXPECT_EQ(read_file(saved), "<!doctype html><p>Saved packet</p>");
  EXPECT_TRUE(alive(pid));
}

namespace {

// Runs `program` with `env` added, and returns its exit status and standard error.
std::pair<int, std::string> run_to_end(const char* program, const std::vector<std::string>& env) {
  int err[2];
  if (::pipe(err) != 0) return {-1, ""};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execl(program, "tessera", nullptr);
    ::_exit(127);
  }
  ::close(err[1]);
  std::string message;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(err[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, message};
}

}  // namespace

// Start-up failures end the program with status 101 and one line saying why.
TEST(DesktopStartup, ABrokenBuiltInStoreFailsWithStatus101) {
  const auto [status, message] = run_to_end(TESSERA_BROKEN_PATH, {"DISPLAY=:0"});
  EXPECT_EQ(status, 101);
  EXPECT_EQ(message, "tessera: the generated context failed during creation: not a Tessera content store\n");
}

TEST(DesktopStartup, NoDisplayFailsWithStatus101) {
  const auto [status, message] = run_to_end(TESSERA_PATH, {});
  EXPECT_EQ(status, 101);
  EXPECT_TRUE(message.ends_with("Unable to start Tessera: cannot open a display\n")) << message;
}
