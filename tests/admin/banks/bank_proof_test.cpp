// bank proof: each page is the station's own screen of the question, cell
// for cell, with notes only where the station's screen is blank.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/banks/proof_command.h"
#include "admin/banks/proof_pages.h"
#include "admin/core/atomic_file.h"
#include "app/examination.h"
#include "base/cp866.h"
#include "console/key.h"
#include "console/program_end.h"
#include "console/scripted_backend.h"
#include "support/bank_fixture.h"
#include "support/file_fixture.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::BankBytes;
using exam::fixtures::FixtureQuestion;
using exam::fixtures::TempDir;
using exam::fixtures::Text;
using exam::fixtures::ValueField;
using fixtures::AllText;
using fixtures::Has;

// Thrown when the station first waits for a key with a question's answers
// offered: its screen is then the one a student sees first.
struct Offered {};

// Runs the scripted keys as usual until the screen shows the offered state, then leaves the
// examination by exception before another key is delivered.
class OfferBackend : public ScriptedBackend {
 public:
  explicit OfferBackend(WallTime start) : ScriptedBackend(start) {}
  // Set after construction, because the console itself needs the backend first; it must be set
  // before the first ReadKeys, which reads the screen through it.
  const TextConsole* console = nullptr;
  std::vector<Key> ReadKeys(std::optional<double> deadline) override {
    if (Text(console->Screen(), 1, 1, 11) == "Осталось 40") throw Offered{};
    return ScriptedBackend::ReadKeys(deadline);
  }
};

// The screen of the first question the station asks with this bank as
// test 1, the run started at second s of the lesson.
ScreenModel StationsFirstQuestion(const std::string& bank, int s) {
  // The station opens work1.dan by its relative name, so the bank is written into a temporary
  // working directory that must outlive the run.
  exam::fixtures::TempWorkingDir dir;
  exam::fixtures::WriteFileBytes("work1.dan", bank);
  // Second s becomes a time after 10:00: s = 125 starts the run at 10:02:05.
  OfferBackend backend(WallTime{2026, 9, 1, 10, s / 60 % 60, s % 60, 0});
  TextConsole console(backend);
  backend.console = &console;
  backend.Press(keys::Enter).Type("ivanov").Press(keys::Enter).Type("el-12").Press(keys::Enter);
  backend.Type("x");
  try {
    RunExamination(console);
  } catch (const Offered&) {
    // The screen is copied out here, before the console and its backend go out of scope.
    return console.Screen();
  } catch (const ProgramEnd&) {
  } catch (const ScriptExhausted&) {
  }
  // Reached when the run ends or the script runs out before a question is offered. ADD_FAILURE
  // records the failure without leaving the function, so a value can still be returned.
  ADD_FAILURE() << "the station asked no question";
  return {};
}

// A backend without a display, keys or a running clock: drawing through a TextConsole on it leaves
// its result in the console's screen model, which is all StationScreen needs.
class Paper : public ConsoleBackend {
 public:
  void Present(const ScreenModel&) override {}
  std::vector<Key> ReadKeys(std::optional<double>) override { return {}; }
  void Bell() override {}
  WallTime Now() override { return {}; }
  double SteadySeconds() override { return 0; }
};

ProofBank Proof(const std::string& bytes) {
  Diagnostics d;
  auto bank = ReadProofBank(bytes, "work1.dan", d);
  EXPECT_TRUE(bank) << AllText(d);
  return std::move(*bank);
}

// On failure the list is empty, so the callers' checks of the page count stop the test before a
// page is indexed.
std::vector<ScreenModel> Pages(const ProofBank& bank) {
  Diagnostics d;
  auto pages = ProofPages(bank, "work1.dan", d);
  EXPECT_TRUE(pages) << AllText(d);
  return pages.value_or(std::vector<ScreenModel>{});
}

// Two cells look the same: the same character on the same background, in
// the same colour unless it is a blank, whose colour never shows. (The
// station's earlier windows leave blanks of the desk's other colour on rows
// 8 and 9.)
bool SameAsShown(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.bg == b.bg && (a.fg == b.fg || a.ch == ' ');
}

// Compares cell by cell with the rule above instead of comparing whole models, which would also
// see the hidden colours of blanks.
bool SameAsShown(const ScreenModel& a, const ScreenModel& b) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!SameAsShown(a.At(row, column), b.At(row, column))) return false;
    }
  }
  return true;
}

// Draws one question directly on a fresh console, without a run of the examination; the result
// serves to recognise which question a real run has shown.
ScreenModel StationScreen(const QuestionBank& bank, int number) {
  Paper paper;
  TextConsole console(paper);
  DrawStationScreen(console, bank, number);
  return console.Screen();
}

TEST(BankProofTest, EveryPageIsTheStationsOwnScreenOfItsQuestion) {
  for (int n = 1; n <= 8; ++n) {
    const std::string path =
        std::string(EXAM_BINARY_DIR) + "/banks/work" + std::to_string(n) + ".dan";
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    ASSERT_TRUE(bytes) << error;
    const ProofBank proof = Proof(*bytes);
    const int count = proof.bank->QuestionCount;
    const auto pages = Pages(proof);
    ASSERT_EQ(static_cast<int>(pages.size()), count);

    // The station's first screen of every question it can ask, found by
    // starting runs at other seconds until each has come first.
    std::set<int> seen;
    // The last question is never asked, so count - 1 questions are to be found. The limit of 3000
    // starts, 50 minutes of lesson time, keeps the search finite if one of them never comes first.
    for (int s = 0; s < 3000 && static_cast<int>(seen.size()) < count - 1; ++s) {
      const ScreenModel shown = StationsFirstQuestion(*bytes, s);
      int number = 0;
      // The first question whose drawn screen matches gives the number. Two questions that looked
      // alike would both be taken for the lower one, and the count after the loop would then fall
      // short.
      for (int q = 1; q < count && number == 0; ++q) {
        if (SameAsShown(StationScreen(*proof.bank, q), shown)) number = q;
      }
      ASSERT_NE(number, 0) << path << ": a screen of the station's that no page has\n"
                           << DumpScreen(shown);
      // A question that has come first before was compared then; its cells are not checked twice.
      if (!seen.insert(number).second) continue;
      const ScreenModel& page = pages[static_cast<std::size_t>(number - 1)];
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          const Cell& mine = page.At(row, column);
          const Cell& station = shown.At(row, column);
          // The two sides of the promise: a note may stand only where the station shows a blank,
          // and outside the note cells the page must look the same as the station's screen.
          if (IsProofNoteCell(row, column)) {
            EXPECT_EQ(station.ch, ' ')
                << "a note over the station's text at " << row << "," << column;
          } else {
            ASSERT_TRUE(SameAsShown(mine, station))
                << path << " question " << number << " at " << row << "," << column;
          }
        }
      }
    }
    // Fails if the starts ran out before every question that can be asked had come first.
    EXPECT_EQ(static_cast<int>(seen.size()), count - 1) << path;
    EXPECT_TRUE(Has(Text(pages.back(), 1), "Question " + std::to_string(count) + " of " +
                                               std::to_string(count) + ", the last: never asked"))
        << Text(pages.back(), 1);
  }
}

// Question 1 worth 1, 0.5, 0, -0.25 and 0.75 of a weight of 2: right,
// partly right, wrong, wrong, partly right.
std::vector<FixtureQuestion> ScoredQuestions() {
  std::vector<FixtureQuestion> out;
  for (int q = 1; q <= 8; ++q) {
    FixtureQuestion f;
    // The fixture's arrays are used from index 1, so line[2] is the middle question line and
    // answer[2k - 1] the first line of answer k. The leading 0 in values fills the unused index 0.
    f.line[2] = Cp("Вопрос ") + std::to_string(q);
    const float values[] = {0, 1, 0.5f, 0, -0.25f, 0.75f};
    for (int k = 1; k <= 5; ++k) {
      f.answer[2 * k - 1] = Cp("ответ ") + std::to_string(k);
      // Questions 2 to 8 are plain ones: answer 1 is worth 1, the others 0, with a weight of 1.
      f.value[k] = ValueField(q == 1 ? values[k] : k == 1 ? 1 : 0);
    }
    f.weight = ValueField(q == 1 ? 2 : 1);
    out.push_back(f);
  }
  return out;
}

TEST(BankProofTest, EachAnswerShowsItsValueTimesWeightAndWhatItIs) {
  const ProofBank proof = Proof(BankBytes(ScoredQuestions()));
  const auto pages = Pages(proof);
  ASSERT_EQ(pages.size(), 8u);
  exam::fixtures::ExpectGoldenScreen(pages[0], "admin_bank_proof_page");
  const struct {
    std::string mark, score;
  } answers[] = {{"+", " 2"}, {"~", " 1"}, {"-", " 0"}, {"-", "-."}, {"~", "1."}};
  // Answer k stands on rows 10 + 2k and 11 + 2k, with its mark in column 2 and its score in
  // columns 78 and 79. Times the weight of 2 the values give 2, 1, 0, -0.5 and 1.5; a score of
  // three characters does not fit two columns and continues on the answer's second row. A negative
  // value is marked as wrong, just like 0.
  for (int k = 1; k <= 5; ++k) {
    const int row = 10 + 2 * k;
    EXPECT_EQ(Text(pages[0], row, 2, 2), answers[k - 1].mark) << k;
    EXPECT_EQ(Text(pages[0], row, 78, 79), answers[k - 1].score) << k;
  }
  EXPECT_EQ(Text(pages[0], 21, 78, 79), "5 ") << "1.5 goes on below";
  EXPECT_EQ(Text(pages[0], 19, 78, 79), "5 ") << "-.5 goes on below";
  EXPECT_EQ(Text(pages[0], 1, 66), "Question 1 of 8");
  EXPECT_TRUE(Text(pages[0], 25).ends_with("+ right  ~ partly right  - wrong"));
}

TEST(BankProofTest, TextAndHtmlHoldEveryPage) {
  TempDir dir;
  const std::string bank = dir.Write("work2.dan", BankBytes(ScoredQuestions()));
  std::ostringstream out, err;
  ASSERT_EQ(RunBankProof({bank, ProofOutput::Text, std::nullopt}, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_EQ(text, ProofText(Pages(Proof(BankBytes(ScoredQuestions())))));
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // A page is 25 rows and an empty line parts it from the next, so the pattern repeats every 26
    // lines.
    const bool gap = count % 26 == 25;
    if (gap) {
      EXPECT_EQ(line, "") << count;
    } else {
      std::size_t characters = 0;
      // Counts characters, not bytes: in UTF-8 each byte after the first of a character has the
      // form 10xxxxxx, which the mask leaves out. Cyrillic letters and frame characters take
      // several bytes, so line.size() would exceed 80.
      for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_EQ(characters, 80u) << line;
    }
  }
  // No empty line follows the last page, hence 8 x 26 - 1 = 207 lines.
  EXPECT_EQ(count, 8 * 26 - 1);

  const std::string html = (dir / "proof.html").string();
  ASSERT_EQ(RunBankProof({bank, ProofOutput::Html, html}, out, err), 0) << err.str();
  const std::string page = dir.Read("proof.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  EXPECT_TRUE(Has(page, "<title>work2.dan</title>"));
  EXPECT_TRUE(Has(page, "page-break-after: always"));
  EXPECT_TRUE(Has(page, "monospace"));
  EXPECT_TRUE(Has(page, "<span style=\"color:#ffffff;background:#aa00aa\">╔════"))
      << "white on magenta";
  // Each question has a pre block of its own, so the number of opening tags is the number of
  // pages.
  std::size_t pres = 0;
  for (std::size_t at = page.find("<pre>"); at != std::string::npos;
       at = page.find("<pre>", at + 1)) {
    ++pres;
  }
  EXPECT_EQ(pres, 8u);
}

// What row 1 says of the page shown.
std::string Shown(const ScreenModel& screen) { return Text(screen, 1, 25); }

TEST(BankProofTest, ThePagerGoesThroughTheQuestions) {
  const ProofBank proof = Proof(BankBytes(ScoredQuestions()));
  class Recording : public ScriptedBackend {
   public:
    std::vector<std::string> shown;
    void Present(const ScreenModel& screen) override {
      ScriptedBackend::Present(screen);
      // Notes a page only when row 1 changes, so drawing the same page again, or a key that leads
      // nowhere, adds no entry.
      if (shown.empty() || shown.back() != Shown(screen)) shown.push_back(Shown(screen));
    }
  } backend;
  TextConsole console(backend);
  const Key pgDn = Key::Extended(scan::PgDn), pgUp = Key::Extended(scan::PgUp);
  // A second apart, so that each page is shown before the next key.
  for (const Key key : {pgDn, pgDn, Key::Extended(scan::End), pgDn, pgUp, Key::Extended(scan::Home),
                        pgUp, keys::Space, Key::Char('q')}) {
    backend.Press(key, 1);
  }
  PageThroughProof(console, *proof.bank);
  const std::vector<std::string> expected = {
      "Question 1 of 8", "Question 2 of 8",
      "Question 3 of 8", "Question 8 of 8, the last: never asked",
      "Question 7 of 8", "Question 1 of 8",
      "Question 2 of 8"};
  ASSERT_EQ(backend.shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Has(backend.shown[i], expected[i])) << backend.shown[i];
  }
  // The pager has taken every key up to q and returned at it.
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST(BankProofTest, ABankTheStationCannotShowIsAnErrorAtItsLine) {
  TempDir dir;
  auto questions = ScoredQuestions();
  questions[2].line[3] = std::string(78, 'x');  // question 3 begins on line 29
  const std::string longLine = dir.Write("long.dan", BankBytes(questions));
  const std::string whole = BankBytes(ScoredQuestions());
  // The 40 bytes cut off all belong to question 8, so the error names its first line, 7 x 14 + 1 =
  // 99. The six-question bank below is reported on its last line, 6 x 14 = 84.
  const std::string cut = dir.Write("cut.dan", whole.substr(0, whole.size() - 40));
  auto six = ScoredQuestions();
  six.resize(6);
  const std::string few = dir.Write("few.dan", BankBytes(six));
  const struct {
    std::string file, error;
  } cases[] = {
      {longLine, "long.dan:31: error: question 3 cannot be shown"},
      {cut, "cut.dan:99: error: the station cannot read this bank to its end"},
      {few, "few.dan:84: error: 6 questions; the station needs at least 7"},
  };
  for (const auto& c : cases) {
    // Both formats must fail in the same way, with exit code 1 and nothing written to out, so no
    // partial proof is left behind.
    for (const ProofOutput output : {ProofOutput::Text, ProofOutput::Html}) {
      std::ostringstream out, err;
      EXPECT_EQ(RunBankProof({c.file, output, std::nullopt}, out, err), 1) << c.file;
      EXPECT_TRUE(Has(err.str(), c.error)) << err.str();
      EXPECT_TRUE(out.str().empty());
    }
  }
}

}  // namespace
}  // namespace exam::admin
