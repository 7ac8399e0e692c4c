/*
 * Wraps libcurl easy handles for two kinds of request. make_handle applies the shared settings:
 * https for requests and redirects, at most 5 redirects, no proxy, a connect timeout, optional
 * total timeout, stall detection, cancellation and an optional CA file. http_get buffers the body
 * up to a limit; http_download streams it to a DownloadSink. Each transfer runs on the calling
 * thread in curl_easy_perform. Its write callback gets a per-call state struct through WRITEDATA,
 * and returning less than the chunk length aborts the transfer. The callers tell such aborts apart
 * through flags in that state.
 */
#include "http.hpp"

#include <curl/curl.h>

#include <memory>

namespace tessera::updater {
namespace {

// ok records whether global initialisation succeeded; the static instance lives for the whole
// process.
struct CurlGlobal {
  CurlGlobal() { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }
  bool ok = false;
};

bool curl_ready() {
  static const CurlGlobal global;  // curl_global_init is not thread-safe; a local static is
  return global.ok;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// curl calls this periodically during the transfer, so setting the flag stops the transfer at the
// next call.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel->load() ? 1 : 0;  // non-zero aborts the transfer
}

// errbuf must stay valid until the transfer ends, because curl writes its message there; both
// callers keep it on their own stack.
Result<CurlHandle> make_handle(const std::string& url, const HttpOptions& options, char* errbuf) {
  if (!curl_ready()) return make_error(ErrorCode::Network, "the network library could not start");
  CurlHandle c(curl_easy_init());
  if (!c) return make_error(ErrorCode::Network, "the network library could not start");
  CURL* h = c.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Straight to the endpoint: an empty proxy turns off the proxies libcurl reads from the environment.
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads
  curl_easy_setopt(h, CURLOPT_USERAGENT, "tessera-updater");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
  if (options.timeout.count() > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  if (options.stall.count() > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, rounded up: 30000 ms gives 30 and 1500 ms gives 2; with a limit of 1 byte per
    // second, that many seconds below the limit fail the transfer.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>((options.stall.count() + 999) / 1000));
  }
  if (options.cancel != nullptr) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    // curl takes the pointer as void*; on_progress only loads it.
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.cancel));
  }
  if (!options.ca_file.empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_file.c_str());
    // A null CA path leaves only the given file as the source of trust.
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }
  return c;
}

// curl's detailed message in errbuf is used when it has one, its generic code text otherwise.
Error transfer_error(CURLcode code, const char* errbuf) {
  std::string message = errbuf[0] ? errbuf : curl_easy_strerror(code);
  return make_error(ErrorCode::Network, "the transfer failed: " + message);
}

struct GetState {
  std::string body;
  std::size_t max_body;
  bool too_large = false;
};

// The check comes before the append, so body never exceeds max_body: with max_body 1000, a body of
// 900 and a chunk of 200, the chunk is refused and too_large set.
size_t on_get_data(char* ptr, size_t size, size_t n, void* user) {
  auto* state = static_cast<GetState*>(user);
  const size_t len = size * n;
  if (state->body.size() + len > state->max_body) {
    state->too_large = true;
    return 0;  // aborts the transfer
  }
  state->body.append(ptr, len);
  return len;
}

struct DownloadState {
  CURL* handle;
  const DownloadSink* sink;
  bool started = false;
  bool cancelled = false;

  // Runs at most once; a length of -1 (none announced) becomes nullopt.
  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (sink->started) sink->started(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
  }
};

size_t on_download_data(char* ptr, size_t size, size_t n, void* user) {
  auto* state = static_cast<DownloadState*>(user);
  const size_t len = size * n;
  // Called before the first chunk is handed on, so the sink sees started before any data.
  state->start();
  if (state->sink->data && !state->sink->data({reinterpret_cast<const std::uint8_t*>(ptr), len})) {
    state->cancelled = true;
    return 0;
  }
  return len;
}

}  // namespace

// Any HTTP status, 404 included, comes back as a reply; only transfer failures and oversize bodies
// are errors.
Result<HttpReply> http_get(const std::string& url, const std::vector<std::string>& headers,
                           const HttpOptions& options, std::size_t max_body) {
  char errbuf[CURL_ERROR_SIZE] = {};
  auto handle = make_handle(url, options, errbuf);
  if (!handle) return handle.error();
  CURL* h = handle->get();
  Slist list;
  for (const auto& header : headers) {
    // curl_slist_append returns the list head to keep; release and reset hand that head to list
    // without freeing it. When the append fails, the old list is still owned and is freed on
    // return.
    curl_slist* next = curl_slist_append(list.get(), header.c_str());
    if (!next) return make_error(ErrorCode::Network, "out of memory");
    list.release();
    list.reset(next);
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
  GetState state{{}, max_body};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_get_data);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  const CURLcode code = curl_easy_perform(h);
  // Checked before code, because the refused chunk makes the transfer end with a write error.
  if (state.too_large) return make_error(ErrorCode::InvalidManifest, "the reply is too large to be a manifest");
  if (code != CURLE_OK) return transfer_error(code, errbuf);
  HttpReply reply;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.body = std::move(state.body);
  return reply;
}

Status http_download(const std::string& url, const HttpOptions& options, const DownloadSink& sink) {
  char errbuf[CURL_ERROR_SIZE] = {};
  auto handle = make_handle(url, options, errbuf);
  if (!handle) return handle.error();
  CURL* h = handle->get();
  DownloadState state{h, &sink};
  // With this option, statuses of 400 and above end the transfer as CURLE_HTTP_RETURNED_ERROR.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_download_data);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  const CURLcode code = curl_easy_perform(h);
  if (state.cancelled) return make_error(ErrorCode::Network, "the download was stopped");
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return make_error(ErrorCode::HttpStatus, "the download answered with status " + std::to_string(status));
  }
  if (code != CURLE_OK) return transfer_error(code, errbuf);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Catches the statuses FAILONERROR lets through, such as 1xx or a 3xx that was not followed.
  if (status < 200 || status > 299) {
    return make_error(ErrorCode::HttpStatus, "the download answered with status " + std::to_string(status));
  }
  state.start();  // an empty body still starts, so every download reports Started
  return Ok{};
}

}  // namespace tessera::updater
