/*
 * Turns the TEI lexicon into a release. parse_dodson reads every entry element, splits its n
 * attribute into headword and Strong's number, and requires exactly one orth and both definitions;
 * the first entry that breaks these rules throws. write_dodson groups the entries by lemma key
 * into lookup.json, hashes that exact text, and records the hash, artifact hashes and counts in a
 * pretty-printed manifest.json. The links and aliases objects are written empty and their counts
 * as 0.
 */
#include "dodson.hpp"

#include "../analysis/greek_text.hpp"
#include "json_out.hpp"
#include "file_util.hpp"
#include "text_util.hpp"
#include "xml_text.hpp"

#include <map>
#include <stdexcept>

namespace tessera::content {

// Entries are found at any depth below the root, in document order; the file is rejected when none
// exist.
std::vector<DodsonEntry> parse_dodson(std::string_view xml) {
  XmlDocument doc = parse_xml(xml, "dodson.xml");
  std::vector<DodsonEntry> entries;
  for (const xmlNode* node : descendants(xmlDocGetRootElement(doc.get()), "entry")) {
    const std::string n = attribute(node, "n");
    // fail always throws, so the steps after each check run only when the check passed.
    auto fail = [&](const std::string& why) { throw std::runtime_error("dodson.xml: entry \"" + n + "\": " + why); };
    // The last " | " separates the number, e.g. "ἄπειμι | 0548" gives headword "ἄπειμι" and digits
    // "0548".
    const auto bar = n.rfind(" | ");
    if (bar == std::string::npos) fail("no \" | \" in its n attribute");
    DodsonEntry entry;
    entry.headword = n.substr(0, bar);
    const std::string digits = n.substr(bar + 3);
    int number = 0;
    if (!parse_positive(digits, number)) fail("no Strong's number");
    // Rebuilt from the parsed int, so "0548" is stored as "548".
    entry.strongs = std::to_string(number);
    entry.source_id = n;
    const auto orth = child_elements(node, "orth");
    if (orth.size() != 1) fail("not one orth");
    entry.orth = collapse_unicode_whitespace(text_content(orth.front()));
    bool brief = false;
    bool full = false;
    // Other def roles are ignored, and a second def with the same role replaces the first.
    for (const xmlNode* def : child_elements(node, "def")) {
      const std::string role = attribute(def, "role");
      if (role == "brief") {
        entry.brief = collapse_unicode_whitespace(text_content(def));
        brief = true;
      } else if (role == "full") {
        entry.full = collapse_unicode_whitespace(text_content(def));
        full = true;
      }
    }
    if (!brief || !full) fail("brief or full definition missing");
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) throw std::runtime_error("dodson.xml: no entries");
  return entries;
}

// The pointers in by_key refer into entries, which therefore must stay alive until the function
// returns.
DodsonResult write_dodson(const std::vector<DodsonEntry>& entries, const std::vector<SourceArtifact>& artifacts,
                          const std::filesystem::path& release_dir, const std::string& sample_notice) {
  // Keys in order of first appearance, so the file is stable from one build to the next.
  std::vector<std::string> key_order;
  // Within a key, entries keep file order, so headwords that lemma_key folds to the same key share
  // one array.
  std::map<std::string, std::vector<const DodsonEntry*>> by_key;
  for (const DodsonEntry& entry : entries) {
    const std::string key = lemma_key(entry.headword);
    auto [it, inserted] = by_key.try_emplace(key);
    if (inserted) key_order.push_back(key);
    it->second.push_back(&entry);
  }

  CompactJson lookup;
  lookup.begin_object().field("releaseId", kDodsonReleaseId).key("entries").begin_object();
  for (const std::string& key : key_order) {
    lookup.key(key).begin_array();
    for (const DodsonEntry* entry : by_key.at(key)) {
      lookup.begin_object()
          .field("headword", entry->headword)
          .field("strongs", entry->strongs)
          .field("orth", entry->orth)
          .field("brief", entry->brief)
          .field("full", entry->full)
          .field("sourceId", entry->source_id)
          .end_object();
    }
    lookup.end_array();
  }
  // No word studies of the publisher exist in this build, so there is nothing to link.
  lookup.end_object().key("links").begin_object().end_object().key("aliases").begin_object().end_object().end_object();
  // The hash is taken of the exact written text, final newline included, so it matches the file on
  // disk.
  const std::string lookup_text = lookup.text();
  write_output_file(release_dir / "lookup.json", lookup_text);

  DodsonResult result;
  result.keys = static_cast<long long>(key_order.size());
  result.entries = static_cast<long long>(entries.size());
  result.lookup_sha256 = sha256_digest(lookup_text);

  PrettyJson manifest(2);
  manifest.begin_object().field("releaseId", kDodsonReleaseId);
  if (!sample_notice.empty()) manifest.field("sample", sample_notice);
  manifest.key("retrievedAt")
      .null()
      .field("upstream", "https://github.com/biblicalhumanities/Dodson-Greek-Lexicon")
      .field("upstreamCommit", "74f7035")
      .field("source",
             "John Jeffrey Dodson, A Greek Lexicon of the New Testament (2010), TEI edition dodson.xml: headword and "
             "Strong's number from each entry's n attribute, orth, and the brief and full definitions.")
      .field("rights", "Public domain (dedicated by the author; CC0 as stated upstream).")
      .key("wordStudyIndex")
      .begin_object()
      .key("retrievedAt")
      .null()
      .field("status", "unavailable")
      .field("note", "The publisher's word-study index is not available to this build; links and aliases are empty.")
      .end_object()
      .key("artifacts")
      .begin_object();
  // Artifacts become an object mapping each path to its SHA-256, in the order given.
  for (const auto& artifact : artifacts) manifest.field(artifact.path, artifact.sha256);
  manifest.end_object()
      .field("lookupSha256", result.lookup_sha256)
      .key("predecessorRelease")
      .null()
      .key("editorialApproval")
      .null()
      .field("wordStudyAssociations", "None: no word studies of the publisher exist in this build.")
      .key("counts")
      .begin_object()
      .field("keys", result.keys)
      .field("entries", result.entries)
      .field("links", 0)
      .field("aliases", 0)
      .end_object()
      .end_object();
  // The manifest is written after lookup.json because it embeds that file's hash.
  write_output_file(release_dir / "manifest.json", manifest.text());
  return result;
}

}  // namespace tessera::content
