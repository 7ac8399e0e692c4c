/*
 * Serves HTTP/1.1 on 127.0.0.1. serve() polls the listening socket and the wake pipe, and starts
 * one thread per accepted connection running handle(). handle() reads request heads up to the
 * blank line and passes each head to answer(). answer() parses the request line and headers,
 * resolves the target with respond(), and writes response_head followed by the body. stop() sets
 * stopping_, shuts down every open socket and writes to the pipe to wake poll. mutex_ guards
 * connections_, workers_ and finished_. The destructor waits on idle_ until no connection remains,
 * then joins every thread.
 */
#include "http_server.hpp"

#include "config.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tessera::host {

namespace {

// Once the buffered head passes 16 KiB without a blank line, the client gets 431 and the
// connection closes.
constexpr std::size_t kMaxHead = 16 * 1024;
// Connections beyond this count are closed right after accept, without any response.
constexpr std::size_t kMaxConnections = 256;
// Used as the receive and send timeouts: a recv that waits 30 s returns an error, which ends the
// connection.
constexpr int kIdleSeconds = 30;

// Statuses not listed here still produce a valid status line, with the generic phrase "Error".
std::string_view reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

// Loops because send may write only part of the data. MSG_NOSIGNAL turns a closed peer into a
// false return instead of SIGPIPE. With more set, MSG_MORE lets the head and the body leave in one
// segment.
bool send_all(int fd, const void* data, std::size_t size, bool more) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Folds only ASCII A–Z; every other byte must match exactly.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Splits on commas, trims spaces and tabs, then compares without case. For example, "Keep-Alive,
// Upgrade" contains "keep-alive".
bool has_token(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    std::string_view part = value.substr(0, comma);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (iequals(part, token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

// The body is the message plus a newline, sent as plain text without the policy header. Returns
// false if either send fails.
bool send_error(int fd, int status, std::string_view message, bool keep_alive,
                std::string_view extra = {}) {
  const std::string body = std::string(message) + "\n";
  const std::string head =
      response_head(status, "text/plain; charset=utf-8", body.size(), false, keep_alive, extra);
  return send_all(fd, head.data(), head.size(), true) &&
         send_all(fd, body.data(), body.size(), false);
}

}  // namespace

std::string response_head(int status, std::string_view content_type, std::size_t length,
                          bool security_policy, bool keep_alive, std::string_view extra_headers) {
  // extra_headers is pasted in verbatim, so each header in it must end with CRLF. The head ends
  // with the blank line.
  std::string head = "HTTP/1.1 " + std::to_string(status) + " ";
  head += reason(status);
  head += "\r\nContent-Type: ";
  head += content_type;
  head += "\r\nContent-Length: " + std::to_string(length) + "\r\n";
  if (security_policy) {
    head += "Content-Security-Policy: ";
    head += kSecurityPolicy;
    head += "\r\n";
  }
  head += extra_headers;
  head += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return head;
}

HttpServer::HttpServer(const Store& store, std::uint16_t port) : store_(store) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 128) != 0) {
    // errno is saved before close, which may overwrite it.
    const std::string error = std::strerror(errno);
    ::close(listen_fd_);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error);
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  // With port 0 the kernel picks the port; getsockname reads back the real one.
  port_ = ntohs(addr.sin_port);
  // The write end is non-blocking, so the write in stop() never blocks even when the pipe is full.
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
}

// The order matters: stop first, then wait until every handler has removed its fd, and only then
// join the threads.
HttpServer::~HttpServer() {
  stop();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return connections_.empty(); });
  lock.unlock();
  reap(true);
  ::close(listen_fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

// Holds the lock throughout, so that the destructor (which stops too) cannot free the server
// while another thread is still stopping it.
void HttpServer::stop() {
  std::lock_guard lock(mutex_);
  // exchange makes second and later calls return at once.
  if (stopping_.exchange(true)) return;
  // Shutdown makes a blocked recv return 0, so each handler leaves its loop.
  for (const int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  const char byte = 0;
  [[maybe_unused]] const auto ignored = ::write(wake_[1], &byte, 1);
}

void HttpServer::serve() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The byte in the pipe is never read, so any later poll would also return at once.
    if (fds[1].revents != 0 || stopping_) break;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Called before taking the lock, because reap locks mutex_ itself.
    reap(false);
    std::lock_guard lock(mutex_);
    // stopping_ is checked again under the lock, so no connection is added after stop() has shut
    // down the set.
    if (connections_.size() >= kMaxConnections || stopping_) {
      ::close(fd);
      continue;
    }
    connections_.insert(fd);
    // Registered under the lock: the thread reports its end under the same lock.
    std::thread worker([this, fd] { handle(fd); });
    // The id must be taken before the move, because a moved-from thread has no id.
    const auto id = worker.get_id();
    workers_.emplace(id, std::move(worker));
  }
}

void HttpServer::reap(bool all) {
  std::vector<std::thread> done;
  {
    std::lock_guard lock(mutex_);
    if (all) {
      for (auto& [id, worker] : workers_) done.push_back(std::move(worker));
      workers_.clear();
    } else {
      for (const auto& id : finished_) {
        if (const auto it = workers_.find(id); it != workers_.end()) {
          done.push_back(std::move(it->second));
          workers_.erase(it);
        }
      }
    }
    finished_.clear();
  }
  // Joining happens outside the lock, because ending handlers need mutex_ to report themselves.
  for (auto& worker : done) worker.join();
}

void HttpServer::handle(int fd) {
  const timeval idle{kIdleSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string buffer;
  char chunk[8192];
  bool keep_alive = true;
  while (keep_alive && !stopping_) {
    std::size_t end;
    // A pipelined request that follows the head stays in buffer for the next round.
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      // The limit is checked before each read, so the buffer can exceed kMaxHead by up to one
      // chunk.
      if (buffer.size() > kMaxHead) {
        send_error(fd, 431, "The request header is too large.", false);
        keep_alive = false;
        break;
      }
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        keep_alive = false;
        break;
      }
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    if (!keep_alive) break;
    // Catches a complete head that arrived past the limit in one read, for example 20 KiB in a
    // single recv.
    if (end > kMaxHead) {
      send_error(fd, 431, "The request header is too large.", false);
      break;
    }
    // end + 4 keeps the blank line in the request; the bytes after it stay buffered.
    const std::string request = buffer.substr(0, end + 4);
    buffer.erase(0, end + 4);
    // answer returns false when a send fails; it clears keep_alive to end the loop after its
    // reply.
    if (!answer(fd, request, keep_alive)) break;
  }
  {
    // Forget the descriptor before closing it: once closed, accept() may hand out the same
    // number for a new connection.
    std::lock_guard lock(mutex_);
    connections_.erase(fd);
    finished_.push_back(std::this_thread::get_id());
    if (connections_.empty()) idle_.notify_all();
  }
  ::close(fd);
}

bool HttpServer::answer(int fd, std::string_view request, bool& keep_alive) {
  const std::size_t line_end = request.find("\r\n");
  const std::string_view line = request.substr(0, line_end);
  const std::size_t s1 = line.find(' ');
  // For "GET / HTTP/1.1", s1 is 3 and s2 is 5. A line with no space gives npos for both, and a
  // third space is rejected as well.
  const std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
  if (s2 == std::string_view::npos || line.find(' ', s2 + 1) != std::string_view::npos) {
    keep_alive = false;
    return send_error(fd, 400, "The request line is malformed.", false);
  }
  const std::string_view method = line.substr(0, s1);
  std::string_view target = line.substr(s1 + 1, s2 - s1 - 1);
  const std::string_view version = line.substr(s2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    keep_alive = false;
    return send_error(fd, 505, "Only HTTP/1.0 and HTTP/1.1 are served.", false);
  }
  // HTTP/1.1 starts with keep-alive and 1.0 with close. If a Connection header carries both
  // tokens, keep-alive wins because it is checked second.
  keep_alive = version == "HTTP/1.1";
  bool has_body = false;
  std::string_view headers = request.substr(line_end + 2);
  while (!headers.empty()) {
    const std::size_t eol = headers.find("\r\n");
    const std::string_view h = headers.substr(0, eol);
    // The final empty lines have no colon and are skipped below.
    headers.remove_prefix(eol == std::string_view::npos ? headers.size() : eol + 2);
    const std::size_t colon = h.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = h.substr(0, colon);
    std::string_view value = h.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    if (iequals(name, "connection")) {
      if (has_token(value, "close")) keep_alive = false;
      if (has_token(value, "keep-alive")) keep_alive = true;
    } else if (iequals(name, "transfer-encoding") ||
               (iequals(name, "content-length") && value != "0")) {
      has_body = true;
    }
  }
  // A request body is never read, so the connection cannot carry another request after it.
  if (has_body) keep_alive = false;

  const bool head_only = method == "HEAD";
  if (method != "GET" && !head_only) {
    return send_error(fd, 405, "Only GET and HEAD are served.", keep_alive,
                      "Allow: GET, HEAD\r\n");
  }
  if (target.starts_with("http://")) {
    const std::size_t slash = target.find('/', 7);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  if (!target.starts_with("/")) {
    return send_error(fd, 400, "The request target is not a path.", keep_alive);
  }

  Response r = respond(store_, target);
  // Errors from respond become plain-text replies carrying r.error.
  if (r.status != 200) return send_error(fd, r.status, r.error, keep_alive);
  const std::string head =
      response_head(200, r.content_type, r.body.size(), r.security_policy, keep_alive,
                    !r.cache_control.empty() ? "Cache-Control: " + std::string(r.cache_control) + "\r\n" : "");
  // HEAD sends the same head, including the body's Content-Length, but no body.
  if (head_only) return send_all(fd, head.data(), head.size(), false);
  return send_all(fd, head.data(), head.size(), true) &&
         send_all(fd, r.body.data(), r.body.size(), false);
}

}  // namespace tessera::host
