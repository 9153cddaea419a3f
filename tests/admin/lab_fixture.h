// A lab's shared directory after a few tests: the demo banks of tests 1
// and 2, "student.rez" and "answers.jsonl", which agree with each other and
// with the banks' values.
#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/journal/bank_key.h"
#include "base/cp866.h"
#include "base/number_text.h"
#include "records/answer_journal.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::admin::fixtures {

struct LabTest {
  std::string surname;  // UTF-8, as recorded
  std::string group;
  int test;
  std::array<int, 5> numbers;  // the questions in the order asked
  std::array<int, 5> answers;  // 1 to 5; 0 a time-out, -1 Esc
};

// Four students took test 1 (questions 1 to 5, in different orders), four
// test 2 (questions 2 to 6).
inline const std::vector<LabTest>& LabTests() {
  static const std::vector<LabTest> tests = {
      {"Иванова", "EL-12-98", 1, {1, 2, 3, 4, 5}, {1, 2, 5, 4, 3}},
      {"Сидоров", "EL-12-98", 1, {3, 4, 5, 1, 2}, {3, 0, 3, 1, 1}},
      {"Кузнецова", "EL-12-99", 1, {4, 5, 1, 2, 3}, {4, -1, 2, 2, 3}},
      {"SMITH", "EL-12-99", 1, {1, 3, 5, 2, 4}, {1, 3, 2, 2, 4}},
      {"Попова", "EL-12-98", 2, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 1}},
      {"Волков", "EL-12-98", 2, {6, 5, 4, 3, 2}, {2, 2, 1, 3, 4}},
      {"Морозова", "EL-12-99", 2, {3, 2, 6, 4, 5}, {1, 1, 0, 2, 2}},
      {"Лебедев", "EL-12-99", 2, {4, 6, 2, 5, 3}, {3, 1, 1, 2, 1}},
  };
  return tests;
}

// A record of "student.rez": fields from columns 1, 22, 33, 40 and 50.
inline std::string LabRecord(const std::string& surname, const std::string& group, float mark,
                             int test) {
  auto padTo = [](std::string line, std::size_t column) {
    line.resize(std::max(line.size(), column - 1), ' ');
    return line;
  };
  std::string line = padTo(Cp(surname), 22) + Cp(group);
  line = padTo(line, 33) + NumberText(mark) + " ";
  line = padTo(line, 40) + Cp("(К/р N") + NumberText(static_cast<float>(test)) + ")";
  return padTo(line, 50) + "09-01-2026\r\n";
}

// Writes the banks, the results file and the journal into dir.
inline void WriteLab(const exam::fixtures::TempDir& dir) {
  std::array<BankKey, 3> banks;
  for (int test = 1; test <= 2; ++test) {
    const std::string name = "work" + std::to_string(test) + ".dan";
    std::filesystem::copy_file(std::filesystem::path(EXAM_BINARY_DIR) / "banks" / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    banks[test] = *ReadBankKey(dir / name, error);
  }
  std::string results, journal;
  int minute = 0;
  for (const LabTest& t : LabTests()) {
    JournalEntry e;
    char time[48];
    std::snprintf(time, sizeof time, "2026-09-01T10:%02d:00+03:00", minute += 3);
    e.time = time;
    e.surname = t.surname;
    e.group = t.group;
    e.test = t.test;
    e.bank = "work" + std::to_string(t.test) + ".dan";
    e.bankSha256 = banks[t.test].sha256;
    float mark = 0;
    for (int p = 0; p < 5; ++p) {
      const int a = t.answers[p];
      const double score = a > 0 ? banks[t.test].Question(t.numbers[p])->scores[a] : 0;
      mark += static_cast<float>(score);
      e.questions.push_back({t.numbers[p], std::max(a, 0),
                             a > 0    ? AnswerEnd::Answer
                             : a == 0 ? AnswerEnd::Timeout
                                      : AnswerEnd::Esc,
                             a == 0 ? 40.0 : 3.5 + p * 2.25, score});
    }
    mark = std::min(mark, 5.0f);
    e.mark = RecordedNumber(mark);
    journal += FormatJournalLine(e);
    results += LabRecord(t.surname, t.group, mark, t.test);
  }
  dir.Write("student.rez", results);
  dir.Write("answers.jsonl", journal);
}

}  // namespace exam::admin::fixtures
