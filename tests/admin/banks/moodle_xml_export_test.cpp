// bank show --format xml: Moodle XML that Moodle takes and that builds
// back into the same bank.
#include "admin/banks/moodle_xml_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/banks/bank_commands.h"
#include "admin/banks/station_read.h"
#include "admin/banks/writer.h"
#include "admin/core/atomic_file.h"
#include "admin/sources/gift_parser.h"
#include "admin/sources/moodle_xml_parser.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::AllText;
using fixtures::GiftQuestions;
using fixtures::Has;

// Turns a bank source into the bytes of a bank file. If WriteBank refuses, the failed expectation
// carries the diagnostics and an empty string comes back, so the calling test goes on and its
// comparisons fail too.
std::string Build(const SourceBank& source) {
  Diagnostics d;
  const auto bytes = WriteBank(source, "s", d);
  EXPECT_TRUE(bytes) << AllText(d);
  return bytes.value_or("");
}

std::string BuildGift(const std::string& gift) {
  Diagnostics d;
  return Build(ParseGift(gift, "s.gift", d));
}

struct Export {
  std::string xml;
  Diagnostics diagnostics;
};

// The records and the line index are both taken from the same bank bytes, so the lines named in
// diagnostics refer to this text. The diagnostics travel with the XML for the test to count.
Export Exported(const std::string& bank) {
  Export e;
  e.xml = BankAsMoodleXml(ReadBankAsStation(bank).scan.Records, "work3.dan", LineIndex(bank),
                          "work3.dan", e.diagnostics);
  return e;
}

// The way back: the XML goes through the same Build as GIFT does, so a result can be compared with
// the first bank byte for byte.
std::string Rebuilt(const std::string& xml) {
  Diagnostics d;
  return Build(ParseMoodleXml(xml, "s.xml", d));
}

// A field's value by the bank format's own arithmetic, written out here.
double FieldValue(const std::string& field) { return (std::stoi(field, nullptr, 16) - 64) / 32.0; }

// Every answer's fraction and every question's grade in the XML against
// value x weight of the bank's fields, and the fractions among Moodle's.
void ExpectFractionsOf(const std::string& bank, const std::string& xml, const std::string& name) {
  // ASSERT leaves only this helper, not the test that called it; the caller goes on with its next
  // line.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str())) << name;
  const auto records = ReadBankAsStation(bank).scan.Records;
  std::size_t p = 0;
  for (const pugi::xml_node q : doc.child("quiz").children("question")) {
    ASSERT_LT(p, records.size()) << name;
    const RawRecord& r = records[p++];
    // Fields are hexadecimal around a zero of 40: "60" is 96, and (96 - 64) / 32 = 1, while "40"
    // gives 0.
    const double weight = FieldValue(r.WeightField);
    // The best starts far below zero so that the first product replaces it. Values are indexed
    // from 1, and all five count, even where the XML leaves out a trailing answer.
    double best = -1e9;
    for (int k = 1; k <= 5; ++k) best = std::max(best, FieldValue(r.ValueField[k]) * weight);
    EXPECT_DOUBLE_EQ(q.child("defaultgrade").text().as_double(), best) << name << " " << p;
    EXPECT_STREQ(q.child("single").child_value(), "true");
    // Answers are matched to the bank's values by position alone, so the XML has to keep their
    // order and hold no more than five for a question.
    int k = 1;
    for (const pugi::xml_node a : q.children("answer")) {
      const std::string fraction = a.attribute("fraction").value();
      // With weight 2, a value of 0.25 against a best of 1 gives 100 * 0.25 * 2 / 2 = 25. A
      // question whose best is 0 has no such fraction, so banks with one cannot be passed here.
      const double expected = 100 * FieldValue(r.ValueField[k++]) * weight / best;
      // The tolerance covers thirds written as 33.33333 but not a replaced fraction such as 40 for
      // 37.5.
      EXPECT_NEAR(std::stod(fraction), expected, 1e-4) << name << " question " << p;
      bool allowed = false;
      // Compared as text, so the spelling has to match Moodle's list too; a penalty is an entry of
      // the list with a minus before it.
      for (const auto m : kMoodleFractions) {
        allowed = allowed || fraction == m || fraction == "-" + std::string(m);
      }
      EXPECT_TRUE(allowed) << fraction;
    }
  }
  // Catches an XML with too few questions; the check inside the loop catches one with too many.
  EXPECT_EQ(p, records.size()) << name;
}

TEST(MoodleXmlExportTest, EveryDemoBankComesBackByteForByte) {
  // The banks are read from the build directory, so they have to be there before this test runs.
  for (int n = 1; n <= 8; ++n) {
    const std::string path =
        std::string(EXAM_BINARY_DIR) + "/banks/work" + std::to_string(n) + ".dan";
    std::string error;
    const auto bank = ReadWholeFile(path, error);
    ASSERT_TRUE(bank) << error;
    const Export e = Exported(*bank);
    EXPECT_EQ(e.diagnostics.All().size(), 0u) << AllText(e.diagnostics);
    EXPECT_EQ(Rebuilt(e.xml), *bank) << path;
    EXPECT_EQ(MoodleXmlRebuildDifference(*bank, e.xml), std::nullopt);
    ExpectFractionsOf(*bank, e.xml, path);
  }
}

TEST(MoodleXmlExportTest, TextsKeepTheirLineBreaksAndXmlsCharacters) {
  // The doubled backslash leaves GIFT's own \n escape in the source, which becomes a real line
  // break. The seven further questions bring the bank up to the size a build accepts.
  const std::string bank = BuildGift(
      "Первая строка\\nвторая & <b> \"в кавычках\" {=верно\\nи ниже ~%50%<i>почти</i> ~%-25%нет "
      "~}\n\n"
      "// weight: 2\n"
      "Вес два {~%25%четверть =всё}\n\n" +
      GiftQuestions(7));
  const Export e = Exported(bank);
  EXPECT_TRUE(Has(e.xml, "<text>Первая строка\nвторая &amp; &lt;b&gt; \"в кавычках\"</text>"))
      << e.xml;
  EXPECT_TRUE(Has(e.xml, "<defaultgrade>2</defaultgrade>")) << e.xml;
  EXPECT_TRUE(Has(e.xml, "<answer fraction=\"-25\" format=\"plain_text\">")) << e.xml;
  EXPECT_EQ(Rebuilt(e.xml), bank) << e.xml;
  ExpectFractionsOf(bank, e.xml, "texts");
}

TEST(MoodleXmlExportTest, FractionsMoodleLacksTakeTheNearestWithAWarning) {
  // The nearer neighbour wins: 37.5 lies 2.5 from 40 but 4.17 from 33.33333. Values beyond the
  // list stop at its end, as -150 does at -100, and -0.5 gives "0" without a minus.
  const struct {
    double percent;
    std::string nearest;
  } cases[] = {{100, "100"},    {37.5, "40"},   {33.3, "33.33333"}, {3.125, "5"},
               {-25, "-25"},    {-150, "-100"}, {1, "0"},           {85, "83.33333"},
               {96.875, "100"}, {12.5, "12.5"}, {-0.5, "0"},        {15.625, "16.66667"}};
  for (const auto& c : cases) EXPECT_EQ(NearestMoodleFraction(c.percent), c.nearest) << c.percent;

  // 37.5 % and a best worth half the weight: fractions against the best.
  const std::string bank =
      BuildGift("Три восьмых {=да ~%37.5%почти ~нет}\n\nПоловина {=%50%да ~%25%почти}\n\n" +
                GiftQuestions(7));
  const Export e = Exported(bank);
  // Only the 37.5 % answer warns. In the second question 25 % against a best of 50 % is exactly
  // 50, which Moodle has.
  ASSERT_EQ(e.diagnostics.All().size(), 1u) << AllText(e.diagnostics);
  const Diagnostic& w = e.diagnostics.All()[0];
  EXPECT_EQ(w.line, 1);
  EXPECT_TRUE(Has(w.message,
                  "question 1, answer 2: 37.5 % is not a fraction Moodle allows; "
                  "written as the nearest it does, 40 %"))
      << w.message;
  EXPECT_TRUE(Has(e.xml, "<defaultgrade>0.5</defaultgrade>")) << e.xml;
  EXPECT_TRUE(Has(e.xml, "<answer fraction=\"50\" format=\"plain_text\">\n      <text>почти"))
      << e.xml;
  // Moodle's scores stay the station's, but the bank's fields differ.
  EXPECT_EQ(MoodleXmlRebuildDifference(bank, e.xml), 14);  // its fields
}

// Of a question worth nothing the values stand as they are: an empty last
// answer worth something keeps its place in the XML, or the build would add
// it back worth 0.
TEST(MoodleXmlExportTest, AnEmptyAnswerWithAValueStaysInAQuestionWorthNothing) {
  std::string bank = BuildGift("Вес ноль {=a ~b ~c ~d}\n\n" + GiftQuestions(7));
  // Five values and then the weight: the right answer is worth 1, the rest 0, the question 1. GIFT
  // gave four answers, so the fifth is empty.
  const std::size_t fields = bank.find("60,40,40,40,40,60\r\n");
  ASSERT_NE(fields, std::string::npos) << bank;
  // Six two-digit fields and five commas make 17 characters, which leaves the line end alone. Now
  // the empty fifth answer is worth 1 and the weight is 0.
  bank.replace(fields, 17, "40,40,40,40,60,40");
  const std::string rebuilt = Rebuilt(Exported(bank).xml);
  // No value means no difference. The second check repeats the round trip from the rebuilt bank,
  // which must be stable as well.
  EXPECT_FALSE(MoodleXmlRebuildDifference(bank, Exported(bank).xml));
  EXPECT_FALSE(MoodleXmlRebuildDifference(rebuilt, Exported(rebuilt).xml));
}

TEST(MoodleXmlExportTest, ShowSaysWhereTheRebuiltBankWouldDiffer) {
  TempDir dir;
  // The XML states this as a grade of 0.5 with a fraction of 100, not weight 1 with 50 %, so the
  // score survives but the fields do not.
  const std::string bank = BuildGift("Половина {=%50%да ~нет}\n\n" + GiftQuestions(7));
  const std::string path = dir.Write("work3.dan", bank);
  std::ostringstream out, err;
  // A difference is only a warning: the status stays 0, the XML goes to one stream and the warning
  // to the other.
  EXPECT_EQ(RunBankShow(path, ShowFormat::MoodleXml, out, err), 0);
  EXPECT_TRUE(Has(out.str(), "<quiz>")) << out.str();
  EXPECT_TRUE(Has(err.str(),
                  "work3.dan:14: warning: building this XML gives a bank that differs "
                  "from here on"))
      << err.str();
}

}  // namespace
}  // namespace exam::admin
