/*
 * Checks the journal line written for a finished or abandoned test attempt, and the file digests
 * stored in it. Entries start from one sample whose mark agrees with its scores; they are
 * formatted, compared as text or altered, and parsed back. Good lines must return the values that
 * went in, while damaged ones must give an exact fault, question position and member name. The
 * remaining tests cover local time with its zone offset and SHA-256 of strings and files. The time
 * zone test changes the process environment, so it has to put the old zone back before it ends.
 */
#include "records/answer_journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "records/file_digest.h"
#include "support/temp_dir.h"

namespace exam {
namespace {

// The mark has to stay the sum of the scores, 0.75 + 0 + 0 + 1 + 0.75 = 2.5, because the parser
// refuses a line where the two disagree. Several tests replace exact pieces of this entry's
// formatted text, so a changed value here must be changed in their search strings too.
JournalEntry SampleEntry() {
  JournalEntry e;
  e.time = "2026-09-01T10:02:15+03:00";
  e.surname = "Иванов \"младший\"";
  e.group = "EL-12-99";
  e.test = 3;
  e.bank = "work3.dan";
  e.bankSha256 = Sha256Hex("bank");
  e.mark = 2.5;
  // Each row gives the question's number in the bank, the answer, how it ended, the seconds and
  // the score. The numbers differ from the positions in the list, so an error that reports
  // position 1 cannot be confused with question number 4. Time-out and Esc rows carry answer 0 and
  // score 0.
  e.questions = {{4, 2, AnswerEnd::Answer, 4.2, 0.75},
                 {7, 0, AnswerEnd::Timeout, 40.0, 0},
                 {1, 0, AnswerEnd::Esc, 1.3, 0},
                 {6, 1, AnswerEnd::Answer, 12.0, 1},
                 {2, 5, AnswerEnd::Answer, 0.5, 0.75}};
  return e;
}

// The comparison covers the whole line, so key order, spacing and number style are all fixed by
// it. Seconds and scores keep a decimal even when whole, as in 40.0 and 0.0, while the test and
// question numbers have none. The quotes inside the surname come out escaped, and one newline ends
// the line.
TEST(AnswerJournalTest, ALineHoldsEveryFieldInAFixedOrder) {
  const std::string line = FormatJournalLine(SampleEntry());
  EXPECT_EQ(line, R"({"time":"2026-09-01T10:02:15+03:00","surname":"Иванов \"младший\"",)"
                  R"("group":"EL-12-99","test":3,"bank":"work3.dan","bank_sha256":")" +
                      Sha256Hex("bank") +
                      R"(","mark":2.5,"questions":[)"
                      R"({"number":4,"answer":2,"end":"answer","seconds":4.2,"score":0.75},)"
                      R"({"number":7,"answer":0,"end":"timeout","seconds":40.0,"score":0.0},)"
                      R"({"number":1,"answer":0,"end":"esc","seconds":1.3,"score":0.0},)"
                      R"({"number":6,"answer":1,"end":"answer","seconds":12.0,"score":1.0},)"
                      R"({"number":2,"answer":5,"end":"answer","seconds":0.5,"score":0.75}]})"
                      "\n");
}

TEST(AnswerJournalTest, AFormattedLineReadsBack) {
  const JournalEntry e = SampleEntry();
  JournalError error;
  const auto back = ParseJournalLine(FormatJournalLine(e), error);
  ASSERT_TRUE(back) << static_cast<int>(error.fault);
  EXPECT_EQ(back->time, e.time);
  EXPECT_EQ(back->surname, e.surname);
  EXPECT_EQ(back->group, e.group);
  EXPECT_EQ(back->test, e.test);
  EXPECT_EQ(back->bank, e.bank);
  EXPECT_EQ(back->bankSha256, e.bankSha256);
  EXPECT_EQ(back->mark, e.mark);
  // The size is asserted first because the loop below indexes five questions in both entries.
  ASSERT_EQ(back->questions.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(back->questions[i].number, e.questions[i].number);
    EXPECT_EQ(back->questions[i].answer, e.questions[i].answer);
    EXPECT_EQ(back->questions[i].end, e.questions[i].end);
    EXPECT_EQ(back->questions[i].seconds, e.questions[i].seconds);
    EXPECT_EQ(back->questions[i].score, e.questions[i].score);
  }
}

TEST(AnswerJournalTest, TheRecordIsOnTheLineOnlyWhenItIsNotSurelyWritten) {
  // A line of a record written is the line the stations wrote before the
  // field existed; the others say what became of the record, after the
  // mark.
  struct Case {
    RecordState record;
    std::string field;  // between the mark and the questions; empty for none
    // WrittenCloseFailed leaves no trace on the line, so it can only come back as Written; the
    // other states survive the round trip.
    RecordState readBack;
  };
  const Case cases[] = {
      {RecordState::Written, "", RecordState::Written},
      {RecordState::WrittenCloseFailed, "", RecordState::Written},
      {RecordState::Unconfirmed, R"("record":"unconfirmed",)", RecordState::Unconfirmed},
      {RecordState::NotWritten, R"("record":"not written",)", RecordState::NotWritten},
  };
  const std::string written = FormatJournalLine(SampleEntry());
  for (const Case& c : cases) {
    JournalEntry e = SampleEntry();
    e.record = c.record;
    const std::string line = FormatJournalLine(e);
    std::string expected = written;
    // The field goes in front of the questions key and brings its own trailing comma, so an empty
    // field leaves the line unchanged and the others keep it valid JSON.
    expected.insert(expected.find("\"questions\""), c.field);
    EXPECT_EQ(line, expected) << c.field;
    JournalError error;
    const auto back = ParseJournalLine(line, error);
    ASSERT_TRUE(back) << static_cast<int>(error.fault);
    EXPECT_EQ(back->record, c.readBack) << c.field;
  }
}

TEST(AnswerJournalTest, ResumedTimeFactorAndAbandonedLinesSayItAndReadBack) {
  // Each field stands between the mark (or the record) and the questions,
  // only on the lines it concerns.
  struct Case {
    const char* what;
    RecordState record;
    std::vector<std::string> resumed;
    // A percentage in memory but a factor on the line: 150 is written as 1.5 and 125 as 1.25. At
    // 100 the field is left out, and a line without it reads back as 100.
    int timePercent;
    // How many of the sample's questions are kept, counted from the front.
    std::size_t questions;
    std::string fields;
  };
  const Case cases[] = {
      {"resumed twice",
       RecordState::Written,
       {"2026-09-01T10:05:00+03:00", "2026-09-01T10:09:00+03:00"},
       100,
       5,
       R"("resumed":["2026-09-01T10:05:00+03:00","2026-09-01T10:09:00+03:00"],)"},
      {"a time factor", RecordState::Written, {}, 150, 5, R"("time_factor":1.5,)"},
      {"abandoned after two answers",
       RecordState::Abandoned,
       {},
       125,
       2,
       R"("record":"abandoned","time_factor":1.25,)"},
      {"abandoned before an answer",
       RecordState::Abandoned,
       {},
       100,
       0,
       R"("record":"abandoned",)"},
  };
  for (const Case& c : cases) {
    JournalEntry plain = SampleEntry();
    plain.questions.resize(c.questions);
    // The mark is worked out again for the questions kept, since the sample's 2.5 would no longer
    // be their sum. Two questions give 0.75 + 0 = 0.75, and none gives 0.
    double sum = 0;
    for (const auto& q : plain.questions) sum += q.score;
    plain.mark = sum;
    JournalEntry e = plain;
    e.record = c.record;
    e.resumed = c.resumed;
    e.timePercent = c.timePercent;
    // The plain entry has no extra field on its line, so the expected text is that line with the
    // case's fields put in. It is used as text only: with fewer than five questions and no
    // abandoned record it would be refused by the parser.
    std::string expected = FormatJournalLine(plain);
    expected.insert(expected.find("\"questions\""), c.fields);
    const std::string line = FormatJournalLine(e);
    EXPECT_EQ(line, expected) << c.what;
    JournalError error;
    const auto back = ParseJournalLine(line, error);
    ASSERT_TRUE(back) << c.what << ": " << static_cast<int>(error.fault);
    EXPECT_EQ(back->record, c.record) << c.what;
    EXPECT_EQ(back->resumed, c.resumed) << c.what;
    EXPECT_EQ(back->timePercent, c.timePercent) << c.what;
    EXPECT_EQ(back->questions.size(), c.questions) << c.what;
  }
  // Only an abandoned attempt may hold fewer than five questions, and a
  // factor is one the station can be given.
  JournalEntry short_ = SampleEntry();
  short_.questions.resize(2);
  // The mark matches the two questions left, 0.75 + 0, so the count is the one thing wrong with
  // the line.
  short_.mark = 0.75;
  JournalError error;
  EXPECT_FALSE(ParseJournalLine(FormatJournalLine(short_), error));
  EXPECT_EQ(error.fault, JournalFault::QuestionCount);
  JournalEntry tooSlow = SampleEntry();
  // This would be a factor of 4. The formatter writes it without complaint; the refusal comes from
  // the parser.
  tooSlow.timePercent = 400;
  EXPECT_FALSE(ParseJournalLine(FormatJournalLine(tooSlow), error));
  EXPECT_EQ(error, (JournalError{JournalFault::NotAFactor, 0, "\"time_factor\""}));
}

// Widening 0.1f to double gives about 0.100000001, not 0.1. RecordedNumber has to return the
// double nearest to the short decimal, otherwise the stray digits would show up in the journal.
TEST(AnswerJournalTest, NumbersAsTheResultsFileShowsThem) {
  EXPECT_EQ(RecordedNumber(0.1f), 0.1);
  EXPECT_EQ(RecordedNumber(3.4525f), 3.4525);
  EXPECT_EQ(RecordedNumber(-1.5f), -1.5);
  JournalEntry e = SampleEntry();
  // This mark no longer matches the scores, which does no harm here because the line is searched
  // and not parsed.
  e.mark = RecordedNumber(0.1f);
  e.questions[0].seconds = 4.26;  // to a tenth
  const std::string line = FormatJournalLine(e);
  EXPECT_NE(line.find("\"mark\":0.1,"), std::string::npos) << line;
  EXPECT_NE(line.find("\"seconds\":4.3,"), std::string::npos) << line;
}

// An empty digest string stands for an unknown one. It is written as a JSON null rather than as an
// empty text, and the null reads back as an empty string.
TEST(AnswerJournalTest, AnUnknownDigestIsNull) {
  JournalEntry e = SampleEntry();
  e.bankSha256.clear();
  const std::string line = FormatJournalLine(e);
  EXPECT_NE(line.find("\"bank_sha256\":null"), std::string::npos) << line;
  JournalError error;
  const auto back = ParseJournalLine(line, error);
  ASSERT_TRUE(back) << static_cast<int>(error.fault);
  EXPECT_EQ(back->bankSha256, "");
}

TEST(AnswerJournalTest, ControlCharactersAreEscaped) {
  JournalEntry e = SampleEntry();
  // The literal is split before the C because a hex escape takes in as many hex digits as follow,
  // and C is one of them.
  e.surname = std::string("A\nB\x1a") + "C";
  const std::string line = FormatJournalLine(e);
  // The first newline found must be the last character. A raw newline inside the surname would cut
  // the entry into two journal lines.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_EQ(line.find('\x1a'), std::string::npos);
}

// One way to damage the sample line, with the error it must give. In the reason, question is the
// position in the list counted from 1, or 0 when the fault lies in the entry itself; the braces
// after the member name hold the limits or counts reported with the fault.
struct BadLine {
  std::string what;
  std::string from, to;  // replaced in the sample line
  JournalError reason;
};

TEST(AnswerJournalTest, DamagedLinesAreRefusedWithAReason) {
  using F = JournalFault;
  const std::string good = FormatJournalLine(SampleEntry());
  // The mark limits come from the scores: the lowest score is -2 x 5.96875 = -11.9375, five of
  // them make -59.6875, and 5 is the cap. The highest score is 5.96875 x 5.96875, reported as
  // 35.62598. A score outside its range is reported as such even though the sum is then wrong as
  // well.
  const std::vector<BadLine> cases = {
      {"cut short", good, good.substr(0, 100), {F::NotJsonLine}},
      {"an array", good, "[1,2]", {F::NotJsonObject}},
      {"no time", R"("time":"2026-09-01T10:02:15+03:00",)", "", {F::Missing, 0, "\"time\""}},
      {"a test number as text", R"("test":3)", R"("test":"3")", {F::NotANumber, 0, "\"test\""}},
      {"test 13",
       R"("test":3)",
       R"("test":13)",
       {F::WholeNumberOutside, 0, "\"test\"", {"1", "12"}}},
      {"a short digest", Sha256Hex("bank"), "abc", {F::NotSha256, 0, "\"bank_sha256\""}},
      {"answer 6",
       R"("answer":2)",
       R"("answer":6)",
       {F::WholeNumberOutside, 1, "\"answer\"", {"0", "5"}}},
      {"question 0",
       R"("number":4)",
       R"("number":0)",
       {F::WholeNumberOutside, 1, "\"number\"", {"1", "100"}}},
      {"an unknown end", R"("end":"esc")", R"("end":"quit")", {F::UnknownEnd, 3, "\"end\""}},
      {"an answer at a time-out",
       R"("answer":0,"end":"timeout")",
       R"("answer":3,"end":"timeout")",
       {F::AnswerDisagrees, 2}},
      {"an unknown record",
       R"("mark":2.5,)",
       R"("mark":2.5,"record":"lost",)",
       {F::UnknownRecord, 0, "\"record\""}},
      {"a record as a number",
       R"("mark":2.5,)",
       R"("mark":2.5,"record":0,)",
       {F::UnknownRecord, 0, "\"record\""}},
      {"four questions",
       R"(,{"number":2,"answer":5,"end":"answer","seconds":0.5,"score":0.75})",
       "",
       {F::QuestionCount, 0, "\"questions\"", {"4", "5"}}},
      {"a question that is no object",
       R"({"number":2,"answer":5,"end":"answer","seconds":0.5,"score":0.75})",
       "7",
       {F::NotAnObject, 5}},
      // Numbers no bank lets the station write.
      {"a mark of 1e64",
       R"("mark":2.5)",
       R"("mark":1e64)",
       {F::NumberOutside, 0, "\"mark\"", {"-59.6875", "5"}}},
      {"a mark above the cap",
       R"("mark":2.5)",
       R"("mark":5.5)",
       {F::NumberOutside, 0, "\"mark\"", {"-59.6875", "5"}}},
      {"a mark below five worst scores",
       R"("mark":2.5)",
       R"("mark":-60)",
       {F::NumberOutside, 0, "\"mark\"", {"-59.6875", "5"}}},
      {"a mark of 1e-62", R"("mark":2.5)", R"("mark":1e-62)", {F::NotTheSum, 0, "\"mark\"", {"5"}}},
      {"a mark the scores do not add up to",
       R"("mark":2.5)",
       R"("mark":3)",
       {F::NotTheSum, 0, "\"mark\"", {"5"}}},
      {"a score of 1e64",
       R"("score":0.75)",
       R"("score":1e64)",
       {F::NumberOutside, 1, "\"score\"", {"-11.9375", "35.62598"}}},
      {"a score below any value x weight",
       R"("score":0.75)",
       R"("score":-12)",
       {F::NumberOutside, 1, "\"score\"", {"-11.9375", "35.62598"}}},
      {"a score at a time-out",
       R"("seconds":40.0,"score":0.0)",
       R"("seconds":40.0,"score":0.5)",
       {F::ScoreWithoutAnswer, 2, "\"score\""}},
  };
  for (const auto& c : cases) {
    std::string line = good;
    // Only the first match is replaced, so a change to a score of 0.75 lands in question 1 and not
    // in question 5, which has the same score.
    const std::size_t at = line.find(c.from);
    // Stops here if the sample or the format has changed and the text is gone; replacing at npos
    // would throw and hide which case was out of date.
    ASSERT_NE(at, std::string::npos) << c.what;
    line.replace(at, c.from.size(), c.to);
    JournalError error;
    EXPECT_FALSE(ParseJournalLine(line, error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what << ": " << static_cast<int>(error.fault) << " "
                               << error.question << " " << error.member;
  }
}

// The extremes of value x weight (5.96875 x 5.96875 and -2 x 5.96875), as
// the journal writes them, and a sum above the cap.
TEST(AnswerJournalTest, EveryNumberAStationCanWriteIsRead) {
  JournalEntry e = SampleEntry();
  // Each question becomes an answered one, because the sample's time-out may not carry a score.
  // Five times -11.9375 is -59.6875, exactly the lowest mark accepted.
  for (auto& q : e.questions) q = {q.number, 1, AnswerEnd::Answer, 1.5, -11.9375};
  e.mark = -59.6875;
  JournalError error;
  EXPECT_TRUE(ParseJournalLine(FormatJournalLine(e), error)) << static_cast<int>(error.fault);
  for (auto& q : e.questions) q.score = RecordedNumber(5.96875f * 5.96875f);
  // The five scores now add up to about 178, so the mark is the cap and not the sum; the parser
  // must apply the cap before it compares.
  e.mark = 5;
  EXPECT_TRUE(ParseJournalLine(FormatJournalLine(e), error)) << static_cast<int>(error.fault);
  // Here the sum is 5 on paper, but 4.9 and 0.025 have no exact binary form, so the comparison
  // with the mark must bear a small rounding error.
  e.questions[0].score = 4.9;
  for (std::size_t i = 1; i < e.questions.size(); ++i) e.questions[i].score = 0.025;
  EXPECT_TRUE(ParseJournalLine(FormatJournalLine(e), error))
      << "4.9 + 4 x 0.025: " << static_cast<int>(error.fault);
}

TEST(AnswerJournalTest, UnknownKeysArePassedOver) {
  std::string line = FormatJournalLine(SampleEntry());
  // Position 1 is just behind the opening brace, so the new key comes first and its trailing comma
  // joins it to the time.
  line.insert(1, R"("station":"pc-07",)");
  JournalError error;
  EXPECT_TRUE(ParseJournalLine(line, error)) << static_cast<int>(error.fault);
}

// The offset is the zone's at that moment: summer time included.
TEST(AnswerJournalTest, LocalTimeWithTheZonesOffset) {
  const char* old = std::getenv("TZ");
  // The value is copied because setenv may overwrite or move the text getenv pointed to.
  // Afterwards the old pointer serves only to tell whether TZ was set at all.
  const std::string saved = old ? old : "";
  struct Case {
    const char* zone;
    WallTime time;
    const char* text;
  };
  // POSIX zone strings count hours west of Greenwich as positive, so MSK-3 is +03:00 and EST5 is
  // -05:00. The two EST5EDT rows differ only in the month and must differ by an hour. The 50 in
  // the first row does not reach the text, which stops at whole seconds.
  const Case cases[] = {
      {"UTC0", {2026, 9, 1, 10, 2, 15, 50}, "2026-09-01T10:02:15+00:00"},
      {"MSK-3", {2026, 9, 1, 10, 2, 15, 0}, "2026-09-01T10:02:15+03:00"},
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 1, 15, 8, 0, 0, 0}, "2026-01-15T08:00:00-05:00"},
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 15, 8, 0, 0, 0}, "2026-07-15T08:00:00-04:00"},
      {"IST-5:30", {2026, 12, 31, 23, 59, 59, 0}, "2026-12-31T23:59:59+05:30"},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // The C library takes over a changed TZ through this call.
    tzset();
    EXPECT_EQ(IsoLocalTime(c.time), c.text) << c.zone;
  }
  // An unset TZ is not the same as an empty one, so it is removed again rather than set to an
  // empty string.
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(FileDigestTest, KnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Lengths around the padding's block boundaries, against Python's hashlib.
  struct LengthCase {
    std::size_t length;
    const char* digest;
  };
  // Padding adds one byte and an 8-byte length to blocks of 64. So 55 bytes still fit one block
  // (55 + 1 + 8 = 64) and 56 need a second; 119 and 120 are the same step one block later.
  const LengthCase cases[] = {
      {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
      {1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(Sha256Hex(std::string(c.length, 'a')), c.digest) << c.length;
  }
  // Every byte value, high bits included.
  std::string bytes;
  // Three rounds of 256 make 768 bytes, which is twelve blocks, so the high bytes pass through
  // more than one of them.
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(Sha256Hex(bytes), "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363");
  EXPECT_FALSE(FileSha256("/nonexistent/work1.dan"));
}

// The expected digest is the one KnownDigests has for a million letters in memory, so reading the
// file in parts must not change the result.
TEST(AnswerJournalTest, AFileIsHashedPieceByPieceAsAWhole) {
  fixtures::TempDir dir;
  const std::string file = dir.Write("work1.dan", std::string(1000000, 'a'));
  EXPECT_EQ(FileSha256(file), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_FALSE(FileSha256(dir.Path()));  // a directory is no file to hash
}

}  // namespace
}  // namespace exam
