/*
 * Turns an HTML fragment into one line of plain words and notes the media it shows. HtmlToText
 * wraps the fragment in a body, lets libxml2 build a tree, and hands the tree to AppendText, which
 * collects words and media names in document order in one recursive walk. Blanks are tidied after
 * the walk, so the walk may add spaces freely. Media names go through PictureName, which also
 * serves callers that have a path or URL without any HTML.
 */
#include "admin/sources/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cctype>
#include <memory>

#include "admin/core/source_text.h"

namespace exam::admin {
namespace {

// A tag missing from this list counts as a block tag, so an unknown element separates words rather
// than joining them.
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

// AppendText does not go into these elements, so text inside them, such as a fallback sentence in
// <video> or a label in <svg>, stays out of the words.
constexpr std::string_view kMediaTags[] = {"img",    "svg",   "video",  "audio",
                                           "object", "embed", "iframe", "picture"};

constexpr std::string_view kStoredFile = "@@PLUGINFILE@@";

bool IsMedia(std::string_view name) {
  for (const auto tag : kMediaTags) {
    if (tag == name) return true;
  }
  return false;
}

// xmlGetProp returns a copy that the caller owns, hence the xmlFree once it is in a std::string.
// An absent attribute and an empty one both come back as an empty string.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Where a media element takes its content from; its tag when it names
// none (an <svg> drawn in place, a <video> with <source> children).
std::string MediaSource(const xmlNode* node) {
  // <object> names its content in data, the other tags in src.
  for (const char* name : {"src", "data"}) {
    if (std::string value = Attribute(node, name); !value.empty()) return value;
  }
  // The first child element with a non-empty src or srcset decides, so a <picture> whose <source
  // srcset="a.webp"> stands before <img src="a.png"> is named after a.webp.
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (std::string value = Attribute(child, "src"); !value.empty()) return value;
    if (std::string value = Attribute(child, "srcset"); !value.empty()) return value;
  }
  std::string tag = "<";
  tag += reinterpret_cast<const char*>(node->name);
  tag += '>';
  return tag;
}

// Siblings are taken by the loop and children by recursion, so a null node, as in an empty
// element, simply adds nothing. pictures may be null, and then media are passed over without being
// noted.
void AppendText(const xmlNode* node, std::string& out, std::vector<std::string>* pictures) {
  for (const xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content != nullptr) out += reinterpret_cast<const char*>(n->content);
      continue;
    }
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = NameOf(n);
    if (name == "script" || name == "style" || name == "head") continue;
    if (IsMedia(name)) {
      if (pictures != nullptr) pictures->push_back(PictureName(MediaSource(n)));
      continue;
    }
    // There is no continue here: the link's own words are still read below, unlike a media
    // element's.
    if (pictures != nullptr && name == "a") {
      if (const std::string href = Attribute(n, "href"); href.starts_with(kStoredFile)) {
        pictures->push_back(PictureName(href));
      }
    }
    // Block tags (<p>, <br>, <li>, ...) separate words; inline ones (<b>,
    // <sub>, ...) stand inside a word.
    const bool block = !IsInline(name);
    // A space on both sides keeps "one<br>two" from becoming "onetwo". The doubles this makes, as
    // in " x  y " from two paragraphs, are collapsed in HtmlToText.
    if (block) out.push_back(' ');
    AppendText(n->children, out, pictures);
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
    // The character takes two bytes, so the second is skipped as well. At the last byte compare
    // sees a shorter string, which cannot match.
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

// The order matters: the path is split before the escapes are decoded, so an escaped slash (%2F)
// does not cut the name, and Excerpt comes last, so control characters that come out of escapes
// pass through it too. A bare tag from MediaSource, such as "<svg>", has nothing to cut and stays
// whole.
std::string PictureName(std::string_view source) {
  constexpr std::size_t kLongest = 40;
  source = TrimBlanks(source);
  if (source.starts_with("data:")) {
    // "data:image/png;base64,..." becomes "data:image/png", which keeps the encoded bytes out of
    // messages.
    source = source.substr(0, source.find_first_of(";,"));
  } else {
    // "pics/a.png?rev=2#top" becomes "pics/a.png" here and "a.png" below. Without a match
    // find_first_of gives npos, and substr then keeps the whole source.
    source = source.substr(0, source.find_first_of("?#"));
    while (source.ends_with("/")) source.remove_suffix(1);
    if (const std::size_t slash = source.rfind('/'); slash != std::string_view::npos) {
      source.remove_prefix(slash + 1);
    }
  }
  // A URL's escapes, as in "circuit%201.png".
  std::string name;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Both digits must be there and be hexadecimal, otherwise the '%' stays as written; the check
    // also keeps std::stoi from throwing. In "%20" the digits give 32, a space, and i moves past
    // them.
    if (source[i] == '%' && i + 2 < source.size() && hex(source[i + 1]) && hex(source[i + 2])) {
      name.push_back(
          static_cast<char>(std::stoi(std::string(source.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      name.push_back(source[i]);
    }
  }
  return Excerpt(name, kLongest);
}

std::string HtmlToText(std::string_view html, std::vector<std::string>* pictures) {
  if (TrimBlanks(html).empty()) return {};
  // The parser takes the fragment as the body of a document; without a
  // network and without messages on stderr.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                      HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
  // HTML_PARSE_NOIMPLIED keeps the parser from adding html and body elements, so the wrapper gives
  // loose text and several paragraphs one common root.
  const std::string body = "<body>" + std::string(html) + "</body>";
  std::unique_ptr<xmlDoc, DocumentFree> doc(
      htmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, "UTF-8", options));
  // Without a tree the fragment is used as written, tags included, and no pictures are noted.
  if (!doc) return CollapseBlanks(std::string(html));
  std::string text;
  AppendText(doc->children, text, pictures);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  // No-break spaces are replaced first, so that a run mixing them with ordinary spaces collapses
  // as well.
  return CollapseBlanks(WithPlainSpaces(text));
}

}  // namespace exam::admin
