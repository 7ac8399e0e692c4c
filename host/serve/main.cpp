// tessera-serve: serves a content store file on 127.0.0.1 for a browser (make serve, the
// end-to-end tests).

#include "http_server.hpp"
#include "store.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUsage = "usage: tessera-serve --store FILE [--port N]  (N = 0: any free port)\n";

}  // namespace

int main(int argc, char** argv) {
  const char* store_path = nullptr;
  long port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tessera-serve: %s needs a value\n%s", argv[i], kUsage);
      return 2;
    }
    if (arg == "--store") {
      store_path = argv[++i];
    } else if (arg == "--port") {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "tessera-serve: --port must be 0 to 65535\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "tessera-serve: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (store_path == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto store = tessera::host::Store::open_file(store_path);
    tessera::host::HttpServer server(store, static_cast<std::uint16_t>(port));

    // Stop cleanly on Ctrl-C or SIGTERM: a thread waits for the signals instead of a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread waiter([&server, signals] {
      int sig = 0;
      sigwait(&signals, &sig);
      server.stop();
    });

    std::printf("tessera-serve: http://127.0.0.1:%u/ (%zu files from %s)\n", server.port(),
                store.size(), store_path);
    std::fflush(stdout);
    server.serve();
    // The waiter holds the server: it ends (woken if serve() ended without a signal) before the
    // server and the store go.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessera-serve: %s\n", e.what());
    return 1;
  }
}
