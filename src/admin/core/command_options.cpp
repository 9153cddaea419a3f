/*
 * Builds commands and the options that several of them share on top of CLI11. The Add functions
 * bind options to variables of the caller, which CLI11 fills while parsing, so those variables
 * must stay in place until then. The option structs also keep the CLI::Option pointers, and their
 * accessors use them after parsing to tell a value that was given from a default.
 */
#include "admin/core/command_options.h"

#include "admin/core/cli_translation.h"
#include "admin/core/command_line.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/translation.h"

namespace exam::admin {

CLI::App& AddCommand(CLI::App& parent, const char* name, const char* description) {
  CLI::App* command = parent.add_subcommand(name, Tr(description));
  command->group(Tr("Commands"));
  // The new command inherits its help flag from the parent, so the parent must have one: without
  // it this pointer is null.
  command->get_help_ptr()->group(Tr("Options"));
  return *command;
}

CLI::App& AddCommandGroup(CLI::App& parent, const char* name, const char* description) {
  CLI::App& group = AddCommand(parent, name, description);
  // Exactly one. The minimum of 1 is also what makes CommandMessage speak up for this command, as
  // it leaves those with a minimum of 0 to CLI11.
  group.require_subcommand(1);
  return group;
}

// AddRosterOption puts its description through Tr, so the translation is looked up when the option
// is added.
const char* const kRosterHelp = TrLater(
    "The class list: CSV with a surname and a group column (Moodle's participants or a "
    "school's own list)");

void AddResultFilesArgument(CLI::App& command, std::vector<std::string>& files) {
  // The help shows what files holds at this moment as the default, so the caller must fill it in
  // beforehand.
  command.add_option("FILE", files, Tr("Results files, read in order (several: a server per lab)"))
      ->capture_default_str();
}

void AddRosterOption(CLI::App& command, std::optional<std::string>& roster,
                     const char* description) {
  command.add_option("--roster", roster, Tr(description))->type_name("FILE");
}

std::optional<int> SelectionOptions::Test() const {
  // A null pointer means that AddSelectionOptions was not called. The count decides, so the
  // initial 0 in test is never returned as a choice.
  if (testOption == nullptr || testOption->count() == 0) return std::nullopt;
  return test;
}

std::optional<std::string> SelectionOptions::Group() const {
  if (groupOption == nullptr || groupOption->count() == 0) return std::nullopt;
  return group;
}

void AddSelectionOptions(CLI::App& command, SelectionOptions& options) {
  // The range stands in the description, the check and the type name; change all three together.
  options.testOption = command.add_option("--test", options.test, Tr("Only this test (1 to 12)"))
                           ->check(NumberFromTo(1, 12))
                           ->type_name("1-12");
  options.groupOption = command.add_option("--group", options.group, Tr("Only this study group"));
}

std::optional<std::string> TableOutputOptions::Xlsx() const {
  if (xlsxOption == nullptr || xlsxOption->count() == 0) return std::nullopt;
  return xlsxFile;
}

char TableOutputOptions::Delimiter() const {
  if (delimiterOption != nullptr && delimiterOption->count() > 0) return delimiter[0];
  return DefaultCsvDelimiter();
}

void AddTableOutputOptions(CLI::App& command, TableOutputOptions& options) {
  // Added first, because the two options below refer to it. As --delimiter needs --csv and --xlsx
  // excludes it, --delimiter together with --xlsx is refused as well.
  options.csvFlag = command.add_flag("--csv", options.csv, Tr("CSV with a byte-order mark"));
  options.xlsxOption = command
                           .add_option("--xlsx", options.xlsxFile,
                                       Tr("Write an Excel workbook to FILE ('-': standard output)"))
                           ->type_name("FILE")
                           ->excludes(options.csvFlag);
  options.delimiterOption =
      command
          .add_option("--delimiter", options.delimiter,
                      Tr("CSV delimiter: ',' or ';' (';' with a decimal comma); by default ';' "
                         "when the locale writes numbers with a decimal comma"))
          ->check(CsvDelimiter())
          ->type_name("','|';'")
          ->needs(options.csvFlag);
}

}  // namespace exam::admin
