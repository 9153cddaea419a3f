/*
 * Runs the station on a scripted console and compares what is left: the screen, student.rez,
 * answers.jsonl and the exit status. A test writes the bank, settings or journal it needs into a
 * temporary working directory, then queues keys in a StationRun, then calls Go. Go returns true
 * when the program ended and false when the keys ran out with the station still waiting, which is
 * how a test stops on one window and reads it. To go past such a window, a test starts another
 * StationRun with the same keys and more. Expected results lines come from Record, which pads the
 * columns itself.
 */
#include "app/examination.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "base/cp866.h"
#include "console/program_end.h"
#include "console/scripted_backend.h"
#include "records/answer_journal.h"
#include "records/file_digest.h"
#include "records/station_settings.h"
#include "support/bank_fixture.h"
#include "support/file_fixture.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace exam {
namespace {

using fixtures::BankBytes;
using fixtures::ExpectGoldenScreen;
using fixtures::FixtureQuestion;
using fixtures::kTestDay;
using fixtures::kTestDayText;
using fixtures::ReadFileBytes;
using fixtures::TempWorkingDir;
using fixtures::Text;
using fixtures::ValueField;
using fixtures::WriteFileBytes;

// A bank of `questions` questions. Every question has the same answer key,
// so the mark does not depend on which questions are drawn: answer 1 is
// worth 1, answer 2 0.75, the others 0, and each question weighs 1.
std::string MakeBank(int questions) {
  std::vector<FixtureQuestion> bank;
  for (int q = 1; q <= questions; ++q) {
    FixtureQuestion f;
    const std::string n = std::to_string(q);
    f.line[1] = Cp("Вопрос ") + n;
    f.line[2] = Cp("вторая строка вопроса ") + n;
    for (int line = 1; line <= 10; ++line) {
      f.answer[line] =
          Cp("ответ ") + std::to_string((line + 1) / 2) + (line % 2 ? "" : Cp(", окончание"));
    }
    // Index 0 is padding, so that kValue[k] is the worth of answer k. The marks in the tests
    // follow from it: answer 2 five times gives 5 * 0.75 = 3.75.
    static const float kValue[] = {0, 1, 0.75f, 0, 0, 0};  // answers 1..5
    for (int k = 1; k <= 5; ++k) f.value[k] = ValueField(kValue[k]);
    f.weight = ValueField(1);
    bank.push_back(f);
  }
  return BankBytes(bank);
}

// One station run on the scripted console.
struct StationRun {
  // Must stay above console, which is built on it: members are initialised in the order of their
  // declaration.
  ScriptedBackend backend{kTestDay};
  TextConsole console{backend};
  // Stays -1 until ProgramEnd brings a status, so a check for 0 cannot pass on a run that never
  // ended.
  int status = -1;

  // Runs the station until it ends (true) or waits for a key the script
  // does not have (false).
  bool Go() {
    // The station ends by throwing ProgramEnd. A plain return from RunExamination would count as
    // not ended and give false, like a script that ran out.
    try {
      RunExamination(console);
    } catch (const ProgramEnd& end) {
      status = end.status;
      return true;
    } catch (const ScriptExhausted&) {
    }
    return false;
  }
  // Takes CP866 bytes, so Cyrillic text has to go through Cp() first; Latin letters and digits are
  // the same in both encodings.
  StationRun& Type(std::string_view cp866) {
    backend.Type(cp866);
    return *this;
  }
  // With times 0 no key is queued; EachEntryOpensItsOwnBank uses this for entry 1, where the bar
  // already stands.
  StationRun& Press(Key key, int times = 1) {
    for (int i = 0; i < times; ++i) backend.Press(key);
    return *this;
  }
  const ScreenModel& Screen() const { return console.Screen(); }
  // Whether every scripted key has been used.
  bool AllKeysTaken() { return backend.KeysLeft() == 0 && console.PollKey().empty(); }
};

const std::string kEnter = "\r";

// The keys up to the instructions: entry 1, surname, group.
StationRun& UpToInstructions(StationRun& run, std::string_view surname = "ivanov",
                             std::string_view group = "el-12-99") {
  // The first Enter takes the entry under the bar, which is entry 1 unless the caller queued
  // arrows before. The run comes back waiting for the key that starts the test, so callers usually
  // go on with "x".
  return run.Press(keys::Enter).Type(surname).Press(keys::Enter).Type(group).Press(keys::Enter);
}

// Builds the expected line in fixed columns: surname from 1, group from 22, mark from 33, test
// number from 40, date from 50. Lengths are counted in bytes, which equals columns because CP866
// has one byte per character. A field wider than its place would wrap the unsigned subtraction, so
// the arguments must fit.
std::string Record(std::string_view surname, std::string_view group, std::string_view mark,
                   int test) {
  std::string line(surname);
  line += std::string(21 - line.size(), ' ');
  line += group;
  line += std::string(32 - line.size(), ' ');
  line += mark;
  line += std::string(39 - line.size(), ' ');
  line += Cp("(К/р N ") + std::to_string(test) + ")";
  // Test 1 ends in column 48 and gets one space; test 12 ends in column 49 and gets none, so the
  // date starts in column 50 either way.
  line += std::string(49 - line.size(), ' ');
  return line + std::string(kTestDayText) + "\r\n";
}

// GoogleTest makes a new fixture object for each test, so a test starts in a directory of its own
// and finds no files of another.
class ExaminationTest : public ::testing::Test {
 protected:
  TempWorkingDir dir;
};

TEST_F(ExaminationTest, AWholeRun) {
  WriteFileBytes("work1.dan", MakeBank(7));
  StationRun run;
  // Any key leaves the instructions; "x" is used up there and does not reach the first question.
  UpToInstructions(run).Type("x");
  // Down moves from answer 1 to answer 2, worth 0.75, and Enter takes it: five times make the 3.75
  // in the record.
  for (int k = 0; k < 5; ++k) run.Press(keys::Down).Press(keys::Enter);
  // The code that opens the lock on the results window. It is typed in small letters here and in
  // capitals elsewhere: both are accepted.
  run.Type("qzm");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 3.75 ", 1));
  ExpectGoldenScreen(run.Screen(), "app_farewell");
  EXPECT_TRUE(run.AllKeysTaken());
}

TEST_F(ExaminationTest, TheStartScreenAndMenu) {
  // With no keys queued, the station stops at its first wait, which leaves the menu on the screen.
  StationRun run;
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_menu");
}

TEST_F(ExaminationTest, UpFromEntryOneMarksTheEmptyEntryTwelve) {
  StationRun run;
  // Entry 12 has no text without a settings file, and the menu goes round from entry 1 to it.
  run.Press(keys::Up);
  ASSERT_FALSE(run.Go());
  // No bar anywhere: the marked entry is empty.
  for (int row = 9; row <= 20; ++row) {
    // Entry n stands on row 8 + n, so rows 9 to 20 are the twelve entries. Colour 10 on 0 is the
    // bar, as the label test below checks on row 17.
    for (int column = 20; column <= 61; ++column) {
      EXPECT_FALSE(run.Screen().At(row, column).fg == 10 && run.Screen().At(row, column).bg == 0)
          << row << "," << column;
    }
  }
}

TEST_F(ExaminationTest, TheSurnameWindow) {
  StationRun run;
  run.Press(keys::Enter).Type("ivanov");
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_surname");
}

TEST_F(ExaminationTest, TheStudyGroupWindowUnderTheSurname) {
  StationRun run;
  run.Press(keys::Enter).Type("ivanov").Press(keys::Enter).Type("el-12-99");
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_study_group");
  // Six cells for six letters, still in small letters: the upper-casing seen in the record does
  // not show in the field.
  EXPECT_EQ(Text(run.Screen(), 9, 41, 46), "ivanov") << "the field shows what was typed";
}

TEST_F(ExaminationTest, TheInstructions) {
  StationRun run;
  UpToInstructions(run);
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_instructions");
}

TEST_F(ExaminationTest, TheResultsWindowAfterATest) {
  WriteFileBytes("work1.dan", MakeBank(7));
  StationRun run;
  // Enter without an arrow takes answer 1, worth 1, so five of them give 5. No lock code follows,
  // so Go stops at the locked window.
  UpToInstructions(run).Type("x").Press(keys::Enter, 5);
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_results_after_test");
  EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 5 ", 1))
      << "the record is written before the lock";
}

// The way from entry 1 to the wanted one: `presses` times `key`. Entry 12 is one step up, as the
// menu goes round.
struct EntryCase {
  int entry;
  Key key;
  int presses;
};

TEST_F(ExaminationTest, EachEntryOpensItsOwnBank) {
  // Only the bank of the entry exists: any other would end the run
  // inside the test without a record.
  const EntryCase cases[] = {
      {1, keys::Down, 0}, {7, keys::Down, 6},  {8, keys::Down, 7},
      {9, keys::Down, 8}, {10, keys::Down, 9}, {12, keys::Up, 1},
  };
  for (const auto& c : cases) {
    // A directory for each case: with a shared one the banks of earlier cases would still be
    // there, and student.rez would already hold their records.
    TempWorkingDir entryDir;
    const std::string bank = "work" + std::to_string(c.entry) + ".dan";
    WriteFileBytes(bank, MakeBank(7));
    StationRun run;
    run.Press(c.key, c.presses);
    run.Press(keys::Enter).Type("a").Press(keys::Enter).Type("b").Press(keys::Enter);
    // VNB is one of the codes in force without station.conf; the other tests use QZM or WXP.
    run.Type("x").Press(keys::Enter, 5).Type("VNB");
    ASSERT_TRUE(run.Go()) << bank;
    EXPECT_EQ(ReadFileBytes("student.rez"), Record("A", "B", " 5 ", c.entry)) << bank;
  }
}

TEST_F(ExaminationTest, OnlyLatinLettersAreUpperCased) {
  struct Case {
    std::string surname, group, storedSurname, storedGroup;
  };
  // The mixed name shows the rule letter by letter: Petrov becomes PETROV while Пётр stays as
  // typed. Three spaces count as a surname, unlike an empty field, which ends the run. The last
  // case fills both fields, 20 and 8 characters.
  const Case cases[] = {
      {"ivanov", "el-12-99", "IVANOV", "EL-12-99"},
      {Cp("студент"), "el-12-99", Cp("студент"), "EL-12-99"},
      {Cp("Petrov-Пётр"), Cp("гр-1a"), Cp("PETROV-Пётр"), Cp("гр-1A")},
      {"   ", "x", "   ", "X"},
      {"abcdefghijklmnopqrst", "abcdefgh", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGH"},
  };
  for (const auto& c : cases) {
    TempWorkingDir caseDir;
    WriteFileBytes("work1.dan", MakeBank(7));
    StationRun run;
    UpToInstructions(run, c.surname, c.group).Type("x").Press(keys::Enter, 5).Type("WXP");
    ASSERT_TRUE(run.Go()) << Cp866ToUtf8(c.surname);
    // Both sides are turned into UTF-8 so that a failure prints readable Cyrillic instead of CP866
    // bytes.
    EXPECT_EQ(Cp866ToUtf8(ReadFileBytes("student.rez")),
              Cp866ToUtf8(Record(c.storedSurname, c.storedGroup, " 5 ", 1)));
  }
}

TEST_F(ExaminationTest, AnArrowAsTheStartKeyStartsTheTest) {
  WriteFileBytes("work1.dan", MakeBank(7));
  StationRun run;
  // The arrow takes the place of "x". The five Enters after it still bring 5 * 1, so no key was
  // lost to the instructions.
  UpToInstructions(run).Press(keys::Left).Press(keys::Enter, 5).Type("QZM");
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 5 ", 1));
}

TEST_F(ExaminationTest, TheFourEarlyExitsWriteNothing) {
  // The farewell leaves the cursor as the last stage left it: hidden after
  // the menu and the instructions, shown after a text field.
  struct Exit {
    const char* name;
    // Queues the keys on a fresh run before Go; the last key queued is the one expected to end the
    // station.
    std::function<void(StationRun&)> keys;
    const char* golden;
  };
  const Exit exits[] = {
      {"Esc in the menu", [](StationRun& r) { r.Press(keys::Down, 2).Press(keys::Esc); },
       "app_farewell"},
      {"Enter on an empty surname", [](StationRun& r) { r.Press(keys::Enter).Press(keys::Enter); },
       "app_farewell_after_field"},
      {"Esc on a typed surname",
       [](StationRun& r) { r.Press(keys::Enter).Type("ivanov").Press(keys::Esc); },
       "app_farewell_after_field"},
      {"Enter on an empty group",
       [](StationRun& r) { r.Press(keys::Enter).Type("ivanov").Press(keys::Enter, 2); },
       "app_farewell_after_field"},
      {"Esc on the group",
       [](StationRun& r) {
         r.Press(keys::Enter).Type("ivanov").Press(keys::Enter).Type("el").Press(keys::Esc);
       },
       "app_farewell_after_field"},
      {"Esc on the instructions", [](StationRun& r) { UpToInstructions(r).Press(keys::Esc); },
       "app_farewell"},
  };
  // The bank is there although these runs end before the test, so a missing record comes from the
  // exit and not from a missing bank.
  WriteFileBytes("work1.dan", MakeBank(7));
  for (const auto& exit : exits) {
    StationRun run;
    exit.keys(run);
    ASSERT_TRUE(run.Go()) << exit.name;
    EXPECT_EQ(run.status, 0) << exit.name;
    EXPECT_TRUE(run.AllKeysTaken()) << exit.name;
    ExpectGoldenScreen(run.Screen(), exit.golden);
    // The cases share one directory, so a record left by one case would fail the later ones too.
    EXPECT_FALSE(std::filesystem::exists("student.rez")) << exit.name;
  }
}

TEST_F(ExaminationTest, AMissingBankEndsTheRunWithoutARecord) {
  StationRun run;
  // The missing bank shows after the start key: the station still goes through the menu, both
  // fields and the instructions.
  UpToInstructions(run).Type("x");
  // The second argument is a delay in seconds on the scripted clock, counted from the key before.
  run.backend.Press(keys::Enter, 1.0);  // the key that leaves the error message
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(std::filesystem::exists("student.rez"));
}

TEST_F(ExaminationTest, AResultsFileThatCannotBeWrittenKeepsTheMarkOnTheScreen) {
  WriteFileBytes("work1.dan", MakeBank(7));
  // A directory in the place of the file makes opening it for writing fail, whatever the rights of
  // the user running the tests.
  std::filesystem::create_directory("student.rez");
  const auto answerAll = [](StationRun& run) {
    UpToInstructions(run).Type("x");
    for (int k = 0; k < 5; ++k) run.Press(keys::Down).Press(keys::Enter);
  };
  StationRun locked;
  answerAll(locked);
  ASSERT_FALSE(locked.Go()) << "the station locks as usual";
  // Text takes both columns inclusive: 25 to 51 are 27 cells, just the length of the expected line
  // with its two decimals.
  EXPECT_EQ(Text(locked.Screen(), 11, 25, 51), "Ваша оценка - 3.75 бала(ов)");
  EXPECT_EQ(Text(locked.Screen(), 12, 23, 57), "Результат НЕ ЗАПИСАН в student.rez!");
  EXPECT_TRUE(std::filesystem::is_empty("student.rez"));

  // The first run ended in a wait for a key and cannot go on, so the same keys are played again
  // with the code at the end.
  StationRun released;
  answerAll(released);
  released.Type("vnb");
  ASSERT_TRUE(released.Go());
  EXPECT_EQ(released.status, 0);
  EXPECT_TRUE(released.AllKeysTaken());
  ExpectGoldenScreen(released.Screen(), "app_farewell");
}

TEST_F(ExaminationTest, LockCodesComeFromTheStationSettings) {
  WriteFileBytes("work1.dan", MakeBank(7));
  // The settings hold hashes of the codes, not the codes. HashCode gets capitals here while the
  // test types "def", so the station must bring the case together before it compares.
  WriteFileBytes("station.conf",
                 FormatStationSettings({HashCode("ABC"), HashCode("DEF"), HashCode("GHI")}));
  StationRun run;
  // The default codes no longer open the lock: every key up to "def" is
  // taken by it. Each wrong code comes well after the pause the one before
  // it cost.
  UpToInstructions(run).Type("x").Press(keys::Enter, 5).Type("QZM");
  run.backend.Type("WXP", 20).Type("VNB", 20).Type("def", 20);
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.status, 0);
  // Had an earlier code opened the lock, the run would have ended with keys left over and this
  // check would fail.
  EXPECT_TRUE(run.AllKeysTaken());
}

TEST_F(ExaminationTest, ABadSettingsFileStopsTheStationBeforeTheMenu) {
  WriteFileBytes("station.conf", "# lab 214\nrelease = VNB\n");
  StationRun run;
  // No key is queued: the station shows the error and ends without waiting for one.
  ASSERT_TRUE(run.Go());
  EXPECT_EQ(run.status, 0);
  ExpectGoldenScreen(run.Screen(), "app_settings_error");
  EXPECT_EQ(Text(run.Screen(), 1, 1, 47), "Ошибка в файле настроек station.conf, строка 2:");
  // The value of the refused line may be a lock code, so the message must not repeat it on the
  // screen.
  EXPECT_EQ(DumpText(run.Screen()).find("VNB"), std::string::npos);
}

// The zone of the station's clock for the object's lifetime.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The value is copied at once, because getenv returns a pointer into the environment that
    // setenv may change.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; localtime_r, for one, need not do so by itself.
    tzset();
  }
  ~TimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // A variable that was not set is removed rather than set to an empty text, which would be a
      // different state.
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the old zone a second time, at the wrong moment.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Answer 2 after 4.2 s, a time-out, Esc after 1.3 s, answer 1 after 2 s,
// answer 5 after 0.7 s, on the scripted console's clock.
StationRun& TimedTest(StationRun& run) {
  UpToInstructions(run).Type("x");
  // Delays add up from key to key: 3.0 to the arrow and 1.2 to the Enter are the 4.2 s of question
  // 1.
  run.backend.Press(keys::Down, 3.0).Press(keys::Enter, 1.2);
  // Question 2 runs out after 40 s and its red window stays 3 s; Esc then
  // comes 1.3 s into question 3.
  run.backend.Press(keys::Esc, 44.3);
  // The red window of question 3 stays 3 s; the Enter comes 2 s later.
  run.backend.Press(keys::Enter, 5.0);
  // Up goes round from answer 1 to answer 5 after 0.5 + 0.2 = 0.7 s. Together the delays are 4.2 +
  // 44.3 + 5.0 + 0.7 = 54.2 s, which is where the 10:00:54 in the journal comes from.
  run.backend.Press(keys::Up, 0.5).Press(keys::Enter, 0.2);
  return run;
}

TEST_F(ExaminationTest, TheAnswerJournalHoldsWhatWasDone) {
  // The sign in TZ is reversed against the usual notation: MSK-3 lies three hours ahead of UTC, so
  // the journal has +03:00.
  const TimeZone zone("MSK-3");
  const std::string bank = MakeBank(7);
  WriteFileBytes("work1.dan", bank);
  // The journal has to exist beforehand, even if empty: the station does not create it.
  WriteFileBytes("answers.jsonl", "");
  StationRun run;
  TimedTest(run).Type("qzm");
  ASSERT_TRUE(run.Go());
  EXPECT_TRUE(run.AllKeysTaken());
  // 0.75 for answer 2, nothing for the time-out and the Esc, 1 for answer 1, nothing for answer 5:
  // 1.75.
  EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 1.75 ", 1));

  const std::string journal = ReadFileBytes("answers.jsonl");
  // In a journal with text, the first line end being also the last byte means one single line.
  ASSERT_EQ(journal.find('\n'), journal.size() - 1) << journal;
  JournalError error;
  const auto entry = ParseJournalLine(journal, error);
  ASSERT_TRUE(entry) << static_cast<int>(error.fault) << "\n" << journal;
  // The wall clock ran with the virtual one from 10:00:00.
  EXPECT_EQ(entry->time, "2026-09-01T10:00:54+03:00");
  EXPECT_EQ(entry->surname, "IVANOV");
  EXPECT_EQ(entry->group, "EL-12-99");
  EXPECT_EQ(entry->test, 1);
  EXPECT_EQ(entry->bank, "work1.dan");
  EXPECT_EQ(entry->bankSha256, Sha256Hex(bank));
  EXPECT_EQ(entry->mark, 1.75);
  struct Expected {
    int answer;
    AnswerEnd end;
    double seconds, score;
  };
  // The seconds are compared exactly. They are read back from the journal's text, not taken from
  // sums of clock times.
  const Expected expected[] = {{2, AnswerEnd::Answer, 4.2, 0.75},
                               {0, AnswerEnd::Timeout, 40.0, 0},
                               {0, AnswerEnd::Esc, 1.3, 0},
                               {1, AnswerEnd::Answer, 2.0, 1},
                               {5, AnswerEnd::Answer, 0.7, 0}};
  ASSERT_EQ(entry->questions.size(), 5u);
  // Which questions are drawn is not fixed, so the numbers are checked for their range, 1 to 6 of
  // the 7 in the bank, and for being different.
  std::set<int> numbers;
  for (std::size_t k = 0; k < 5; ++k) {
    const JournalQuestion& q = entry->questions[k];
    EXPECT_EQ(q.answer, expected[k].answer) << k + 1;
    EXPECT_EQ(q.end, expected[k].end) << k + 1;
    EXPECT_EQ(q.seconds, expected[k].seconds) << k + 1;
    EXPECT_EQ(q.score, expected[k].score) << k + 1;
    EXPECT_GE(q.number, 1);
    EXPECT_LE(q.number, 6) << "the last question is never asked";
    numbers.insert(q.number);
  }
  EXPECT_EQ(numbers.size(), 5u) << "five different questions";
}

TEST_F(ExaminationTest, TheJournalLineOfARecordNotWrittenSaysSo) {
  // The line of a record written is as it always was; that of a record the
  // results file refused says "not written", so that examctl can tell the
  // marks noted by hand.
  struct Case {
    const char* name;
    bool refuse;
    RecordState record;
  };
  const Case cases[] = {{"written", false, RecordState::Written},
                        {"a directory of that name", true, RecordState::NotWritten}};
  for (const Case& c : cases) {
    // The case before may have left a file or a directory of this name; remove_all takes either.
    std::filesystem::remove_all("student.rez");
    if (c.refuse) std::filesystem::create_directory("student.rez");
    WriteFileBytes("work1.dan", MakeBank(7));
    WriteFileBytes("answers.jsonl", "");
    StationRun run;
    UpToInstructions(run).Type("x").Press(keys::Enter, 5).Type("qzm");
    ASSERT_TRUE(run.Go()) << c.name;
    const std::string journal = ReadFileBytes("answers.jsonl");
    // For a written record the key must be missing, so both sides are npos. For a refused one the
    // first "record" must stand where the whole field stands. Should neither be found, the parsed
    // state below tells.
    EXPECT_EQ(journal.find("\"record\""),
              c.refuse ? journal.find("\"record\":\"not written\",") : std::string::npos)
        << c.name << ": " << journal;
    JournalError error;
    const auto entry = ParseJournalLine(journal, error);
    ASSERT_TRUE(entry) << c.name << ": " << static_cast<int>(error.fault);
    EXPECT_EQ(entry->record, c.record) << c.name;
    EXPECT_EQ(entry->mark, 5) << c.name;
  }
}

TEST_F(ExaminationTest, WithoutAJournalFileNothingIsWrittenOrShown) {
  WriteFileBytes("work1.dan", MakeBank(7));
  StationRun run;
  UpToInstructions(run).Type("x").Press(keys::Enter, 5);
  ASSERT_FALSE(run.Go());
  // The same picture as in TheResultsWindowAfterATest: a missing journal is no fault and brings no
  // warning.
  ExpectGoldenScreen(run.Screen(), "app_results_after_test");
  EXPECT_FALSE(std::filesystem::exists("answers.jsonl"));
}

// The fault cases of the results file, for the journal: the station shows
// the warning on row 25, writes the record, locks as usual and leaves the
// journal as it was.
TEST_F(ExaminationTest, AJournalThatCannotBeWrittenIsReportedOnTheBottomRow) {
  WriteFileBytes("work1.dan", MakeBank(7));
  const std::string earlier = "{\"earlier\":1}\n";
  // Lives outside the loop because a case fills it and the file must stay locked against writing
  // through both runs below.
  std::unique_ptr<fixtures::Immutable> guard;
  struct FaultCase {
    const char* name;
    std::function<bool()> make;  // false: the fault cannot be made here
  };
  const FaultCase cases[] = {
      {"a directory of that name",
       [] { return std::filesystem::create_directory("answers.jsonl"); }},
      {"a full disk",
       [] {
         // /dev/full can be opened, but writing to it fails with "no space left"; the link gives
         // it the journal's name.
         if (!std::filesystem::exists("/dev/full")) return false;
         std::filesystem::create_symlink("/dev/full", "answers.jsonl");
         return true;
       }},
      {"a file that refuses writing",
       [&] {
         WriteFileBytes("answers.jsonl", earlier);
         guard = std::make_unique<fixtures::Immutable>("answers.jsonl");
         return guard->Set();
       }},
  };
  for (const auto& c : cases) {
    // The released run of the case before added a second record, which would spoil the comparison
    // with a single one.
    std::filesystem::remove("student.rez");
    if (!c.make()) {
      std::cout << "skipped: " << c.name << " cannot be made here\n";
      continue;
    }
    StationRun locked;
    UpToInstructions(locked).Type("x").Press(keys::Enter, 5);
    ASSERT_FALSE(locked.Go()) << c.name << ": the station locks as usual";
    ExpectGoldenScreen(locked.Screen(), "app_results_journal_not_written");
    EXPECT_EQ(Text(locked.Screen(), 25, 19, 60), "Журнал ответов НЕ ЗАПИСАН (answers.jsonl)!")
        << c.name;
    EXPECT_EQ(locked.Screen().At(25, 19).fg, 14) << c.name;
    EXPECT_EQ(locked.Screen().At(25, 19).bg, 4) << c.name;
    EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 5 ", 1))
        << c.name << ": the record is written all the same";
    // False for the directory and for the link to /dev/full, a device that would deliver zeros
    // without end when read.
    if (std::filesystem::is_regular_file("answers.jsonl")) {
      EXPECT_EQ(ReadFileBytes("answers.jsonl"), earlier) << c.name;
    }

    StationRun released;
    UpToInstructions(released).Type("x").Press(keys::Enter, 5).Type("vnb");
    ASSERT_TRUE(released.Go()) << c.name;
    EXPECT_EQ(released.status, 0) << c.name;
    ExpectGoldenScreen(released.Screen(), "app_farewell");
    // The order matters: an immutable file cannot be deleted. For the link, remove_all takes away
    // the link and not the device.
    guard.reset();
    std::filesystem::remove_all("answers.jsonl");
  }
}

}  // namespace
}  // namespace exam

namespace exam {
namespace {

std::string SettingsWithLabels(const std::string& labelLines) {
  return FormatStationSettings(DefaultLockCodes()) + labelLines;
}

TEST_F(ExaminationTest, ALabelFromTheSettingsNamesATeachersOwnBank) {
  WriteFileBytes("station.conf", SettingsWithLabels("label9 = Моя тема\nlabel12 = Итоговый\n"));
  WriteFileBytes("work9.dan", MakeBank(7));
  StationRun run;
  // Eight steps down lead to entry 9, on row 17.
  run.Press(keys::Down, 8);
  ASSERT_FALSE(run.Go());
  EXPECT_EQ(Text(run.Screen(), 17, 20, 61), "        Моя тема                          ");
  EXPECT_EQ(Text(run.Screen(), 18, 20, 61), std::string(42, ' ')) << "entry 10 stays blank";
  // The bar is on the label, as wide as on the built-in entries.
  for (int column = 20; column <= 61; ++column) {
    EXPECT_EQ(run.Screen().At(17, column).fg, 10) << column;
    EXPECT_EQ(run.Screen().At(17, column).bg, 0) << column;
  }

  // The entry takes work9.dan, whatever its label.
  StationRun chosen;
  // The arrows go in front of UpToInstructions, so its first Enter takes entry 9 instead of entry
  // 1.
  UpToInstructions(chosen.Press(keys::Down, 8)).Type("x");
  for (int k = 0; k < 5; ++k) chosen.Press(keys::Enter);
  chosen.Type("qzm");
  ASSERT_TRUE(chosen.Go());
  EXPECT_EQ(ReadFileBytes("student.rez"), Record("IVANOV", "EL-12-99", " 5 ", 9));
}

struct RefusedLabel {
  const char* name;
  std::string line;
  std::string message;  // row 2 of the screen
};

TEST_F(ExaminationTest, ALabelTheMenuCannotShowStopsTheStationAtStart) {
  // The label may be as wide as the menu row, columns 20 to 61, which is 42: the first case is one
  // too long. The dash of the second is a single sign, but one without a CP866 code.
  const std::vector<RefusedLabel> cases = {
      {"too long", "label11 = " + std::string(43, 'x'),
       "подпись label11 длиннее 42 знаков (в ней 43)"},
      {"not in CP866", "label9 = Тема — семь",
       "в подписи label9 есть знак U+2014, которого нет в CP866"},
  };
  for (const RefusedLabel& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes("station.conf", SettingsWithLabels(c.line + "\n"));
    StationRun run;
    ASSERT_TRUE(run.Go());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Text(run.Screen(), 1, 1, 47), "Ошибка в файле настроек station.conf, строка 6:");
    // The width is taken from the CP866 form, one byte per cell. The UTF-8 text has two bytes for
    // a Cyrillic letter and would ask for too many columns.
    EXPECT_EQ(Text(run.Screen(), 2, 1, static_cast<int>(Cp(c.message).size())), c.message);
  }
}

}  // namespace
}  // namespace exam
