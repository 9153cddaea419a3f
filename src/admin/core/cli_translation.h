// CLI11's own words in the user's language: the labels of its help and
// the messages of its parse errors.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace exam::admin {

// A help formatter whose labels (Usage, OPTIONS, REQUIRED, ...) and type
// names (TEXT, INT, ...) are translated.
std::shared_ptr<CLI::Formatter> TranslatedFormatter();

// The message of a parse error, translated: the English ones CLI11 writes
// are taken apart by their fixed wording.
std::string TranslatedParseError(const CLI::ParseError& error);

// A check that a whole number lies in [low, high], in the user's language.
CLI::Validator NumberFromTo(int low, int high);

}  // namespace exam::admin
