// The labels of the station's test menu: the built-in ones of entries 1 to
// 8, and those station.conf may give to entries 9 to 12, whose banks
// (work9.dan to work12.dan) are a teacher's own. Without one such an entry
// stays blank. Shared by the station, which shows them, and examctl, which
// writes and checks them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace exam {

inline constexpr int kMenuEntryCount = 12;
inline constexpr int kFirstLabelledEntry = 9;
inline constexpr int kLastLabelledEntry = 12;
// A menu entry fills the inside of the menu's box.
inline constexpr std::size_t kMenuEntryColumns = 42;

// The labels of entries 9 to 12 in CP866, index 0 for entry 9; empty for
// none.
using MenuLabels = std::array<std::string, kLastLabelledEntry - kFirstLabelledEntry + 1>;

// "work<N>.dan", the bank menu entry N (1 to 12) opens: the bank depends on
// the entry number alone, not its label.
std::string BankFileNameOf(int entry);

// The setting that holds an entry's label: "label9" to "label12".
std::string LabelSettingName(int entry);

enum class LabelProblem {
  kNone,
  kNotUtf8,
  kNotInCp866,        // a character the station cannot show
  kControlCharacter,  // a tab, an escape, ...
  kTooLong,           // more than an entry's 42 columns
};

// A label given in UTF-8, in CP866 for the station.
struct LabelConversion {
  std::string cp866;  // valid when problem is kNone
  LabelProblem problem = LabelProblem::kNone;
  char32_t character = 0;   // the character at fault
  std::size_t columns = 0;  // the label's length in columns
};
LabelConversion LabelFromUtf8(std::string_view utf8);

// Why the label of entry cannot be used, in Russian (UTF-8), for the
// settings error the station shows. Never quotes the label itself.
std::string LabelProblemText(const LabelConversion& conversion, int entry);

// The menu entry that shows a label: its words where the built-in labels
// have theirs, after 8 spaces (fewer when the label is longer than 34
// columns), then spaces up to 42 columns, so that the bar is as wide as on
// the other entries. An empty label gives an empty entry.
std::string MenuEntryOfLabel(std::string_view cp866);

// The whole menu entry (CP866, 42 columns or empty) of entry 1 to 12: the
// built-in label of entries 1 to 8, the given label of entries 9 to 12.
std::string MenuEntryText(int entry, const MenuLabels& labels);

}  // namespace exam
