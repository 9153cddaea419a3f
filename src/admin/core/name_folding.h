// Surnames and study groups typed by hand at the station, folded so that
// the ways one name gets typed compare equal: case (Cyrillic too, Ё as Е),
// letters of one script that look like letters of another (a Latin C in
// a Cyrillic group, ICU's confusable skeletons), spaces and dashes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exam::admin {

// The key two spellings of one name share: "ИC-21", "ис 21" and "ИС-21"
// give one key. Only for comparing; never shown.
std::string FoldedName(std::string_view utf8);

// Levenshtein's distance with a swap of two neighbours counted as one edit,
// by characters of the folded keys: "ИВАНВО" is one edit from "ИВАНОВ".
std::size_t FoldedDistance(std::string_view a, std::string_view b);

// The same distance between two texts already decoded into characters.
std::size_t SwapEditDistance(std::u32string_view x, std::u32string_view y);

// Whether two names with different keys are near enough to be one name
// mistyped: one edit for short names, two from six characters on.
bool NearlyTheSameName(std::string_view a, std::string_view b);

// The letters of the text that belong to the script it has fewer of, when
// it mixes Latin and Cyrillic letters ("C" in "ИC-21"); empty otherwise.
struct MixedScripts {
  std::string letters;  // UTF-8, each once, in the order they come
  bool latinAmongCyrillic = true;
};
MixedScripts ScriptMixture(std::string_view utf8);

}  // namespace exam::admin
