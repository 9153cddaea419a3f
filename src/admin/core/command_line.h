// Help for a mistyped command line: the command a wrong word was meant to
// be, and the messages of examctl's own option checks.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace exam::admin {

// The commands named by the words, as "examctl bank build".
std::string CommandPath(const CLI::App& app, const std::vector<std::string>& words);

// When a command that has subcommands is given none, or a word that names
// none of them, the message about it: "'bild' is not a command of 'examctl
// bank' (build, check, show); did you mean 'build'?", "'examctl bank' needs
// a command: build, check, show".
std::optional<std::string> CommandMessage(const CLI::App& app,
                                          const std::vector<std::string>& words);

// The name of the list nearest the word, when it is at most two edits away
// (and fewer than the word's length).
std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names);

// A check that the value is one of the names: "'x' is not one of: a, b".
CLI::Validator OneOf(std::vector<std::string> names);

// --delimiter's check: a comma or a semicolon, said in words.
CLI::Validator CsvDelimiter();

}  // namespace exam::admin
