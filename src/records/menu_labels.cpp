/*
 * Builds the text of the test menu's entries and checks the labels that settings supply for some
 * of them. LabelFromUtf8 turns a label into CP866 or records why it cannot, and LabelProblemText
 * words that result as a message. MenuEntryText picks a built-in label or passes a converted one
 * to MenuEntryOfLabel, which indents and pads it to the menu's width.
 */
#include "records/menu_labels.h"

#include <algorithm>
#include <cstdio>

#include "base/cp866.h"

namespace exam {
namespace {

// The built-in labels put 8 spaces before their words.
constexpr std::size_t kLabelIndent = 8;

// Each label is 42 characters, exactly the inside of the menu's box. The
// chapters are those of the course book, which is why entries 7 and 8 name
// chapters 10 and 12.
constexpr std::string_view kBuiltInLabels[] = {
    "        Тест к главе 1                    ", "        Тест к главе 2                    ",
    "        Тест к главе 3                    ", "        Тест к главе 4                    ",
    "        Тест к главе 5                    ", "        Тест к главе 6                    ",
    "        Тест к главе 10                   ", "        Тест к главе 12                   ",
};

std::string CodePointText(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

}  // namespace

std::string LabelSettingName(int entry) { return "label" + std::to_string(entry); }

LabelConversion LabelFromUtf8(std::string_view utf8) {
  LabelConversion result;
  std::size_t pos = 0;
  // Stops at the first bad character, leaving in cp866 what was converted before it; callers must
  // check problem before using the text.
  while (pos < utf8.size()) {
    const auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      result.problem = LabelProblem::kNotUtf8;
      return result;
    }
    ++result.columns;
    // Tested before the CP866 lookup, so that control characters get their own message.
    if (*ch < 0x20 || *ch == 0x7f) {
      result.problem = LabelProblem::kControlCharacter;
      result.character = *ch;
      return result;
    }
    const auto code = UnicodeToCp866(*ch);
    if (!code) {
      result.problem = LabelProblem::kNotInCp866;
      result.character = *ch;
      return result;
    }
    result.cp866.push_back(static_cast<char>(*code));
  }
  // Checked after the loop so that columns holds the full length, which the message quotes. A bad
  // character anywhere in an overlong label is therefore reported first.
  if (result.columns > kMenuEntryColumns) {
    result.problem = LabelProblem::kTooLong;
    result.cp866.clear();
  }
  return result;
}

std::string LabelProblemText(const LabelConversion& conversion, int entry) {
  const std::string name = LabelSettingName(entry);
  switch (conversion.problem) {
    case LabelProblem::kNone:
      return {};
    case LabelProblem::kNotUtf8:
      return "подпись " + name + " записана не в UTF-8";
    case LabelProblem::kNotInCp866:
      return "в подписи " + name + " есть знак " + CodePointText(conversion.character) +
             ", которого нет в CP866";
    case LabelProblem::kControlCharacter:
      return "в подписи " + name + " есть управляющий знак " + CodePointText(conversion.character);
    case LabelProblem::kTooLong:
      return "подпись " + name + " длиннее " + std::to_string(kMenuEntryColumns) +
             " знаков (в ней " + std::to_string(conversion.columns) + ")";
  }
  return {};
}

std::string MenuEntryOfLabel(std::string_view cp866) {
  if (cp866.empty()) return {};
  // The indent shrinks before the label loses anything: 10 characters get 8 spaces in front and 24
  // behind, while 40 get 2 in front and none behind. The comparison keeps the unsigned subtraction
  // from wrapping.
  const std::size_t room = kMenuEntryColumns > cp866.size() ? kMenuEntryColumns - cp866.size() : 0;
  std::string entry(std::min(kLabelIndent, room), ' ');
  entry += cp866;
  // The larger of the two sizes is used so that resize pads but never cuts.
  entry.resize(std::max(entry.size(), kMenuEntryColumns), ' ');
  return entry;
}

std::string MenuEntryText(int entry, const MenuLabels& labels) {
  if (entry >= 1 && entry < kFirstLabelledEntry) {
    return Cp(kBuiltInLabels[static_cast<std::size_t>(entry - 1)]);
  }
  if (entry >= kFirstLabelledEntry && entry <= kLastLabelledEntry) {
    // Entry 9 is at index 0. An entry outside 1 to 12 falls through to the empty text below.
    return MenuEntryOfLabel(labels[static_cast<std::size_t>(entry - kFirstLabelledEntry)]);
  }
  return {};
}

std::string BankFileNameOf(int entry) { return "work" + std::to_string(entry) + ".dan"; }

}  // namespace exam
