#pragma once
// HTTPS requests for the updater (libcurl). Only https is spoken, redirects included, and the
// system's certificate store is trusted unless a test supplies its own certificate.

#include "result.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessera::updater {

struct HttpOptions {
  std::string ca_file;                     // when set, trust only this certificate file
  std::chrono::milliseconds timeout{0};    // whole request; zero means none
  std::chrono::milliseconds stall{30000};  // fail when no byte arrives for this long
  const std::atomic<bool>* cancel = nullptr;  // when set and true, the transfer stops
};

struct HttpReply {
  long status = 0;
  std::string body;
};

// GET that reports any status; fails only when no reply arrives or the body exceeds max_body.
Result<HttpReply> http_get(const std::string& url, const std::vector<std::string>& headers,
                           const HttpOptions& options, std::size_t max_body);

struct DownloadSink {
  // Once, before any data: the announced length, or nullopt when the server gives none.
  std::function<void(std::optional<std::uint64_t>)> started;
  // Each chunk as it arrives; returning false cancels the transfer.
  std::function<bool(std::span<const std::uint8_t>)> data;
};

// GET whose body streams into the sink; a status outside 200-299 fails.
Status http_download(const std::string& url, const HttpOptions& options, const DownloadSink& sink);

}  // namespace tessera::updater
