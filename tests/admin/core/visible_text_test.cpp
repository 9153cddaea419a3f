#include "admin/core/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp866.h"

namespace exam::admin {
namespace {

struct VisibleCase {
  std::string text;
  std::string shown;
};

TEST(VisibleTextTest, ControlCharactersAreShownNotObeyed) {
  const VisibleCase cases[] = {
      {"Иванов ИС-21", "Иванов ИС-21"},
      {"", ""},
      // The window title and a cleared screen, as the PC glyphs of ESC and BEL.
      {"\x1b]0;pwned\a", "←]0;pwned•"},
      {"\x1b[2J\x1b[31mred", "←[2J←[31mred"},
      {std::string("a\0b", 3), "a b"},
      {"tab\there\r\n", "tab○here♪◙"},
      {"\x7f", "⌂"},
      // C1 as UTF-8 (CSI, NEL) and the bidirectional controls.
      {"\xC2\x9B"
       "2J",
       "<U+009B>2J"},
      {"\xC2\x85", "<U+0085>"},
      {"vonavI\xE2\x80\xAE", "vonavI<U+202E>"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "<U+202A><U+202B><U+202C><U+202D>"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "<U+2066><U+2067><U+2068><U+2069>"},
      {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "<U+200E><U+200F><U+061C>"},
      {"\xE2\x80\xA8\xE2\x80\xA9", "<U+2028><U+2029>"},
      // A lone C1 byte, which an 8-bit terminal would take for CSI, and
      // other bytes that are not UTF-8.
      {"\x9b"
       "2J",
       "\xEF\xBF\xBD"
       "2J"},
      {"\xFF\xC3", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Visible characters stay: a no-break space, №, ё, an emoji.
      {"\xC2\xA0№ ё \xF0\x9F\x98\x80", "\xC2\xA0№ ё \xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.text;
}

// What results shows for the bytes of student.rez, VisibleText shows for
// the same characters: one look for a control character in every file.
TEST(VisibleTextTest, TheGlyphsOfTheResultsFile) {
  for (int code = 0; code < 128; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(VisibleText(byte), Cp866ToUtf8(byte)) << code;
  }
}

}  // namespace
}  // namespace exam::admin
