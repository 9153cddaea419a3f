/*
 * Turns a bank's raw records into UTF-8 text, either a listing to read or GIFT source to build the
 * bank from again. Both decode the numeric fields and cut answer lines to kLineWidth; the GIFT
 * form also joins a text's lines and escapes what GIFT would take as markup. GiftRebuildDifference
 * then proves such a text by parsing it, writing a bank from it and comparing the bytes. Records
 * count from 0, but the lines and answers inside them count from 1.
 */
#include "admin/bank_show.h"

#include <algorithm>
#include <array>

#include "admin/bank_layout.h"
#include "admin/bank_writer.h"
#include "admin/gift_parser.h"
#include "admin/line_index.h"
#include "admin/number_format.h"
#include "console/cp866.h"
#include "exam/bank_format.h"

namespace exam::admin {
namespace {

constexpr int kValueWidth = 9;

// Cut before the conversion, while one byte is still one character; in UTF-8 a Cyrillic letter
// takes two bytes.
std::string AnswerLineKept(std::string_view line) {
  return Cp866ToUtf8(line.substr(0, std::min(line.size(), kLineWidth)));
}

std::string Padded(std::string text, std::size_t width) {
  // Aligns to the right: -0.5 gets five spaces in a width of 9. A longer text is kept whole and
  // pushes the rest of its line along.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// GIFT's special characters made literal, line breaks written as \n.
std::string GiftEscaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (kGiftSpecialCharacters.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// A source text in UTF-8; its '\n' line breaks stay breaks (Cp866ToUtf8
// would show them as the glyph of code 10).
std::string SourceUtf8(std::string_view cp866) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = cp866.find('\n', start);
    // For the last piece end is npos, which as a length means all that remains. An empty text
    // passes through here once and gives an empty result.
    out += Cp866ToUtf8(cp866.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

std::string Percent(float value) { return DecimalText(static_cast<double>(value) * 100); }

}  // namespace

std::string BankListing(const std::vector<RawRecord>& records) {
  std::string out;
  const int count = static_cast<int>(records.size());
  for (int p = 1; p <= count; ++p) {
    const RawRecord& r = records[p - 1];
    out += "Question " + std::to_string(p) + ", weight " +
           DecimalText(exam::DecodeValue(r.WeightField));
    if (p == count) out += " (the last: never asked)";
    out += "\n";
    for (int l = 1; l <= exam::kQuestionLines; ++l) {
      out += "  | " + Cp866ToUtf8(r.QuestionLine[l]) + "\n";
    }
    for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
      const std::string value = DecimalText(exam::DecodeValue(r.ValueField[k]));
      out += "  " + std::to_string(k) + ")" + Padded(value, kValueWidth) + "  " +
             AnswerLineKept(r.AnswerLine[2 * k - 1]) + "\n";
      if (!r.AnswerLine[2 * k].empty()) {
        // The indent is 15: four columns for the number and its bracket, nine for the value and
        // two spaces, which puts the second line under the first.
        out += std::string(4 + kValueWidth + 2, ' ') + AnswerLineKept(r.AnswerLine[2 * k]) + "\n";
      }
    }
    out += "\n";
  }
  return out;
}

std::string BankAsGift(const std::vector<RawRecord>& records, std::string_view bankName) {
  std::string out = "// " + std::string(bankName) +
                    " as GIFT. Build it back with: examctl bank build FILE.gift -o " +
                    std::string(bankName) + "\n";
  for (std::size_t p = 0; p < records.size(); ++p) {
    const RawRecord& r = records[p];
    out += "\n";
    const float weight = exam::DecodeValue(r.WeightField);
    // Written as a comment line ahead of the question; a weight of 1 goes unmentioned.
    if (weight != 1) out += "// weight: " + DecimalText(weight) + "\n";
    QuestionLines lines;
    for (int l = 1; l <= exam::kQuestionLines; ++l) lines[l - 1] = r.QuestionLine[l];
    out += "::" + std::to_string(p + 1) +
           ":: " + GiftEscaped(SourceUtf8(QuestionSourceText(lines))) + " {\n";
    std::array<float, exam::kAnswersPerQuestion> values{};
    // Settled in a pass of its own, because the first answer's marker already depends on the
    // values of all five.
    bool allRight = true;
    for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
      values[k - 1] = exam::DecodeValue(r.ValueField[k]);
      allRight = allRight && values[k - 1] == 1;
    }
    for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
      const AnswerLines answer = {r.AnswerLine[2 * k - 1].substr(0, kLineWidth),
                                  r.AnswerLine[2 * k].substr(0, kLineWidth)};
      const float value = values[k - 1];
      // With no '~' at all GIFT would read a short-answer question.
      std::string marker;
      // Among mixed values, 1 gives =, 0 gives ~ and 0.5 gives ~%50%. When all five are 1, each
      // takes the last form, as ~%100%.
      if (value == 1 && !allRight) {
        marker = "=";
      } else if (value == 0) {
        marker = "~";
      } else {
        marker = "~%" + Percent(value) + "%";
      }
      // The space after the marker keeps a text that begins with '%' from
      // being read as a percentage.
      const std::string text = GiftEscaped(SourceUtf8(AnswerSourceText(answer)));
      // An empty answer still gets its marker, so the answers after it keep their places.
      out += "  " + marker + (text.empty() ? "" : " " + text) + "\n";
    }
    out += "}\n";
  }
  return out;
}

// Nothing means the rebuilt bank is identical, 0 that none could be built, and any other result is
// the line of the first differing byte.
std::optional<int> GiftRebuildDifference(std::string_view bankBytes, std::string_view gift) {
  Diagnostics ignored;
  const SourceBank source = ParseGift(gift, "", ignored);
  const auto rebuilt = WriteBank(source, "", ignored);
  if (!rebuilt) return 0;
  if (*rebuilt == bankBytes) return std::nullopt;
  // Stops at the end of the shorter text, so a bank that merely breaks off early is reported where
  // it ends.
  const auto mismatch =
      std::mismatch(bankBytes.begin(), bankBytes.end(), rebuilt->begin(), rebuilt->end());
  return LineIndex(bankBytes).LineOf(static_cast<std::size_t>(mismatch.first - bankBytes.begin()));
}

}  // namespace exam::admin
