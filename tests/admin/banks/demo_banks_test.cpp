// The banks the project ships: every GIFT source in banks/ builds without
// a warning, and its bank passes the check and loads in the station.
#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/banks/bank_checker.h"
#include "admin/banks/writer.h"
#include "admin/core/atomic_file.h"
#include "admin/sources/source_format.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::AllText;
using fixtures::LoadAsStation;

// Notes are left out: a shipped bank may give them, but no warning or error.
int Complaints(const Diagnostics& d) {
  return d.Count(Severity::Error) + d.Count(Severity::Warning);
}

TEST(DemoBanksTest, EachBuildsChecksAndLoads) {
  TempDir dir;
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "work" + std::to_string(n);
    const std::string source = std::string(EXAM_SOURCE_DIR) + "/banks/" + name + ".gift";
    std::string error;
    const auto text = ReadWholeFile(source, error);
    ASSERT_TRUE(text) << error;

    // Parsing and writing share this list, so a warning from either step fails the test.
    Diagnostics built;
    const SourceBank parsed = ParseSource(*text, *FormatNamed("gift"), source, built);
    const auto bank = WriteBank(parsed, source, built);
    ASSERT_TRUE(bank) << AllText(built);
    EXPECT_EQ(Complaints(built), 0) << AllText(built);
    // Shipped banks are kept between 10 and 20 questions, well inside the 7 to 100 that a bank can
    // hold.
    EXPECT_GE(parsed.questions.size(), 10u) << name;
    EXPECT_LE(parsed.questions.size(), 20u) << name;

    // The check gets a list of its own and sees just the finished bytes, not the source they came
    // from.
    Diagnostics checked;
    CheckBank(*bank, name + ".dan", checked);
    EXPECT_EQ(Complaints(checked), 0) << AllText(checked);

    const auto load = LoadAsStation(dir.Write(name + ".dan", *bank));
    ASSERT_TRUE(load->bank) << name;
    // An equal count shows that no question was lost on the way from the source through the file
    // to the station.
    EXPECT_EQ(load->bank->QuestionCount, static_cast<int>(parsed.questions.size()));
  }
}

}  // namespace
}  // namespace exam::admin
