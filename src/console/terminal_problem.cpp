#include "console/terminal_problem.h"

#include <string_view>

namespace exam {
namespace {

// Each message in both languages at once, a Russian line and an English
// one, written out here rather than taken from a catalogue: the station
// links no gettext (its memory and bytes are measured, and no locale of a
// lab PC is relied on), and it says this before any screen, to whoever
// reads either language.

// Longer values are cut: the message is for reading, not for copying.
constexpr std::size_t kShownTermLength = 40;

// Kept apart from the cases because three of them end with the same advice.
constexpr std::string_view kSetRu =
    "Задайте TERM=xterm-256color (или TERM=linux на консоли Linux).";
constexpr std::string_view kSetEn = "Set TERM=xterm-256color (or TERM=linux on the Linux console).";

// "TERM=value", safe to print.
std::string ShownTerm(const char* term) {
  // A null term is treated as an empty one and gives just "TERM=".
  std::string shown = "TERM=";
  const std::string_view value(term != nullptr ? term : "");
  for (std::size_t i = 0; i < value.size() && i < kShownTermLength; ++i) {
    const char c = value[i];
    shown += c > ' ' && c < 0x7f ? c : '?';
  }
  // Tests the full length: 40 characters appear whole, while 41 appear as the first 40 and "...".
  if (value.size() > kShownTermLength) shown += "...";
  return shown;
}

}  // namespace

std::string TerminalProblemText(TerminalProblem problem, const char* term) {
  const std::string shown = ShownTerm(term);
  std::string ru;
  std::string en;
  // There is no default case, so a new problem needs its own case here, or both lines come out
  // empty.
  switch (problem) {
    case TerminalProblem::kNotATerminal:
      ru = "стандартный ввод и вывод не терминал (" + shown +
           "): запустите программу в окне терминала или на консоли, по ssh - с ключом -t.";
      en = "standard input and output are not a terminal (" + shown +
           "): start the program in a terminal window or on the console, over ssh with -t.";
      break;
    case TerminalProblem::kTwoTerminals:
      ru = "стандартный ввод и вывод - разные терминалы (" + shown +
           "): запустите программу без перенаправлений.";
      en = "standard input and output are different terminals (" + shown +
           "): start the program without redirections.";
      break;
    // The only case that leaves out the shown value, as there is none to name.
    case TerminalProblem::kTermNotSet:
      ru = "переменная TERM не задана, тип терминала неизвестен. " + std::string(kSetRu);
      en = "TERM is not set, so the type of the terminal is unknown. " + std::string(kSetEn);
      break;
    case TerminalProblem::kNoTerminfoEntry:
      ru = "неизвестный тип терминала " + shown + ": в terminfo нет такой записи. " +
           std::string(kSetRu);
      en = "unknown terminal type " + shown + ": terminfo has no entry for it. " +
           std::string(kSetEn);
      break;
    case TerminalProblem::kCannotMoveCursor:
      ru = "терминал " + shown + " не годится: по его записи в terminfo нельзя ставить курсор. " +
           std::string(kSetRu);
      en = "terminal " + shown + " will not do: its terminfo entry cannot place the cursor. " +
           std::string(kSetEn);
      break;
  }
  // The newline only separates the two lines; none follows the second.
  return ru + "\n" + en;
}

}  // namespace exam
