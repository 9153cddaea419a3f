/*
 * Runs the proof command: reads the bank, draws all its pages, reports what went wrong, and then
 * either pages through the bank on the terminal or writes the pages as text or HTML. The pages are
 * drawn before the output is chosen, so a bank with a question that cannot be drawn is refused in
 * every mode. AddBankProofCommand ties the options to this routine and hands its exit status to
 * the caller.
 */
#include "admin/banks/proof_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "admin/banks/proof_pages.h"
#include "admin/core/command_line.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "console/terminal_main.h"

namespace exam::admin {
namespace {

// Both ends must be a terminal, since the pager takes keys from one and draws on the other.
bool OnTerminal() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

}  // namespace

int RunBankProof(const ProofRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto bytes = ReadInput(request.file, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  Diagnostics diagnostics;
  const std::string name = InputName(request.file);
  const auto bank = ReadProofBank(*bytes, name, diagnostics);
  const auto pages = bank ? ProofPages(*bank, name, diagnostics) : std::nullopt;
  // Printed before the pager can take over the screen, and before the refusal, so that the reasons
  // are seen.
  PrintDiagnostics(diagnostics, err);
  if (!pages) return kExitRefused;

  // Naming an output file, even "-", rules out the pager. The request then falls through to the
  // text form below, as it does without a terminal.
  if (request.output == ProofOutput::Pager && !request.outputFile && OnTerminal()) {
    const int status =
        RunOnTerminal([&bank](TextConsole& console) { PageThroughProof(console, *bank->bank); });
    return status == 0 ? kExitSuccess : kExitFileFailed;
  }
  // The title goes into the HTML alone; standard input has no file name to show, so a general one
  // stands in.
  const std::string title = request.file == kStandardStreamName
                                ? std::string("workN.dan")
                                : std::filesystem::path(request.file).filename().string();
  const std::string text =
      request.output == ProofOutput::Html ? ProofHtml(*pages, title) : ProofText(*pages);
  if (!request.outputFile || *request.outputFile == kStandardStreamName) {
    out << text;
    return kExitSuccess;
  }
  if (!WriteOutput(*request.outputFile, text, error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  return kExitSuccess;
}

void AddBankProofCommand(CLI::App& bank, int& status) {
  struct Options {
    ProofRequest request;
    bool text = false;
    bool html = false;
  };
  // The parser keeps references to these fields and fills them after this function has returned.
  // The callback's copy of the pointer keeps them alive until then; status is held by reference
  // and must live as long.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      bank, "proof",
      TrLater("Show every question as the station draws it, with each answer's value x weight: "
              "a question a screen (PgDn, PgUp, Home, End, q), as text or as a page to print"));
  command.add_option("FILE", options->request.file, Tr("Bank file"))->required();
  CLI::Option* text =
      command.add_flag("--text", options->text, Tr("Every page as 80-column text rows"));
  CLI::Option* html = command.add_flag("--html", options->html,
                                       Tr("Every page as HTML to print, in the station's colours"));
  text->excludes(html);
  command.add_option("-o,--output", options->request.outputFile,
                     Tr("File to write the text or the HTML to (by default standard output)"));
  command.callback([options, &status] {
    // The flags are settled by the time the callback runs; with neither set, the request keeps its
    // default, the pager.
    ProofRequest request = options->request;
    if (options->text) request.output = ProofOutput::Text;
    if (options->html) request.output = ProofOutput::Html;
    status = RunBankProof(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
