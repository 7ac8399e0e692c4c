#pragma once
// The one interface between the host and a platform's web-view shell (WebKitGTK in gtk/; a macOS
// adapter implements the same). The shell owns the event loop, the window, the web view, the
// private scheme that serves the store and the script bridge; it also provides the platform's
// link opener and process control.

#include "bridge.hpp"
#include "startup.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

namespace tessera::host {

// The shell could not build or run the application (no display, no web view …).
class ShellError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Prints the page through the platform's print dialog; `done` gets nullopt once the dialog ran,
// else why it could not be opened.
class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  virtual void print_page(std::function<void(std::optional<std::string> error)> done) = 0;
};

// Saves text the page made (a printable packet) where the user chooses in a save dialog; `done`
// gets nullopt when it was saved or the user cancelled, else the error.
class FileSaver {
 public:
  virtual ~FileSaver() = default;
  virtual void save_file(std::string suggested_name, std::string text,
                         std::function<void(std::optional<std::string> error)> done) = 0;
};

class Shell : public LinkOpener, public ProcessControl, public PagePrinter, public FileSaver {
 public:
  // Creates the window from context.config.window, points it at the program origin and runs the
  // event loop until the user quits or restart() ends it.
  virtual void run(const Context& context) = 0;
  // True when the loop ended because of restart(): the caller starts the executable again.
  virtual bool restart_requested() const = 0;

  // Delivers a message to the page's channel `channel` by calling
  // window.__tesseraChannel(channel, message) with `json` as the message. Callable from any
  // thread; messages arrive in the order they were sent, before any later bridge answer.
  virtual void send_to_channel(std::int64_t channel, std::string json) = 0;
  // Runs `listener` on the main thread each time the document starts loading (first load, a
  // reload, a restarted page process): a fresh page holds no handles or channels any more.
  virtual void on_document_start(std::function<void()> listener) = 0;
};

std::unique_ptr<Shell> create_shell();

}  // namespace tessera::host
