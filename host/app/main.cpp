// tessera: the desktop program. Builds its context on a start-up thread, runs the platform shell
// with the store linked into this executable, and starts itself again after a restart.

#include "settings.hpp"
#include "shell.hpp"
#include "startup.hpp"
#include "update_operations.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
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

// Downloads wait here until they are installed: the user's cache directory.
std::filesystem::path update_work_dir() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
    return std::filesystem::path(cache) / "tessera" / "updates";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::filesystem::path(home) / ".cache" / "tessera" / "updates";
  }
  return std::filesystem::temp_directory_path();
}

class ShellChannel : public tessera::updater::EventChannel {
 public:
  explicit ShellChannel(tessera::host::Shell& shell) : shell_(shell) {}
  void send(std::int64_t channel, std::string json) override { shell_.send_to_channel(channel, std::move(json)); }

 private:
  tessera::host::Shell& shell_;
};

}  // namespace

int main(int /*argc*/, char** argv) {
  using namespace tessera::host;
  const std::string executable = executable_path();
  const auto shell = create_shell();

  // The updater service, from the build's updater settings; it owns the update handles the page
  // holds, so the bridge's releaseHandle reaches it.
  ShellChannel channel(*shell);
  std::unique_ptr<tessera::updater::Updater> updater;
  std::unique_ptr<tessera::updater::UpdateOperations> updates;
  std::unique_ptr<Context> context;
  std::string failure, service_failure;
  const bool ran = run_on_thread_with_stack(std::size_t{8} << 20, [&] {
    try {
      tessera::updater::UpdaterEnvironment env;
      env.current_version = std::string(build_config().version);
      env.install = tessera::updater::install_location_of(executable);
      env.work_dir = update_work_dir();
      updater = std::make_unique<tessera::updater::Updater>(tessera::updater::build_settings(), env);
      updates = std::make_unique<tessera::updater::UpdateOperations>(*updater, channel);
    } catch (const std::exception& e) {
      service_failure = e.what();
      return;
    }
    try {
      context = build_context({tessera_store_begin, tessera_store_end}, *shell, *shell, {updates.get()});
      updates->install(context->bridge, context->config.window.label);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  if (!ran) fatal("unable to create thread with 8MiB stack");
  if (!service_failure.empty()) fatal("Unable to start Tessera: the updater: " + service_failure);
  if (!context) fatal("tessera: the generated context failed during creation: " + failure);
  // The packet builder prints through the system print dialog.
  context->bridge.grant(context->config.window.label, "print",
                        [&shell](const Message&, std::shared_ptr<Reply> reply) {
                          shell->print_page([reply](std::optional<std::string> error) {
                            if (error) reply->reject(*error);
                            else reply->resolve("null");
                          });
                        });
  // …and saves its printable HTML where the user chooses. Only a plain file name is suggested.
  context->bridge.grant(context->config.window.label, "saveFile",
                        [&shell](const Message& m, std::shared_ptr<Reply> reply) {
                          const auto name = m.string("name");
                          const auto text = m.string("text");
                          if (!name || !text || name->empty() || name->find('/') != std::string::npos ||
                              text->size() > (std::size_t{64} << 20)) {
                            reply->reject("Invalid saveFile arguments.");
                            return;
                          }
                          shell->save_file(*name, *text, [reply](std::optional<std::string> error) {
                            if (error) reply->reject(*error);
                            else reply->resolve("null");
                          });
                        });
  // A page that loads again has lost the update handles it held.
  shell->on_document_start([&updates] { updates->release_all(); });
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
  // The loop has ended: first the updater's worker (it answers through the bridge and the shell),
  // then the context it answered through, whether the program ends or starts again.
  updates.reset();
  updater.reset();
  context.reset();
  if (shell->restart_requested()) {
    ::execv(executable.c_str(), argv);
    fatal(std::string("Unable to restart Tessera: ") + std::strerror(errno));
  }
  return 0;
}
