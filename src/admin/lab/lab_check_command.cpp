/*
 * Runs all checks of one lab directory and turns their findings into lines and an exit status. The
 * checks add to one shared Diagnostics, most of them through a LabCheckContext that joins it to
 * the open directory, and nothing is printed until the last has run. CheckStationConfFile has to
 * come before the banks, because the labels it returns decide how CheckMenuBank judges the later
 * menu entries.
 */
#include "admin/lab/lab_check_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/translation.h"
#include "admin/lab/lab_check_files.h"
#include "admin/lab/lab_files.h"
#include "admin/lab/lab_share.h"
#include "records/answer_journal.h"
#include "records/menu_labels.h"
#include "records/result_record.h"

namespace exam::admin {

int RunLabCheck(const LabCheckRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto lab = LabDir::Open(request.dir, error);
  if (!lab) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // The directory must be searchable to be checked at all.
  if (const auto probe = InspectLabEntry(*lab, kResultsFile, error); !probe) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  Diagnostics findings;
  const LabCheckContext context(*lab, findings);
  CheckLabDirectory(context);
  CheckLabShare(*lab, findings);
  // The labels are empty when station.conf is missing or cannot be used; CheckMenuBank then takes
  // the entries after the built-in ones for blank.
  const MenuLabels labels = CheckStationConfFile(context);
  for (int n = 1; n <= kMenuEntryCount; ++n) CheckMenuBank(context, n, labels);
  CheckAppendedFile(context, kResultsFile);
  CheckAppendedFile(context, kAnswerJournalFile);
  CheckSeatsFolder(context);
  if (request.account) CheckKioskAccount(context, *request.account, request.accountSources);

  for (const auto& finding : findings.All()) out << FormatDiagnostic(finding) << "\n";
  // Errors alone decide the status: a lab with five warnings and no error still returns
  // kExitSuccess.
  const int errors = findings.Count(Severity::Error);
  const std::string dir = lab->Path().lexically_normal().string();
  if (errors > 0) {
    out << Fill(TrN("{1} error: a station in {2} would stop or lose a record",
                    "{1} errors: a station in {2} would stop or lose a record",
                    static_cast<unsigned long>(errors)),
                {std::to_string(errors), dir})
        << "\n";
    return kExitRefused;
  }
  out << Fill(Tr("Nothing in {1} would stop a station or lose a record."), {dir}) << "\n";
  return kExitSuccess;
}

void AddLabCheckCommand(CLI::App& lab, int& status) {
  struct Options {
    std::string dir = ".";
    std::string account;
  };
  // The callback runs after this function has returned, so it shares ownership of the options
  // CLI11 writes into. status is held by reference and has to outlive the parsing.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      lab, "check",
      TrLater("Look at DIR as a station in it will: the banks, station.conf, student.rez and "
              "answers.jsonl, the directory's modes and free space, and with --account the kiosk "
              "account, also checked as that account; one finding a line, with the command that "
              "mends it"));
  command.add_option("DIR", options->dir, Tr("Lab directory"))->capture_default_str();
  CLI::Option* account = command.add_option(
      "--account", options->account,
      Tr("The kiosk account: its group, shell and home, and what it can read and change"));
  command.callback([options, account, &status] {
    LabCheckRequest request;
    request.dir = options->dir;
    // What counts is whether the option was given, not whether its text is empty; without it no
    // account is checked.
    if (account->count() > 0) request.account = options->account;
    status = RunLabCheck(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
