/*
 * Parses strict semantic version text into a Version and orders versions by precedence.
 * parse_version splits off build metadata at the first '+' and then a pre-release at the first
 * '-', and it requires exactly three numeric core parts. compare ranks the core numbers first,
 * then a release above its pre-releases, then pre-release identifiers one at a time.
 */
#include "semver.hpp"

#include <algorithm>
#include <limits>

namespace tessera::updater {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_digit); }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::optional<std::uint64_t> parse_number(std::string_view s) {
  // Leading zeros such as "01" are refused, and the overflow test stops at the 64-bit maximum:
  // "18446744073709551615" parses, but "18446744073709551616" does not.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : s) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Splits on '.', requiring every identifier to be non-empty and made of [0-9A-Za-z-].
std::optional<std::vector<std::string>> split_identifiers(std::string_view s) {
  std::vector<std::string> out;
  while (true) {
    const auto dot = s.find('.');
    const auto part = s.substr(0, dot);
    // An empty part refuses "1..2", a leading dot and a trailing dot alike.
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return std::nullopt;
    out.emplace_back(part);
    if (dot == std::string_view::npos) return out;
    s.remove_prefix(dot + 1);
  }
}

int compare_identifier(const std::string& a, const std::string& b) {
  const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // No leading zeros, so the longer number is the larger; this also covers numbers past 64 bits.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  // Numeric identifiers rank below alphanumeric ones, so "1" comes before "alpha", and
  // alphanumeric ones compare by byte value, which puts "RC" before "rc".
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <typename T>
int three_way(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  Version v;
  // The '+' is looked for first, so "1.0.0+build-5" has the build "build-5" and no pre-release;
  // build identifiers may keep leading zeros.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    if (!split_identifiers(text.substr(plus + 1))) return std::nullopt;
    v.build = std::string(text.substr(plus + 1));
    text = text.substr(0, plus);
  }
  // The first '-' starts the pre-release, so "1.0.0-rc-1" has the single identifier "rc-1".
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    auto pre = split_identifiers(text.substr(dash + 1));
    if (!pre) return std::nullopt;
    for (const auto& id : *pre) {
      if (all_digits(id) && id.size() > 1 && id[0] == '0') return std::nullopt;
    }
    v.prerelease = std::move(*pre);
    text = text.substr(0, dash);
  }
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const auto number = parse_number(text.substr(0, dot));
    if (!number) return std::nullopt;
    *parts[i] = *number;
    text = i < 2 ? text.substr(dot + 1) : std::string_view{};
  }
  return v;
}

int Version::compare(const Version& other) const {
  if (int c = three_way(major, other.major)) return c;
  if (int c = three_way(minor, other.minor)) return c;
  if (int c = three_way(patch, other.patch)) return c;
  // A pre-release ranks below the release itself.
  if (prerelease.empty() && other.prerelease.empty()) return 0;
  if (prerelease.empty()) return 1;
  if (other.prerelease.empty()) return -1;
  const auto n = std::min(prerelease.size(), other.prerelease.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (int c = compare_identifier(prerelease[i], other.prerelease[i])) return c;
  }
  // When the shared identifiers are equal, the longer list ranks higher, so "1.0.0-alpha" is below
  // "1.0.0-alpha.1".
  return three_way(prerelease.size(), other.prerelease.size());
}

}  // namespace tessera::updater
