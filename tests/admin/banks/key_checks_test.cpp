// bank check's warnings about answer keys: what students would find.
#include "admin/banks/key_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "admin/admin_test_support.h"
#include "admin/core/atomic_file.h"
#include "base/cp866.h"
#include "support/bank_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::BankBytes;
using exam::fixtures::FixtureQuestion;
using exam::fixtures::ValueField;
using fixtures::AllText;
using fixtures::Has;

// Eight questions of their own texts; answer k of question q reads "ответ
// k-q"; the right one (worth 1) moves through the places, answer k+1 after
// it is worth 0.5, so no place and no length gives the key away.
std::vector<FixtureQuestion> Questions() {
  std::vector<FixtureQuestion> out;
  for (int q = 1; q <= 8; ++q) {
    FixtureQuestion f;
    f.line[1] = Cp("Вопрос номер ") + std::to_string(q);
    // The right place runs 1, 2, 3, 4, 5 and starts again at 1 for question 6, so among the seven
    // questions asked no place is right more than twice.
    const int right = (q - 1) % 5 + 1;
    for (int k = 1; k <= 5; ++k) {
      f.answer[2 * k - 1] = Cp("ответ ") + std::to_string(k) + "-" + std::to_string(q);
      // The half value goes to the next place and wraps round: when answer 5 is right, answer 1
      // gets 0.5.
      f.value[k] = ValueField(k == right ? 1 : k == right % 5 + 1 ? 0.5f : 0);
    }
    f.weight = ValueField(1);
    out.push_back(f);
  }
  return out;
}

// The line of question q's answer line l in BankBytes' layout.
int LineOf(int q, int answerLine) { return (q - 1) * 14 + 3 + answerLine; }

struct Case {
  std::string name;
  std::function<void(std::vector<FixtureQuestion>&)> change;
  std::string warning;  // the one warning expected, or empty for none
  int line = 0;
};

TEST(KeyChecksTest, EachFaultIsOneWarningWithWhereAndWhatToDo) {
  const Case cases[] = {
      {"clean", [](auto&) {}, "", 0},
      {"answers that repeat",
       [](auto& b) {
         // Texts are compared without regard to case or extra blanks. Fields 3 and 7 are the first
         // lines of answers 2 and 4, and the warning points at the later of the two.
         b[2].answer[3] = Cp("Да,  конечно");
         b[2].answer[7] = Cp("да, КОНЕЧНО ");
       },
       "question 3: answers 2 and 4 read the same", LineOf(3, 7)},
      {"empty answers do not repeat",
       [](auto& b) {
         b[1].answer[7] = b[1].answer[9] = "";
         b[1].value[4] = b[1].value[5] = ValueField(0);
       },
       "", 0},
      {"questions that repeat", [](auto& b) { b[5].line[1] = Cp("вопрос  НОМЕР 2"); },
       "questions 2, 6 have the same text", 15},
      {"no answer at full value", [](auto& b) { b[3].value[4] = ValueField(0.75f); },
       "question 4: no answer is worth the question's full value (value 1); the best earns 0.75 "
       "of its weight 1",
       LineOf(4, 10) + 1},
      {"a weight other than 1 keeps value 1 as full", [](auto& b) { b[3].weight = ValueField(2); },
       "", 0},
      {"two answers at full value", [](auto& b) { b[4].value[1] = ValueField(1); },
       "question 5: answers 1, 5 are each worth the question's full value", LineOf(5, 10) + 1},
      {"the longest answer right",
       [](auto& b) {
         // Questions 1 to 4 have their right answer in places 1 to 4. Filling the second line of
         // that answer makes it the longest, and 4 of the 7 questions asked is enough for the
         // warning.
         for (int q = 0; q < 4; ++q) {
           const int right = q % 5 + 1;
           b[static_cast<std::size_t>(q)].answer[2 * right] = Cp("и ещё одна строка");
         }
       },
       "the right answer is the longest in 4 of 7 questions (1, 2, 3, 4)", 0},
      {"the right answer in one place",
       [](auto& b) {
         // Questions 3 and 4 have their right answers in places 3 and 4; the swap moves both to
         // place 2. Questions 2 and 7 have theirs there already, which makes four.
         for (int q : {2, 3}) {
           std::swap(b[static_cast<std::size_t>(q)].value[2],
                     b[static_cast<std::size_t>(q)].value[static_cast<std::size_t>(q + 1)]);
         }
       },
       "the right answer stands in place 2 in 4 of 7 questions (2, 3, 4, 7)", 0},
      {"the last question is never asked",
       [](auto& b) {
         // Question 8 now repeats the text of question 1 and has answers 1, 2 and 3 at full value.
         // Either would be a warning in a question that is asked.
         b[7].line[1] = b[0].line[1];
         b[7].value[1] = b[7].value[2] = ValueField(1);
       },
       "", 0},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, so that no edit carries over into the next.
    auto questions = Questions();
    c.change(questions);
    Diagnostics d;
    CheckAnswerKeys(BankBytes(questions), "work1.dan", d);
    if (c.warning.empty()) {
      EXPECT_EQ(d.All().size(), 0u) << c.name << "\n" << AllText(d);
      continue;
    }
    // Exactly one: an edit that also set off another check would hide which of them was meant.
    ASSERT_EQ(d.All().size(), 1u) << c.name << "\n" << AllText(d);
    const Diagnostic& w = d.All()[0];
    EXPECT_EQ(w.severity, Severity::Warning) << c.name;
    EXPECT_TRUE(Has(w.message, c.warning)) << c.name << "\n" << w.message;
    EXPECT_EQ(w.line, c.line) << c.name << "\n" << w.message;
  }
}

TEST(KeyChecksTest, ABankTheStationCannotReadToItsEndGetsNone) {
  auto questions = Questions();
  // Gives every question at least two answers at full value, so the whole bank would bring
  // warnings.
  for (auto& q : questions) q.value[1] = q.value[2] = ValueField(1);
  const std::string bytes = BankBytes(questions);
  Diagnostics d;
  // Without its last five bytes the bank cannot be read to its end, and then even the seven
  // questions before the cut get no warnings about their keys.
  CheckAnswerKeys(bytes.substr(0, bytes.size() - 5), "work1.dan", d);
  EXPECT_EQ(d.All().size(), 0u) << AllText(d);
}

TEST(KeyChecksTest, TheDemoBanksGiveNoWarning) {
  for (int n = 1; n <= 8; ++n) {
    // These are the built banks from the build directory, so they must exist before the test runs.
    const std::string path =
        std::string(EXAM_BINARY_DIR) + "/banks/work" + std::to_string(n) + ".dan";
    std::string error;
    const auto bytes = ReadWholeFile(path, error);
    ASSERT_TRUE(bytes) << error;
    Diagnostics d;
    CheckAnswerKeys(*bytes, path, d);
    EXPECT_EQ(d.All().size(), 0u) << AllText(d);
  }
}

}  // namespace
}  // namespace exam::admin
