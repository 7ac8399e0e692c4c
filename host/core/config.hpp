#pragma once
// The built-in configuration: one record compiled into the host. Nothing is read from disk.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::host {

struct WindowConfig {
  std::string_view label = "main";
  std::string_view address = "index.html";
  std::string_view title = "Tessera";
  int width = 1280, height = 900;
  int min_width = 360, min_height = 600;
  bool resizable = true, decorated = true, visible = true, focused = true;
  bool fullscreen = false, always_on_top = false;
};

struct Config {
  std::string_view product_name = "Tessera";
  // A semantic version; the update check compares the offered release against it.
  std::string_view version = "4.7.1";
  std::string_view identifier = "app.tessera.desktop";
  std::string_view package_name = "tessera-nt-desktop";
  std::string_view description = "A biblical study environment from Kestrel Press.";
  std::vector<std::string> authors;
  WindowConfig window;
  std::string_view security_policy;
  std::array<std::string_view, 5> icons{"icons/32x32.png", "icons/128x128.png",
                                        "icons/128x128@2x.png", "icons/icon.icns",
                                        "icons/icon.ico"};
  // The updater settings (endpoint and signing key) are build settings of host/updater.
};

// The Content-Security-Policy of every HTML document served from the store.
extern const std::string_view kSecurityPolicy;

Config build_config();

}  // namespace tessera::host
