/*
 * Runs the HTTP server on a loopback port over in-memory stores and checks, from the raw bytes a
 * client receives, that it answers like the private scheme: the same status, type, body, security
 * policy and caching headers. Server starts serve() on its own thread in the constructor and calls
 * stop() then join() in the destructor. Its member order matters, because members are built in
 * declaration order: the store must exist before the server, and the thread must start last. The
 * client helpers connect, send one buffer and read until the server closes the connection. parse()
 * splits the first response from the bytes that follow it, so pipelined answers can be checked one
 * at a time.
 */
#include "http_server.hpp"

#include "config.hpp"
#include "store_fixture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace th = tessera::host;
using th::testing::OwnedStore;

namespace {

const std::string kDocument = "<!doctype html><title>Tessera</title>";
const std::string kChapter = "{\"releaseId\":\"bsb-2026-09-05-m2-v1\"}";

// Returns -1 when nothing is listening; the ten-second receive timeout keeps a test from hanging
// forever if the server never closes the connection.
int connect_to(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  const timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return fd;
}

// Sends `request` and reads until the server closes the connection.
std::string exchange(std::uint16_t port, std::string_view request) {
  // A failed connection returns a marker instead of aborting, so the mismatch shows up in the
  // compared status line.
  const int fd = connect_to(port);
  if (fd < 0) return "<no connection>";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buf[65536];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return reply;
}

struct Parsed {
  std::string status_line;
  std::map<std::string, std::string> headers;
  std::string body;
  std::string rest;  // bytes after this response
};

// Splits the head at the first blank line and takes the body by Content-Length, zero when that
// header is absent. With no blank line every field stays empty.
Parsed parse(const std::string& reply) {
  Parsed p;
  const std::size_t end = reply.find("\r\n\r\n");
  if (end == std::string::npos) return p;
  std::istringstream head(reply.substr(0, end));
  std::string line;
  std::getline(head, p.status_line);
  if (!p.status_line.empty() && p.status_line.back() == '\r') p.status_line.pop_back();
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Header names are stored exactly as sent, so lookups are case-sensitive.
    const auto colon = line.find(": ");
    p.headers[line.substr(0, colon)] = line.substr(colon + 2);
  }
  // A HEAD answer carries Content-Length but no body; substr stops at the end of the reply, so
  // body stays empty when the server closed after the head.
  const std::size_t length =
      p.headers.count("Content-Length") ? std::stoul(p.headers["Content-Length"]) : 0;
  p.body = reply.substr(end + 4, length);
  p.rest = reply.substr(std::min(reply.size(), end + 4 + length));
  return p;
}

struct Server {
  // Port 0 lets the system choose a free port, which the tests read back through port().
  explicit Server(const std::map<std::string, std::string>& files)
      : owned(files), server(owned.store, 0), thread([this] { server.serve(); }) {}
  // stop() must come before join(), because serve() returns only once the server is stopped.
  ~Server() {
    server.stop();
    thread.join();
  }
  OwnedStore owned;
  th::HttpServer server;
  std::thread thread;
};

}  // namespace

// Each raw request is checked for status, type, body and a policy header that appears only when
// HTML is served. Every case expects Connection: close, including the POST over HTTP/1.1 that
// never asked for it, so error answers end the connection. An absolute-form target is served by
// its path. A missing chapter is answered with the document and status 200. A request line with no
// version, or a target of *, gets 400.
TEST(HttpServer, AnswersWithTheSameResponsesAsTheScheme) {
  Server s({{"/index.html", kDocument}, {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", kChapter}});
  struct Case {
    const char* request;
    const char* status;
    const char* type;
    bool policy;
    std::string body;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200 OK", "text/html",
       true, kDocument},
      {"GET /read/GEN/1?translation=BSB HTTP/1.1\r\nConnection: close\r\n\r\n", "HTTP/1.1 200 OK",
       "text/html", true, kDocument},
      {"GET /corpus/bsb-2026-09-05-m2-v1/JHN/3.json HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK",
       "application/json", false, kChapter},
      {"GET /corpus/bsb-2026-09-05-m2-v1/JHN/99.json HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK",
       "text/html", true, kDocument},
      {"GET http://127.0.0.1/corpus/bsb-2026-09-05-m2-v1/JHN/3.json HTTP/1.0\r\n\r\n",
       "HTTP/1.1 200 OK", "application/json", false, kChapter},
      {"HEAD / HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", "text/html", true, ""},
      {"POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi", "HTTP/1.1 405 Method Not Allowed",
       "text/plain; charset=utf-8", false, "Only GET and HEAD are served.\n"},
      {"GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported",
       "text/plain; charset=utf-8", false, "Only HTTP/1.0 and HTTP/1.1 are served.\n"},
      {"GET /\r\n\r\n", "HTTP/1.1 400 Bad Request", "text/plain; charset=utf-8", false,
       "The request line is malformed.\n"},
      {"GET * HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request", "text/plain; charset=utf-8", false,
       "The request target is not a path.\n"},
  };
  // Opens a new connection per case; exchange returns only once the server has closed it.
  for (const auto& c : cases) {
    Parsed p = parse(exchange(s.server.port(), c.request));
    EXPECT_EQ(p.status_line, c.status) << c.request;
    EXPECT_EQ(p.headers["Content-Type"], c.type) << c.request;
    EXPECT_EQ(p.headers.count("Content-Security-Policy") == 1, c.policy) << c.request;
    if (c.policy) {
      EXPECT_EQ(p.headers["Content-Security-Policy"], th::kSecurityPolicy);
    }
    EXPECT_EQ(p.body, c.body) << c.request;
    EXPECT_EQ(p.headers["Connection"], "close") << c.request;
  }
  // Hashed interface files may be kept by the browser for good, release files for a while.
  Server assets({{"/index.html", kDocument},
                 {"/assets/index-7XQk4XHq.js", "export {};"},
                 {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", kChapter}});
  // Hashed interface files get the immutable caching value and release files the release value,
  // while the document gets no Cache-Control at all.
  EXPECT_EQ(parse(exchange(assets.server.port(), "GET /assets/index-7XQk4XHq.js HTTP/1.0\r\n\r\n"))
                .headers["Cache-Control"],
            th::kImmutableCaching);
  EXPECT_EQ(parse(exchange(assets.server.port(), "GET /corpus/bsb-2026-09-05-m2-v1/JHN/3.json HTTP/1.0\r\n\r\n"))
                .headers["Cache-Control"],
            th::kReleaseCaching);
  EXPECT_EQ(parse(exchange(assets.server.port(), "GET / HTTP/1.0\r\n\r\n")).headers.count("Cache-Control"), 0u);
  // HEAD announces the length of the body it leaves out.
  EXPECT_EQ(parse(exchange(s.server.port(), "HEAD / HTTP/1.0\r\n\r\n")).headers["Content-Length"],
            std::to_string(kDocument.size()));
}

// Two pipelined HTTP/1.1 requests go out in one send. The first has no Connection: close, so it is
// answered with keep-alive, and the second answer follows on the same connection; rest holds the
// bytes after the first body.
TEST(HttpServer, KeepsAConnectionOpenForSeveralRequests) {
  Server s({{"/index.html", kDocument}, {"/a.json", kChapter}});
  const std::string reply = exchange(
      s.server.port(),
      "GET /a.json HTTP/1.1\r\nHost: x\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  Parsed first = parse(reply);
  EXPECT_EQ(first.headers["Connection"], "keep-alive");
  EXPECT_EQ(first.body, kChapter);
  const Parsed second = parse(first.rest);
  EXPECT_EQ(second.status_line, "HTTP/1.1 200 OK");
  EXPECT_EQ(second.body, kDocument);
}

// A store without /index.html makes the document request fail with 500, and a header section of
// about 20000 bytes is refused with 431. A plain request afterwards still succeeds, so neither
// error stops the server.
TEST(HttpServer, ErrorsAnswerAndTheServerKeepsRunning) {
  Server s({{"/a.json", kChapter}});
  EXPECT_EQ(parse(exchange(s.server.port(), "GET / HTTP/1.0\r\n\r\n")).status_line,
            "HTTP/1.1 500 Internal Server Error");
  const std::string huge = "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n";
  EXPECT_EQ(parse(exchange(s.server.port(), huge)).status_line,
            "HTTP/1.1 431 Request Header Fields Too Large");
  EXPECT_EQ(parse(exchange(s.server.port(), "GET /a.json HTTP/1.0\r\n\r\n")).body, kChapter);
}

// An idle client that has sent nothing must not keep serve() from returning after stop();
// otherwise join() would hang.
TEST(HttpServer, StopEndsServeWithConnectionsStillOpen) {
  OwnedStore owned({{"/index.html", kDocument}});
  th::HttpServer server(owned.store, 0);
  std::thread t([&] { server.serve(); });
  const int idle = connect_to(server.port());
  ASSERT_GE(idle, 0);
  server.stop();
  t.join();
  ::close(idle);
}

// Counts this process's threads through the Linux /proc task directory.
std::size_t thread_count() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Once the server is gone, none of its connection threads is left running: each could otherwise
// still touch the server (or the store) being destroyed.
TEST(HttpServer, NoConnectionThreadOutlivesTheServer) {
  // Twenty clients each send an incomplete request and stay open, so their connection threads are
  // blocked waiting when the server is destroyed; the thread count afterwards must equal the count
  // before.
  const std::size_t before = thread_count();
  std::vector<int> clients;
  {
    Server s({{"/index.html", kDocument}});
    for (int i = 0; i < 20; ++i) {
      const int fd = connect_to(s.server.port());
      ASSERT_GE(fd, 0);
      // Half a request: the connection's thread waits for the rest.
      ::send(fd, "GET /index.html HTTP/1.1\r\n", 26, MSG_NOSIGNAL);
      clients.push_back(fd);
    }
    // A complete request is still answered while the half-open connections wait, so they do not
    // block other clients.
    EXPECT_EQ(exchange(s.server.port(), "GET /index.html HTTP/1.1\r\nConnection: close\r\n\r\n").substr(0, 15),
              "HTTP/1.1 200 OK");
  }
  // The clients are still open at this point, so any thread still blocked on one of them would be
  // counted.
  EXPECT_EQ(thread_count(), before);
  for (const int fd : clients) ::close(fd);
}

// The executable prints its address and serves a store file until it is stopped.
TEST(HttpServer, ExecutablePrintsItsAddress) {
  // The child runs the built executable on a store file with port 0 and its standard output sent
  // into a pipe; the parent reads the first line to learn the chosen port.
  const auto dir = std::filesystem::temp_directory_path() / "tessera-serve-test";
  std::filesystem::create_directories(dir);
  const auto bytes = th::testing::store_bytes({{"/index.html", kDocument}});
  std::ofstream(dir / "s.store", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  // In the child, stdout becomes the pipe's write end; _exit(127) runs only if execl failed.
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    const std::string store = (dir / "s.store").string();
    ::execl(TESSERA_SERVE_PATH, "tessera-serve", "--store", store.c_str(), "--port", "0", nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/"))) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(m[1]));
  // The unknown path /x falls back to the document.
  EXPECT_EQ(parse(exchange(port, "GET /x HTTP/1.0\r\n\r\n")).body, kDocument);
  ::kill(pid, SIGTERM);
  // After SIGTERM the executable must exit on its own with status 0 rather than be killed by the
  // signal.
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(out[0]);
  std::filesystem::remove_all(dir);
}
