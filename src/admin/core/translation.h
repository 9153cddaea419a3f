// examctl's words in the user's language: gettext's catalogue "examctl",
// chosen by the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), English when
// there is none for it. Messages with values in them are written with
// numbered places, {1} {2} ..., so that a translation can order them as
// its language needs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace exam::admin {

// Takes the locale's messages and character type from the environment
// (never its number format, which would change how numbers are written)
// and binds the catalogue where examctl's own place says it is
// (MessageCatalogueDir), however examctl was started.
void StartTranslation();

// The translation of an English text; the text itself without one.
const char* Tr(const char* english);

// Marks a text for translation where it is defined; Tr translates it
// where it is used.
constexpr const char* TrLater(const char* english) { return english; }

// The form for the count n ("1 question", "5 questions"; Russian has three).
const char* TrN(const char* singular, const char* plural, unsigned long n);

// A text with a count, marked where it is defined; TrN translates it
// where it is used.
struct CountedText {
  const char* singular;
  const char* plural;
};
constexpr CountedText TrNLater(const char* singular, const char* plural) {
  return {singular, plural};
}

// The pattern with {1}, {2}, ... replaced by the values.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> values);

}  // namespace exam::admin
