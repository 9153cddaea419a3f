// What every command's table of options is built from: a command in the
// user's language, and the option groups several commands share.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace exam::admin {

// A command in the user's language: its parent's help lists it among
// "Commands", its own help lists its options among "Options".
CLI::App& AddCommand(CLI::App& parent, const char* name, const char* description);

// A command that only holds commands, one of which must be given.
CLI::App& AddCommandGroup(CLI::App& parent, const char* name, const char* description);

// The results files a command reads, in order (by default student.rez).
void AddResultFilesArgument(CLI::App& command, std::vector<std::string>& files);

// --roster FILE, the class list; description says what the command does
// with it.
void AddRosterOption(CLI::App& command, std::optional<std::string>& roster,
                     const char* description);

// What --roster means where it holds the records against the class list.
extern const char* const kRosterHelp;

// --test N and --group G: which results a command reads.
struct SelectionOptions {
  int test = 0;
  std::string group;
  CLI::Option* testOption = nullptr;
  CLI::Option* groupOption = nullptr;

  std::optional<int> Test() const;
  std::optional<std::string> Group() const;
};
void AddSelectionOptions(CLI::App& command, SelectionOptions& options);

// --csv, --xlsx FILE and --delimiter: a table written for spreadsheets.
struct TableOutputOptions {
  bool csv = false;
  std::string xlsxFile;
  std::string delimiter;
  CLI::Option* csvFlag = nullptr;
  CLI::Option* xlsxOption = nullptr;
  CLI::Option* delimiterOption = nullptr;

  std::optional<std::string> Xlsx() const;
  // The one given, or the locale's.
  char Delimiter() const;
};
void AddTableOutputOptions(CLI::App& command, TableOutputOptions& options);

}  // namespace exam::admin
