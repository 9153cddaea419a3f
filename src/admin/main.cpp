// examctl, the teacher's tool: builds and checks question banks, reads the
// results file and the answer journal, writes the results report and sets
// the station's lock codes and menu labels. Each command declares its own
// options beside the routine it runs; main() only lists them and dispatches.
#include <CLI/CLI.hpp>
#include <iostream>

#include "admin/banks/bank_commands.h"
#include "admin/banks/proof_command.h"
#include "admin/core/cli_translation.h"
#include "admin/core/command_line.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/translation.h"
#include "admin/lab/codes_command.h"
#include "admin/lab/init_command.h"
#include "admin/lab/lab_check_command.h"
#include "admin/lab/labels_command.h"
#include "admin/lab/seats_command.h"
#include "admin/lab/watch_command.h"
#include "admin/report/report_command.h"
#include "admin/results/grid_command.h"
#include "admin/results/items_command.h"
#include "admin/results/regrade_command.h"
#include "admin/results/results_check_command.h"
#include "admin/results/results_command.h"
#include "admin/results/student_command.h"

namespace {

using namespace exam::admin;

// A constant is built before StartTranslation has run, so the text is only marked here; main
// passes it through Tr for the footer.
constexpr const char* kExitStatuses = TrLater(
    "Exit status: 0 done, 1 errors in the input (or input refused), 2 a file cannot be read or "
    "written, 64 a wrong command line.");

}  // namespace

int main(int argc, char** argv) {
  StartTranslation();
  CLI::App app{
      Tr("examctl - question banks, results, lock codes and menu labels of the exam station"),
      "examctl"};
  app.formatter(TranslatedFormatter());
  app.option_defaults()->group(Tr("Options"));
  app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
  app.footer(Tr(kExitStatuses));
  app.set_version_flag("--version", std::string("examctl ") + EXAMCTL_VERSION,
                       Tr("Display program version information and exit"));
  app.require_subcommand(1);
  int status = kExitSuccess;

  CLI::App& bank =
      AddCommandGroup(app, "bank", TrLater("Build, check and show question bank files"));
  AddBankBuildCommand(bank, status);
  AddBankCheckCommand(bank, status);
  AddBankShowCommand(bank, status);
  AddBankProofCommand(bank, status);

  CLI::App& results = AddResultsCommand(app, status);
  AddItemsCommand(results, status);
  AddResultsCheckCommand(results, status);
  AddGridCommand(results, status);
  AddStudentCommand(results, status);
  AddRegradeCommand(results, status);
  AddReportCommand(app, status);

  CLI::App& codes = AddCommandGroup(app, "codes", TrLater("The console lock's codes"));
  AddCodesSetCommand(codes, status);

  CLI::App& lab = AddCommandGroup(app, "lab", TrLater("A lab's shared station directory"));
  AddLabInitCommand(lab, status);
  AddLabCheckCommand(lab, status);
  AddLabSeatsCommand(lab, status);
  AddLabSeatCommand(lab, status);
  AddLabWatchCommand(lab, status);

  CLI::App& labels =
      AddCommandGroup(app, "labels", TrLater("The labels of the station's menu entries 9 to 12"));
  AddLabelsSetCommand(labels, status);
  AddLabelsShowCommand(labels, status);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    // Every error on the command line begins as examctl's other errors do.
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (const auto message = CommandMessage(app, words)) {
      PrintError(std::cerr, *message);
    } else {
      PrintError(std::cerr, TranslatedParseError(e));
      std::cerr << Fill(Tr("Run '{1} --help' for more information."), {CommandPath(app, words)})
                << "\n";
    }
    return kExitUsage;
  }
  // Output lost on a full disk or a closed pipe is a failure, not a success.
  std::cout.flush();
  if (!std::cout && status != kExitFileFailed) {
    PrintError(std::cerr, Tr("<stdout>: cannot be written"));
    return kExitFileFailed;
  }
  return status;
}
