/*
 * Checks how a menu label from the settings, given in UTF-8, becomes a CP866 menu entry or an
 * error message. Each label in the table is converted once, and the result feeds both the message
 * text and, for a good label, the finished entry. The entry is turned back into UTF-8 so that it
 * can be compared with readable text.
 */
#include "records/menu_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp866.h"

namespace exam {
namespace {

// A good label has an empty message and a bad one an empty entry, so a row fills at most one of
// the two.
struct LabelCase {
  const char* name;
  std::string utf8;
  LabelProblem problem;
  std::string entry;    // UTF-8; the menu entry when the label is good
  std::string message;  // the settings error for entry 9 otherwise
};

// Repeats a whole UTF-8 sequence, which the fill constructor of std::string cannot do for a letter
// of two bytes.
std::string Repeat(std::string_view utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

// Has to stay above kLabels, which copies it while being initialised; within one source file such
// objects are set up in the order they are defined.
const std::string k42(42, 'x');

// An entry is 42 columns wide with an indent of up to 8. A label of 34 still gets the full indent,
// one of 38 gets 4 and one of 42 none. Columns are counted in characters and not bytes: 42
// Cyrillic letters take 84 bytes and still fit. An empty label gives an empty entry, not 42
// blanks.
const LabelCase kLabels[] = {
    {"Cyrillic, like the built-in labels", "Тест к главе 7", LabelProblem::kNone,
     "        Тест к главе 7                    ", ""},
    {"34 columns keep the indent", std::string(34, 'a'), LabelProblem::kNone,
     "        " + std::string(34, 'a'), ""},
    {"longer labels take the indent's room", std::string(38, 'b'), LabelProblem::kNone,
     "    " + std::string(38, 'b'), ""},
    {"42 columns fill the entry", k42, LabelProblem::kNone, k42, ""},
    {"signs CP866 has", "№ 9 ░", LabelProblem::kNone, "        № 9 ░                             ",
     ""},
    {"empty: no label", "", LabelProblem::kNone, "", ""},
    {"43 columns", k42 + "y", LabelProblem::kTooLong, "",
     "подпись label9 длиннее 42 знаков (в ней 43)"},
    {"42 Cyrillic letters count as 42 columns", Repeat("ж", 42), LabelProblem::kNone,
     Repeat("ж", 42), ""},
    {"43 Cyrillic letters", Repeat("ж", 43), LabelProblem::kTooLong, "",
     "подпись label9 длиннее 42 знаков (в ней 43)"},
    {"typographic quotes", "Тест «семь»", LabelProblem::kNotInCp866, "",
     "в подписи label9 есть знак U+00AB, которого нет в CP866"},
    {"an emoji", "Тест 😀", LabelProblem::kNotInCp866, "",
     "в подписи label9 есть знак U+1F600, которого нет в CP866"},
    {"a tab", "Тест\t7", LabelProblem::kControlCharacter, "",
     "в подписи label9 есть управляющий знак U+0009"},
    {"an escape sequence", "\x1b[31mТест", LabelProblem::kControlCharacter, "",
     "в подписи label9 есть управляющий знак U+001B"},
    {"Latin-1 bytes", "Test \xe9", LabelProblem::kNotUtf8, "",
     "подпись label9 записана не в UTF-8"},
};

TEST(MenuLabelsTest, LabelsAreCp866WithinAnEntrysColumns) {
  for (const LabelCase& c : kLabels) {
    const LabelConversion conversion = LabelFromUtf8(c.utf8);
    EXPECT_EQ(conversion.problem, c.problem) << c.name;
    EXPECT_EQ(LabelProblemText(conversion, 9), c.message) << c.name;
    if (c.problem == LabelProblem::kNone) {
      EXPECT_EQ(Cp866ToUtf8(MenuEntryOfLabel(conversion.cp866)), c.entry) << c.name;
    }
  }
}

TEST(MenuLabelsTest, SettingNames) {
  EXPECT_EQ(LabelSettingName(9), "label9");
  EXPECT_EQ(LabelSettingName(12), "label12");
}

}  // namespace
}  // namespace exam
