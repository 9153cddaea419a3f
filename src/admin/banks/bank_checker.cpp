/*
 * Follows the station's own reading of a bank over the raw bytes and turns what it meets into
 * messages with line numbers. Check looks at the line ends, then has ReadBankAsStation split the
 * bytes into records, and the later steps work from those records and the place where the reading
 * stopped. Complete records are looked at first; a read that failed then ends the check, otherwise
 * the end of the bank, the number of questions and the highest mark follow. Offsets are all into
 * the same bytes, so that the one LineIndex can turn them into lines.
 */
#include "admin/banks/bank_checker.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "admin/banks/layout.h"
#include "admin/banks/station_read.h"
#include "admin/core/line_index.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "base/cp866.h"
#include "records/bank_format.h"
#include "records/bank_reader.h"
#include "records/test_questions.h"

namespace exam::admin {
namespace {

constexpr char kCtrlZ = 26;
// A question line this long is stored two longer and centred from a column
// left of the screen's first, which the station refuses with a read error.
constexpr std::size_t kStoppingLine = 78;

// Bank bytes are CP866 and messages UTF-8, so text from the bank passes through here before it is
// put in a message.
std::string Quoted(std::string_view cp866) {
  return std::string("\"").append(Cp866ToUtf8(cp866)).append("\"");
}

// True for empty text too, so a Rest with nothing left counts as blank.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Exactly two characters: "0F" passes, while "0f", "F" and "00F" do not.
bool IsCleanField(std::string_view field) {
  auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  return field.size() == 2 && digit(field[0]) && digit(field[1]);
}

// Names the first control character only, or gives an empty string when there is none. A line feed
// is passed over because CheckLineEnds reports those that stand alone. The loop takes unsigned
// char: where char is signed, CP866 letters from 128 up would be negative and pass for characters
// below 32.
std::string ControlCharacter(std::string_view text) {
  for (unsigned char c : text) {
    if ((c < 32 && c != '\n') || c == 127) {
      return CodePoint(c);
    }
  }
  return {};
}

// What read number n (1 to 19) of a record takes.
std::string ReadName(int n) {
  if (n <= 3) return Fill(Tr("question line {1}"), {std::to_string(n)});
  if (n <= 13) return Fill(Tr("answer line {1}"), {std::to_string(n - 3)});
  if (n <= 18) return Fill(Tr("the value of answer {1}"), {std::to_string(n - 13)});
  return Tr("the weight");
}

// One check of one file. The bytes, the file name and the diagnostics are held by view or
// reference, so all three must outlive the checker.
class BankChecker {
 public:
  // Without a Ctrl-Z find gives npos, the largest size there is, and the minimum makes dataEnd_
  // the size of the file.
  BankChecker(std::string_view bytes, const std::string& file, Diagnostics& diagnostics)
      : bytes_(bytes),
        dataEnd_(std::min(bytes.find(kCtrlZ), bytes.size())),
        lines_(bytes),
        file_(file),
        diagnostics_(diagnostics) {}

  void Check();

 private:
  int LineOf(std::size_t offset) const { return lines_.LineOf(offset); }
  void Error(std::size_t offset, std::string m) { diagnostics_.Error(file_, LineOf(offset), m); }
  void Warning(std::size_t offset, std::string m) {
    diagnostics_.Warning(file_, LineOf(offset), m);
  }
  void Note(std::size_t offset, std::string m) { diagnostics_.Note(file_, LineOf(offset), m); }

  void CheckLineEnds();
  void CheckRecord(const RawRecord& record, int number, bool askable);
  void CheckField(std::string_view field, std::size_t offset, const std::string& what);
  void CheckFailedRead(const RawRecord& record, int number);
  void CheckEnd(const StationBankReading& reading);
  void NoteHighestMark(const std::vector<RawRecord>& records);
  // A number in a message, with the decimal comma where the locale writes one.
  std::string Number(float x) const { return DecimalText(x, point_); }
  // What the station still has before it at an offset. An offset at or past dataEnd_ gives empty
  // text; without the test the unsigned subtraction would wrap round.
  std::string_view Rest(std::size_t from) const {
    return from < dataEnd_ ? bytes_.substr(from, dataEnd_ - from) : std::string_view{};
  }

  std::string_view bytes_;
  std::size_t dataEnd_;  // the station's end of the file: the first Ctrl-Z
  LineIndex lines_;
  const std::string& file_;
  Diagnostics& diagnostics_;
  char point_ = LocaleDecimalPoint();
};

// Gives one error at the first bare LF with the number of them, since a file with LF ends
// throughout would otherwise bring a message for each line.
void BankChecker::CheckLineEnds() {
  int count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < dataEnd_; ++i) {
    // An LF as the very first byte has no CR before it and counts; the test of i also keeps the
    // index from going below 0.
    if (bytes_[i] == '\n' && (i == 0 || bytes_[i - 1] != '\r')) {
      if (count++ == 0) first = i;
    }
  }
  if (count == 0) return;
  const char* alone = TrLater(
      "this line ends with LF alone; the station needs CR LF and reads on to the next CR as one "
      "line");
  Error(first, count > 1 ? Fill(Tr("this line ends with LF alone; the station needs CR LF and "
                                   "reads on to the next CR as one line ({1} lines end so)"),
                                {std::to_string(count)})
                         : std::string(Tr(alone)));
}

// Used for values and weight alike. The message gives the number DecodeValue makes of the field,
// so that the reader sees what the station will score with.
void BankChecker::CheckField(std::string_view field, std::size_t offset, const std::string& what) {
  if (IsCleanField(field)) return;
  Error(offset, Fill(Tr("{1} is {2}, not two upper-case hexadecimal digits; the station reads "
                        "it as {3}"),
                     {what, Quoted(field), Number(exam::DecodeValue(field))}));
}

// number and the indexes into the record's lines and fields count from 1. askable is false for the
// last record, which softens the message on a too long question line and skips the test of what
// the answers earn.
void BankChecker::CheckRecord(const RawRecord& r, int number, bool askable) {
  const std::string name = Fill(Tr("question {1}"), {std::to_string(number)});
  for (int l = 1; l <= exam::kQuestionLines; ++l) {
    const std::string& line = r.QuestionLine[l];
    const std::size_t at = r.QuestionLineOffset[l];
    const std::string where = Fill(Tr("{1}, line {2}"), {name, std::to_string(l)});
    const std::string length = std::to_string(line.size());
    // The longest case is tested first because such a line is over kLineWidth as well. In a
    // question that is asked, 80 characters give the error alone and 70 only the warning about the
    // frame.
    if (line.size() >= kStoppingLine && askable) {
      Error(at, Fill(Tr("{1}: {2} characters; a question line of 78 or more stops the station "
                        "with a read error when the question is shown"),
                     {where, length}));
    } else if (line.size() >= kStoppingLine) {
      Warning(at, Fill(Tr("{1}: {2} characters; a line of 78 or more would stop the station, but "
                          "the last question is never asked"),
                       {where, length}));
    } else if (line.size() > kLineWidth) {
      Warning(at, Fill(Tr("{1}: {2} characters; over 67 the line runs onto the question "
                          "window's frame"),
                       {where, length}));
    }
    if (const auto c = ControlCharacter(line); !c.empty()) {
      Warning(at, Fill(Tr("{1}: control character {2}, which the station shows as a symbol"),
                       {where, c}));
    }
  }
  for (int l = 1; l <= exam::kAnswerLines; ++l) {
    const std::string& line = r.AnswerLine[l];
    const std::size_t at = r.AnswerLineOffset[l];
    const std::string what = Fill(Tr("{1}, answer {2}, line {3}"),
                                  {name, std::to_string((l + 1) / 2), std::to_string(2 - l % 2)});
    if (line.size() > kLineWidth) {
      Warning(at, Fill(Tr("{1}: {2} characters; the station keeps the first 67 and drops {3}"),
                       {what, std::to_string(line.size()),
                        Quoted(std::string_view(line).substr(kLineWidth))}));
    }
    if (const auto c = ControlCharacter(line); !c.empty()) {
      Warning(at, Fill(Tr("{1}: control character {2}, which the station shows as a symbol"),
                       {what, c}));
    }
  }
  for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
    CheckField(r.ValueField[k], r.ValueFieldOffset[k],
               Fill(Tr("{1}: the value of answer {2}"), {name, std::to_string(k)}));
  }
  CheckField(r.WeightField, r.WeightFieldOffset, Fill(Tr("{1}: the weight"), {name}));
  // A comma just before EndOffset shows that the weight was ended by a comma and not by its line.
  // Blank text after it is let pass, as no question could begin there.
  if (r.EndOffset > 0 && bytes_[r.EndOffset - 1] == ',' && !IsBlank(Rest(r.EndOffset))) {
    Error(r.WeightFieldOffset,
          Fill(Tr("{1}: another field follows the weight on its line; the weight must end its "
                  "line, or the next question begins in the middle of it"),
               {name}));
  }
  if (askable) {
    const float weight = exam::DecodeValue(r.WeightField);
    // Starts from answer 1 and not from 0, so that a best below 0 would appear in the message as
    // it is.
    float best = exam::DecodeValue(r.ValueField[1]) * weight;
    for (int k = 2; k <= exam::kAnswersPerQuestion; ++k) {
      best = std::max(best, exam::DecodeValue(r.ValueField[k]) * weight);
    }
    if (best <= 0) {
      Warning(r.QuestionLineOffset[1],
              Fill(Tr("{1}: no answer earns anything (the best value times the weight is {2})"),
                   {name, Number(best)}));
    }
  }
}

// Tells a stray empty line after the last question from a file cut off inside one. ReadsBegun
// counts the read that failed too, so only reads with a lower number have brought text.
void BankChecker::CheckFailedRead(const RawRecord& r, int number) {
  const std::size_t start = r.QuestionLineOffset[1];
  bool blank = true;
  for (int l = 1; l <= exam::kQuestionLines && l < r.ReadsBegun; ++l) {
    blank = blank && IsBlank(r.QuestionLine[l]);
  }
  for (int l = 1; l <= exam::kAnswerLines && l + 3 < r.ReadsBegun; ++l) {
    blank = blank && IsBlank(r.AnswerLine[l]);
  }
  // The limit is 1 + 3 + 10 = 14, the read of the first value. Beyond it a field has been read,
  // and the text is more than empty lines.
  if (blank && r.ReadsBegun <= 1 + exam::kQuestionLines + exam::kAnswerLines) {
    Error(start, Fill(Tr("an empty line after the last question: the station begins question "
                         "{1} here, finds nothing more and stops with a read error"),
                      {std::to_string(number)}));
    return;
  }
  Error(start, Fill(Tr("the file ends inside question {1} (at {2}): each question needs 3 "
                       "question lines, 10 answer lines and 6 fields, and the station stops "
                       "with a read error"),
                    {std::to_string(number), ReadName(r.ReadsBegun)}));
}

// Called only after a reading that did not fail. The marker and the question limit return from the
// switch, so a Ctrl-Z is looked at only when the station ran to the end of the file.
void BankChecker::CheckEnd(const StationBankReading& reading) {
  const std::string_view rest = Rest(reading.stopOffset);
  switch (reading.scan.End) {
    case BankEnd::EndMarker: {
      const RawRecord& r = reading.scan.Current;
      const int l = r.EndMarkerLine;
      if (l > 1) {
        Warning(r.QuestionLineOffset[l],
                Fill(TrN("\"EndOfQuestion\" ends the bank here, in place of question line "
                         "{1}; the line before it belongs to no question",
                         "\"EndOfQuestion\" ends the bank here, in place of question line "
                         "{1}; the lines before it belong to no question",
                         static_cast<unsigned long>(l - 1)),
                     {std::to_string(l)}));
      }
      if (!IsBlank(rest)) {
        Note(reading.stopOffset, Tr("the station reads nothing after the \"EndOfQuestion\" line"));
      }
      return;
    }
    case BankEnd::QuestionLimit:
      // A marker right after the last question the station takes is the normal end of a full bank,
      // so it brings no warning.
      if (!IsBlank(rest) && !rest.starts_with(exam::kEndOfQuestion)) {
        Warning(reading.stopOffset,
                Tr("more than 100 questions: the station reads the first 100 and nothing from "
                   "here on"));
      }
      return;
    case BankEnd::EndOfFile:
      break;
  }
  if (dataEnd_ < bytes_.size()) {
    const std::string_view after = bytes_.substr(dataEnd_ + 1);
    // Further Ctrl-Z characters count as blank here, so a file padded with them is not reported.
    if (after.find_first_not_of(std::string(" \t\r\n") + kCtrlZ) != std::string_view::npos) {
      Warning(dataEnd_,
              Tr("a Ctrl-Z here ends the file for the station; what follows it is never read"));
    }
  }
}

void BankChecker::NoteHighestMark(const std::vector<RawRecord>& records) {
  std::vector<float> best;
  // p + 1 < size() leaves out the last record, which is not asked, and does not wrap on an empty
  // vector as size() - 1 would.
  for (std::size_t p = 0; p + 1 < records.size(); ++p) {
    const RawRecord& r = records[p];
    const float weight = exam::DecodeValue(r.WeightField);
    float top = exam::DecodeValue(r.ValueField[1]) * weight;
    for (int k = 2; k <= exam::kAnswersPerQuestion; ++k) {
      top = std::max(top, exam::DecodeValue(r.ValueField[k]) * weight);
    }
    best.push_back(top);
  }
  // Largest first, so the sum takes the best questions. Tops of 2, 1.5, 1, 1, 0.5 and 0.5 give 2 +
  // 1.5 + 1 + 1 + 0.5 = 6, which is over the cap and is noted as 5.
  std::sort(best.begin(), best.end(), std::greater<float>());
  float sum = 0;
  for (int i = 0; i < kTestQuestions && i < static_cast<int>(best.size()); ++i) sum += best[i];
  if (sum < kMarkCap) {
    diagnostics_.Warning(file_, 0,
                         Fill(Tr("the highest mark this bank can give is {1} (its five best "
                                 "questions), so no student can reach 5"),
                              {Number(sum)}));
  } else if (sum > kMarkCap) {
    diagnostics_.Note(file_, 0,
                      Fill(Tr("the highest mark this bank can give is 5 (its five best questions "
                              "give {1}, capped at 5)"),
                           {Number(sum)}));
  } else {
    diagnostics_.Note(file_, 0,
                      Tr("the highest mark this bank can give is 5 (its five best questions)"));
  }
}

void BankChecker::Check() {
  // Comes before the reading's own findings: a bare LF makes the station run lines together, so
  // the cause is reported ahead of what follows from it.
  CheckLineEnds();
  const StationBankReading reading = ReadBankAsStation(std::string(bytes_));
  const auto& records = reading.scan.Records;
  const int count = static_cast<int>(records.size());
  for (int p = 1; p <= count; ++p) CheckRecord(records[p - 1], p, p < count);
  if (reading.readFailed) {
    CheckFailedRead(reading.scan.Current, count + 1);
    // The file broke off inside a question, so the number of questions and the highest mark are
    // not judged.
    return;
  }
  CheckEnd(reading);
  if (count < exam::kMinQuestions) {
    // One byte back puts the error on the last line read and not on the one after it; at offset 0
    // there is no byte to go back to.
    Error(reading.stopOffset == 0 ? 0 : reading.stopOffset - 1,
          Fill(TrN("{1} question; the station needs at least 7 and stops with \"МАЛО "
                   "ВОПРОСОВ!\"",
                   "{1} questions; the station needs at least 7 and stops with \"МАЛО "
                   "ВОПРОСОВ!\"",
                   static_cast<unsigned long>(count)),
               {std::to_string(count)}));
    return;
  }
  // records.back() needs at least one record, which the return above for too few questions
  // ensures.
  Note(records.back().QuestionLineOffset[1],
       Fill(Tr("question {1} is the last one, which the station never asks"),
            {std::to_string(count)}));
  NoteHighestMark(records);
}

}  // namespace

void CheckBank(std::string_view bytes, const std::string& fileName, Diagnostics& diagnostics) {
  BankChecker checker(bytes, fileName, diagnostics);
  checker.Check();
}

bool StationWouldStopOn(std::string_view bytes, std::string& reason) {
  Diagnostics diagnostics;
  CheckBank(bytes, "", diagnostics);
  for (const Diagnostic& d : diagnostics.All()) {
    if (d.severity != Severity::Error) continue;
    reason =
        d.line > 0 ? Fill(Tr("line {1}: {2}"), {std::to_string(d.line), d.message}) : d.message;
    return true;
  }
  return false;
}

}  // namespace exam::admin
