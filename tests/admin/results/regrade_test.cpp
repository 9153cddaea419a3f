// results regrade: the marks given again from the journal with a corrected
// key, against marks computed here from the fixture's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;
using fixtures::Has;
using fixtures::LabRecord;
using fixtures::LabTests;

// A bank's lines without their CR LF; every record is 14 of them, its
// fields "v1,v2,v3,v4,v5,w" last.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// CR LF goes after every line, the last one too, so lines taken from a bank by Lines return to the
// same bytes and a corrected bank differs only where a test changed it.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Questions count from 1: question 3 gives (3 - 1) * 14 + 13 = 41, the last line of its record.
// The result is a reference into the vector, which lets Corrected rewrite the line in place.
std::string& FieldsOf(std::vector<std::string>& lines, int question) {
  return lines[static_cast<std::size_t>((question - 1) * 14 + 13)];
}

// Value or weight of a field, by the encoding's arithmetic: (byte - 64) / 32.
float FieldValue(const std::string& fields, int k) {
  // A field is two hex digits and a comma, so field k, counted from 1, starts at 3 * (k - 1), and
  // the weight, k = 6, at 15. "60" is 96 and gives 1, "40" is 64 and gives 0; a byte below 64
  // gives a negative value.
  const int byte = std::stoi(fields.substr(static_cast<std::size_t>(3 * (k - 1)), 2), nullptr, 16);
  return static_cast<float>(byte - 64) / 32.0f;
}

// The results file the station would have written had the key been lines'.
std::string ExpectedResults(const std::vector<std::string>& lines1,
                            const std::vector<std::string>& lines2) {
  std::string out;
  for (const auto& t : LabTests()) {
    // Copied because FieldsOf takes a vector it may change, while the banks passed in are const.
    auto lines = t.test == 1 ? lines1 : lines2;
    float mark = 0;
    for (int p = 0; p < 5; ++p) {
      // An answer of 0 or less picks no field: it adds nothing to the mark, and FieldValue would
      // count a position before the start of the line for it.
      if (t.answers[p] <= 0) continue;
      const std::string& fields = FieldsOf(lines, t.numbers[p]);
      const float product = FieldValue(fields, t.answers[p]) * FieldValue(fields, 6);
      mark += product;
    }
    // Only the top is capped: a sum above 5 is written as 5, while a sum below zero stays
    // negative.
    out += LabRecord(t.surname, t.group, std::min(mark, 5.0f), t.test);
  }
  return out;
}

struct Lab {
  TempDir dir;
  std::vector<std::string> work1, work2;
  Lab() {
    fixtures::WriteLab(dir);
    work1 = Lines(dir.Read("work1.dan"));
    work2 = Lines(dir.Read("work2.dan"));
    // The corrected bank keeps the name work1.dan, so it needs a directory of its own to stand
    // beside the one the students were asked.
    std::filesystem::create_directory(dir / "fixed");
  }
  // Question 3 and 5 of work1.dan with their keys turned round: answer 3
  // right instead of the one that was; the corrected bank in fixed/.
  std::vector<std::string> Corrected() const {
    auto lines = work1;
    for (int q : {3, 5}) {
      std::string& fields = FieldsOf(lines, q);
      for (int k = 1; k <= 5; ++k) {
        // "60" stands for 1 and "40" for 0, so answer 3 alone earns the question's weight. The
        // weight itself, the sixth field, is left as it was.
        fields.replace(static_cast<std::size_t>(3 * (k - 1)), 2, k == 3 ? "60" : "40");
      }
    }
    return lines;
  }
};

TEST(RegradeTest, ChangedMarksAgreeWithAnIndependentSum) {
  Lab lab;
  const auto corrected = lab.Corrected();
  lab.dir.Write("fixed/work1.dan", Joined(corrected));
  const std::string journal = lab.dir.Read("answers.jsonl");
  const std::string before = lab.dir.Read("student.rez");
  // Holds the helper's arithmetic against the fixture's own results before anything is regraded.
  // Were it wrong, the test would stop here and not blame the command.
  ASSERT_EQ(before, ExpectedResults(lab.work1, lab.work2)) << "the fixture's own sums";

  const auto run = Examctl(lab.dir, "results regrade --bank fixed/work1.dan -o regraded.rez");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string after = lab.dir.Read("regraded.rez");
  EXPECT_EQ(after, ExpectedResults(corrected, lab.work2));
  EXPECT_NE(after, before) << "the corrected key changes marks";
  EXPECT_EQ(lab.dir.Read("answers.jsonl"), journal) << "the journal is only read";
  EXPECT_EQ(lab.dir.Read("student.rez"), before);

  // Each changed mark is named, with old and new; the rest are counted.
  int changed = 0;
  // The two files are compared line by line, and the same index picks the fixture's test, since
  // ExpectedResults puts one record for each test in the order of LabTests.
  const auto was = Lines(before), now = Lines(after);
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i] == now[i]) continue;
    ++changed;
    const auto& t = LabTests()[i];
    EXPECT_TRUE(Has(run.out, t.surname + ", " + t.group + ", test 1, 09-01-2026: ")) << run.out;
  }
  EXPECT_GT(changed, 0);
  // Four records belong to the corrected bank and are split into changed and unchanged; the other
  // four are of the bank that was not given and go over as they are.
  EXPECT_TRUE(Has(run.out, "marks changed: " + std::to_string(changed) +
                               ", unchanged: " + std::to_string(4 - changed) +
                               "; records without a journal line of work1.dan, copied "
                               "unchanged: 4\n"))
      << run.out;
}

TEST(RegradeTest, RecordsWithoutAJournalLineAndDamagedLinesAreCopiedAsTheyStand) {
  Lab lab;
  lab.dir.Write("fixed/work1.dan", Joined(lab.Corrected()));
  const std::string stray = LabRecord("ПЕТРОВ", "EL-12-98", 2, 1);
  const std::string results = lab.dir.Read("student.rez") + stray + "not a record\r\n";
  lab.dir.Write("student.rez", results);
  lab.dir.Write("lab2.rez", stray);
  const auto run =
      Examctl(lab.dir, "results regrade --bank fixed/work1.dan student.rez lab2.rez -o new.rez");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string expected = ExpectedResults(lab.Corrected(), lab.work2);
  // The output follows the order of the files on the command line and of the lines in each, with
  // the damaged line kept in its place.
  EXPECT_EQ(lab.dir.Read("new.rez"), expected + stray + "not a record\r\n" + stray);
  // The four records of the other test and the stray one in each file make 6; the damaged line is
  // not a record and is not counted.
  EXPECT_TRUE(Has(run.out, "copied unchanged: 6\n")) << run.out;
}

TEST(RegradeTest, RefusesWhatWouldMislead) {
  Lab lab;
  const auto corrected = lab.Corrected();
  lab.dir.Write("fixed/work1.dan", Joined(corrected));
  const std::string fixed = "results regrade --bank fixed/work1.dan ";

  const auto overResults = Examctl(lab.dir, fixed + "-o student.rez");
  EXPECT_EQ(overResults.status, 1);
  EXPECT_TRUE(Has(overResults.err, "never go over student.rez")) << overResults.err;
  lab.dir.Write("lab.rez", lab.dir.Read("student.rez"));
  // The same refusal holds for a results file named on the command line, not only for the one read
  // when none is named.
  EXPECT_EQ(Examctl(lab.dir, fixed + "lab.rez -o lab.rez").status, 1);
  // Without -o the command line itself is wrong, which ends with 64; a regrade that is refused
  // ends with 1.
  EXPECT_EQ(Examctl(lab.dir, "results regrade --bank fixed/work1.dan").status, 64);

  // A question reworded: the students were asked the old text.
  auto reworded = corrected;
  // Records start at multiples of 14, so index 3 * 14 = 42 is the first line of question 4, its
  // text. The answers' fields stay as they were.
  reworded[3 * 14] = Cp("Другой вопрос");
  lab.dir.Write("fixed/work1.dan", Joined(reworded));
  const auto refused = Examctl(lab.dir, fixed + "-o new.rez");
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Has(refused.err, "question 4 of the corrected work1.dan reads")) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(lab.dir / "new.rez"));
  const auto forced = Examctl(lab.dir, fixed + "--force -o new.rez");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(Has(forced.err, "warning: question 4 of the corrected work1.dan")) << forced.err;

  // One question fewer: never, not even with --force.
  auto shorter = corrected;
  // Takes off the last whole record, leaving the earlier questions in their places.
  shorter.resize(shorter.size() - 14);
  lab.dir.Write("fixed/work1.dan", Joined(shorter));
  const auto fewer = Examctl(lab.dir, fixed + "--force -o new2.rez");
  EXPECT_EQ(fewer.status, 1);
  EXPECT_TRUE(Has(fewer.err, "a regrade needs the same questions in the same places")) << fewer.err;

  // The version asked is gone: corrected in place.
  lab.dir.Write("work1.dan", Joined(corrected));
  const auto gone = Examctl(lab.dir, "results regrade --bank work1.dan -o new3.rez");
  EXPECT_EQ(gone.status, 1);
  EXPECT_TRUE(Has(gone.err, "is not at hand")) << gone.err;
  const auto anyway = Examctl(lab.dir, "results regrade --bank work1.dan --force -o new3.rez");
  EXPECT_EQ(anyway.status, 0) << anyway.err;
  // With --force the answers are marked by the bank at hand, so the marks equal those of a regrade
  // with the corrected bank in a place of its own.
  EXPECT_EQ(lab.dir.Read("new3.rez"), ExpectedResults(corrected, lab.work2));
}

}  // namespace
}  // namespace exam::admin
