// tessera: the desktop program. Builds its context on a start-up thread, runs the platform shell
// with the store linked into this executable, and starts itself again after a restart.

#include "shell.hpp"
#include "startup.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#ifdef TESSERA_SMOKE_OPERATIONS
#include <thread>
#endif

// The store, linked in by embedded_store.cpp (generated at build time).
extern "C" const std::uint8_t tessera_store_begin[];
extern "C" const std::uint8_t tessera_store_end[];

namespace {

constexpr int kFatalStatus = 101;

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(kFatalStatus);
}

// Resolved once at start: after an update replaced the installed files, /proc/self/exe would
// still name the old executable.
std::string executable_path() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

int main(int /*argc*/, char** argv) {
  using namespace tessera::host;
  const std::string executable = executable_path();
  const auto shell = create_shell();

  std::unique_ptr<Context> context;
  std::string failure;
  const bool ran = run_on_thread_with_stack(std::size_t{8} << 20, [&] {
    try {
      context = build_context({tessera_store_begin, tessera_store_end}, *shell, *shell, {});
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (!ran) fatal("unable to create thread with 8MiB stack");
  if (!context) fatal("tessera: the generated context failed during creation: " + failure);
#ifdef TESSERA_SMOKE_OPERATIONS
  // The desktop smoke test's page checks channel delivery from a worker thread.
  context->bridge.grant(context->config.window.label, "smokeChannel",
                        [&shell](const Message& m, std::shared_ptr<Reply> reply) {
                          const std::int64_t channel = m.integer("channel").value_or(0);
                          std::thread([&shell, channel, reply] {
                            shell->send_to_channel(channel, R"({"event":"Started","data":{}})");
                            shell->send_to_channel(channel, R"({"event":"Finished"})");
                            reply->resolve("null");
                          }).detach();
                        });
#endif

  try {
    shell->run(*context);
  } catch (const ShellError& e) {
    fatal(std::string("Unable to start Tessera: ") + e.what());
  }
  if (shell->restart_requested()) {
    ::execv(executable.c_str(), argv);
    fatal(std::string("Unable to restart Tessera: ") + std::strerror(errno));
  }
  return 0;
}
