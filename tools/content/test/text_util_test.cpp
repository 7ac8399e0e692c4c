// Text helpers the importers share.

#include "rp2018_import.hpp"
#include "text_util.hpp"
#include "xml_reader.hpp"

#include <gtest/gtest.h>

namespace tc = tessera::content;

namespace {

// The accumulator drops leading and trailing spaces. space() between pieces gives one space, while
// "two" and "three" have no whitespace between them and so join.
TEST(TextUtil, WhitespaceAndCharacterReferences) {
  EXPECT_EQ(tc::collapse_whitespace("  a \n\t b  "), "a b");
  tc::TextAccumulator acc;
  acc.append(" one ");
  acc.space();
  acc.append("  two");
  acc.append("three ");
  EXPECT_EQ(acc.text(), "one twothree");
  // Only well-formed numeric references are decoded. &#0;, the surrogate &#xD800;, the named &amp;
  // and &#12 without its ';' all stay as written.
  EXPECT_EQ(tc::decode_numeric_references("Am&#333;s &#x5D0; &#0; &#xD800; &amp; &#12"), "Amōs א &#0; &#xD800; &amp; &#12");
}

TEST(TextUtil, NormalisationAndUtf16Lengths) {
  EXPECT_EQ(tc::nfc("e\xCC\x81"), "\xC3\xA9");  // e + combining acute -> é
  // The byte after \xC3 is not a continuation byte, so the text is invalid UTF-8 and nfc throws.
  EXPECT_THROW(tc::nfc("\xC3("), std::runtime_error);
  EXPECT_FALSE(tc::valid_utf8("\xED\xA0\x80"));  // an encoded surrogate
  EXPECT_FALSE(tc::valid_utf8("\xC0\x80"));      // overlong
  EXPECT_TRUE(tc::valid_utf8("λόγος"));
  // The curly quotes are three bytes each in UTF-8 but one UTF-16 unit each, so the count is
  // 1+1+1+1 = 4.
  EXPECT_EQ(tc::utf16_length("a“b”"), 4);
  EXPECT_EQ(tc::utf16_length("𝔄"), 2);  // outside the basic plane: a surrogate pair
}

TEST(Csv, QuotedFieldsAndLines) {
  // The header line is row 0. The quoted field keeps its comma and turns doubled quotes into one,
  // and the CRLF ending is accepted.
  const auto rows = tc::parse_csv("chapter,verse,text\n1,1,\"a, \"\"b\"\"\"\r\n1,2,plain\n", "x.csv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].fields[2], "a, \"b\"");
  EXPECT_EQ(rows[2].fields[2], "plain");
  EXPECT_EQ(rows[2].line, 3);
  // A quote that is never closed makes parse_csv throw.
  EXPECT_THROW(tc::parse_csv("a,\"open\n", "x.csv"), std::runtime_error);
}

TEST(XmlReader, EventsEntitiesAndErrors) {
  tc::XmlReader reader("<?xml version=\"1.0\"?>\n<!-- c -->\n<a x='1' y=\"&lt;\">t&amp;&#955;<b/></a>", "t.xml");
  auto e = reader.next();
  while (e.kind == tc::XmlEvent::Kind::text) e = reader.next();  // line breaks around the comment
  EXPECT_EQ(e.name, "a");
  EXPECT_EQ(*e.attribute("y"), "<");
  // The start tag of <a> is on the third line, after the declaration and the comment lines.
  EXPECT_EQ(e.line, 3);
  e = reader.next();
  EXPECT_EQ(e.text, "t&λ");
  e = reader.next();
  EXPECT_TRUE(e.self_closing);
  EXPECT_EQ(reader.next().kind, tc::XmlEvent::Kind::end);
  EXPECT_EQ(reader.next().kind, tc::XmlEvent::Kind::eof);
  tc::XmlReader bad("<a>&nbsp;</a>", "bad.xml");
  bad.next();
  // &nbsp; is not one of XML's predefined entities, so reading the text after <a> throws.
  EXPECT_THROW(bad.next(), std::runtime_error);
}

}  // namespace
