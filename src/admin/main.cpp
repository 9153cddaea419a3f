// examctl, the teacher's tool: builds and checks question banks, reads the
// results file and the answer journal, writes the results report and sets
// the station's lock codes and menu labels.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "admin/bank_commands.h"
#include "admin/cli_translation.h"
#include "admin/codes_command.h"
#include "admin/command_line.h"
#include "admin/exit_status.h"
#include "admin/items_command.h"
#include "admin/lab_init.h"
#include "admin/labels_command.h"
#include "admin/locale_numbers.h"
#include "admin/report_command.h"
#include "admin/results_command.h"
#include "admin/student_answers.h"
#include "admin/translation.h"

namespace {

using namespace exam::admin;

constexpr const char* kExitStatuses = TrLater(
    "Exit status: 0 done, 1 errors in the input (or input refused), 2 a file cannot be read or "
    "written, 64 a wrong command line.");

// A command in the user's language: its help lists it among "Commands".
CLI::App* Command(CLI::App& parent, const char* name, const char* description) {
  CLI::App* command = parent.add_subcommand(name, Tr(description));
  command->group(Tr("Commands"));
  command->get_help_ptr()->group(Tr("Options"));
  return command;
}

// Codes are typed unseen at a terminal and read as lines otherwise.
template <typename Use>
void WithSecretInput(Use use) {
  if (isatty(STDIN_FILENO)) {
    TerminalSecretInput input(STDIN_FILENO, std::cerr);
    use(input);
  } else {
    StreamSecretInput input(std::cin, std::cerr);
    use(input);
  }
}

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

  CLI::App* bank = Command(app, "bank", TrLater("Build, check and show question bank files"));
  bank->require_subcommand(1);

  BuildRequest build;
  std::string buildFormat;
  CLI::App* buildCommand = Command(
      *bank, "build",
      TrLater("Build a bank file from GIFT, Aiken or Moodle XML (UTF-8). In GIFT a comment line "
              "\"// weight: 2\" before a question sets its weight (default 1)."));
  buildCommand->add_option("SOURCE", build.source, Tr("Question source"))->required();
  buildCommand->add_option("-o,--output", build.output, Tr("Bank file to write (workN.dan)"))
      ->required();
  buildCommand
      ->add_option("--format", buildFormat, Tr("Source format; by default from the extension"))
      ->check(OneOf({"gift", "aiken", "xml", "moodle-xml"}))
      ->type_name("gift|aiken|xml");
  std::uint32_t shuffleSeed = 1;
  auto* shuffleFlag = buildCommand->add_flag(
      "--shuffle-answers", shuffleSeed,
      Tr("Reorder each question's answers; the same SEED (default 1) gives the same order"));
  shuffleFlag->type_name("[=SEED]");
  buildCommand->callback([&] {
    if (!buildFormat.empty()) build.format = FormatNamed(buildFormat);
    if (shuffleFlag->count() > 0) build.shuffleSeed = shuffleSeed;
    status = RunBankBuild(build, std::cerr);
  });

  std::vector<std::string> checkFiles;
  CLI::App* checkCommand =
      Command(*bank, "check", TrLater("Report what would make the station stop or misbehave"));
  checkCommand->add_option("FILE", checkFiles, Tr("Bank files"))->required();
  checkCommand->callback([&] { status = RunBankCheck(checkFiles, std::cout, std::cerr); });

  std::string showFile;
  std::string showFormat = "text";
  CLI::App* showCommand = Command(*bank, "show", TrLater("Show a bank decoded, in UTF-8"));
  showCommand->add_option("FILE", showFile, Tr("Bank file"))->required();
  showCommand->add_option("--format", showFormat, Tr("text (a listing) or gift (for bank build)"))
      ->check(OneOf({"text", "gift"}))
      ->type_name("text|gift");
  showCommand->callback([&] {
    status = RunBankShow(showFile, showFormat == "gift" ? ShowFormat::Gift : ShowFormat::Listing,
                         std::cout, std::cerr);
  });

  ResultsRequest results;
  bool csv = false;
  bool summary = false;
  std::string delimiter;
  std::string xlsxFile;
  int test = 0;
  std::string group;
  CLI::App* resultsCommand =
      Command(app, "results", TrLater("Show the results file (student.rez) in UTF-8"));
  resultsCommand->add_option("FILE", results.file, Tr("Results file"))->capture_default_str();
  auto* csvFlag = resultsCommand->add_flag("--csv", csv, Tr("CSV with a byte-order mark"));
  auto* xlsxOption = resultsCommand
                         ->add_option("--xlsx", xlsxFile,
                                      Tr("Write an Excel workbook to FILE ('-': standard output)"))
                         ->type_name("FILE")
                         ->excludes(csvFlag);
  resultsCommand->add_flag("--summary", summary, Tr("Count, mean, lowest, highest and a chart"))
      ->excludes(csvFlag)
      ->excludes(xlsxOption);
  auto* delimiterOption =
      resultsCommand
          ->add_option("--delimiter", delimiter,
                       Tr("CSV delimiter: ',' or ';' (';' with a decimal comma); by default ';' "
                          "when the locale writes numbers with a decimal comma"))
          ->check(CsvDelimiter())
          ->type_name("','|';'")
          ->needs(csvFlag);
  auto* testOption = resultsCommand->add_option("--test", test, Tr("Only this test (1 to 12)"))
                         ->check(NumberFromTo(1, 12))
                         ->type_name("1-12");
  auto* groupOption = resultsCommand->add_option("--group", group, Tr("Only this study group"));
  ItemsRequest items;
  bool itemsCsv = false;
  std::string itemsDelimiter;
  int itemsTest = 0;
  std::string itemsGroup;
  std::string itemsBank;
  CLI::App* itemsCommand = Command(
      *resultsCommand, "items",
      TrLater("Item analysis of the answer journal (answers.jsonl): per question of each test the "
              "times asked, mean score, facility, standard deviation, discrimination, how often "
              "each answer was chosen, time-outs, Esc and the median time, with the questions to "
              "look at flagged"));
  itemsCommand->add_option("JOURNAL", items.journal, Tr("Answer journal"))->capture_default_str();
  auto* itemsCsvFlag = itemsCommand->add_flag("--csv", itemsCsv, Tr("CSV with a byte-order mark"));
  std::string itemsXlsx;
  auto* itemsXlsxOption =
      itemsCommand
          ->add_option("--xlsx", itemsXlsx,
                       Tr("Write an Excel workbook to FILE ('-': standard output)"))
          ->type_name("FILE")
          ->excludes(itemsCsvFlag);
  auto* itemsDelimiterOption =
      itemsCommand
          ->add_option("--delimiter", itemsDelimiter,
                       Tr("CSV delimiter: ',' or ';' (';' with a decimal comma); by default ';' "
                          "when the locale writes numbers with a decimal comma"))
          ->check(CsvDelimiter())
          ->type_name("','|';'")
          ->needs(itemsCsvFlag);
  auto* itemsTestOption =
      itemsCommand->add_option("--test", itemsTest, Tr("Only this test (1 to 12)"))
          ->check(NumberFromTo(1, 12))
          ->type_name("1-12");
  auto* itemsGroupOption =
      itemsCommand->add_option("--group", itemsGroup, Tr("Only this study group"));
  auto* itemsBankOption = itemsCommand->add_option(
      "--bank", itemsBank,
      Tr("Only the tests taken from this bank file, with its question texts (by default the banks "
         "beside the journal are used when they are the version the journal names)"));
  itemsCommand->callback([&] {
    items.csv = itemsCsv;
    items.delimiter = itemsDelimiterOption->count() > 0 ? itemsDelimiter[0] : DefaultCsvDelimiter();
    if (itemsTestOption->count() > 0) items.filter.test = itemsTest;
    if (itemsGroupOption->count() > 0) items.filter.group = itemsGroup;
    if (itemsBankOption->count() > 0) items.bank = itemsBank;
    if (itemsXlsxOption->count() > 0) items.xlsxFile = itemsXlsx;
    status = RunResultsItems(items, std::cout, std::cerr);
  });

  StudentRequest student;
  std::string studentGroup;
  std::string studentBanks;
  CLI::App* studentCommand = Command(
      *resultsCommand, "student",
      TrLater("What a student was asked and answered, test by test, from the answer journal, "
              "with the texts of the questions and answers when the banks are at hand"));
  studentCommand->add_option("SURNAME", student.surname, Tr("The surname as typed at the station"))
      ->required();
  auto* studentGroupOption =
      studentCommand->add_option("--group", studentGroup, Tr("Only this study group"));
  studentCommand->add_option("--journal", student.journal, Tr("Answer journal"))
      ->capture_default_str();
  auto* studentBanksOption = studentCommand->add_option(
      "--banks", studentBanks, Tr("Directory of the bank files (by default the journal's)"));
  studentCommand->callback([&] {
    if (studentGroupOption->count() > 0) student.group = studentGroup;
    if (studentBanksOption->count() > 0) student.banks = studentBanks;
    status = RunResultsStudent(student, std::cout, std::cerr);
  });

  resultsCommand->callback([&] {
    // A subcommand of results has done the work.
    if (itemsCommand->parsed() || studentCommand->parsed()) return;
    results.view = csv                       ? ResultsView::Csv
                   : xlsxOption->count() > 0 ? ResultsView::Xlsx
                   : summary                 ? ResultsView::Summary
                                             : ResultsView::Table;
    results.delimiter = delimiterOption->count() > 0 ? delimiter[0] : DefaultCsvDelimiter();
    results.xlsxFile = xlsxFile;
    if (testOption->count() > 0) results.filter.test = test;
    if (groupOption->count() > 0) results.filter.group = group;
    status = RunResults(results, std::cout, std::cerr);
  });

  ReportRequest report;
  std::string reportJournal;
  std::string reportBanks;
  CLI::App* reportCommand = Command(
      app, "report",
      TrLater("The results as one HTML page to open in a browser and print: per test and group the "
              "count, mean, median, lowest and highest mark, a histogram and the students; with "
              "the journal, the item analysis of each test. In the language of the locale."));
  reportCommand->add_option("FILE", report.results, Tr("Results file"))->capture_default_str();
  auto* reportJournalOption =
      reportCommand->add_option("--journal", reportJournal, Tr("Answer journal (answers.jsonl)"));
  auto* reportBanksOption = reportCommand->add_option(
      "--banks", reportBanks, Tr("Directory of the bank files (by default the journal's)"));
  reportCommand->add_option("-o,--output", report.output, Tr("The page to write (report.html)"))
      ->required();
  reportCommand->callback([&] {
    if (reportJournalOption->count() > 0) report.journal = reportJournal;
    if (reportBanksOption->count() > 0) report.banks = reportBanks;
    status = RunReport(report, std::cout, std::cerr);
  });

  CLI::App* codes = Command(app, "codes", TrLater("The console lock's codes"));
  codes->require_subcommand(1);
  std::string codesDir = ".";
  std::string codesGroup;
  CLI::App* setCommand = Command(
      *codes, "set",
      TrLater("Ask for the three lock codes (each twice, not shown) and write DIR/station.conf; "
              "reads lines from stdin when it is not a terminal"));
  setCommand->add_option("DIR", codesDir, Tr("Station directory"))->capture_default_str();
  auto* codesGroupOption = setCommand->add_option(
      "--group", codesGroup, Tr("Group of station.conf (the kiosk account's)"));
  setCommand->callback([&] {
    std::optional<std::string> group;
    if (codesGroupOption->count() > 0) group = codesGroup;
    WithSecretInput([&](SecretInput& input) {
      status = RunCodesSet(codesDir, input, std::cout, std::cerr, group);
    });
  });

  CLI::App* lab = Command(app, "lab", TrLater("A lab's shared station directory"));
  lab->require_subcommand(1);
  LabInitRequest labInit;
  std::string labGroup;
  std::string labBanks;
  CLI::App* initCommand = Command(
      *lab, "init",
      TrLater("Make DIR a station directory: the banks, an empty student.rez and answers.jsonl the "
              "group can append to, station.conf from codes asked as codes set asks, and modes "
              "that let the group change "
              "nothing else; prints the kiosk account's /etc/passwd and autologin lines"));
  initCommand->add_option("DIR", labInit.dir, Tr("Lab directory (made when missing)"))->required();
  auto* labGroupOption =
      initCommand->add_option("--group", labGroup, Tr("The kiosk account's group"));
  auto* labBanksOption = initCommand->add_option(
      "--banks", labBanks, Tr("Directory of work1.dan ... work12.dan (default: the demo banks)"));
  initCommand->add_flag("--default-codes", labInit.defaultCodes,
                        Tr("Write no station.conf: the default codes apply"));
  initCommand->add_flag("--force", labInit.force,
                        Tr("Set up a directory that has a station's files (student.rez keeps "
                           "its lines)"));
  initCommand->callback([&] {
    if (labGroupOption->count() > 0) labInit.group = labGroup;
    if (labBanksOption->count() > 0) labInit.banks = labBanks;
    WithSecretInput(
        [&](SecretInput& input) { status = RunLabInit(labInit, input, std::cout, std::cerr); });
  });

  CLI::App* labels =
      Command(app, "labels", TrLater("The labels of the station's menu entries 9 to 12"));
  labels->require_subcommand(1);
  std::string labelsDir = ".";
  int labelEntry = 0;
  std::string labelText;
  CLI::App* labelSetCommand = Command(
      *labels, "set",
      TrLater("Give menu entry 9 to 12 (work9.dan to work12.dan) a label in DIR/station.conf: "
              "UTF-8 text that CP866 can show, at most 42 characters; an empty TEXT leaves the "
              "entry blank. station.conf must hold the lock codes already (examctl codes set)"));
  labelSetCommand->add_option("ENTRY", labelEntry, Tr("Menu entry, 9 to 12"))
      ->required()
      ->check(NumberFromTo(exam::kFirstLabelledEntry, exam::kLastLabelledEntry))
      ->type_name("9-12");
  labelSetCommand->add_option("TEXT", labelText, Tr("The label"))->required();
  labelSetCommand->add_option("DIR", labelsDir, Tr("Station directory"))->capture_default_str();
  labelSetCommand->callback(
      [&] { status = RunLabelsSet(labelsDir, labelEntry, labelText, std::cout, std::cerr); });
  CLI::App* labelShowCommand = Command(
      *labels, "show", TrLater("List the twelve menu entries as the station in DIR shows them"));
  labelShowCommand->add_option("DIR", labelsDir, Tr("Station directory"))->capture_default_str();
  labelShowCommand->callback([&] { status = RunLabelsShow(labelsDir, std::cout, std::cerr); });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    // Every error on the command line begins as examctl's other errors do.
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::string prefix = Tr("examctl: error: ");
    if (const auto message = CommandMessage(app, words)) {
      std::cerr << prefix << *message << "\n";
    } else {
      std::cerr << prefix << TranslatedParseError(e) << "\n"
                << Fill(Tr("Run '{1} --help' for more information."), {CommandPath(app, words)})
                << "\n";
    }
    return kExitUsage;
  }
  // Output lost on a full disk or a closed pipe is a failure, not a success.
  std::cout.flush();
  if (!std::cout && status != kExitFileFailed) {
    std::cerr << Tr("examctl: error: ") << Tr("<stdout>: cannot be written") << "\n";
    return kExitFileFailed;
  }
  return status;
}
