/*
 * Tests parse_version's strict semantic-version grammar and the ordering given by newer_than and
 * compare.
 */
#include "semver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tu = tessera::updater;

TEST(Semver, ParsesTheStrictForm) {
  // Prerelease is split at dots into identifiers, while build metadata is kept as one string.
  const auto v = tu::parse_version("4.7.12-rc.1+build.7");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 4u);
  EXPECT_EQ(v->minor, 7u);
  EXPECT_EQ(v->patch, 12u);
  EXPECT_EQ(v->prerelease, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(v->build, "build.7");

  // The last good case is the largest major number accepted; the same number plus one is among the
  // bad cases.
  for (const char* good : {"0.0.0", "4.7.1", "1.0.0-0.3.7", "1.0.0-x-y-z.--", "1.0.0+001", "18446744073709551615.0.0"}) {
    EXPECT_TRUE(tu::parse_version(good)) << good;
  }
  // Leading zeros, empty identifiers, missing parts, a "v" prefix and any surrounding whitespace
  // or newline are all rejected.
  for (const char* bad : {"", "4", "4.7", "4.7.1.0", "v4.7.1", " 4.7.1", "4.7.1 ", "04.7.1", "4.07.1", "4.7.-1",
                          "4.7.1-", "4.7.1-rc..1", "4.7.1-01", "4.7.1+", "4.7.1+a..b", "4.7.1-rc_1", "a.b.c",
                          "18446744073709551616.0.0", "4.7.1\n"}) {
    EXPECT_FALSE(tu::parse_version(bad)) << bad;
  }
}

TEST(Semver, OrdersByPrecedence) {
  // Each is lower than the next (the chain from semver.org, plus numeric fields past 9).
  const std::vector<std::string> chain{"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                                       "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0",
                                       "1.0.1",        "1.9.0",         "1.10.0",           "2.0.0"};
  // Each adjacent pair is checked in both directions, so equal or reversed results both fail.
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    const auto a = tu::parse_version(chain[i]), b = tu::parse_version(chain[i + 1]);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(b->newer_than(*a)) << chain[i + 1] << " > " << chain[i];
    EXPECT_FALSE(a->newer_than(*b)) << chain[i] << " < " << chain[i + 1];
  }
  // Build metadata does not count; a long numeric identifier still compares as a number.
  EXPECT_EQ(tu::parse_version("4.7.1+a")->compare(*tu::parse_version("4.7.1+b")), 0);
  // A 21-digit identifier still beats 99 numerically, although as text "1" would sort before "9".
  EXPECT_TRUE(tu::parse_version("1.0.0-100000000000000000000")->newer_than(*tu::parse_version("1.0.0-99")));
}
