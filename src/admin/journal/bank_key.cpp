/*
 * Builds from a bank file the key that journal lines are held against: the file's digest, its
 * texts in UTF-8 and the score of each answer. ReadBankKey appends the questions in record order,
 * and BankKey::Question relies on that to find them by number.
 */
#include "admin/journal/bank_key.h"

#include "admin/banks/station_read.h"
#include "admin/core/atomic_file.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/bank_format.h"
#include "records/file_digest.h"

namespace exam::admin {
namespace {

// Lines joined by single spaces, the blanks around them dropped.
std::string LinesText(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    const std::size_t first = line.find_first_not_of(' ');
    // A blank line adds nothing, not even a space, and never reaches the substr below.
    if (first == std::string_view::npos) continue;
    const std::size_t last = line.find_last_not_of(' ');
    if (!out.empty()) out += ' ';
    out += Cp866ToUtf8(line.substr(first, last - first + 1));
  }
  return out;
}

}  // namespace

// Null for a number outside the bank. The pointer leads into questions and holds only while that
// vector is left unchanged.
const QuestionKey* BankKey::Question(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > questions.size()) return nullptr;
  return &questions[static_cast<std::size_t>(number - 1)];
}

std::optional<BankKey> ReadBankKey(const std::filesystem::path& path, std::string& error) {
  auto bytes = ReadBankFile(path.string(), error);
  if (!bytes) return std::nullopt;
  BankKey key;
  // The digest must be taken before the next statement, which gives the bytes away.
  key.sha256 = Sha256Hex(*bytes);
  const StationBankReading reading = ReadBankAsStation(std::move(*bytes));
  for (const RawRecord& r : reading.scan.Records) {
    QuestionKey q;
    q.text = LinesText({r.QuestionLine[1], r.QuestionLine[2], r.QuestionLine[3]});
    const float weight = DecodeValue(r.WeightField);
    for (int k = 1; k <= kAnswersPerQuestion; ++k) {
      q.answers[k] = LinesText({r.AnswerLine[2 * k - 1], r.AnswerLine[2 * k]});
      // Rounded to single precision, as the station's product is, and
      // written as the journal writes it, so that the two compare exactly.
      const float score = DecodeValue(r.ValueField[k]) * weight;
      q.scores[k] = RecordedNumber(score);
      // The first score is taken whatever it is; otherwise five negative scores would leave best
      // at its initial 0.
      if (k == 1 || q.scores[k] > q.best) q.best = q.scores[k];
    }
    key.questions.push_back(std::move(q));
  }
  // Makes a file without records a failure, so a key that is returned has at least one question.
  if (key.questions.empty()) {
    error = Fill(Tr("{1}: no question could be read"), {path.string()});
    return std::nullopt;
  }
  return key;
}

std::string Shortened(const std::string& utf8, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
    // between characters. With a limit of 3, "abcd" gives "abc..." and "abc" comes back as it is.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (count == characters) return utf8.substr(0, i) + "...";
    ++count;
  }
  return utf8;
}

}  // namespace exam::admin
