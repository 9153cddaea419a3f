/*
 * Feeds banks built in memory to CheckBank and compares the diagnostics that come back by
 * severity, line and wording. Bytes turns records into the bytes of a bank file, Check runs the
 * checker on them and Of picks out one severity; the table from Faults pairs damaged banks with
 * the diagnostic each must produce. Other tests hold banks that must stay free of errors and
 * warnings, and the last one runs the command itself on a file to compare its wording under two
 * locales.
 */
#include "admin/banks/bank_checker.h"

#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using fixtures::AllText;

// One record of a bank: 14 lines, CP866.
struct Record {
  std::array<std::string, 3> question{"", "Вопрос", ""};
  std::array<std::string, 10> answers{"a", "", "b", "", "c", "", "d", "", "e", ""};
  // Five answer values, then the weight, two hexadecimal digits each. A field stands for (number -
  // 0x40) / 32: 60 is 1, 50 is 0.5 and 40 is 0, so the best answer here earns 1 x 1.
  std::string fields = "60,40,40,50,40,60";
};

// The line end is a parameter so that a bank with LF alone can be built from the same records.
std::string Bytes(const std::vector<Record>& records, const std::string& end = "\r\n") {
  std::string out;
  for (const auto& r : records) {
    for (const auto& l : r.question) out += Cp(l) + end;
    for (const auto& l : r.answers) out += Cp(l) + end;
    out += r.fields + end;
  }
  return out;
}

std::vector<Record> Records(int count) { return std::vector<Record>(count); }

int FirstLineOf(int question) { return (question - 1) * 14 + 1; }

Diagnostics Check(const std::string& bytes) {
  Diagnostics d;
  CheckBank(bytes, "work1.dan", d);
  return d;
}

// Keeps the order of d.All(), on which the tests that index the result rely.
std::vector<Diagnostic> Of(const Diagnostics& d, Severity severity) {
  std::vector<Diagnostic> out;
  for (const auto& x : d.All()) {
    if (x.severity == severity) out.push_back(x);
  }
  return out;
}

TEST(BankCheckerTest, ACleanBankHasOnlyTheNotes) {
  const auto d = Check(Bytes(Records(8)));
  EXPECT_TRUE(Of(d, Severity::Error).empty()) << AllText(d);
  EXPECT_TRUE(Of(d, Severity::Warning).empty()) << AllText(d);
  const auto notes = Of(d, Severity::Note);
  ASSERT_EQ(notes.size(), 2u) << AllText(d);
  EXPECT_EQ(notes[0].line, FirstLineOf(8));
  EXPECT_NE(notes[0].message.find("never asks"), std::string::npos);
  EXPECT_EQ(notes[1].line, 0);
  EXPECT_NE(notes[1].message.find("is 5 (its five best questions)"), std::string::npos)
      << notes[1].message;
  EXPECT_EQ(FormatDiagnostic(notes[0]), "work1.dan:99: note: " + notes[0].message);
  EXPECT_EQ(FormatDiagnostic(notes[1]), "work1.dan: note: " + notes[1].message);
}

TEST(BankCheckerTest, HighestMarkTakesTheFiveBestAskedQuestions) {
  auto records = Records(8);
  // Question 1 earns 2 and the six other asked questions 0.25 each, so the five best give 2 + 4 x
  // 0.25 = 3. Question 8 could earn 95 / 32, nearly 3; if it were counted the sum would pass 5 and
  // no warning would come.
  for (auto& r : records) r.fields = "48,40,40,40,40,60";  // best 0.25
  records[0].fields = "40,40,40,40,60,80";                 // 1 x 2
  records[7].fields = "40,40,40,40,60,9F";                 // the last: never asked
  const auto warnings = Of(Check(Bytes(records)), Severity::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 0);
  EXPECT_NE(warnings[0].message.find("is 3 (its five best questions), so no student can reach 5"),
            std::string::npos)
      << warnings[0].message;
}

// What a bank gets wrong, where, and how bad it is.
struct Fault {
  std::string name;
  std::string bytes;
  Severity severity;
  int line;
  std::string words;
};

// Several entries share one bank with many faults, so the checker must go on after the first fault
// it finds. An entry asks for one diagnostic and says nothing about the others.
std::vector<Fault> Faults() {
  std::vector<Fault> faults;
  faults.push_back({"LF line ends", Bytes(Records(8), "\n"), Severity::Error, 1, "LF alone"});
  faults.push_back(
      {"LF line ends read as one", Bytes(Records(8), "\n"), Severity::Error, 1, "ends inside"});
  faults.push_back({"empty line at the end", Bytes(Records(8)) + "\r\n", Severity::Error,
                    FirstLineOf(9), "an empty line after the last question"});
  {
    std::string bytes = Bytes(Records(8));
    // The last fields line takes 17 + 2 bytes; cutting 20 removes it and also the LF of the line
    // before. The error still names the line where question 8 starts.
    bytes.resize(bytes.size() - 20);
    faults.push_back(
        {"cut short", bytes, Severity::Error, FirstLineOf(8), "ends inside question 8"});
  }
  faults.push_back(
      {"six questions", Bytes(Records(6)), Severity::Error, 6 * 14, "needs at least 7"});
  faults.push_back(
      {"more than 100", Bytes(Records(102)), Severity::Warning, FirstLineOf(101), "more than 100"});
  {
    auto r = Records(8);
    r[2].question[0] = std::string(68, 'x');
    r[3].question[1] = std::string(78, 'y');
    // Longer than the line that stops the station in question 4, yet a warning is enough here
    // because the last question never reaches the screen.
    r[7].question[2] = std::string(80, 'z');
    // Answer lines follow the three question lines, so index 3 is offset 6 in the record, and 67 +
    // 3 characters leave exactly "bcd" to drop.
    r[4].answers[3] = std::string(67, 'a') + "bcd";
    r[5].fields = "60,40,4a,40,40,60";
    // The spaces around the first field are accepted; the fault is the weight's single digit.
    r[6].fields = " 60 ,40,40,40,40,6";
    faults.push_back({"over the frame", Bytes(r), Severity::Warning, FirstLineOf(3),
                      "question 3, line 1: 68 characters; over 67"});
    faults.push_back({"stops the station", Bytes(r), Severity::Error, FirstLineOf(4) + 1,
                      "78 or more stops the station"});
    faults.push_back(
        {"long, but the last", Bytes(r), Severity::Warning, FirstLineOf(8) + 2, "never asked"});
    faults.push_back({"answer cut", Bytes(r), Severity::Warning, FirstLineOf(5) + 6,
                      "answer 2, line 2: 70 characters; the station keeps the first 67 and "
                      "drops \"bcd\""});
    faults.push_back({"lower-case digit", Bytes(r), Severity::Error, FirstLineOf(6) + 13,
                      "the value of answer 3 is \"4a\", not two upper-case hexadecimal digits; "
                      "the station reads it as 0.125"});
    faults.push_back(
        {"one digit", Bytes(r), Severity::Error, FirstLineOf(7) + 13, "the weight is \"6\""});
  }
  {
    auto r = Records(8);
    r[1].question[1] = "Tab\there";
    // Two ways to earn nothing: here every value is 0, in the next record the value is 1 but the
    // weight is 0.
    r[2].fields = "40,40,40,40,40,60";
    r[3].fields = "60,40,40,40,40,40";
    r[4].fields = "60,40,40,40,40,60,";
    faults.push_back({"control character", Bytes(r), Severity::Warning, FirstLineOf(2) + 1,
                      "control character U+0009"});
    faults.push_back({"nothing to earn", Bytes(r), Severity::Warning, FirstLineOf(3),
                      "question 3: no answer earns anything"});
    faults.push_back({"weight zero", Bytes(r), Severity::Warning, FirstLineOf(4),
                      "question 4: no answer earns anything"});
    faults.push_back({"field after the weight", Bytes(r), Severity::Error, FirstLineOf(5) + 13,
                      "another field follows the weight"});
  }
  {
    auto r = Records(9);
    r[8].question[1] = "EndOfQuestion";
    faults.push_back({"marker on line 2", Bytes(r) + "junk\r\n", Severity::Warning,
                      FirstLineOf(9) + 1, "in place of question line 2"});
    faults.push_back({"after the marker", Bytes(r) + "junk\r\n", Severity::Note, FirstLineOf(9) + 2,
                      "reads nothing after"});
  }
  faults.push_back({"Ctrl-Z in the middle", Bytes(Records(8)) + "\x1a" + Bytes(Records(1)),
                    Severity::Warning, 8 * 14 + 1, "Ctrl-Z"});
  return faults;
}

TEST(BankCheckerTest, FaultsAreReportedOnTheirLines) {
  for (const auto& f : Faults()) {
    // The line and the words must match in the same diagnostic; a right message on a wrong line
    // does not count.
    const auto d = Check(f.bytes);
    bool found = false;
    for (const auto& x : Of(d, f.severity)) {
      found = found || (x.line == f.line && x.message.find(f.words) != std::string::npos);
    }
    EXPECT_TRUE(found) << f.name << ": wanted \"" << f.words << "\" on line " << f.line << " in\n"
                       << AllText(d);
  }
}

TEST(BankCheckerTest, WhatTheStationTakesInItsStrideIsNotReported) {
  auto r = Records(8);
  // Differs from the default fields in the fourth value, which makes this text unique in the bank,
  // so the search below finds record 1 and no other.
  r[0].fields = "60,40,40,40,40,60";
  std::string bytes = Bytes(r);
  // Fields on lines of their own, spaces around a field, a file that ends
  // without its last CR LF or with a Ctrl-Z: the station reads all alike.
  const std::string onOwnLines = "60\r\n40\r\n 40 \r\n40\r\n40\r\n60\r\n";
  // 19 is the fields line with its CR LF, 17 + 2 bytes. One line becomes six, which moves later
  // lines down without harm.
  bytes.replace(bytes.find("60,40,40,40,40,60\r\n"), 19, onOwnLines);
  std::string noFinalLineEnd = bytes;
  noFinalLineEnd.resize(noFinalLineEnd.size() - 2);
  for (const auto& b : {bytes, noFinalLineEnd, bytes + "\x1a\x1a", bytes + "EndOfQuestion\r\n"}) {
    const auto d = Check(b);
    EXPECT_TRUE(Of(d, Severity::Error).empty()) << AllText(d);
    EXPECT_TRUE(Of(d, Severity::Warning).empty()) << AllText(d);
  }
}

// The numbers of its messages as the tables write them: with the decimal
// comma of a Russian locale.
TEST(BankCheckerTest, NumbersTakeTheLocalesDecimalSign) {
  auto records = Records(8);
  records[0].fields = "60,40,40,40,40,90";  // 1 x 2.5: the five best give 6.5
  exam::fixtures::TempDir dir;
  dir.Write("work1.dan", Bytes(records));
  const auto english = fixtures::Examctl(dir, "bank check work1.dan");
  EXPECT_NE(english.out.find("give 6.5, capped at 5"), std::string::npos) << english.out;
  // The English half has been checked by now; a machine that cannot provide the locale skips the
  // Russian half alone.
  if (!fixtures::RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  const auto russian =
      fixtures::Examctl(dir, "bank check work1.dan", "", fixtures::kRussianEnvironment);
  EXPECT_NE(russian.out.find("дают 6,5, ограничено до 5"), std::string::npos) << russian.out;
}

}  // namespace
}  // namespace exam::admin
