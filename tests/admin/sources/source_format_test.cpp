/*
 * Checks the three ways a source format is found, by name, by file extension and by content, and
 * the lists of names derived from the same table.
 */
#include "admin/sources/source_format.h"

#include <gtest/gtest.h>

namespace exam::admin {
namespace {

// Turns a failed lookup, which is a null pointer, into "none" so that it compares like a title.
std::string TitleOf(const SourceFormat* format) {
  return format == nullptr ? "none" : std::string(format->title);
}

TEST(SourceFormatTest, NamesAndExtensionsComeFromTheOneTable) {
  EXPECT_EQ(TitleOf(FormatNamed("gift")), "GIFT");
  EXPECT_EQ(TitleOf(FormatNamed("moodle-xml")), "Moodle XML");
  // Compares pointers: the alias must lead to the very same entry.
  EXPECT_EQ(FormatNamed("xml"), FormatNamed("moodle-xml"));
  EXPECT_EQ(TitleOf(FormatNamed("GIFT")), "none");
  // Only the file's own extension counts, in either case, unlike a format name, which must be in
  // small letters.
  EXPECT_EQ(TitleOf(FormatOfFile("dir.xml/тема 9.AIKEN")), "Aiken");
  EXPECT_EQ(TitleOf(FormatOfFile("export.txt")), "none");
  const std::vector<std::string> names = {"gift", "aiken", "xml", "moodle-xml"};
  EXPECT_EQ(FormatNamesAndAliases(), names);
  EXPECT_EQ(FormatNamesChoice(), "gift|aiken|xml");
  EXPECT_EQ(FormatNamesInWords(), "gift, aiken or xml");
}

TEST(SourceFormatTest, ContentTellsTheFormatWhenTheNameDoesNot) {
  struct Case {
    std::string text;
    std::string title;
  };
  // XML is recognised first, past a byte order mark and spaces, despite two GIFT blocks inside.
  // Otherwise the more frequent sign wins: two ANSWER lines beat one block.
  const Case cases[] = {
      {"\xEF\xBB\xBF  <?xml version=\"1.0\"?><quiz>{=a}\n{=b}</quiz>", "Moodle XML"},
      {"<quiz>\n</quiz>", "Moodle XML"},
      {"Q {\n=a\n}\n\nQ2\nA) x\nANSWER: A\n", "GIFT"},  // one of each: GIFT
      {"Q\nA) x\nANSWER: A\n\nQ\nA) y\nanswer: A\n\nR {=a}\n", "Aiken"},
      {"// {=not counted}\nQ\nA) x\nANSWER: A\n", "Aiken"},
      {"a \\{ escaped brace\n", "none"},
      {"", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleOf(FormatOfContent(c.text)), c.title) << c.text;
}

}  // namespace
}  // namespace exam::admin
