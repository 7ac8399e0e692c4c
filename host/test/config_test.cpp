/*
 * Pins every field of the built-in configuration record and the exact content security policy
 * string.
 */
#include "config.hpp"

#include <gtest/gtest.h>

namespace th = tessera::host;

TEST(Config, BuiltInRecord) {
  const th::Config c = th::build_config();
  EXPECT_EQ(c.product_name, "Tessera");
  EXPECT_EQ(c.version, "4.7.1");
  EXPECT_EQ(c.identifier, "app.tessera.desktop");
  EXPECT_EQ(c.package_name, "tessera-nt-desktop");
  EXPECT_EQ(c.description, "A biblical study environment from Kestrel Press.");
  EXPECT_TRUE(c.authors.empty());
  EXPECT_EQ(c.window.label, "main");
  EXPECT_EQ(c.window.address, "index.html");
  EXPECT_EQ(c.window.title, "Tessera");
  // Width and height are compared as a pair, so swapping them fails the test.
  EXPECT_EQ(std::pair(c.window.width, c.window.height), std::pair(1280, 900));
  EXPECT_EQ(std::pair(c.window.min_width, c.window.min_height), std::pair(360, 600));
  EXPECT_TRUE(c.window.resizable);
  EXPECT_FALSE(c.window.fullscreen);
}

// The policy is compared as one string, so reordering directives or changing a separator fails
// even when the set of directives stays the same.
TEST(Config, SecurityPolicyDirectivesInOrder) {
  EXPECT_EQ(th::build_config().security_policy,
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data:; font-src 'self'; connect-src 'self' ipc:; "
            "object-src 'none'; base-uri 'none'; frame-src 'none'; form-action 'self'");
}
