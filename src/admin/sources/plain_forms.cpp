/*
 * Replaces typographic characters with plain ones and suggests replacements for others. Three
 * tables split the work: WithPlainForms applies kTypographic and kSpacing to a text and records
 * which visible characters it changed, and DescribeReplacements turns that record into words for a
 * message. SuggestedReplacement stands apart: it changes no text and answers for a single
 * character from kSuggested, then from the Latin letters.
 */
#include "admin/sources/plain_forms.h"

#include <algorithm>

#include "admin/core/translation.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

// plain points at a string literal, so the views handed out from these tables stay valid for the
// whole run. It is UTF-8 and may be empty, which removes the character.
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

// Suggested, not applied: each changes how the text reads, which is the
// teacher's to decide.
constexpr PlainForm kSuggested[] = {
    {U'\u2260', "<>"},    {U'\u2248', "~"},       {U'\u2261', "=="},    {U'\u221E', "inf"},
    {U'\u2211', "sum"},   {U'\u220F', "prod"},    {U'\u222B', "int"},   {U'\u2202', "d"},
    {U'\u2208', "in"},    {U'\u2209', "not in"},  {U'\u2229', "and"},   {U'\u222A', "or"},
    {U'\u2227', "AND"},   {U'\u2228', "OR"},      {U'\u00AC', "NOT"},   {U'\u2295', "XOR"},
    {U'\u21D2', "=>"},    {U'\u21D4', "<=>"},     {U'\u2194', "<->"},   {U'\u2191', "^"},
    {U'\u2022', "-"},     {U'\u2713', "+"},       {U'\u2714', "+"},     {U'\u2717', "x"},
    {U'\u2718', "x"},     {U'\u00F7', "/"},       {U'\u22C5', "*"},     {U'\u00BD', "1/2"},
    {U'\u00BC', "1/4"},   {U'\u00BE', "3/4"},     {U'\u2153', "1/3"},   {U'\u00B9', "^1"},
    {U'\u00B2', "^2"},    {U'\u00B3', "^3"},      {U'\u2070', "^0"},    {U'\u2074', "^4"},
    {U'\u2075', "^5"},    {U'\u2076', "^6"},      {U'\u2077', "^7"},    {U'\u2078', "^8"},
    {U'\u2079', "^9"},    {U'\u207F', "^n"},      {U'\u2080', "0"},     {U'\u2081', "1"},
    {U'\u2082', "2"},     {U'\u2083', "3"},       {U'\u2084', "4"},     {U'\u2085', "5"},
    {U'\u2086', "6"},     {U'\u2087', "7"},       {U'\u2088', "8"},     {U'\u2089', "9"},
    {U'\u03B1', "alpha"}, {U'\u03B2', "beta"},    {U'\u03B3', "gamma"}, {U'\u03B4', "delta"},
    {U'\u0394', "Delta"}, {U'\u03B5', "epsilon"}, {U'\u03B8', "theta"}, {U'\u03BB', "lambda"},
    {U'\u03BC', "mu"},    {U'\u03C0', "pi"},      {U'\u03C1', "rho"},   {U'\u03C3', "sigma"},
    {U'\u03A3', "Sigma"}, {U'\u03C4', "tau"},     {U'\u03C6', "phi"},   {U'\u03C9', "omega"},
    {U'\u03A9', "Omega"}, {U'\u00A9', "(c)"},     {U'\u00AE', "(R)"},   {U'\u2122', "(TM)"},
    {U'\u20AC', "EUR"},   {U'\u00A3', "GBP"},     {U'\u20BD', "руб."},  {U'\u00A7', "п."},
    {U'\u0406', "I"},     {U'\u0456', "i"},       {U'\u0490', "Г"},     {U'\u0491', "г"},
};

// Latin-1's letters U+00C0 to U+00FF without their marks; a space where
// there is no such letter (× and ÷ are above).
constexpr std::string_view kLatinLetters =
    "AAAAAAACEEEEIIII"
    "DNOOOOO OUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo ouuuuyty";

// Searches the half-open range from begin to end in order and returns a pointer into the table, or
// null when the character is not there. Passing the bounds lets one function serve tables of
// different lengths.
const PlainForm* Find(const PlainForm* begin, const PlainForm* end, char32_t ch) {
  const PlainForm* found =
      std::find_if(begin, end, [ch](const PlainForm& f) { return f.ch == ch; });
  return found == end ? nullptr : found;
}

}  // namespace

// Goes through the text one code point at a time and builds a new one. For "«a» – «b»" the text
// becomes "\"a\" - \"b\"" and replaced holds «, » and –, in the order they first appeared.
PlainFormsResult WithPlainForms(std::string_view utf8) {
  PlainFormsResult result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos, so the start is kept here to copy the original bytes from at to pos.
    const std::size_t at = pos;
    const auto ch = DecodeUtf8(utf8, pos);
    // Bytes that do not decode are copied unchanged. The loop depends on pos having moved here as
    // well; otherwise it would not end.
    if (!ch) {
      result.text.append(utf8.substr(at, pos - at));
      continue;
    }
    if (const auto* f = Find(std::begin(kTypographic), std::end(kTypographic), *ch)) {
      result.text += f->plain;
      // A linear search is enough, since replaced cannot grow beyond the number of entries in
      // kTypographic.
      if (std::find(result.replaced.begin(), result.replaced.end(), *ch) == result.replaced.end()) {
        result.replaced.push_back(*ch);
      }
    } else if (const auto* s = Find(std::begin(kSpacing), std::end(kSpacing), *ch)) {
      // Nothing is recorded for these, so changed spaces and dropped invisible characters do not
      // show up in the message.
      result.text += s->plain;
    } else {
      result.text.append(utf8.substr(at, pos - at));
    }
  }
  return result;
}

// kSuggested is asked first, which is how ÷ gets "/" although it also lies in the Latin-1 range
// below, where its place is blank. The view returned points into static data, so the caller may
// keep it.
std::optional<std::string_view> SuggestedReplacement(char32_t ch) {
  if (const auto* f = Find(std::begin(kSuggested), std::end(kSuggested), ch)) return f->plain;
  if (ch >= U'\u00C0' && ch <= U'\u00FF') {
    // The table has one ASCII byte for each of the 64 code points, so the distance from U+00C0 is
    // the index. For é, U+00E9, that is 41, the tenth letter of the third row: "e". An edit must
    // keep all four rows 16 long, or every later letter shifts.
    const std::string_view letter = kLatinLetters.substr(ch - U'\u00C0', 1);
    // × (index 23) and ÷ (index 55) have blanks here. × therefore ends with no suggestion, as
    // WithPlainForms already replaces it.
    if (letter != " ") return letter;
  }
  return std::nullopt;
}

// Looks each character up again in kTypographic, the table that filled the list in WithPlainForms.
// A character from elsewhere is passed over without leaving a stray comma, because the separator
// is added after the check.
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
