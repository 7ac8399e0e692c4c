#pragma once
// The host bridge: the page sends one JSON object per call, {"op": "<name>", …arguments},
// and gets back a result or a failure message. Only the operations granted to the calling
// window exist for it; everything else is refused. The shell adapters turn their platform's
// script messages into dispatch() calls and the Reply back into the page's promise.
//
// Operations of the window `main`:
//   openUrl        {url: string}   → null    only "https://…" addresses
//   version        {}              → "4.7.1"
//   restart        {}              → never answers: the program relaunches
//   releaseHandle  {handle: number}→ null    drops a host-side handle (update downloads);
//                                            an unknown handle is no error
// The updater adds updateCheck, updateDownload, updateInstall and updateDownloadAndInstall; the
// desktop program adds print {} → null (the system print dialog for the page) and
// saveFile {name: string, text: string} → null (a save dialog; cancelling is no error).

#include "config.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::host {

// The answer to one call. Only the first resolve or reject counts; implementations deliver it
// to the page on the thread that owns the page.
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void resolve(std::string json) = 0;  // JSON text of the result, "null" for nothing
  virtual void reject(std::string message) = 0;
};

// A parsed call: the operation name and its arguments.
class Message {
 public:
  // nullopt unless `json` is an object with a string "op".
  static std::optional<Message> parse(std::string_view json);
  ~Message();
  Message(Message&&) noexcept;
  Message& operator=(Message&&) noexcept;

  const std::string& op() const { return op_; }
  std::optional<std::string> string(std::string_view name) const;
  // An integer argument; nullopt when absent, fractional or out of range.
  std::optional<std::int64_t> integer(std::string_view name) const;
  const std::string& json() const { return json_; }

 private:
  Message() = default;
  struct Document;
  std::unique_ptr<Document> doc_;
  std::string op_, json_;
};

using Operation = std::function<void(const Message&, std::shared_ptr<Reply>)>;

class Bridge {
 public:
  // Makes `op` available to the window labelled `window`.
  void grant(std::string_view window, std::string_view op, Operation fn);
  // Runs one call from `window`; every refusal goes back through `reply`.
  void dispatch(std::string_view window, std::string_view json,
                const std::shared_ptr<Reply>& reply) const;

 private:
  std::map<std::pair<std::string, std::string>, Operation, std::less<>> ops_;
};

// Something that hands the page numbered host-side objects (the updater's downloads).
class HandleOwner {
 public:
  virtual ~HandleOwner() = default;
  // Drops the object; a handle the owner does not know is ignored.
  virtual void release(std::uint32_t handle) = 0;
};

// Opens an address in the user's default browser; calls `done` with nullopt on success or the
// platform's error text.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void open(const std::string& url,
                    std::function<void(std::optional<std::string> error)> done) = 0;
};

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  // Ends the event loop and starts the same executable again.
  virtual void restart() = 0;
};

// Nullopt when `url` may be handed to the browser, else the refusal message.
std::optional<std::string> check_browser_address(std::string_view url);

// Grants the window's operations other than the updater's. releaseHandle passes the handle to
// every owner in `handle_owners` (the updater adds itself there).
void install_standard_operations(Bridge& bridge, const Config& config, LinkOpener& opener,
                                 ProcessControl& control,
                                 const std::vector<HandleOwner*>& handle_owners);

}  // namespace tessera::host
