// Case folding for what teachers type to pick results out: Latin and
// Cyrillic letters alike.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

// UTF-8 with a-z, а-я, ё and the other small Cyrillic letters in capitals;
// everything else as it is.
std::string UpperCaseLetters(std::string_view utf8);

}  // namespace exam::admin
