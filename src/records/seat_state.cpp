/*
 * Turns a seat's state into keyed text lines and reads it back. FormatSeatState and ParseSeatState
 * go through the same keys in the same order, and the stage decides what follows the "changed"
 * line, so a change to one needs its counterpart in the other. The parser takes lines through
 * Lines, checks values alone and against those read earlier, and stops at the first fault with a
 * reason. Two smaller pairs convert seat addresses to file stems and time factors to text, and
 * back, and AbandonedEntry makes a journal entry from a state.
 */
#include "records/seat_state.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "base/cp866.h"
#include "records/bank_reader.h"
#include "records/menu_labels.h"

namespace exam {
namespace {

constexpr std::string_view kHeader = "exam-station seat 1";

constexpr std::string_view kStageNames[] = {"menu", "identification", "test",
                                            "lock", "held",           "end"};
// Parallel to kStageNames: one index means the same stage in both. SeatStageName and
// ParseSeatState loop over the size of this array and index the other with it, so a new stage goes
// into both at the same place.
constexpr SeatStage kStages[] = {SeatStage::Menu, SeatStage::Identification, SeatStage::Test,
                                 SeatStage::Lock, SeatStage::Held,           SeatStage::End};

struct WriteName {
  SeatWrite write;
  std::string_view name;
};
// Used in both directions: WriteNameOf looks up the word to write, and ParseSeatState looks up the
// value for a word it read. Changing a word here makes state texts already written with it
// unreadable.
constexpr WriteName kWriteNames[] = {
    {SeatWrite::None, "none"},
    {SeatWrite::Pending, "pending"},
    {SeatWrite::Written, "written"},
    {SeatWrite::CloseFailed, "close-failed"},
    {SeatWrite::Unconfirmed, "unconfirmed"},
    {SeatWrite::NotWritten, "not-written"},
};

constexpr std::size_t kLongestAddress = 64;
// Counted in bytes of UTF-8, not in letters: a Cyrillic letter takes two bytes, so 100 of them
// fill it.
constexpr std::size_t kLongestText = 200;

std::string_view WriteNameOf(SeatWrite write) {
  for (const WriteName& w : kWriteNames) {
    if (w.write == write) return w.name;
  }
  return "none";
}

std::string Number(double x) {
  // The longest result has 24 characters: a minus, 17 digits, a point and an exponent such as
  // e-308. Decimal accepts texts up to that same length.
  char text[40];
  // Seventeen significant digits give every number back exactly, so that a
  // journal line made again from the state is the line made before.
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// The limit of 18 digits keeps the number within a long long, which is why Whole can convert it
// without looking for overflow.
bool IsDigits(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Signs and spaces are refused, since IsDigits sees the whole text first; leading zeros pass, so
// "007" is 7. Both bounds are inclusive.
std::optional<long long> Whole(std::string_view text, long long low, long long high) {
  if (!IsDigits(text)) return std::nullopt;
  long long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  if (n < low || n > high) return std::nullopt;
  return n;
}

// A plain decimal number: digits, at most one point, an optional minus.
std::optional<double> Decimal(std::string_view text, double low, double high) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  std::size_t i = text.front() == '-' ? 1 : 0;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else if (text[i] == 'e' || text[i] == 'E') {
      // The exponent %.9g writes for small scores: e, a sign, digits.
      const std::string_view rest = text.substr(i + 1);
      if (rest.size() < 2 || (rest[0] != '-' && rest[0] != '+') || !IsDigits(rest.substr(1))) {
        return std::nullopt;
      }
      // The exponent check has covered everything up to the end of the text, so no character is
      // left to look at.
      break;
    } else {
      return std::nullopt;
    }
  }
  // Refuses texts that pass the loop without a digit before the exponent, such as "-", "." or
  // "e+05".
  if (!digit) return std::nullopt;
  // strtod needs a terminating zero, which a view into the middle of the state text does not have.
  const std::string copy(text);
  const double x = std::strtod(copy.c_str(), nullptr);
  // An exponent that is too large, as in 1e+999, comes back from strtod as infinity and fails the
  // upper bound here.
  if (!(x >= low && x <= high)) return std::nullopt;
  return x;
}

// A text a line can hold: UTF-8 without control characters.
bool IsPlainText(std::string_view text) {
  if (text.size() > kLongestText) return false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto ch = DecodeUtf8(text, pos);
    if (!ch || *ch < 32 || *ch == 127) return false;
  }
  return true;
}

// Printable ASCII without spaces, so an address stays one word on its line. NextKey uses the same
// test to decide whether a key can be quoted in a reason.
bool IsAddress(std::string_view text) {
  if (text.empty() || text.size() > kLongestAddress) return false;
  for (const char c : text) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// Lower-case hex digits only; a digest in capitals is refused.
bool IsSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Checks the form mm-dd-yyyy: two digits, two digits and four digits with hyphens between. Month
// and day are not held to a range here.
bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  return IsDigits(text.substr(0, 2)) && IsDigits(text.substr(3, 2)) && IsDigits(text.substr(6));
}

// An ISO time as IsoLocalTime writes it: 2026-09-01T10:02:15+03:00.
bool IsIsoTime(std::string_view text) {
  if (text.size() != 25) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool ok = i == 4 || i == 7                ? c == '-'
                    : i == 10                       ? c == 'T'
                    : i == 13 || i == 16 || i == 22 ? c == ':'
                    : i == 19                       ? c == '+' || c == '-'
                                                    : c >= '0' && c <= '9';
    if (!ok) return false;
  }
  return true;
}

// Splits at every single space, so two spaces in a row give an empty field between them, which the
// number checks then refuse. An empty text gives no fields, and one space at the very end adds
// none. The fields point into text.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    fields.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return fields;
}

// Reads the lines in their order, each key where it belongs.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // The value of the next line when its key is key; nothing (and the line
  // left for the next call) otherwise.
  std::optional<std::string_view> Take(std::string_view key) {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    // The space after the key must be there, so that "record" does not take a "record_from" line.
    // A key followed by its space and nothing more is a line with an empty value, as for an empty
    // group.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ') {
      return std::nullopt;
    }
    // The last line may lack its line feed: its value is taken all the same and nothing remains.
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return line.substr(key.size() + 1);
  }

  // The first line, which has no value.
  bool TakeHeader() {
    // The line feed must follow at once, so a first line that goes on, such as one ending in "seat
    // 10", is not taken for this header.
    if (!rest_.starts_with(kHeader) || rest_.size() <= kHeader.size() ||
        rest_[kHeader.size()] != '\n') {
      return false;
    }
    rest_.remove_prefix(kHeader.size() + 1);
    return true;
  }

  bool AtEnd() const { return rest_.empty(); }
  // The key of the line that stopped the reading, for the reason.
  std::string NextKey() const {
    const std::string_view line = rest_.substr(0, rest_.find('\n'));
    const std::string_view key = line.substr(0, line.find(' '));
    // An empty key, one over 64 characters or one with unprintable bytes is shown as "?", which
    // keeps the reason a short plain text.
    return IsAddress(key) ? std::string(key) : std::string("?");
  }

 private:
  // What has not been taken yet. It and the values Take returns point into the caller's text, so
  // ParseSeatState copies what it keeps into strings.
  std::string_view rest_;
};

}  // namespace

// Seconds from 1970-01-01 00:00:00 to the given wall time, with no time zone applied: two results
// can be compared when both times come from the same local clock.
long long LocalSeconds(const WallTime& time) {
  // Days from 1970-01-01 to the date, by the proleptic Gregorian calendar.
  const long long y = time.year - (time.month <= 2 ? 1 : 0);
  // The year is counted from March, so a leap day is its last day. An era is 400 such years,
  // always 146097 days; taking off 399 first makes the division round down for negative years too.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  const long long m = time.month;
  // Days before the month, counted from March as 0: April gives (153 + 2) / 5 = 31 and May (306 +
  // 2) / 5 = 61.
  const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + time.day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The constant makes 1970-01-01 day 0. That date has y = 1969, era 4, year of era 369 and day of
  // year 306, so 584388 + 135080 - 719468 = 0.
  const long long days = era * 146097 + dayOfEra - 719468;
  return days * 86400 + time.hour * 3600LL + time.minute * 60LL + time.second;
}

std::string_view SeatStageName(SeatStage stage) {
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    if (kStages[i] == stage) return kStageNames[i];
  }
  return "menu";
}

std::string FormatSeatState(const SeatState& state) {
  std::string text(kHeader);
  text += '\n';
  const auto put = [&text](std::string_view key, std::string_view value) {
    text.append(key).append(" ").append(value).append("\n");
  };
  put("seat", state.seat);
  put("stage", SeatStageName(state.stage));
  put("changed", std::to_string(state.changed));
  // The other stages have no attempt to keep, and their text ends here. ParseSeatState makes the
  // same choice and refuses further lines for them.
  if (state.stage != SeatStage::Test && state.stage != SeatStage::Lock &&
      state.stage != SeatStage::Held) {
    return text;
  }
  put("surname", state.surname);
  put("group", state.group);
  put("test", std::to_string(state.test));
  put("bank", state.bank);
  // A dash stands for a digest that is not known; the parser turns it back into an empty string.
  // An empty value would fail its digest check.
  put("bank_sha256", state.bankSha256.empty() ? "-" : state.bankSha256);
  put("time_factor", TimeFactorText(state.timePercent));
  std::string drawn;
  // Positions count from 1, and drawn[0] is not written.
  for (int position = 1; position <= kTestQuestions; ++position) {
    if (position > 1) drawn += ' ';
    drawn += std::to_string(state.drawn[position]);
  }
  put("drawn", drawn);
  // One line for each question answered so far, in the order they were asked; there may be none.
  // The parser matches them by position with the drawn list, which therefore has to come before
  // them.
  for (const JournalQuestion& q : state.answers) {
    put("answer", std::to_string(q.number) + " " + std::to_string(q.answer) + " " +
                      std::string(AnswerEndName(q.end)) + " " + Number(q.seconds) + " " +
                      Number(q.score));
  }
  for (const std::string& time : state.resumed) put("resumed", time);
  if (state.stage == SeatStage::Test) {
    put("seconds_left", Number(state.secondsLeft));
  } else if (state.stage == SeatStage::Lock) {
    put("mark", Number(state.mark));
    put("record", WriteNameOf(state.record));
    put("record_from", std::to_string(state.recordFrom));
    put("date", state.date);
    put("journal", WriteNameOf(state.journal));
    put("journal_from", std::to_string(state.journalFrom));
    put("journal_time", state.journalTime.empty() ? "-" : state.journalTime);
    put("wrong_codes", std::to_string(state.wrongCodes));
  } else {
    put("held", state.held);
    put("wrong_codes", std::to_string(state.wrongCodes));
  }
  return text;
}

// On failure the result is empty and error holds the reason; on success error is empty. A state
// read halfway is not handed out.
std::optional<SeatState> ParseSeatState(std::string_view text, std::string& error) {
  error.clear();
  const auto fail = [&error](std::string what) -> std::optional<SeatState> {
    error = std::move(what);
    return std::nullopt;
  };
  if (text.size() > kLargestSeatFile) return fail("larger than a seat's state can be");
  Lines lines(text);
  if (!lines.TakeHeader()) return fail("not a seat's state (no \"exam-station seat 1\" line)");
  SeatState state;
  // Call it straight after the Take that failed: Take leaves the line in place, so NextKey can
  // name what stood there instead, as in: no "stage" where expected (found "changed").
  const auto missing = [&lines, &fail](std::string_view key) {
    std::string what = "no \"";
    what.append(key).append("\" where expected (found \"").append(lines.NextKey()).append("\")");
    return fail(std::move(what));
  };

  const auto seat = lines.Take("seat");
  if (!seat) return missing("seat");
  if (!IsAddress(*seat)) return fail("the seat's address is not plain text");
  state.seat = std::string(*seat);

  const auto stage = lines.Take("stage");
  if (!stage) return missing("stage");
  bool known = false;
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    if (*stage == kStageNames[i]) {
      state.stage = kStages[i];
      known = true;
    }
  }
  if (!known) return fail("an unknown stage");

  const auto changed = lines.Take("changed");
  if (!changed) return missing("changed");
  const auto when = Whole(*changed, 0, 1LL << 40);
  if (!when) return fail("\"changed\" is not a time");
  state.changed = *when;

  if (state.stage == SeatStage::Test || state.stage == SeatStage::Lock ||
      state.stage == SeatStage::Held) {
    const auto surname = lines.Take("surname");
    if (!surname) return missing("surname");
    const auto group = lines.Take("group");
    if (!group) return missing("group");
    if (!IsPlainText(*surname) || !IsPlainText(*group)) {
      return fail("the surname or group is not plain text");
    }
    state.surname = std::string(*surname);
    state.group = std::string(*group);
    const auto test = lines.Take("test");
    if (!test) return missing("test");
    const auto testNumber = Whole(*test, 1, kJournalTests);
    if (!testNumber) return fail("\"test\" is not a menu entry");
    state.test = static_cast<int>(*testNumber);
    const auto bank = lines.Take("bank");
    if (!bank) return missing("bank");
    // The bank's name follows from the test number, so the two must agree; the test has to be read
    // first.
    if (*bank != BankFileNameOf(state.test)) return fail("\"bank\" is not the test's bank");
    state.bank = std::string(*bank);
    const auto sha = lines.Take("bank_sha256");
    if (!sha) return missing("bank_sha256");
    if (*sha != "-" && !IsSha256(*sha)) return fail("\"bank_sha256\" is not a digest");
    if (*sha != "-") state.bankSha256 = std::string(*sha);
    const auto factor = lines.Take("time_factor");
    if (!factor) return missing("time_factor");
    const auto percent = TimeFactorPercent(*factor);
    if (!percent) return fail("\"time_factor\" is not from 1 to 3");
    state.timePercent = *percent;

    const auto drawn = lines.Take("drawn");
    if (!drawn) return missing("drawn");
    const auto numbers = Fields(*drawn);
    if (numbers.size() != static_cast<std::size_t>(kTestQuestions)) {
      return fail("\"drawn\" does not hold five questions");
    }
    for (int position = 1; position <= kTestQuestions; ++position) {
      const auto n = Whole(numbers[static_cast<std::size_t>(position - 1)], 1, kMaxQuestions);
      if (!n) return fail("\"drawn\" holds a number that is no question");
      // Compares with the positions already filled, so a question drawn twice is found at its
      // second place.
      for (int earlier = 1; earlier < position; ++earlier) {
        if (state.drawn[earlier] == *n) return fail("\"drawn\" holds a question twice");
      }
      state.drawn[position] = static_cast<int>(*n);
    }

    // Runs until a line with another key, which stays for the next Take. No answer line at all is
    // valid here; the stage decides below how many there must be.
    while (const auto answer = lines.Take("answer")) {
      // Checked before the line is read, so that state.answers does not grow beyond
      // kTestQuestions.
      if (state.answers.size() == static_cast<std::size_t>(kTestQuestions)) {
        return fail("more answers than questions");
      }
      const auto f = Fields(*answer);
      if (f.size() != 5) return fail("an \"answer\" line of the wrong form");
      JournalQuestion q;
      const auto number = Whole(f[0], 1, kMaxQuestions);
      const auto choice = Whole(f[1], 0, kAnswersPerQuestion);
      const auto seconds = Decimal(f[3], 0, kJournalMaxSeconds);
      const auto score = Decimal(f[4], -100, 100);
      bool end = false;
      for (const AnswerEnd e : {AnswerEnd::Answer, AnswerEnd::Esc, AnswerEnd::Timeout}) {
        if (f[2] == AnswerEndName(e)) {
          q.end = e;
          end = true;
        }
      }
      if (!number || !choice || !seconds || !score || !end) {
        return fail("an \"answer\" line of the wrong form");
      }
      q.number = static_cast<int>(*number);
      q.answer = static_cast<int>(*choice);
      q.seconds = *seconds;
      q.score = *score;
      // The comparison comes before push_back: the current position is asked of a state that holds
      // just the earlier answers, so this answer is held against the question drawn for its own
      // place.
      if (q.number != state.drawn[CurrentPosition(state)]) {
        return fail("an answer to a question not drawn there");
      }
      // Choice 0 means that none was made. It must go with an end other than Answer and with a
      // score of 0, and any other choice must go with Answer: Esc with choice 2 is refused, and so
      // is a timeout with score 1.
      if ((q.end == AnswerEnd::Answer) != (q.answer != 0) || (q.answer == 0 && q.score != 0)) {
        return fail("an answer that does not agree with how the question ended");
      }
      state.answers.push_back(q);
    }
    while (const auto resumed = lines.Take("resumed")) {
      if (!IsIsoTime(*resumed) || state.resumed.size() >= 100) {
        return fail("a \"resumed\" line of the wrong form");
      }
      state.resumed.emplace_back(*resumed);
    }

    // The number of answers must fit the stage: a running test has at least one question open, a
    // lock has none, and a held seat may have either.
    const bool allAnswered = state.answers.size() == static_cast<std::size_t>(kTestQuestions);
    if (state.stage == SeatStage::Test) {
      if (allAnswered) return fail("a test with every question answered");
      const auto left = lines.Take("seconds_left");
      if (!left) return missing("seconds_left");
      const auto seconds = Decimal(*left, 0, kJournalMaxSeconds);
      if (!seconds) return fail("\"seconds_left\" is not a number of seconds");
      state.secondsLeft = *seconds;
    } else if (state.stage == SeatStage::Lock) {
      if (!allAnswered) return fail("a mark before every question was answered");
      const auto mark = lines.Take("mark");
      if (!mark) return missing("mark");
      const auto value = Decimal(*mark, -1000, kMarkCap);
      if (!value) return fail("\"mark\" is not a mark");
      state.mark = *value;
      // Gives nothing both for a missing line and for an unknown word, which is why the reasons
      // below name the two together.
      const auto writeOf = [](std::optional<std::string_view> v) -> std::optional<SeatWrite> {
        if (!v) return std::nullopt;
        for (const WriteName& w : kWriteNames) {
          if (*v == w.name) return w.write;
        }
        return std::nullopt;
      };
      const auto record = writeOf(lines.Take("record"));
      // The word "none" is refused for the record, though it is in the table; for the journal
      // below it is accepted.
      if (!record || *record == SeatWrite::None) return fail("\"record\" missing or unknown");
      state.record = *record;
      const auto recordFrom = lines.Take("record_from");
      const auto from = recordFrom ? Whole(*recordFrom, 0, 1LL << 50) : std::nullopt;
      if (!from) return fail("\"record_from\" missing or not a size");
      state.recordFrom = *from;
      const auto date = lines.Take("date");
      if (!date || !IsDate(*date)) return fail("\"date\" missing or not a date");
      state.date = std::string(*date);
      const auto journal = writeOf(lines.Take("journal"));
      if (!journal) return fail("\"journal\" missing or unknown");
      state.journal = *journal;
      const auto journalFrom = lines.Take("journal_from");
      const auto jfrom = journalFrom ? Whole(*journalFrom, 0, 1LL << 50) : std::nullopt;
      if (!jfrom) return fail("\"journal_from\" missing or not a size");
      state.journalFrom = *jfrom;
      const auto journalTime = lines.Take("journal_time");
      if (!journalTime || (*journalTime != "-" && !IsIsoTime(*journalTime))) {
        return fail("\"journal_time\" missing or not a time");
      }
      if (*journalTime != "-") state.journalTime = std::string(*journalTime);
    } else {
      const auto held = lines.Take("held");
      if (!held || *held != "abandoned") return fail("\"held\" missing or unknown");
      state.held = std::string(*held);
    }
    // Lock and Held share this last line, so it is read once, after the lines in which they
    // differ.
    if (state.stage != SeatStage::Test) {
      const auto wrong = lines.Take("wrong_codes");
      const auto count = wrong ? Whole(*wrong, 0, 1000000) : std::nullopt;
      if (!count) return fail("\"wrong_codes\" missing or not a count");
      state.wrongCodes = static_cast<int>(*count);
    }
  }
  // Everything must have been used up. This catches repeated and misplaced lines too, for example
  // a "surname" line after "changed" when the stage is "menu".
  if (!lines.AtEnd()) return fail("an unexpected line (\"" + lines.NextKey() + "\")");
  return state;
}

// The first word of sshConnection wins, and the words after it are dropped. Without one the
// address is made of host and terminal: "lab" and "/dev/tty1" give "lab:tty1". If either of those
// is empty, so is the result.
std::string SeatAddress(std::string_view sshConnection, std::string_view host,
                        std::string_view tty) {
  const std::size_t start = sshConnection.find_first_not_of(' ');
  if (start != std::string_view::npos) {
    const std::string_view rest = sshConnection.substr(start);
    return std::string(rest.substr(0, rest.find(' ')));
  }
  if (tty.starts_with("/dev/")) tty.remove_prefix(5);
  if (host.empty() || tty.empty()) return {};
  return std::string(host) + ":" + std::string(tty);
}

// Letters, digits, hyphen, underscore and a dot that is not first stay as they are; other
// characters become % and two capital hex digits, so "lab:tty1" gives "lab%3Atty1". The percent
// sign is itself written as %25, which lets SeatAddressOfStem undo this. An address that IsAddress
// refuses gives an empty stem.
std::string SeatFileStem(std::string_view address) {
  if (!IsAddress(address)) return {};
  std::string stem;
  for (const char c : address) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || (c == '.' && !stem.empty());
    if (plain) {
      stem += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      stem += hex;
    }
  }
  return stem;
}

std::optional<std::string> SeatAddressOfStem(std::string_view stem) {
  std::string address;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] != '%') {
      address += stem[i];
      continue;
    }
    // Both hex digits must lie within the stem, since from_chars below reads up to i + 3.
    if (i + 2 >= stem.size()) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(stem.data() + i + 1, stem.data() + i + 3, value, 16);
    if (ec != std::errc() || end != stem.data() + i + 3) return std::nullopt;
    address += static_cast<char>(value);
    i += 2;
  }
  // Making the stem again accepts one spelling for each address: "%61" decodes to "a", whose stem
  // is "a", so it is refused, as are "%3a" in small letters and a bare colon.
  if (SeatFileStem(address) != stem) return std::nullopt;
  return address;
}

// Writes hundredths without a trailing zero: 100 gives "1", 150 gives "1.5", 125 gives "1.25" and
// 105 gives "1.05".
std::string TimeFactorText(int percent) {
  std::string text = std::to_string(percent / 100);
  const int hundredths = percent % 100;
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

// Works in whole hundredths, so nothing is rounded: "1.25" is 100 + 2 * 10 + 5 * 1 = 125. "1.5"
// and "1.50" both give 150, while "1." and "1.255" are refused for the length of their fraction.
// The range is checked last, on the complete number.
std::optional<int> TimeFactorPercent(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.size() != 1 || whole[0] < '0' || whole[0] > '9') return std::nullopt;
  if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)) {
    return std::nullopt;
  }
  int percent = (whole[0] - '0') * 100;
  int scale = 10;
  for (const char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    percent += (c - '0') * scale;
    scale /= 10;
  }
  if (percent < kLeastTimePercent || percent > kMostTimePercent) return std::nullopt;
  return percent;
}

// Takes over what the state knows of the attempt. The entry lists just the questions answered
// before it ended, and its mark is the sum of their scores.
JournalEntry AbandonedEntry(const SeatState& state, std::string time) {
  JournalEntry entry;
  entry.time = std::move(time);
  entry.surname = state.surname;
  entry.group = state.group;
  entry.test = state.test;
  entry.bank = state.bank;
  entry.bankSha256 = state.bankSha256;
  float mark = 0;
  for (const JournalQuestion& q : state.answers) {
    entry.questions.push_back(q);
    // Scores are narrowed to float one by one and added in order; a sum made in double could
    // differ in its last digits.
    mark += static_cast<float>(q.score);
  }
  // The cap works upwards only: a sum below zero stays as it is.
  if (mark > kMarkCap) mark = kMarkCap;
  entry.mark = RecordedNumber(mark);
  entry.record = RecordState::Abandoned;
  entry.resumed = state.resumed;
  entry.timePercent = state.timePercent;
  return entry;
}

}  // namespace exam
