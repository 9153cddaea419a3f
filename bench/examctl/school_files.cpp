/*
 * Generates the files the examctl benchmark reads, from a seeded random generator. One writer
 * copies the banks, makes up groups of students and simulates tests, putting each test into both
 * the answer journal and the results file so that the two agree line by line. The other writes a
 * class list and results whose surnames are on it, misspelt from it, or newly made up. Both send
 * their text through a buffered output whose errors show up in full only when it is closed, so
 * success is reported after that. The order of random draws is part of the result: one draw more
 * or less changes everything after it.
 */
#include "school_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "admin/journal/bank_key.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/result_record.h"

namespace exam::bench {
namespace {

// The banks directory must hold work1.dan to work8.dan; one that cannot be read stops the
// generation.
constexpr int kBanks = 8;
constexpr int kStudentsPerGroup = 25;
constexpr double kQuestionSeconds = 40.0;
constexpr float kMarkCap = 5;  // as the station caps a mark

// splitmix64: small, fast and the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state moves by a fixed step, and only a mixed copy of it is returned. The arithmetic is
  // unsigned, so overflow wraps by definition.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them into the range from
  // 0 up to but not including 1.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Gives 0 to n - 1; n must be positive.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

constexpr std::array<const char*, 24> kSurnames = {
    "Иванов",   "Петрова",   "Сидоров",  "Кузнецова", "Смирнов", "Попова",
    "Васильев", "Соколова",  "Михайлов", "Новикова",  "Фёдоров", "Морозова",
    "Волков",   "Алексеева", "Лебедев",  "Семёнова",  "Егоров",  "Павлова",
    "Козлов",   "Степанова", "Николаев", "Орлова",    "Андреев", "Макарова"};
constexpr std::array<const char*, 6> kInitials = {"А.", "В.", "Е.", "И.", "М.", "С."};
constexpr std::array<const char*, 5> kPrograms = {"ИС", "ПИ", "БУ", "ЭК", "ТМ"};

struct Student {
  std::string surname;  // UTF-8
  std::string group;    // UTF-8
  double ability = 0;   // the chance of a right answer
};

struct Bank {
  std::string name;
  exam::admin::BankKey key;
  // Counted from 0, while question numbers start at 1: question 7 is at index 6.
  std::vector<int> right;  // per question: the best answer
};

// Owns the file and gathers text into pieces of about 1 MiB before writing. Close must be called
// to keep the data: the destructor closes the file but does not write out what is still in the
// buffer.
class Output {
 public:
  explicit Output(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // Right after construction this tells whether the file could be opened.
  bool Ok() const { return file_ != nullptr && !failed_; }
  void Write(const std::string& bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= 1 << 20) Flush();
  }
  bool Close() {
    Flush();
    // fclose can fail too, as the C library may hold bytes back until then, so its result counts.
    // Clearing file_ afterwards keeps the destructor from closing the file twice.
    const bool closed = file_ != nullptr && std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
  }

 private:
  void Flush() {
    if (file_ != nullptr &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      // The flag is never reset, so one short write makes Close return false however well later
      // writes go.
      failed_ = true;
    }
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
};

std::string Date(int dayNumber) {
  // Days from 2024-09-02, weekdays only and no calendar subtleties: the
  // shape of the dates matters, not which ones they are.
  const int year = 2024 + dayNumber / 250;
  const int month = 1 + (dayNumber / 21) % 12;
  // Days stop at 28, so the date exists in every month. Day number 30 gives month 1 + 30 / 21 = 2
  // and day 1 + 30 % 28 = 3, that is 2024-02-03.
  const int day = 1 + dayNumber % 28;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace

bool WriteSchoolFiles(const SchoolShape& shape, const std::filesystem::path& banks,
                      const std::filesystem::path& directory, std::string& error) {
  std::filesystem::create_directories(directory);
  std::vector<Bank> bankList;
  for (int n = 1; n <= kBanks; ++n) {
    Bank b;
    b.name = "work" + std::to_string(n) + ".dan";
    auto key = exam::admin::ReadBankKey(banks / b.name, error);
    if (!key) return false;
    b.key = std::move(*key);
    for (const auto& q : b.key.questions) {
      int best = 1;
      for (int k = 1; k <= 5; ++k) {
        // The strict comparison gives a tie to the lowest answer number.
        if (q.scores[k] > q.scores[best]) best = k;
      }
      b.right.push_back(best);
    }
    // With an error code the copy reports failure through error instead of throwing. Overwriting
    // lets the benchmark run again in the same directory.
    std::error_code copyError;
    std::filesystem::copy_file(banks / b.name, directory / b.name,
                               std::filesystem::copy_options::overwrite_existing, copyError);
    if (copyError) {
      error = (directory / b.name).string() + ": " + copyError.message();
      return false;
    }
    bankList.push_back(std::move(b));
  }

  Random random(shape.seed);
  std::vector<Student> students;
  for (int g = 0; g < shape.groups; ++g) {
    // The programs take turns and the number rises after each full turn: group 0 is ИС-21, group 4
    // is ТМ-21 and group 5 is ИС-22.
    const std::string group = std::string(kPrograms[g % kPrograms.size()]) + "-" +
                              std::to_string(21 + g / static_cast<int>(kPrograms.size()));
    for (int s = 0; s < kStudentsPerGroup; ++s) {
      Student student;
      student.surname = std::string(kSurnames[random.Below(kSurnames.size())]) + " " +
                        kInitials[random.Below(kInitials.size())];
      student.group = group;
      // Abilities lie between 0.35 and 0.95.
      student.ability = 0.35 + 0.6 * random.Unit();
      students.push_back(std::move(student));
    }
  }

  Output journal(directory / std::string(kAnswerJournalFile));
  Output results(directory / std::string(kResultsFile));
  if (!journal.Ok() || !results.Ok()) {
    error = directory.string() + ": the files cannot be written";
    return false;
  }
  // Spreads the lines over roughly 700 days: 100000 lines give 142 a day. The lower limit of 1
  // keeps the divisions below valid for files of fewer than 700 lines.
  const long perDay = std::max(1L, shape.lines / 700);
  std::size_t previousStudent = 0;
  int previousTest = 1;
  for (long line = 0; line < shape.lines; ++line) {
    const int day = static_cast<int>(line / perDay);
    // A retake repeats both the student and the test of the line before, so the first line cannot
    // be one.
    const bool retake = line > 0 && random.Unit() < shape.retakes;
    const std::size_t who = retake ? previousStudent : random.Next() % students.size();
    const int test = retake ? previousTest : 1 + random.Below(kBanks);
    previousStudent = who;
    previousTest = test;
    const Student& student = students[who];
    const Bank& bank = bankList[static_cast<std::size_t>(test - 1)];

    JournalEntry entry;
    const int minute = static_cast<int>(line % perDay) * 600 / static_cast<int>(perDay);
    char clock[48];
    std::snprintf(clock, sizeof clock, "T%02d:%02d:%02d+03:00", 8 + minute / 60, minute % 60,
                  static_cast<int>(line % 60));
    const std::string date = Date(day);
    entry.time = date + clock;
    entry.surname = student.surname;
    entry.group = student.group;
    entry.test = test;
    entry.bank = bank.name;
    entry.bankSha256 = bank.key.sha256;
    // The station draws from all questions but the last.
    const int count = static_cast<int>(bank.key.questions.size()) - 1;
    std::vector<int> asked;
    float mark = 0;
    // Draws until enough different numbers are found. The limit by count matters for a small bank,
    // where the loop would otherwise never end.
    while (static_cast<int>(asked.size()) < std::min(kTestQuestions, count)) {
      const int number = 1 + random.Below(count);
      if (std::find(asked.begin(), asked.end(), number) != asked.end()) continue;
      asked.push_back(number);
      const auto& key = bank.key.questions[static_cast<std::size_t>(number - 1)];
      JournalQuestion q;
      q.number = number;
      // One roll picks the outcome: the lowest share is timeouts, the next is Esc, and the rest
      // are answers. The two shares should therefore add up to no more than 1.
      const double roll = random.Unit();
      if (roll < shape.timeouts) {
        q.end = AnswerEnd::Timeout;
        q.seconds = kQuestionSeconds;
      } else if (roll < shape.timeouts + shape.esc) {
        q.end = AnswerEnd::Esc;
        q.seconds = std::round(random.Unit() * 300) / 10;
      } else {
        q.end = AnswerEnd::Answer;
        if (random.Unit() < student.ability) {
          q.answer = bank.right[static_cast<std::size_t>(number - 1)];
        } else {
          // Picks among the answers that have text, and may still hit the best one. Answer 1 is
          // accepted even when empty, so the loop can end for a question with no answer texts.
          do {
            q.answer = 1 + random.Below(5);
          } while (key.answers[q.answer].empty() && q.answer != 1);
        }
        const float score = static_cast<float>(key.scores[q.answer]);
        q.score = RecordedNumber(score);
        mark += score;
        // Between 2.0 and 38.0 seconds in tenths, which stays below the time recorded for a
        // timeout.
        q.seconds = std::round((2 + random.Unit() * 36) * 10) / 10;
      }
      entry.questions.push_back(q);
    }
    // The cap applies to the sum only; the journal keeps each question's full score.
    mark = std::min(mark, kMarkCap);
    entry.mark = RecordedNumber(mark);
    journal.Write(FormatJournalLine(entry));
    // Turns 2024-02-03 into 02-03-2024.
    const std::string stationDate =
        date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(0, 4);
    results.Write(FormatResultRecord(Utf8ToCp866(student.surname), Utf8ToCp866(student.group), test,
                                     mark, stationDate));
  }
  // Write returns nothing, so this is where a full disk or another write error is noticed.
  if (!journal.Close() || !results.Close()) {
    error = directory.string() + ": the files cannot be written";
    return false;
  }
  return true;
}

namespace {

// Surnames of two to four syllables: many thousands, and many near one
// another, as in a large school.
constexpr std::array<const char*, 24> kSyllables = {
    "ИВ", "АН",  "ОВ", "ПЕТ", "РО",  "СИ", "ДО", "КУЗ", "НЕЦ", "МО", "ЗО",  "ЛЕ",
    "БЕ", "ДЕВ", "КО", "ТОВ", "ВОЛ", "КА", "ЯН", "ЁР",  "ШИ",  "ЛО", "МИН", "ГУ"};
constexpr std::u32string_view kSlipLetters = U"АЕИОУЫЯКЛМНРСТ";

// Slips have to work on whole characters, since a Cyrillic letter takes two bytes in UTF-8.
// DecodeUtf8 moves pos forward itself, and what it cannot decode becomes a question mark.
std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(DecodeUtf8(utf8, pos).value_or(U'?'));
  return out;
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) out += EncodeUtf8(c);
  return out;
}

// Surnames can repeat, as nothing checks a new one against those already made.
std::string SyllableName(Random& random) {
  std::string name;
  const int syllables = 2 + random.Below(3);
  for (int i = 0; i < syllables; ++i) name += kSyllables[random.Below(kSyllables.size())];
  return name;
}

// One or two slips: two letters swapped, one changed, added or left out.
std::string Slipped(const std::string& utf8, Random& random) {
  std::u32string name = Characters(utf8);
  const int slips = 1 + random.Below(2);
  for (int i = 0; i < slips && name.size() > 1; ++i) {
    // The position is never the last character, so name[at + 1] exists for the swap. The loop's
    // size test keeps the argument of Below positive.
    const auto at = static_cast<std::size_t>(random.Below(static_cast<int>(name.size()) - 1));
    const char32_t letter = kSlipLetters[random.Below(static_cast<int>(kSlipLetters.size()))];
    switch (random.Below(4)) {
      case 0:
        std::swap(name[at], name[at + 1]);
        break;
      case 1:
        // The new letter may equal the old one, so a slip can leave the name as it was.
        name[at] = letter;
        break;
      case 2:
        name.insert(at, 1, letter);
        break;
      default:
        name.erase(at, 1);
    }
  }
  return Utf8(name);
}

}  // namespace

bool WriteRosterFiles(const RosterShape& shape, const std::filesystem::path& directory,
                      std::string& error) {
  std::filesystem::create_directories(directory);
  Random random(shape.seed);
  std::vector<Student> students;
  Output list(directory / "class.csv");
  list.Write("Фамилия;Имя;Группа\n");
  for (int i = 0; i < shape.students; ++i) {
    // Students 0 to 24 form group 0, ИС-10, and student 125 starts group 5, ИС-11.
    const int g = i / kStudentsPerGroup;
    Student s;
    s.surname = SyllableName(random);
    s.group = std::string(kPrograms[g % kPrograms.size()]) + "-" +
              std::to_string(10 + g / static_cast<int>(kPrograms.size()));
    list.Write(s.surname + ";" + kInitials[random.Below(kInitials.size())] + ";" + s.group + "\n");
    students.push_back(std::move(s));
  }
  Output results(directory / "student.rez");
  for (long r = 0; r < shape.records; ++r) {
    // One roll decides the kind of record. With shares of 0.1 listed and 0.3 slipped, 0.05 keeps
    // the name, 0.25 misspells it and 0.7 makes up a new one.
    const double kind = random.Unit();
    // A copy, so changing the surname leaves the class list's student alone. The group stays that
    // of the drawn student even when the surname is new.
    Student s = students[random.Below(shape.students)];
    if (kind >= shape.listed + shape.slipped) {
      s.surname = SyllableName(random);  // not on the list
    } else if (kind >= shape.listed) {
      s.surname = Slipped(s.surname, random);
    }
    const int day = random.Below(250);
    const std::string date = Date(day);
    // "mm-dd-yyyy", as the station writes it.
    const std::string written =
        date.substr(5, 2) + "-" + date.substr(8, 2) + "-" + date.substr(0, 4);
    // Marks run from 0 to 5 in quarters: a draw of 13 gives 3.25. The conversion to float comes
    // before the division, which would otherwise drop the fraction.
    results.Write(FormatResultRecord(Utf8ToCp866(s.surname), Utf8ToCp866(s.group),
                                     1 + random.Below(kBanks),
                                     static_cast<float>(random.Below(21)) / 4, written));
  }
  if (!list.Close() || !results.Close()) {
    error = directory.string() + ": the files cannot be written";
    return false;
  }
  return true;
}

}  // namespace exam::bench
