/*
 * Checks the CP866 table in both directions, then the UTF-8 conversions that use the same
 * character set. The round trip shows only that the two directions agree with each other. The
 * glyph list ties them to real characters, since a table with two swapped entries would still
 * round-trip.
 */
#include "base/cp866.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

TEST(Cp866Test, EveryCodeRoundTripsThroughItsGlyph) {
  // Control codes stay out of the round trip; 0x01 to 0x03 are checked below, and only towards
  // Unicode.
  for (int code = 32; code < 256; ++code) {
    const char32_t glyph = Cp866ToUnicode(static_cast<std::uint8_t>(code));
    ASSERT_EQ(UnicodeToCp866(glyph), code) << code;
  }
}

struct GlyphCase {
  int code;
  char32_t glyph;
};

TEST(Cp866Test, GlyphsOfTheLettersAndTheBoxes) {
  const GlyphCase cases[] = {{0x80, U'А'}, {0x9F, U'Я'}, {0xA0, U'а'}, {0xAF, U'п'}, {0xE0, U'р'},
                             {0xEF, U'я'}, {0xF0, U'Ё'}, {0xF1, U'ё'}, {0xB3, U'│'}, {0xC4, U'─'},
                             {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xC9, U'╔'},
                             {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xBA, U'║'}, {0xCD, U'═'},
                             {0xB5, U'╡'}, {0xC6, U'╞'}, {0xDB, U'█'}, {0x7F, U'⌂'}, {0x01, U'☺'},
                             {0x02, U'☻'}, {0x03, U'♥'}, {0xFC, U'№'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp866ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp866Test, Utf8ConversionDropsWhatCp866Lacks) {
  EXPECT_EQ(Utf8ToCp866("Тест к главе 1"), "\x92\xA5\xE1\xE2 \xAA \xA3\xAB\xA0\xA2\xA5 1");
  // The euro sign has no CP866 code and 0xFF never occurs in UTF-8; both vanish without a
  // substitute, leaving abz.
  EXPECT_EQ(Utf8ToCp866("a€b\xFFz"), "abz");
  EXPECT_EQ(Cp866ToUtf8("\x92\xA5\xE1\xE2"), "Тест");
}

TEST(Cp866Test, StrictConversionNamesTheFirstMissingCharacter) {
  auto result = Utf8ToCp866Strict("ab—c");
  ASSERT_TRUE(result.unmappable.has_value());
  EXPECT_EQ(*result.unmappable, U'—');
  EXPECT_EQ(result.failedAt, 2u);
  EXPECT_TRUE(Utf8ToCp866Strict("ab\xC0\x80").invalidUtf8);  // overlong NUL
  EXPECT_FALSE(Utf8ToCp866Strict("Ёё").unmappable.has_value());
}

}  // namespace
}  // namespace exam
