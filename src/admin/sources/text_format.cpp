/*
 * Turns marked-up text into plain words and finds formulas in it. The format comes from a leading
 * marker or an XML attribute, and TextInFormat picks the route by it: plain text is copied, HTML
 * and Moodle text go through HtmlToText, and Markdown loses its own marks first and then takes the
 * HTML route. The optional pictures list is handed along and collects file names. FirstTexFormula
 * works on its own.
 */
#include "admin/sources/text_format.h"

#include "admin/core/source_text.h"
#include "admin/sources/html_text.h"

namespace exam::admin {
namespace {

struct Marker {
  std::string_view name;
  TextFormat format;
};

constexpr Marker kMarkers[] = {
    {"[html]", TextFormat::Html},
    {"[plain]", TextFormat::Plain},
    {"[moodle]", TextFormat::Moodle},
    {"[markdown]", TextFormat::Markdown},
};

// Bytes from 0x80 up count as letters, so that words in UTF-8 Cyrillic are recognised; the cast is
// needed where char is signed.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Markdown's marks taken out: **strong**, __strong__, *em*, _em_, `code`,
// [text](link) and ![alt](image) keep their words, "# " headings, "> "
// quotes and "- " or "* " list items their text. A * or _ inside a word
// (2*3*4, snake_case) is text.
std::string MarkdownWords(std::string_view md, std::vector<std::string>* pictures) {
  std::string out;
  std::size_t i = 0;
  // Looks at the output, not the input: once a quote or list mark is dropped the line is still at
  // its start, so "> - a" loses both marks and gives "a".
  auto lineStart = [&] { return out.empty() || out.back() == '\n'; };
  while (i < md.size()) {
    const char c = md[i];
    if (lineStart()) {
      std::size_t j = i;
      while (j < md.size() && (md[j] == ' ' || md[j] == '\t')) ++j;
      std::size_t k = j;
      while (k < md.size() && md[k] == '#') ++k;
      if (k > j && k < md.size() && md[k] == ' ') {
        i = k + 1;
        continue;
      }
      if (j + 1 < md.size() && (md[j] == '>' || md[j] == '-' || md[j] == '*' || md[j] == '+') &&
          md[j + 1] == ' ') {
        i = j + 2;
        continue;
      }
    }
    // A backslash before a letter or digit falls through and is kept as text.
    if (c == '\\' && i + 1 < md.size() && !IsWordCharacter(md[i + 1])) {
      out.push_back(md[i + 1]);
      i += 2;
      continue;
    }
    if (c == '`') {
      ++i;
      continue;
    }
    if (c == '*' || c == '_') {
      std::size_t run = i;
      while (run < md.size() && md[run] == c) ++run;
      // The run is judged as a whole by its neighbours in the input: in "2*3" both are word
      // characters and it stays, in "*em*" one side is not and it goes.
      const bool before = i > 0 && IsWordCharacter(md[i - 1]);
      const bool after = run < md.size() && IsWordCharacter(md[run]);
      if (before && after) {
        out.append(md.substr(i, run - i));  // inside a word: text
      }
      i = run;
      continue;
    }
    if (c == '!' && i + 1 < md.size() && md[i + 1] == '[') {
      const std::size_t close = md.find(']', i);
      if (pictures != nullptr && close != std::string_view::npos && close + 1 < md.size() &&
          md[close + 1] == '(') {
        const std::size_t end = md.find(')', close);
        if (end != std::string_view::npos) {
          // In "![alt](pic.png)" close is 5 and end is 14, so the target is the 7 characters from
          // 7 on. Only the '!' is skipped after this, and the link branch keeps the alt words.
          pictures->push_back(PictureName(md.substr(close + 2, end - close - 2)));
        }
      }
      ++i;
      continue;
    }
    if (c == '[') {
      const std::size_t close = md.find(']', i);
      if (close != std::string_view::npos && close + 1 < md.size() && md[close + 1] == '(') {
        const std::size_t end = md.find(')', close);
        if (end != std::string_view::npos) {
          // The link's words may hold marks of their own, hence the recursion; a bracket without a
          // complete target falls through as text.
          out += MarkdownWords(md.substr(i + 1, close - i - 1), pictures);
          i = end + 1;
          continue;
        }
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace

MarkedText SplitFormatMarker(std::string_view text) {
  for (const auto& m : kMarkers) {
    if (text.starts_with(m.name))
      return MarkedText{m.format, TrimSpaces(text.substr(m.name.size()))};
  }
  return MarkedText{std::nullopt, text};
}

TextFormat XmlTextFormat(std::string_view attribute) {
  if (attribute == "plain_text") return TextFormat::Plain;
  if (attribute == "markdown") return TextFormat::Markdown;
  if (attribute == "moodle_auto_format") return TextFormat::Moodle;
  return TextFormat::Html;
}

std::string TextInFormat(std::string_view text, TextFormat format,
                         std::vector<std::string>* pictures) {
  switch (format) {
    case TextFormat::Plain:
      return std::string(text);
    case TextFormat::Html:
    case TextFormat::Moodle:
      return HtmlToText(text, pictures);
    case TextFormat::Markdown:
      break;
  }
  // Markdown may hold HTML and entities too.
  return HtmlToText(MarkdownWords(text, pictures), pictures);
}

std::optional<std::string> FirstTexFormula(std::string_view text) {
  struct Delimiters {
    std::string_view open, close;
  };
  constexpr Delimiters kDelimiters[] = {
      {"\\(", "\\)"}, {"\\[", "\\]"}, {"$$", "$$"}, {"[tex]", "[/tex]"}};
  std::optional<std::size_t> first;
  std::size_t end = 0;
  for (const auto& d : kDelimiters) {
    const std::size_t open = text.find(d.open);
    // The earliest complete formula wins, not the first table row: in "$$x$$ \(y\)" the match at 6
    // gives way to the one at 0.
    if (open == std::string_view::npos || (first && open >= *first)) continue;
    // Searched from behind the opening, as "$$" would otherwise match itself.
    const std::size_t close = text.find(d.close, open + d.open.size());
    if (close == std::string_view::npos) continue;
    first = open;
    end = close + d.close.size();
  }
  if (!first) return std::nullopt;
  return std::string(text.substr(*first, end - *first));
}

}  // namespace exam::admin
