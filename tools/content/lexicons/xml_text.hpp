#pragma once
// Small libxml2 helpers for the lexicon importers: parse a document from memory (no network, no
// external entities), read attributes and text content by local name.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::content {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Throws std::runtime_error naming `name` when the bytes are not well-formed XML.
XmlDocument parse_xml(std::string_view bytes, const std::string& name);

// The element's local name without namespace prefix ("" for non-elements).
std::string_view local_name(const xmlNode* node);
bool is_element(const xmlNode* node, std::string_view name);

// The attribute's value, or "" when absent (`found` tells the two apart).
std::string attribute(const xmlNode* node, const char* name, bool* found = nullptr);

// All text below the node, in document order, as stored (no white-space changes).
std::string text_content(const xmlNode* node);

// Element children (direct), optionally only those with a given local name.
std::vector<const xmlNode*> child_elements(const xmlNode* node, std::string_view name = {});

// All descendant elements with a given local name, in document order.
std::vector<const xmlNode*> descendants(const xmlNode* node, std::string_view name);

}  // namespace tessera::content
