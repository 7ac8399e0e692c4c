#pragma once
// Semantic versions (semver.org 2.0.0): parsing and precedence. The update check offers a
// release only when its version has higher precedence than the running one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::updater {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers after '-'
  std::string build;                    // after '+'; ignored by precedence

  // Negative, zero or positive as *this has lower, equal or higher precedence than other.
  int compare(const Version& other) const;
  bool operator<(const Version& other) const { return compare(other) < 0; }
  bool newer_than(const Version& other) const { return compare(other) > 0; }
};

// Strict form: "MAJOR.MINOR.PATCH[-pre][+build]", no leading zeros, no "v" prefix.
std::optional<Version> parse_version(std::string_view text);

}  // namespace tessera::updater
