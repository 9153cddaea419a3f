// `bank proof`'s pages: each question of a bank exactly as the station
// draws it first (the same routines draw it), with notes in the cells the
// station leaves blank: the question's number in the bank and, beside each
// answer, its value x weight, marked right, partly right or wrong.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/core/diagnostics.h"
#include "console/screen_model.h"
#include "console/text_console.h"
#include "exam/question_bank.h"

namespace exam::admin {

// A bank as the station stores it once loaded.
struct ProofBank {
  std::unique_ptr<QuestionBank> bank;
  std::vector<int> lines;  // where each question begins, question 1 first
};

// The bank read as the station reads it; nothing, with errors at their
// lines in diagnostics, when the station would show none of it (it cannot
// read the bank to its end, or finds too few questions).
std::optional<ProofBank> ReadProofBank(std::string_view bytes, const std::string& fileName,
                                       Diagnostics& diagnostics);

// The station's screen as its test offers question number first: the desk,
// the notice, the question window titled as position 1, the answers with
// the bar on the first and the full countdown.
void DrawStationScreen(TextConsole& console, const QuestionBank& bank, int number);

// The same with the notes: a proof page.
void DrawProofPage(TextConsole& console, const QuestionBank& bank, int number);

// The pages on console, a question a screen, until q or Esc: PgDn, Down,
// Right, Space or Enter the next one, PgUp, Up, Left or Backspace the one
// before, Home the first, End the last.
void PageThroughProof(TextConsole& console, const QuestionBank& bank);

// Whether the notes may write in the cell: the cells the station's screen
// of a question leaves blank.
bool IsProofNoteCell(int row, int column);

// Every page, question 1 first; nothing, with an error at the question's
// line, when the station could not draw a question (a line too long for
// the window).
std::optional<std::vector<ScreenModel>> ProofPages(const ProofBank& bank,
                                                   const std::string& fileName,
                                                   Diagnostics& diagnostics);

// The pages as text: 25 rows of 80 columns in UTF-8 each, a blank line
// between two pages.
std::string ProofText(const std::vector<ScreenModel>& pages);

// The pages as one HTML document to print, a page a question, in the PC's
// colours and a monospace font.
std::string ProofHtml(const std::vector<ScreenModel>& pages, std::string_view title);

}  // namespace exam::admin
