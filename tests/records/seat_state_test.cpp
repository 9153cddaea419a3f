/*
 * Checks how a seat's state is kept as text: what FormatSeatState writes, ParseSeatState reads
 * back, and damaged text is refused with a reason. TestState and LockState supply valid states
 * from the middle and the end of a test, and the damage cases start from their texts. The other
 * tests cover what surrounds a state: the seat's address and file name, calendar seconds, time
 * factors, the journal entry of an abandoned attempt and the seat lines of the station's settings.
 */
#include "records/seat_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "records/station_settings.h"

namespace exam {
namespace {

// Element 0 of drawn is unused, so the questions are 4, 7, 1, 6 and 2; the answers follow that
// order and stop after two, leaving 1 as the next. The damage cases search for pieces of this
// state's text, such as "drawn 4 7 1 6 2", so a value changed here must be changed there too.
SeatState TestState() {
  SeatState s;
  s.seat = "2001:db8::7";
  s.stage = SeatStage::Test;
  s.changed = 1788249600;
  s.surname = "ИВАНОВ";
  s.group = "EL-12-99";
  s.test = 3;
  s.bank = "work3.dan";
  s.bankSha256 = std::string(64, 'a');
  s.timePercent = 150;
  s.drawn = {0, 4, 7, 1, 6, 2};
  s.answers = {{4, 2, AnswerEnd::Answer, 4.2, 0.1f}, {7, 0, AnswerEnd::Timeout, 60, 0}};
  s.secondsLeft = 27.5;
  s.resumed = {"2026-09-01T10:05:00+03:00"};
  return s;
}

// Adds answers to 1, 6 and 2, the rest of the drawn order, since a finished test has one answer
// for each drawn question.
SeatState LockState() {
  SeatState s = TestState();
  s.stage = SeatStage::Lock;
  s.answers.push_back({1, 0, AnswerEnd::Esc, 1.3, 0});
  s.answers.push_back({6, 1, AnswerEnd::Answer, 12, 1});
  s.answers.push_back({2, 5, AnswerEnd::Answer, 0.5, 0.75f});
  s.mark = 1.5f;
  s.record = SeatWrite::Pending;
  s.recordFrom = 1234;
  s.date = "09-01-2026";
  s.journal = SeatWrite::Unconfirmed;
  s.journalFrom = 99;
  s.journalTime = "2026-09-01T10:09:00+03:00";
  s.wrongCodes = 3;
  return s;
}

void ExpectSame(const SeatState& a, const SeatState& b) {
  // Equal texts are not enough: a value rounded or left out in writing gives equal texts as well,
  // so the fields below are compared directly.
  EXPECT_EQ(FormatSeatState(a), FormatSeatState(b));
  EXPECT_EQ(a.seat, b.seat);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.drawn, b.drawn);
  // The loop indexes b by the size of a, so unequal sizes must stop here. The assertion leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(a.answers.size(), b.answers.size());
  for (std::size_t i = 0; i < a.answers.size(); ++i) {
    // A single-precision score comes back exactly: the mark is summed again.
    EXPECT_EQ(static_cast<float>(a.answers[i].score), static_cast<float>(b.answers[i].score));
    EXPECT_EQ(a.answers[i].end, b.answers[i].end);
  }
  EXPECT_EQ(a.resumed, b.resumed);
  EXPECT_EQ(a.wrongCodes, b.wrongCodes);
  EXPECT_EQ(static_cast<float>(a.mark), static_cast<float>(b.mark));
}

TEST(SeatStateTest, EveryStageReadsBackAsItWasWritten) {
  SeatState menu;
  menu.seat = "lab-pc-07:pts/3";
  menu.stage = SeatStage::Menu;
  menu.changed = 5;
  SeatState held = TestState();
  held.stage = SeatStage::Held;
  held.held = "abandoned";
  held.wrongCodes = 1;
  for (const SeatState& state : {menu, TestState(), LockState(), held}) {
    const std::string text = FormatSeatState(state);
    std::string error;
    const auto back = ParseSeatState(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ExpectSame(*back, state);
  }
  // Spelled out in full to fix the file's form: a seat at the menu has no lines for a student or a
  // test.
  EXPECT_EQ(FormatSeatState(menu),
            "exam-station seat 1\nseat lab-pc-07:pts/3\nstage menu\nchanged 5\n");
}

TEST(SeatStateTest, DamagedTextIsRefusedWithAReason) {
  const std::string test = FormatSeatState(TestState());
  const std::string lock = FormatSeatState(LockState());
  // Changes the first match only. If from does not occur, find gives npos and replace throws
  // std::out_of_range, so a case that no longer fits the format stops the test.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    // Empty where any reason will do, as for a text cut in half.
    std::string reason;
  };
  // Some cases are well-formed lines that contradict others: test 3 goes with work3.dan, answers
  // follow the drawn order, a time out carries choice 0, and five answers to five questions belong
  // to the lock stage, not the test stage.
  const std::vector<Case> cases = {
      {"empty", "", "not a seat's state (no \"exam-station seat 1\" line)"},
      {"cut short", test.substr(0, test.size() / 2), ""},
      {"a line too many", test + "mark 5\n", "an unexpected line (\"mark\")"},
      {"a stage unknown", replaced(test, "stage test", "stage done"), "an unknown stage"},
      {"a control character in the surname", replaced(test, "ИВАНОВ", "ИВ\x1b[2JАНОВ"),
       "the surname or group is not plain text"},
      {"a bank not the test's", replaced(test, "work3.dan", "../etc.dan"),
       "\"bank\" is not the test's bank"},
      {"a question drawn twice", replaced(test, "drawn 4 7 1 6 2", "drawn 4 7 4 6 2"),
       "\"drawn\" holds a question twice"},
      {"a question beyond a bank", replaced(test, "drawn 4 7 1 6 2", "drawn 4 7 1 6 101"),
       "\"drawn\" holds a number that is no question"},
      {"an answer to another question", replaced(test, "answer 4 2", "answer 1 2"),
       "an answer to a question not drawn there"},
      {"an answer given on a time out", replaced(test, "answer 7 0 timeout", "answer 7 3 timeout"),
       "an answer that does not agree with how the question ended"},
      {"a factor beyond 3", replaced(test, "time_factor 1.5", "time_factor 9"),
       "\"time_factor\" is not from 1 to 3"},
      {"seconds as a word", replaced(test, "seconds_left 27.5", "seconds_left inf"),
       "\"seconds_left\" is not a number of seconds"},
      {"a mark above 5", replaced(lock, "mark 1.5", "mark 6"), "\"mark\" is not a mark"},
      {"a lock before the last answer", replaced(lock, "stage lock", "stage test"),
       "a test with every question answered"},
      {"wrong codes negative", replaced(lock, "wrong_codes 3", "wrong_codes -1"),
       "\"wrong_codes\" missing or not a count"},
      {"CR LF line ends", replaced(test, "\n", "\r\n"), ""},
      {"larger than a seat can be", test + std::string(kLargestSeatFile, '#'),
       "larger than a seat's state can be"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSeatState(c.text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    if (!c.reason.empty()) {
      EXPECT_EQ(error, c.reason) << c.what;
    }
  }
}

TEST(SeatStateTest, TheSeatIsTheSshClientOrTheHostAndTerminal) {
  // The client's port is left out, so a new connection from the same address comes back to the
  // same seat.
  EXPECT_EQ(SeatAddress("10.0.0.9 50122 10.0.0.1 22", "server", "/dev/pts/3"), "10.0.0.9");
  EXPECT_EQ(SeatAddress("2001:db8::7 50122 2001:db8::1 22", "server", "/dev/pts/3"), "2001:db8::7");
  // Without a connection the host and the terminal, less its /dev/, name the seat; with no
  // terminal either, the empty result means there is no seat.
  EXPECT_EQ(SeatAddress("", "lab-pc-07", "/dev/tty1"), "lab-pc-07:tty1");
  EXPECT_EQ(SeatAddress("", "lab-pc-07", "/dev/pts/3"), "lab-pc-07:pts/3");
  EXPECT_EQ(SeatAddress("", "lab-pc-07", ""), "");
}

TEST(SeatStateTest, FileNamesAreSafeAndLeadBackToTheirSeat) {
  // A character that cannot stand in the file name becomes % and two capital hex digits. The
  // percent sign is escaped too, otherwise the addresses "a:b" and "a%3Ab" would share one stem. A
  // dot is escaped only at the front, which is enough to keep ".." from naming the parent
  // directory.
  const struct {
    const char* address;
    const char* stem;
  } cases[] = {
      {"10.0.0.9", "10.0.0.9"},
      {"2001:db8::7", "2001%3Adb8%3A%3A7"},
      {"lab-pc-07:pts/3", "lab-pc-07%3Apts%2F3"},
      {"..", "%2E."},
      {".hidden", "%2Ehidden"},
      {"a%b", "a%25b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeatFileStem(c.address), c.stem);
    EXPECT_EQ(SeatAddressOfStem(c.stem), c.address);
  }
  EXPECT_EQ(SeatFileStem(""), "");
  EXPECT_EQ(SeatFileStem("with space"), "");
  EXPECT_EQ(SeatFileStem(std::string(65, 'a')), "");
  // Accepting small hex digits would give one seat two file names.
  EXPECT_FALSE(SeatAddressOfStem("a%3a"));  // not as the station writes it
  EXPECT_FALSE(SeatAddressOfStem("a%4"));
}

TEST(SeatStateTest, LocalSecondsCountTheCalendarsDays) {
  // Wall time is counted with no time zone applied: 2026-09-01 is day 20697, and 20697 * 86400 +
  // 36000 = 1788256800.
  EXPECT_EQ(LocalSeconds(WallTime{1970, 1, 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(LocalSeconds(WallTime{2026, 9, 1, 10, 0, 0, 0}), 1788256800);
  EXPECT_EQ(LocalSeconds(WallTime{2024, 2, 29, 0, 0, 0, 0}), 1709164800);
  // 2000 is a leap year although it ends in 00, so 1 March is day 11017, not 11016.
  EXPECT_EQ(LocalSeconds(WallTime{2000, 3, 1, 23, 59, 59, 0}), 951955199);
}

TEST(SeatStateTest, TimeFactorsFromOneToThreeInHundredths) {
  const struct {
    const char* text;
    int percent;
  } good[] = {{"1", 100}, {"1.5", 150}, {"1.25", 125}, {"3", 300}, {"2.0", 200}};
  for (const auto& c : good) {
    EXPECT_EQ(TimeFactorPercent(c.text), c.percent) << c.text;
  }
  EXPECT_EQ(TimeFactorText(150), "1.5");
  EXPECT_EQ(TimeFactorText(125), "1.25");
  EXPECT_EQ(TimeFactorText(300), "3");
  // Refused are values outside 1 to 3, a third decimal, a point without digits on both sides, a
  // comma, a sign and an exponent.
  for (const char* bad : {"0.5", "3.01", "1.255", "", ".5", "1.", "1,5", "10", "-1", "1e0"}) {
    EXPECT_FALSE(TimeFactorPercent(bad)) << bad;
  }
}

TEST(SeatStateTest, AnAbandonedAttemptKeepsTheAnswersItHad) {
  const JournalEntry entry = AbandonedEntry(TestState(), "2026-09-01T10:07:00+03:00");
  EXPECT_EQ(entry.record, RecordState::Abandoned);
  // Five questions were drawn, but only the two already answered go into the entry.
  ASSERT_EQ(entry.questions.size(), 2u);
  EXPECT_EQ(entry.questions[0].number, 4);
  EXPECT_EQ(entry.timePercent, 150);
  JournalError error;
  const auto back = ParseJournalLine(FormatJournalLine(entry), error);
  ASSERT_TRUE(back) << static_cast<int>(error.fault);
  EXPECT_EQ(back->record, RecordState::Abandoned);
}

TEST(SeatStateTest, StationConfNamesSeatsTurnsThemOffAndGivesThemTime) {
  const std::string codes = FormatStationSettings(DefaultLockCodes());
  const std::string text = codes +
                           "seat_name 10.0.0.9 = Ряд 2, место 3\n"
                           "seat_time 10.0.0.9 = 1.5\n"
                           "seat_off 192.168.0.1 = yes\n";
  auto parsed = ParseStationSettings(text, "station.conf");
  ASSERT_TRUE(std::holds_alternative<StationSettings>(parsed));
  const StationSettings& settings = std::get<StationSettings>(parsed);
  const SeatSetting named = SeatSettingOf(settings.seats, "10.0.0.9");
  EXPECT_EQ(named.name, Utf8ToCp866("Ряд 2, место 3"));
  EXPECT_EQ(named.timePercent, 150);
  EXPECT_TRUE(SeatSettingOf(settings.seats, "192.168.0.1").off);
  EXPECT_FALSE(SeatSettingOf(settings.seats, "10.0.0.8").off);
  EXPECT_EQ(SeatAddressNamed(settings.seats, "Ряд 2, место 3"), "10.0.0.9");
  // A text that names no seat is returned as it is, so an address can be given in place of a name.
  EXPECT_EQ(SeatAddressNamed(settings.seats, "10.0.0.8"), "10.0.0.8");
  // Written again, the file says the same.
  const std::string again = FormatStationSettings(settings.codes, settings.labels, settings.seats);
  auto reread = ParseStationSettings(again, "station.conf");
  ASSERT_TRUE(std::holds_alternative<StationSettings>(reread));
  EXPECT_EQ(SeatSettingOf(std::get<StationSettings>(reread).seats, "10.0.0.9").timePercent, 150);

  const struct {
    const char* line;
    const char* message;
  } bad[] = {
      {"seat_time 10.0.0.9 = 4",
       "множитель времени seat_time должен быть от 1 до 3 (например, 1.5)"},
      {"seat_off 10.0.0.9 = no", "значение seat_off может быть только yes"},
      {"seat_name = Ряд 1",
       "после seat_name ожидается адрес места (до 64 видимых символов ASCII, без = и #)"},
      {"seat_name 10.0.0.9 = \x1b[2J", "в имени места есть управляющий знак"},
  };
  for (const auto& c : bad) {
    auto result = ParseStationSettings(codes + c.line + "\n", "station.conf");
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << c.line;
    EXPECT_EQ(std::get<SettingsError>(result).message, c.message) << c.line;
    // The codes alone take five lines, so the added line is the sixth.
    EXPECT_EQ(std::get<SettingsError>(result).line, 6) << c.line;
  }
}

}  // namespace
}  // namespace exam
