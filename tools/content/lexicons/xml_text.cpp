/*
 * Wraps libxml2 for the importers. parse_xml reads a document from memory into an owning handle
 * and turns a parse failure into std::runtime_error. The other functions read element names,
 * attributes, text, and child or descendant elements from the tree it returns. Each node reader
 * tolerates a null node.
 */
#include "xml_text.hpp"

#include <libxml/parser.h>

#include <stdexcept>

namespace tessera::content {

XmlDocument parse_xml(std::string_view bytes, const std::string& name) {
  // The size is cast to int for libxml2. XML_PARSE_NONET forbids network access, and the two quiet
  // flags stop libxml2 printing messages, so the error reaches the caller only through the
  // exception.
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* error = xmlGetLastError();
    // Trailing newlines are stripped from libxml2's message so it fits on one line with the file
    // name and line number.
    std::string why = error && error->message ? error->message : "not well-formed";
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw std::runtime_error(name + ": " + why + (error ? " (line " + std::to_string(error->line) + ")" : ""));
  }
  return XmlDocument(doc);
}

std::string_view local_name(const xmlNode* node) {
  if (!node || node->type != XML_ELEMENT_NODE || !node->name) return {};
  // libxml2 keeps a prefix in the node's namespace, not in name, so this is the bare local name.
  return reinterpret_cast<const char*>(node->name);
}

bool is_element(const xmlNode* node, std::string_view name) { return local_name(node) == name; }

std::string attribute(const xmlNode* node, const char* name, bool* found) {
  if (found) *found = false;
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  // xmlGetProp returns a copy that must be freed with xmlFree, which is done after copying it into
  // the string.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  if (found) *found = true;
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

namespace {
// Concatenates text and CDATA in document order; comments and other non-element nodes contribute
// nothing.
void append_text(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) out += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      append_text(child, out);
    }
  }
}

// Pre-order: a matching element is added before its descendants, and the search continues inside
// it, so nested matches are included.
void collect(const xmlNode* node, std::string_view name, std::vector<const xmlNode*>& out) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (local_name(child) == name) out.push_back(child);
    collect(child, name, out);
  }
}
}  // namespace

std::string text_content(const xmlNode* node) {
  std::string out;
  if (node) append_text(node, out);
  return out;
}

std::vector<const xmlNode*> child_elements(const xmlNode* node, std::string_view name) {
  std::vector<const xmlNode*> out;
  for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    // An empty name selects all element children.
    if (child->type == XML_ELEMENT_NODE && (name.empty() || local_name(child) == name)) out.push_back(child);
  }
  return out;
}

std::vector<const xmlNode*> descendants(const xmlNode* node, std::string_view name) {
  std::vector<const xmlNode*> out;
  if (node) collect(node, name, out);
  return out;
}

}  // namespace tessera::content
