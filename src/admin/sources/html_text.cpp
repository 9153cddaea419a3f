#include "admin/sources/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

#include "admin/sources/source_text.h"

namespace exam::admin {
namespace {

constexpr std::string_view kInlineTags[] = {
    "a",      "abbr", "b",   "bdi",  "bdo", "cite", "code", "data",  "dfn",  "em",
    "font",   "i",    "kbd", "mark", "q",   "s",    "samp", "small", "span", "strike",
    "strong", "sub",  "sup", "time", "tt",  "u",    "var",  "big",   "del",  "ins"};

bool IsInline(std::string_view name) {
  for (const auto tag : kInlineTags) {
    if (tag == name) return true;
  }
  return false;
}

std::string_view NameOf(const xmlNode* node) {
  return node->name == nullptr ? std::string_view{}
                               : std::string_view(reinterpret_cast<const char*>(node->name));
}

void AppendText(const xmlNode* node, std::string& out) {
  for (const xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content != nullptr) out += reinterpret_cast<const char*>(n->content);
      continue;
    }
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = NameOf(n);
    if (name == "script" || name == "style" || name == "head") continue;
    // Block tags (<p>, <br>, <li>, ...) separate words; inline ones (<b>,
    // <sub>, ...) stand inside a word.
    const bool block = !IsInline(name);
    if (block) out.push_back(' ');
    AppendText(n->children, out);
    if (block) out.push_back(' ');
  }
}

struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A no-break space, in UTF-8, becomes a space.
std::string WithPlainSpaces(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\xC2\xA0") == 0) {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string HtmlToText(std::string_view html) {
  if (TrimBlanks(html).empty()) return {};
  // The parser takes the fragment as the body of a document; without a
  // network and without messages on stderr.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                      HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
  const std::string body = "<body>" + std::string(html) + "</body>";
  std::unique_ptr<xmlDoc, DocumentFree> doc(
      htmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, "UTF-8", options));
  if (!doc) return CollapseBlanks(std::string(html));
  std::string text;
  AppendText(doc->children, text);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return CollapseBlanks(WithPlainSpaces(text));
}

}  // namespace exam::admin
