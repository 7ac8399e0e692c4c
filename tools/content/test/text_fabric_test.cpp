/*
 * Tests the Text-Fabric feature parser. It checks how the parser numbers nodes from consecutive
 * lines, jumps, ranges and escapes, and that it rejects malformed files. It also checks that
 * object types become contiguous node ranges.
 */
#include "analysis/text_fabric.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tc = tessera::content;

TEST(TextFabric, ReadsConsecutiveValuesJumpsRangesAndEscapes) {
  // Values after the header's blank line are numbered from 1. The empty line is node 2, which has
  // no value. "7\tseven" jumps to node 7, "eight" then follows as node 8, and "10-12" gives nodes
  // 10, 11 and 12 the same value.
  const auto feature = tc::TextFabricFeature::parse(
      "@node\n@valueType=str\n@version=0.4.1\n\n"
      "alpha\n"
      "\n"          // node 2: no value
      "a\\tb\\\\c\n"  // node 3: escaped tab and backslash
      "7\tseven\n"  // jump to node 7
      "eight\n"
      "10-12\tmany\n",
      "test.tf");
  EXPECT_EQ(feature.header().at("version"), "0.4.1");
  EXPECT_EQ(feature.value(1), "alpha");
  // find() returns nullptr where a node has no value, so it is used instead of value() for the
  // gaps.
  EXPECT_EQ(feature.find(2), nullptr);
  EXPECT_EQ(feature.value(3), "a\tb\\c");
  // Nodes 4 to 6 are skipped by the jump to 7 and have no value.
  EXPECT_EQ(feature.find(4), nullptr);
  EXPECT_EQ(feature.value(7), "seven");
  EXPECT_EQ(feature.value(8), "eight");
  EXPECT_EQ(feature.find(9), nullptr);
  for (int node : {10, 11, 12}) EXPECT_EQ(feature.value(node), "many") << node;
  EXPECT_EQ(feature.max_node(), 12);
  EXPECT_EQ(feature.find(13), nullptr);
  // Node 0 lies before the first node, so it has no value, just like node 13 past max_node().
  EXPECT_EQ(feature.find(0), nullptr);
}

TEST(TextFabric, RejectsMalformedFiles) {
  for (const char* text : {
           "@node\nvalue\n",              // no blank line after the header
           "@node\n\n5\tfive\n3\tthree\n",  // node numbers going backwards
           "@node\n\n4-2\tbad\n",          // reversed range
           "@node\n\nx\tbad\n",            // not a node number
           "node\n\nvalue\n",              // header line without @
       }) {
    // Each malformed text must throw runtime_error; the << prints the failing case.
    EXPECT_THROW(tc::TextFabricFeature::parse(text, "bad.tf"), std::runtime_error) << text;
  }
}

TEST(TextFabric, ObjectTypesAreNodeRanges) {
  const auto otype = tc::TextFabricFeature::parse("@node\n\n1-5\tw\n6\tbook\n7-8\tverse\n", "otype.tf");
  // Each otype value maps to the first and last node of its range, for example "w" covers nodes 1
  // to 5.
  const auto types = tc::text_fabric_object_types(otype);
  ASSERT_EQ(types.count("w"), 1u);
  EXPECT_EQ(types.at("w").first, 1);
  EXPECT_EQ(types.at("w").last, 5);
  EXPECT_EQ(types.at("verse").first, 7);
  EXPECT_EQ(types.at("verse").last, 8);

  // Here "w" covers nodes 1-2 and then node 4, which is not one contiguous range, so building the
  // map throws.
  const auto split = tc::TextFabricFeature::parse("@node\n\n1-2\tw\n3\tbook\n4\tw\n", "otype.tf");
  EXPECT_THROW(tc::text_fabric_object_types(split), std::runtime_error);
}
