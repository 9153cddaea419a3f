// The readers that go through a results file or a journal once, line by
// line: the same records, damaged lines and figures as a reading of the
// whole file in memory, however the bytes arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <variant>

#include "admin/admin_test_support.h"
#include "admin/banks/station_read.h"
#include "admin/core/file_chunks.h"
#include "admin/core/line_index.h"
#include "admin/journal/damage_reasons.h"
#include "admin/journal/journal_reader.h"
#include "admin/journal/record_reader.h"
#include "admin/results/items_analysis.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// The results file read the way examctl read it whole: an LF alone made
// CR LF, the station's own reader splits the lines, an index of the LFs
// numbers them.
ResultsLog WholeFileReading(std::string bytes) {
  int alone = 0;
  std::string crLf;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The byte before is looked up in the input, not in the text being built: "\n\n" counts as two
    // and becomes "\r\n\r\n". The loop runs to the end of the bytes, so an LF past a Ctrl-Z is
    // counted too.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      ++alone;
      crLf += "\r\n";
    } else {
      crLf.push_back(bytes[i]);
    }
  }
  bytes = crLf;
  // The index has to be built before the next statement moves the bytes away, and from the
  // converted text, which the offsets of the lines refer to.
  const LineIndex index(bytes);
  const std::vector<StationLine> lines = ReadLinesAsStation(std::move(bytes));
  ResultsLog log;
  log.lfLines = alone;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    // The position in lines cannot serve as the number: a CR alone ends a line for the station but
    // adds no LF, so two of its lines may share one number.
    const int line = index.LineOf(lines[i].offset);
    const bool tooLong = text.size() > kLongestResultLine;
    // Blank lines are passed over in silence unless they are too long; those go on to the parser
    // like any other text.
    if (!tooLong && text.find_first_not_of(" \t") == std::string_view::npos) continue;
    // The parser is also shown the next line, where a record with a long mark goes on. The last
    // line has no next one, so the span then holds one element.
    std::string_view record[2] = {text, {}};
    const std::size_t count = i + 1 < lines.size() ? 2 : 1;
    if (count == 2) record[1] = lines[i + 1].text;
    const auto parsed = ParseResultRecord(std::span<const std::string_view>(record, count));
    if (const auto* error = std::get_if<RecordError>(&parsed)) {
      log.damaged.push_back(DamagedLine{line, DamageReason(*error)});
      // Only the damaged line is given up. The one after it is tried as the start of a record,
      // even if the parser has just looked at it.
      continue;
    }
    const auto& [r, used] = std::get<ParsedRecord>(parsed);
    log.entries.push_back(ResultEntry{Cp866ToUtf8(r.surname), Cp866ToUtf8(r.group), r.mark, r.test,
                                      r.year, r.month, r.day, line});
    // A record of two lines gives used = 2, so i moves one further here and the loop's own step
    // then passes the second line.
    i += used - 1;
  }
  return log;
}

// The callbacks write into log by reference, so it is declared before them and outlives the
// reader's work. The size must be above zero, or the loop would not advance.
ResultsLog FedInChunks(std::string_view bytes, std::size_t size) {
  ResultsLog log;
  const ResultsVisitor visitor{[&log](const ResultEntry& e) { log.entries.push_back(e); },
                               [&log](const DamagedLine& d) { log.damaged.push_back(d); }};
  ResultRecordReader reader(visitor);
  for (std::size_t at = 0; at < bytes.size(); at += size) reader.Feed(bytes.substr(at, size));
  // The last line may have no end, so the reader learns only here that no more bytes will come.
  reader.Finish();
  log.lfLines = reader.LfLines();
  return log;
}

// Turns a log into text so that one comparison covers all of it and a failure shows both sides.
// Entries come before damaged lines, so the order between the two kinds is not compared, only
// their line numbers. Marks are printed to six decimals.
std::string Described(const ResultsLog& log) {
  std::string out;
  for (const auto& e : log.entries) {
    out += std::to_string(e.line) + ": " + e.surname + "|" + e.group + "|" +
           std::to_string(e.mark) + "|" + std::to_string(e.test) + "|" + std::to_string(e.year) +
           "-" + std::to_string(e.month) + "-" + std::to_string(e.day) + "\n";
  }
  for (const auto& d : log.damaged) out += std::to_string(d.line) + ": " + d.reason + "\n";
  return out + "LF alone: " + std::to_string(log.lfLines) + "\n";
}

TEST(StreamingReadersTest, ResultsInAnyChunksReadAsTheWholeFileDid) {
  const std::string a = FormatResultRecord(Cp("ИВАНОВ"), "EL-12", 3, 4.5f, "09-01-2026");
  // This mark is too long for its column, so the record takes two lines and can be cut at its
  // first CR LF below.
  const std::string b = FormatResultRecord(Cp("Пётр"), Cp("ГР-1"), 2, 3.4525f, "12-31-2026");
  const std::string aLine = a.substr(0, a.size() - 2);  // without its CR LF
  const std::vector<std::string> files = {
      "",
      a + b + a,
      a + "\r\n" + b + "  \t\r\n" + a,                    // blank lines
      aLine + "\n" + aLine + "\r" + aLine,                // LF alone ends no line; CR alone does
      aLine + "\n\r" + aLine + "\r\n",                    // an LF right before a CR keeps it
      a + std::string("\0\0", 2) + aLine + "\r\r\n" + a,  // NUL bytes dropped
      a + b.substr(0, b.find("\r\n")),                    // a long mark without its second line
      b.substr(0, b.find("\r\n") + 2) + "\r\n" + a,       // its second line blank
      a + "\x1a" + b,                                     // the end at Ctrl-Z
      a + "x\x1a",
      a + "\r",
      "\r\n\r\n" + std::string(300, 'x') + "\n\n" + a,  // a line with LFs inside
      "garbage\r\n" + a + "\x1a",
      aLine + "\n" + aLine + "\n" + a + "\x1a\n\r\n\n",  // LF alone, also past the end
      "\n" + a + "\r" + std::string("\0\n", 2) + a,
      a + std::string(200, ' ') + "\r\n" + a,  // longer than a record, though blank
      aLine + std::string(1000, '\0') + "\r\n" + aLine + "x\r\n",  // NULs do not count
  };
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string expected = Described(WholeFileReading(files[f]));
    // Size 1 puts a chunk border between the two bytes of every CR LF. The last size takes the
    // file in one piece and is still 1 for the empty file.
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                   std::size_t{64}, files[f].size() + 1}) {
      EXPECT_EQ(Described(FedInChunks(files[f], size)), expected) << "file " << f << ", " << size;
    }
  }
}

TEST(StreamingReadersTest, LinesLongerThanAChunkAreHandedOutWhole) {
  TempDir dir;
  JournalEntry entry;
  entry.time = "2026-09-01T10:00:00+03:00";
  entry.surname = "Иванов";
  entry.group = "ИВТ-21";
  entry.test = 1;
  entry.bank = "work1.dan";
  entry.mark = 1;
  // The journal's readers check the number of questions and that the mark is the sum of the
  // scores, so the entry needs kTestQuestions of them, adding up to 1.
  for (int n = 1; n <= kTestQuestions; ++n) entry.questions.push_back({n, 1, {}, 2.5, 0.2});
  std::string line = FormatJournalLine(entry);
  // An unknown key with a value longer than the reader's chunks.
  std::string wide = line;
  // Position 1 is right after the opening brace, so the line stays a JSON object.
  wide.insert(1, "\"note\":\"" + std::string(700 * 1024, 'a') + "\",");
  const std::string bytes = line + wide + "\r\n" + "{\n" + "\n" + line + wide.substr(0, 300000) +
                            "\n" + line.substr(0, line.size() - 1);
  dir.Write("answers.jsonl", bytes);
  // Lines handed out whole, however many chunks they span.
  std::vector<std::size_t> lengths;
  std::string error;
  ASSERT_TRUE(ForEachLine((dir / "answers.jsonl").string(),
                          [&](std::string_view text, int number) {
                            // Numbers begin at 1 and blank lines count, so the lines already
                            // stored give the number expected now.
                            EXPECT_EQ(number, static_cast<int>(lengths.size()) + 1);
                            lengths.push_back(text.size());
                          },
                          error))
      << error;
  const std::vector<std::size_t> expected = {
      line.size() - 1, wide.size() - 1, 1, 1, 0, line.size() - 1, 300000, line.size() - 1};
  EXPECT_EQ(lengths, expected);
  // The journal's reader takes no line longer than the station writes.
  JournalLog streamed;
  ASSERT_TRUE(ForEachJournalLine((dir / "answers.jsonl").string(),
                                 {[&](const JournalLine& l) { streamed.entries.push_back(l); },
                                  [&](const DamagedLine& d) { streamed.damaged.push_back(d); }},
                                 error))
      << error;
  const JournalLog whole = ReadJournal(bytes);
  ASSERT_EQ(streamed.entries.size(), 3u);
  // Equal sizes are asserted first because the loop indexes both lists.
  ASSERT_EQ(streamed.entries.size(), whole.entries.size());
  for (std::size_t i = 0; i < whole.entries.size(); ++i) {
    EXPECT_EQ(streamed.entries[i].line, whole.entries[i].line);
    // Entries are compared through the lines they format to, which covers every field such a line
    // holds.
    EXPECT_EQ(FormatJournalLine(streamed.entries[i].entry),
              FormatJournalLine(whole.entries[i].entry));
  }
  // The wide line 2, "{" on line 4, the cut line 7, too long as well; line
  // 3 is a CR alone, blank.
  ASSERT_EQ(streamed.damaged.size(), 3u);
  ASSERT_EQ(whole.damaged.size(), 3u);
  const int damagedLines[] = {2, 4, 7};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(streamed.damaged[i].line, damagedLines[i]);
    EXPECT_EQ(streamed.damaged[i].line, whole.damaged[i].line);
    EXPECT_EQ(streamed.damaged[i].reason, whole.damaged[i].reason);
  }
  EXPECT_EQ(streamed.damaged[0].reason, "longer than any journal line (4096 bytes)");
}

TEST(StreamingReadersTest, TheFastJournalReaderGivesTheRecordsReadersVerdicts) {
  JournalEntry entry;
  entry.time = "2026-09-01T10:00:00+03:00";
  entry.surname = "Иванов";
  entry.group = "ИВТ-21";
  entry.test = 4;
  entry.bank = "work4.dan";
  entry.bankSha256 = std::string(64, 'a');
  entry.mark = 2.5;
  for (int n = 1; n <= kTestQuestions; ++n) {
    // Question 3 runs out of time, so its answer and score are both 0, as the reader demands of a
    // question without an answer.
    entry.questions.push_back({n * 7, n == 3 ? 0 : n,
                               n == 3 ? AnswerEnd::Timeout : AnswerEnd::Answer,
                               n == 3 ? 40 : 0.1 * n, n == 3 ? 0 : 0.5});
  }
  const std::string good = FormatJournalLine(entry);
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string line = good;
    // Changes the first occurrence only, in a copy. The text must be present in the good line:
    // otherwise find gives npos and replace throws.
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  const std::vector<std::string> lines = {
      good,
      with("\"mark\":", "\"mark\":1,\"mark\":"),  // the last of a key given twice
      with("\"mark\":", "\"big\":123456789012345678901234567890,\"mark\":"),
      with("\"mark\":",
           "\"deep\":" + std::string(1500, '[') + std::string(1500, ']') + ",\"mark\":"),
      with("\"mark\":", "\"x\":\"\\ud800\",\"mark\":"),  // a lone surrogate
      with("\"mark\":2.5", "\"mark\":1e400"),
      with("\"mark\":2.5", "\"mark\":-0"),
      with("\"time\"", "\"\\u0074ime\""),
      with("\"test\":4", "\"test\":4.0"),
      with("\"test\":4", "\"test\":13"),
      with("\"end\":\"timeout\"", "\"end\":\"late\""),
      with("\"seconds\":40.0", "\"seconds\":86400.5"),
      "\xEF\xBB\xBF" + good,
      good.substr(0, good.size() - 1) + " x\n",
      "[" + good + "]",
      "{}",
      "",
  };
  // One reader serves all the lines, so anything left over from a refused line would show in the
  // next.
  JournalLineReader reader;
  for (const auto& line : lines) {
    JournalError expectedError;
    // No verdict is written in the table. ParseJournalLine gives it, and a line may be taken or
    // refused as long as both readers agree.
    const auto expected = ParseJournalLine(line, expectedError);
    JournalEntry read;
    JournalError error;
    ASSERT_EQ(reader.Read(line, read, error), expected.has_value()) << line.substr(0, 120);
    if (expected) {
      EXPECT_EQ(FormatJournalLine(read), FormatJournalLine(*expected)) << line.substr(0, 120);
    } else {
      // Refusing the line is not enough; the error must be equal too.
      EXPECT_EQ(error, expectedError) << line.substr(0, 120);
    }
  }
}

// The figures as formulas over every attempt in memory give them.
struct Direct {
  double sd = 0;
  // Empty when the scores or the rest do not vary, since the formula would then divide by zero.
  std::optional<double> r;
  double median = 0;
};

// Both x and y must have the same length, and no list may be empty: the means divide by n and the
// median reads a middle element. The seconds are taken by value because they are sorted here.
Direct DirectFigures(const std::vector<double>& x, const std::vector<double>& y,
                     std::vector<double> seconds) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= n;
  my /= n;
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  Direct d;
  // Divides by n - 1: scores 0 and 1 have mean 0.5 and sxx 0.5, so the deviation is the root of
  // 0.5, about 0.707. One attempt gives 0 instead of a division by zero.
  d.sd = x.size() < 2 ? 0 : std::sqrt(sxx / (n - 1));
  // Compared with a small bound and not with zero, because rounding of the mean may leave a tiny
  // sum even when all values are equal.
  if (sxx >= 1e-12 && syy >= 1e-12) d.r = sxy / std::sqrt(sxx * syy);
  std::sort(seconds.begin(), seconds.end());
  const std::size_t m = seconds.size();
  // An even count takes the mean of the two middle values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
  d.median = m % 2 == 1 ? seconds[m / 2] : (seconds[m / 2 - 1] + seconds[m / 2]) / 2;
  return d;
}

TEST(StreamingReadersTest, QuestionSumsGiveTheFiguresOfEveryAttempt) {
  // A fixed seed, with plain remainders in place of a library distribution, draws the same
  // attempts on every run.
  std::mt19937 random(7);
  struct Case {
    const char* what;
    int attempts;
    std::vector<double> scores;  // drawn from
    bool offTheTenths;
  };
  const std::vector<Case> cases = {
      {"right or wrong", 1001, {0, 1}, false},
      {"short decimals", 5000, {0, 0.1, 0.2, 0.7}, false},
      {"a third", 400, {0, 1.0 / 3, 2.0 / 3}, false},
      {"one score for everyone, many times", 200000, {0.1}, false},
      {"one attempt", 1, {0.5}, false},
      {"seconds off the tenths and past 40", 999, {0, 1}, true},
  };
  for (const auto& c : cases) {
    QuestionTally tally;
    std::vector<double> x, y, seconds;
    for (int i = 0; i < c.attempts; ++i) {
      JournalQuestion q;
      q.score = c.scores[random() % c.scores.size()];
      q.answer = 1;
      // Gives 0.0 to 40.0 in steps of a tenth.
      q.seconds = static_cast<double>(random() % 401) / 10;
      // Every third attempt gets a time from 39.95 to about 182.7 that need not fall on a tenth.
      if (c.offTheTenths && i % 3 == 0)
        q.seconds = 39.95 + static_cast<double>(random() % 1000) / 7;
      const double rest = static_cast<double>(random() % 9) / 4;
      // The tally sees each attempt once, while the vectors keep them all for the direct formulas.
      tally.Add(q, rest);
      x.push_back(q.score);
      y.push_back(rest);
      seconds.push_back(q.seconds);
    }
    const Direct d = DirectFigures(x, y, seconds);
    EXPECT_NEAR(tally.SampleDeviation(), d.sd, 1e-12) << c.what;
    // Both must agree on whether there is a correlation at all before either is read; with one
    // attempt or one score for everyone there is none.
    ASSERT_EQ(tally.Correlation().has_value(), d.r.has_value()) << c.what;
    if (d.r) {
      EXPECT_NEAR(*tally.Correlation(), *d.r, 1e-12) << c.what;
    }
    // The median must match exactly, with no tolerance for rounding as in the two figures above.
    EXPECT_EQ(tally.MedianSeconds(), d.median) << c.what;
  }
}

}  // namespace
}  // namespace exam::admin
