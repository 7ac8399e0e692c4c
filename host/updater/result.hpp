#pragma once
// Errors as values for the updater: every expected failure (network, bad manifest, bad signature,
// failed install) is a Result with a code and a readable message. The bridge turns the message
// into the page's rejection; the panel shows its own fixed sentences.

#include <string>
#include <utility>
#include <variant>

namespace tessera::updater {

enum class ErrorCode {
  InvalidSettings,   // endpoint or public key unusable
  Network,           // could not connect, TLS, time-out, interrupted transfer
  HttpStatus,        // reply outside 200-299
  InvalidManifest,   // not an update manifest
  MissingTarget,     // manifest has no entry for this platform
  InvalidSignature,  // signature or key text that does not decode
  Verification,      // signature does not match
  Install,           // unpacking or replacing the installed directory
  UnknownHandle,     // released or never issued
  Busy,              // another transfer runs on the same handle
};

struct Error {
  ErrorCode code;
  std::string message;
};

template <typename T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : v_(std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const Error& error() const { return std::get<1>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error> v_;
};

struct Ok {};
using Status = Result<Ok>;

inline Error make_error(ErrorCode code, std::string message) { return Error{code, std::move(message)}; }

}  // namespace tessera::updater
