#include "config.hpp"

namespace tessera::host {

// The shell answers the bridge through the web view's own message handlers, so no local bridge
// origin is needed in connect-src.
const std::string_view kSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; font-src 'self'; connect-src 'self' ipc:; object-src 'none'; "
    "base-uri 'none'; frame-src 'none'; form-action 'self'";

Config build_config() {
  Config c;
  c.security_policy = kSecurityPolicy;
  return c;
}

}  // namespace tessera::host
