#include "admin/sources/plain_forms.h"

#include <algorithm>

#include "admin/core/translation.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

struct PlainForm {
  char32_t ch;
  std::string_view plain;
};

// Visible characters: their replacement is named in a warning.
constexpr PlainForm kTypographic[] = {
    {U'\u2018', "'"},  {U'\u2019', "'"},   {U'\u201A', "'"},  {U'\u201B', "'"},  {U'\u2032', "'"},
    {U'\u2039', "'"},  {U'\u203A', "'"},   {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""},
    {U'\u201F', "\""}, {U'\u2033', "\""},  {U'\u00AB', "\""}, {U'\u00BB', "\""}, {U'\u2010', "-"},
    {U'\u2011', "-"},  {U'\u2012', "-"},   {U'\u2013', "-"},  {U'\u2014', "-"},  {U'\u2015', "-"},
    {U'\u2212', "-"},  {U'\u2026', "..."}, {U'\u00D7', "*"},  {U'\u2264', "<="}, {U'\u2265', ">="},
    {U'\u00B1', "+-"}, {U'\u2192', "->"},  {U'\u2190', "<-"},
};

// Spaces and invisible characters: replaced without a word.
constexpr PlainForm kSpacing[] = {
    {U'\u00A0', " "}, {U'\u2002', " "}, {U'\u2003', " "}, {U'\u2004', " "}, {U'\u2005', " "},
    {U'\u2006', " "}, {U'\u2007', " "}, {U'\u2008', " "}, {U'\u2009', " "}, {U'\u200A', " "},
    {U'\u202F', " "}, {U'\u205F', " "}, {U'\u00AD', ""},  {U'\u200B', ""},  {U'\u200C', ""},
    {U'\u200D', ""},  {U'\u2060', ""},  {U'\uFEFF', ""},
};

const PlainForm* Find(const PlainForm* begin, const PlainForm* end, char32_t ch) {
  const PlainForm* found =
      std::find_if(begin, end, [ch](const PlainForm& f) { return f.ch == ch; });
  return found == end ? nullptr : found;
}

}  // namespace

PlainFormsResult WithPlainForms(std::string_view utf8) {
  PlainFormsResult result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t at = pos;
    const auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      result.text.append(utf8.substr(at, pos - at));
      continue;
    }
    if (const auto* f = Find(std::begin(kTypographic), std::end(kTypographic), *ch)) {
      result.text += f->plain;
      if (std::find(result.replaced.begin(), result.replaced.end(), *ch) == result.replaced.end()) {
        result.replaced.push_back(*ch);
      }
    } else if (const auto* s = Find(std::begin(kSpacing), std::end(kSpacing), *ch)) {
      result.text += s->plain;
    } else {
      result.text.append(utf8.substr(at, pos - at));
    }
  }
  return result;
}

std::string DescribeReplacements(const std::vector<char32_t>& replaced) {
  std::string out;
  for (const char32_t ch : replaced) {
    const auto* f = Find(std::begin(kTypographic), std::end(kTypographic), ch);
    if (f == nullptr) continue;
    if (!out.empty()) out += ", ";
    out += Fill(Tr("{1} as {2}"), {EncodeUtf8(ch), std::string(f->plain)});
  }
  return out;
}

}  // namespace exam::admin
