// examctl, the teacher's tool: builds and checks question banks, reads the
// results file and sets the station's lock codes and menu labels.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "admin/bank_commands.h"
#include "admin/codes_command.h"
#include "admin/exit_status.h"
#include "admin/items_command.h"
#include "admin/labels_command.h"
#include "admin/report_command.h"
#include "admin/results_command.h"
#include "admin/student_answers.h"

namespace {

using namespace exam::admin;

constexpr const char* kExitStatuses =
    "Exit status: 0 done, 1 errors in the input (or input refused), 2 a file cannot be read or "
    "written, 64 a wrong command line.";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"examctl - question banks, results, lock codes and menu labels of the exam station"};
  app.footer(kExitStatuses);
  app.set_version_flag("--version", std::string("examctl ") + EXAMCTL_VERSION);
  app.require_subcommand(1);
  int status = kExitSuccess;

  CLI::App* bank = app.add_subcommand("bank", "Build, check and show question bank files");
  bank->require_subcommand(1);

  BuildRequest build;
  std::string buildFormat;
  CLI::App* buildCommand = bank->add_subcommand(
      "build",
      "Build a bank file from GIFT, Aiken or Moodle XML (UTF-8). In GIFT a comment line "
      "\"// weight: 2\" before a question sets its weight (default 1).");
  buildCommand->add_option("SOURCE", build.source, "Question source")->required();
  buildCommand->add_option("-o,--output", build.output, "Bank file to write (workN.dan)")
      ->required();
  buildCommand->add_option("--format", buildFormat, "Source format; by default from the extension")
      ->check(CLI::IsMember({"gift", "aiken", "xml", "moodle-xml"}));
  buildCommand->callback([&] {
    if (!buildFormat.empty()) build.format = FormatNamed(buildFormat);
    status = RunBankBuild(build, std::cerr);
  });

  std::vector<std::string> checkFiles;
  CLI::App* checkCommand =
      bank->add_subcommand("check", "Report what would make the station stop or misbehave");
  checkCommand->add_option("FILE", checkFiles, "Bank files")->required();
  checkCommand->callback([&] { status = RunBankCheck(checkFiles, std::cout, std::cerr); });

  std::string showFile;
  std::string showFormat = "text";
  CLI::App* showCommand = bank->add_subcommand("show", "Show a bank decoded, in UTF-8");
  showCommand->add_option("FILE", showFile, "Bank file")->required();
  showCommand->add_option("--format", showFormat, "text (a listing) or gift (for bank build)")
      ->check(CLI::IsMember({"text", "gift"}));
  showCommand->callback([&] {
    status = RunBankShow(showFile, showFormat == "gift" ? ShowFormat::Gift : ShowFormat::Listing,
                         std::cout, std::cerr);
  });

  ResultsRequest results;
  bool csv = false;
  bool summary = false;
  std::string delimiter = ",";
  int test = 0;
  std::string group;
  CLI::App* resultsCommand =
      app.add_subcommand("results", "Show the results file (student.rez) in UTF-8");
  resultsCommand->add_option("FILE", results.file, "Results file")->capture_default_str();
  auto* csvFlag = resultsCommand->add_flag("--csv", csv, "CSV with a byte-order mark");
  resultsCommand->add_flag("--summary", summary, "Count, mean, lowest, highest and a chart")
      ->excludes(csvFlag);
  resultsCommand
      ->add_option("--delimiter", delimiter, "CSV delimiter: ',' or ';' (';' with a decimal comma)")
      ->check(CLI::IsMember({",", ";"}))
      ->needs(csvFlag);
  auto* testOption = resultsCommand->add_option("--test", test, "Only this test (1 to 12)")
                         ->check(CLI::Range(1, 12));
  auto* groupOption = resultsCommand->add_option("--group", group, "Only this study group");
  ItemsRequest items;
  bool itemsCsv = false;
  std::string itemsDelimiter = ",";
  int itemsTest = 0;
  std::string itemsGroup;
  std::string itemsBank;
  CLI::App* itemsCommand = resultsCommand->add_subcommand(
      "items",
      "Item analysis of the answer journal (answers.jsonl): per question of each test the "
      "times asked, mean score, facility, standard deviation, discrimination, how often each "
      "answer was chosen, time-outs, Esc and the median time, with the questions to look at "
      "flagged");
  itemsCommand->add_option("JOURNAL", items.journal, "Answer journal")->capture_default_str();
  auto* itemsCsvFlag = itemsCommand->add_flag("--csv", itemsCsv, "CSV with a byte-order mark");
  itemsCommand
      ->add_option("--delimiter", itemsDelimiter,
                   "CSV delimiter: ',' or ';' (';' with a decimal comma)")
      ->check(CLI::IsMember({",", ";"}))
      ->needs(itemsCsvFlag);
  auto* itemsTestOption = itemsCommand->add_option("--test", itemsTest, "Only this test (1 to 12)")
                              ->check(CLI::Range(1, 12));
  auto* itemsGroupOption = itemsCommand->add_option("--group", itemsGroup, "Only this study group");
  auto* itemsBankOption = itemsCommand->add_option(
      "--bank", itemsBank,
      "Only the tests taken from this bank file, with its question texts (by default the banks "
      "beside the journal are used when they are the version the journal names)");
  itemsCommand->callback([&] {
    items.csv = itemsCsv;
    items.delimiter = itemsDelimiter[0];
    if (itemsTestOption->count() > 0) items.filter.test = itemsTest;
    if (itemsGroupOption->count() > 0) items.filter.group = itemsGroup;
    if (itemsBankOption->count() > 0) items.bank = itemsBank;
    status = RunResultsItems(items, std::cout, std::cerr);
  });

  StudentRequest student;
  std::string studentGroup;
  std::string studentBanks;
  CLI::App* studentCommand = resultsCommand->add_subcommand(
      "student",
      "What a student was asked and answered, test by test, from the answer journal, with the "
      "texts of the questions and answers when the banks are at hand");
  studentCommand->add_option("SURNAME", student.surname, "The surname as typed at the station")
      ->required();
  auto* studentGroupOption =
      studentCommand->add_option("--group", studentGroup, "Only this study group");
  studentCommand->add_option("--journal", student.journal, "Answer journal")->capture_default_str();
  auto* studentBanksOption = studentCommand->add_option(
      "--banks", studentBanks, "Directory of the bank files (by default the journal's)");
  studentCommand->callback([&] {
    if (studentGroupOption->count() > 0) student.group = studentGroup;
    if (studentBanksOption->count() > 0) student.banks = studentBanks;
    status = RunResultsStudent(student, std::cout, std::cerr);
  });

  resultsCommand->callback([&] {
    // A subcommand of results has done the work.
    if (itemsCommand->parsed() || studentCommand->parsed()) return;
    results.view = csv ? ResultsView::Csv : summary ? ResultsView::Summary : ResultsView::Table;
    results.delimiter = delimiter[0];
    if (testOption->count() > 0) results.filter.test = test;
    if (groupOption->count() > 0) results.filter.group = group;
    status = RunResults(results, std::cout, std::cerr);
  });

  ReportRequest report;
  std::string reportJournal;
  std::string reportBanks;
  CLI::App* reportCommand = app.add_subcommand(
      "report",
      "The results as one HTML page to open in a browser and print: per test and group the "
      "count, mean, median, lowest and highest mark, a histogram and the students; with the "
      "journal, the item analysis of each test. Russian or English after the locale.");
  reportCommand->add_option("FILE", report.results, "Results file")->capture_default_str();
  auto* reportJournalOption =
      reportCommand->add_option("--journal", reportJournal, "Answer journal (answers.jsonl)");
  auto* reportBanksOption = reportCommand->add_option(
      "--banks", reportBanks, "Directory of the bank files (by default the journal's)");
  reportCommand->add_option("-o,--output", report.output, "The page to write (report.html)")
      ->required();
  reportCommand->callback([&] {
    if (reportJournalOption->count() > 0) report.journal = reportJournal;
    if (reportBanksOption->count() > 0) report.banks = reportBanks;
    status = RunReport(report, std::cout, std::cerr);
  });

  CLI::App* codes = app.add_subcommand("codes", "The console lock's codes");
  codes->require_subcommand(1);
  std::string codesDir = ".";
  CLI::App* setCommand = codes->add_subcommand(
      "set",
      "Ask for the three lock codes (each twice, not shown) and write DIR/station.conf; "
      "reads lines from stdin when it is not a terminal");
  setCommand->add_option("DIR", codesDir, "Station directory")->capture_default_str();
  setCommand->callback([&] {
    if (isatty(STDIN_FILENO)) {
      TerminalSecretInput input(STDIN_FILENO, std::cerr);
      status = RunCodesSet(codesDir, input, std::cout, std::cerr);
    } else {
      StreamSecretInput input(std::cin, std::cerr);
      status = RunCodesSet(codesDir, input, std::cout, std::cerr);
    }
  });

  CLI::App* labels =
      app.add_subcommand("labels", "The labels of the station's menu entries 9 to 12");
  labels->require_subcommand(1);
  std::string labelsDir = ".";
  int labelEntry = 0;
  std::string labelText;
  CLI::App* labelSetCommand = labels->add_subcommand(
      "set",
      "Give menu entry 9 to 12 (work9.dan to work12.dan) a label in DIR/station.conf: UTF-8 "
      "text that CP866 can show, at most 42 characters; an empty TEXT leaves the entry blank. "
      "station.conf must hold the lock codes already (examctl codes set)");
  labelSetCommand->add_option("ENTRY", labelEntry, "Menu entry, 9 to 12")
      ->required()
      ->check(CLI::Range(exam::kFirstLabelledEntry, exam::kLastLabelledEntry));
  labelSetCommand->add_option("TEXT", labelText, "The label")->required();
  labelSetCommand->add_option("DIR", labelsDir, "Station directory")->capture_default_str();
  labelSetCommand->callback(
      [&] { status = RunLabelsSet(labelsDir, labelEntry, labelText, std::cout, std::cerr); });
  CLI::App* labelShowCommand = labels->add_subcommand(
      "show", "List the twelve menu entries as the station in DIR shows them");
  labelShowCommand->add_option("DIR", labelsDir, "Station directory")->capture_default_str();
  labelShowCommand->callback([&] { status = RunLabelsShow(labelsDir, std::cout, std::cerr); });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsage;
  }
  return status;
}
