/*
 * Checks how a request path is resolved against a store into the answer's status, served key,
 * content type, security policy flag and caching header. It also checks the single steps tested on
 * their own: candidate keys, percent decoding, lossy UTF-8 repair, type detection and the font
 * preload Link value. Every store is built in memory through OwnedStore, so the expected body of
 * each answer is read back from the same store through Store::read. respond() is the entry point
 * used by most cases; candidate_keys, percent_decode, utf8_lossy, content_type, is_immutable_key
 * and font_preload_links are called directly.
 */
#include "resolve.hpp"

#include "store_fixture.hpp"

#include <gtest/gtest.h>

namespace th = tessera::host;
using th::testing::OwnedStore;

namespace {

const std::string kDocument = "<!doctype html><title>Tessera</title>";
// Byte prefixes that content_type recognises as image/png and image/jpeg respectively, as the
// cases below show; the explicit length keeps their embedded zero bytes.
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
const std::string kJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);

// Besides ordinary app files, this includes keys with a space and with non-ASCII bytes to test
// decoding, and guide.html and help/index.html to test the fallbacks.
std::map<std::string, std::string> app_files() {
  return {
      {"/index.html", kDocument},
      {"/assets/index-7XQk4XHq.js", "export {};"},
      {"/assets/index-DwTJsP4S.css", "body{}"},
      {"/assets/search.worker-DugWy3dv.js", "self.onmessage=null;"},
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", "{\"releaseId\":\"bsb-2026-09-05-m2-v1\"}"},
      {"/library/search/shard-0.bin", std::string("\x1F\x8B\x08\0", 4)},
      {"/visuals/r/assets/plate.jpg", kJpeg},
      {"/visuals/r/assets/mislabelled.jpg", kPng},
      {"/branding/imprint.png", kPng},
      {"/fonts/tessera-ui-v1/serif.woff2", "wOF2\0\1\0\0"},
      {"/fonts/tessera-ui-v1/OFL.txt", "SIL Open Font License"},
      {"/kp/notice.md", "# Notice"},
      {"/library/a b.json", "{\"space\":true}"},
      {"/library/\xCE\xB1.json", "{\"alpha\":true}"},
      {"/library/\xEF\xBF\xBD.json", "{\"replacement\":true}"},
      {"/guide.html", "<!doctype html><p>guide</p>"},
      {"/help/index.html", "<!doctype html><p>help</p>"},
      {"/desktop-content.json", "{}"},
  };
}

}  // namespace

// Every path answers 200; each case fixes the key actually served, its type, and whether the
// policy applies, which happens exactly where text/html is served. A query or fragment is cut
// before lookup. A path that leaves no existing key, such as a trailing double slash (only one is
// dropped) or an escape that decodes to three replacement characters, gets the document.
TEST(Resolve, RequestPathsReachTheirEntryTypeAndPolicy) {
  const OwnedStore s(app_files());
  struct Case {
    const char* path;
    const char* key;
    const char* type;
    bool policy;
  } cases[] = {
      {"/", "/index.html", "text/html", true},
      {"", "/index.html", "text/html", true},
      {"/index.html", "/index.html", "text/html", true},
      {"/read/GEN/1?translation=BSB", "/index.html", "text/html", true},
      {"/read/JHN/3#v16", "/index.html", "text/html", true},
      {"/library", "/index.html", "text/html", true},
      {"/library/", "/index.html", "text/html", true},
      {"/greek", "/index.html", "text/html", true},
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", "/corpus/bsb-2026-09-05-m2-v1/JHN/3.json",
       "application/json", false},
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json?fresh=1",
       "/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", "application/json", false},
      // A missing chapter is answered with the document, whose loader then reports it.
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/99.json", "/index.html", "text/html", true},
      {"/corpus/x/y.json", "/index.html", "text/html", true},
      {"/assets/index-7XQk4XHq.js", "/assets/index-7XQk4XHq.js", "text/javascript", false},
      {"/assets/search.worker-DugWy3dv.js", "/assets/search.worker-DugWy3dv.js",
       "text/javascript", false},
      {"/assets/index-DwTJsP4S.css", "/assets/index-DwTJsP4S.css", "text/css", false},
      {"/library/search/shard-0.bin", "/library/search/shard-0.bin", "application/octet-stream",
       false},
      {"/visuals/r/assets/plate.jpg", "/visuals/r/assets/plate.jpg", "image/jpeg", false},
      {"/visuals/r/assets/mislabelled.jpg", "/visuals/r/assets/mislabelled.jpg", "image/png",
       false},
      {"/branding/imprint.png", "/branding/imprint.png", "image/png", false},
      {"/fonts/tessera-ui-v1/serif.woff2", "/fonts/tessera-ui-v1/serif.woff2", "font/woff2",
       false},
      {"/fonts/tessera-ui-v1/OFL.txt", "/fonts/tessera-ui-v1/OFL.txt", "text/plain; charset=utf-8",
       false},
      {"/kp/notice.md", "/kp/notice.md", "text/markdown; charset=utf-8", false},
      {"/desktop-content.json", "/desktop-content.json", "application/json", false},
      // Percent-escapes are decoded before the lookup.
      {"/library/a%20b.json", "/library/a b.json", "application/json", false},
      {"/library/%CE%B1.json", "/library/\xCE\xB1.json", "application/json", false},
      {"/library/%ce%b1.json", "/library/\xCE\xB1.json", "application/json", false},
      {"/%69ndex.html", "/index.html", "text/html", true},
      // Bytes that are not UTF-8 become U+FFFD.
      {"/library/%FF.json", "/library/\xEF\xBF\xBD.json", "application/json", false},
      {"/library/%CE.json", "/library/\xEF\xBF\xBD.json", "application/json", false},
      {"/library/%ED%A0%80.json", "/index.html", "text/html", true},  // three U+FFFD
      // Fallbacks: key.html, then key/index.html.
      {"/guide", "/guide.html", "text/html", true},
      {"/guide/", "/guide.html", "text/html", true},
      {"/help", "/help/index.html", "text/html", true},
      {"/help/", "/help/index.html", "text/html", true},
      // Only one trailing "/" is dropped; no path leaves the store.
      {"/library/a%20b.json//", "/index.html", "text/html", true},
      {"/../index.html", "/index.html", "text/html", true},
      {"/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html", true},
      {"//index.html", "/index.html", "text/html", true},
  };
  for (const auto& c : cases) {
    const th::Response r = th::respond(s.store, c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.key, c.key) << c.path;
    EXPECT_EQ(r.content_type, c.type) << c.path;
    EXPECT_EQ(r.security_policy, c.policy) << c.path;
    // The body must equal the stored entry for the expected key.
    EXPECT_EQ(r.body.view(), s.store.find(c.key).has_value()
                                 ? std::string(th::Store::read(*s.store.find(c.key))->view())
                                 : "")
        << c.path;
  }
}

// For /read/GEN/1/?translation=BSB the query and the one trailing slash are dropped, giving
// /read/GEN/1. The candidates are then that key, key.html, key/index.html and finally the
// document.
TEST(Resolve, CandidateKeysFollowTheFallbackOrder) {
  const auto c = th::candidate_keys("/read/GEN/1/?translation=BSB");
  EXPECT_EQ(c.key, "/read/GEN/1");
  EXPECT_EQ(std::vector<std::string>(std::begin(c.keys), std::end(c.keys)),
            (std::vector<std::string>{"/read/GEN/1", "/read/GEN/1.html", "/read/GEN/1/index.html",
                                      "/index.html"}));
}

// A % not followed by two hex digits is kept literally and scanning goes on from the next
// character, so %%41 gives % then A. Hex digits are accepted in either case, and %2F and %00 are
// decoded like any other escape.
TEST(Resolve, PercentDecodingKeepsMalformedEscapes) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"a%20b", "a b"},  {"%41%42", "AB"},   {"%", "%"},      {"%4", "%4"},
      {"%zz", "%zz"},    {"100%", "100%"},   {"%%41", "%A"},  {"%2F", "/"},
      {"%00", std::string(1, '\0')},         {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(th::percent_decode(c.in), c.out) << c.in;
}

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD. A truncated lead byte
// together with its valid continuation counts as one, while each byte that cannot continue a valid
// sequence at its position gives its own.
TEST(Resolve, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "abc"},
      {"\xCE\xB1", "\xCE\xB1"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xFF", R},
      {"\xC0\xAF", R + R},                     // overlong forms are never valid
      {"\xE2\x82", R},                         // a truncated sequence is one replacement
      {"\xE2\x82x", R + "x"},
      {"\xED\xA0\x80", R + R + R},             // surrogates
      {"\xF4\x90\x80\x80", R + R + R + R},     // beyond U+10FFFF
      {"\xCE\xB1\x80\xCE\xB2", "\xCE\xB1" + R + "\xCE\xB2"},
  };
  for (const auto& c : cases) EXPECT_EQ(th::utf8_lossy(c.in), c.out);
}

// Without /index.html only exact keys are served; every path that would fall back to the document
// gets 500, an error text and no policy flag.
TEST(Resolve, AStoreWithoutTheDocumentAnswersWithAnErrorStatus) {
  const OwnedStore s(std::map<std::string, std::string>{{"/a.json", "{}"}});
  EXPECT_EQ(th::respond(s.store, "/a.json").status, 200);
  for (const char* path : {"/", "/read/GEN/1", "/b.json"}) {
    const auto r = th::respond(s.store, path);
    EXPECT_EQ(r.status, 500) << path;
    EXPECT_FALSE(r.security_policy);
    EXPECT_FALSE(r.error.empty());
  }
}

// One entry's stored bytes cannot be read back to its declared size of 40. That request fails with
// 500 and an error naming its key, yet the document entry next to it still reads normally.
TEST(Resolve, ABrokenEntryAnswersWithAnErrorStatusAndTheRestStillServes) {
  std::vector<tessera::content::StoreInput> inputs{
      {"/index.html", tessera::content::brotli_compress(kDocument, 5), kDocument.size()},
      {"/broken.json", {0x1B, 0xFF, 0xFF, 0xFF, 0x00}, 40},
  };
  std::ostringstream out;
  tessera::content::write_store(out, std::move(inputs));
  const std::string text = out.str();
  // Raw keeps the written store bytes as they are, whereas the map constructor would build and
  // compress a store again.
  const OwnedStore s(OwnedStore::Raw(std::vector<std::uint8_t>(text.begin(), text.end())));
  const auto broken = th::respond(s.store, "/broken.json");
  EXPECT_EQ(broken.status, 500);
  EXPECT_NE(broken.error.find("/broken.json"), std::string::npos);
  EXPECT_EQ(th::respond(s.store, "/").body.view(), kDocument);
}

// Recognised leading bytes take priority over the extension, so kPng under .json is image/png.
// Otherwise the extension decides, in any letter case. An unknown or missing extension gives
// application/octet-stream.
TEST(Resolve, ContentTypeComesFromLeadingBytesBeforeTheExtension) {
  struct Case {
    const char* key;
    std::string lead;
    const char* type;
  } cases[] = {
      {"/x.bin", kJpeg, "image/jpeg"},
      {"/x.json", kPng, "image/png"},
      {"/x", "GIF89a", "image/gif"},
      {"/x", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"/x", "wOFF", "font/woff"},
      {"/x", "OTTO", "font/otf"},
      {"/x.JSON", "{}", "application/json"},
      {"/x.Html", "<p>", "text/html"},
      {"/x.htm", "<p>", "text/html"},
      {"/x.mjs", "", "text/javascript"},
      {"/x.svg", "<svg", "image/svg+xml"},
      {"/x.unknown", "??", "application/octet-stream"},
      {"/noextension", "{}", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(th::content_type(c.key, c.lead), c.type) << c.key;
}

// Content-named files are kept for good, files of a release folder for a while, and the document
// (also every address answered with it, such as a missing chapter) and unversioned files never.
TEST(Resolve, CachingFollowsWhatANameSaysAboutTheContent) {
  // Adds keys that look versioned but are not release folders, to mark the edges of the release
  // rule.
  auto files = app_files();
  files["/editorial/variants.json"] = "{}";
  files["/analysis/nestle-analysis-1.3-m3-v1/JHN/3.json"] = "{}";
  files["/library/encyclopedias/isbe-2026-10-01-v12/A/aaron.json"] = "{}";
  files["/library/v1/a.json"] = "{}";
  files["/library/notes-v1x/a.json"] = "{}";
  files["/library/index-v1.json"] = "{}";
  const OwnedStore s(files);
  const std::string_view never;
  const struct {
    const char* path;
    std::string_view caching;
  } cases[] = {
      {"/assets/index-7XQk4XHq.js", th::kImmutableCaching},
      {"/assets/index-DwTJsP4S.css", th::kImmutableCaching},
      {"/fonts/tessera-ui-v1/serif.woff2", th::kImmutableCaching},
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/3.json", th::kReleaseCaching},
      {"/analysis/nestle-analysis-1.3-m3-v1/JHN/3.json", th::kReleaseCaching},
      {"/library/encyclopedias/isbe-2026-10-01-v12/A/aaron.json", th::kReleaseCaching},
      {"/corpus/bsb-2026-09-05-m2-v1/JHN/99.json", never},  // answered with the document
      {"/", never},
      {"/index.html", never},
      {"/read/JHN/3", never},
      {"/editorial/variants.json", never},
      {"/desktop-content.json", never},
      {"/library/v1/a.json", never},        // "v1" alone names no release
      {"/library/notes-v1x/a.json", never},
      {"/library/index-v1.json", never},    // a file's own name is not a release folder
  };
  for (const auto& c : cases) EXPECT_EQ(th::respond(s.store, c.path).cache_control, c.caching) << c.path;
  // A woff2 under /fonts outside a versioned folder is not immutable, so the fonts path alone is
  // not enough.
  EXPECT_FALSE(th::is_immutable_key("/fonts/other/x.woff2"));
}

// Only keys under /fonts/ that end in .woff2 are linked, at any depth, joined with ", " in key
// order. Keys with a space, >, ; or , are skipped, and a key that merely contains .woff2 does not
// count.
TEST(Resolve, FontPreloadLinksNameEveryInterfaceFontAndNothingElse) {
  const std::string woff2 = "wOF2";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string links;
  } cases[] = {
      {"interface fonts only, in key order",
       {{"/index.html", kDocument},
        {"/corpus/r-v1/fonts/hebrew.woff2", woff2},
        {"/fonts/ui-v1/serif.woff2", woff2},
        {"/fonts/ui-v1/OFL.txt", "licence"},
        {"/fonts/ui-v1/manifest.json", "{}"},
        {"/fonts/ui-v1/sans.woff2", woff2},
        {"/fontsx/other.woff2", woff2},
        {"/zz/last.woff2", woff2}},
       "</fonts/ui-v1/sans.woff2>; rel=preload; as=font; type=\"font/woff2\"; crossorigin, "
       "</fonts/ui-v1/serif.woff2>; rel=preload; as=font; type=\"font/woff2\"; crossorigin"},
      {"a key a Link value would have to escape is left out",
       {{"/index.html", kDocument},
        {"/fonts/a b.woff2", woff2},
        {"/fonts/a>b.woff2", woff2},
        {"/fonts/a;b,c.woff2", woff2},
        {"/fonts/ok.woff2", woff2}},
       "</fonts/ok.woff2>; rel=preload; as=font; type=\"font/woff2\"; crossorigin"},
      {"no fonts", {{"/index.html", kDocument}, {"/fonts/.woff2x", woff2}}, ""},
      {"empty store", {}, ""},
  };
  // Each case gets its own store; no fonts, or an empty store, gives an empty value rather than an
  // error.
  for (const auto& c : cases) {
    const OwnedStore s(c.files);
    EXPECT_EQ(th::font_preload_links(s.store), c.links) << c.name;
  }
  // The fonts at either end of the store are found too.
  const OwnedStore edges({{"/fonts/a.woff2", woff2}});
  EXPECT_EQ(th::font_preload_links(edges.store),
            "</fonts/a.woff2>; rel=preload; as=font; type=\"font/woff2\"; crossorigin");
}
