#pragma once
// The loopback server: HTTP/1.1 on 127.0.0.1, answering GET and HEAD from a content store with
// exactly the responses of the desktop window's private scheme.

#include "resolve.hpp"
#include "store.hpp"

#include <atomic>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tessera::host {

// Status line and headers of a response to one request.
std::string response_head(int status, std::string_view content_type, std::size_t length,
                          bool security_policy, bool keep_alive,
                          std::string_view extra_headers = {});

class HttpServer {
 public:
  // Binds 127.0.0.1:`port` (0 for any free port); throws std::runtime_error when it cannot.
  HttpServer(const Store& store, std::uint16_t port);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Accepts connections until stop(); each connection gets its own thread.
  void serve();
  // Ends serve() and closes every open connection; safe from any thread, and more than once.
  void stop();

 private:
  void handle(int fd);
  bool answer(int fd, std::string_view request, bool& keep_alive);
  // Joins the connection threads that have ended (all of them with `all`, after stop()).
  void reap(bool all);

  const Store& store_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable idle_;
  std::set<int> connections_;
  // Connection threads are joined, never detached: none may outlive the server.
  std::map<std::thread::id, std::thread> workers_;
  std::vector<std::thread::id> finished_;
};

}  // namespace tessera::host
