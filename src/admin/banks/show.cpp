#include "admin/banks/show.h"

#include <algorithm>
#include <array>

#include "admin/banks/layout.h"
#include "admin/banks/writer.h"
#include "admin/core/line_index.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/sources/gift_parser.h"
#include "base/cp866.h"
#include "records/bank_format.h"

namespace exam::admin {
namespace {

constexpr int kValueWidth = 9;

std::string AnswerLineKept(std::string_view line) {
  return Cp866ToUtf8(line.substr(0, std::min(line.size(), kLineWidth)));
}

std::string Padded(std::string text, std::size_t width) {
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

std::string Percent(float value) { return DecimalText(static_cast<double>(value) * 100); }

// The answer lines of one question's block. GIFT reads a block as
// single-choice only with an '=' answer and as multiple-choice only with a
// '~' one, so the best answer carries '=' (with its share when it is not
// 100 %) and, when all are right, the last carries "~%100%". Empty answers
// worth 0 at the end are left out: the build adds them again, and other
// GIFT readers refuse an answer without text.
std::vector<std::string> GiftAnswers(
    const std::array<float, exam::kAnswersPerQuestion>& values,
    const std::array<std::string, exam::kAnswersPerQuestion>& texts) {
  const int count = exam::kAnswersPerQuestion;
  std::array<std::string, exam::kAnswersPerQuestion> markers;
  int best = 0;
  for (int k = 0; k < count; ++k) {
    if (values[k] > values[best]) best = k;
    markers[k] = values[k] == 1 ? "=" : values[k] == 0 ? "~" : "~%" + Percent(values[k]) + "%";
  }
  const bool anyRight =
      std::any_of(markers.begin(), markers.end(), [](const std::string& m) { return m[0] == '='; });
  if (!anyRight) markers[best] = "=%" + Percent(values[best]) + "%";
  int kept = count;
  while (kept > 0 && markers[kept - 1] == "~" && texts[kept - 1].empty()) --kept;
  const auto first = markers.begin();
  auto countOf = [&](char marker) {
    return std::count_if(first, first + kept,
                         [marker](const std::string& m) { return m[0] == marker; });
  };
  if (countOf('~') == 0) {
    // All that is left is right: the last plain '=' of several becomes the
    // same 100 % written with '~'; a lone one keeps an empty '~' after it.
    int last = -1;
    for (int k = 0; k < kept; ++k) {
      if (markers[k] == "=") last = k;
    }
    if (last >= 0 && countOf('=') > 1) {
      markers[last] = "~%100%";
    } else {
      ++kept;
    }
  }
  std::vector<std::string> out;
  for (int k = 0; k < kept; ++k) {
    // The space after the marker keeps a text that begins with '%' from
    // being read as a percentage.
    out.push_back(markers[k] + (texts[k].empty() ? "" : " " + texts[k]));
  }
  return out;
}

}  // namespace

std::string SourceUtf8(std::string_view cp866) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = cp866.find('\n', start);
    out += Cp866ToUtf8(cp866.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

std::string BankListing(const std::vector<RawRecord>& records) {
  std::string out;
  const int count = static_cast<int>(records.size());
  for (int p = 1; p <= count; ++p) {
    const RawRecord& r = records[p - 1];
    const std::string weight = DecimalText(exam::DecodeValue(r.WeightField));
    out += Fill(p == count ? Tr("Question {1}, weight {2} (the last: never asked)")
                           : Tr("Question {1}, weight {2}"),
                {std::to_string(p), weight}) +
           "\n";
    for (int l = 1; l <= exam::kQuestionLines; ++l) {
      out += "  | " + Cp866ToUtf8(r.QuestionLine[l]) + "\n";
    }
    for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
      const std::string value = DecimalText(exam::DecodeValue(r.ValueField[k]));
      out += "  " + std::to_string(k) + ")" + Padded(value, kValueWidth) + "  " +
             AnswerLineKept(r.AnswerLine[2 * k - 1]) + "\n";
      if (!r.AnswerLine[2 * k].empty()) {
        out += std::string(4 + kValueWidth + 2, ' ') + AnswerLineKept(r.AnswerLine[2 * k]) + "\n";
      }
    }
    out += "\n";
  }
  return out;
}

std::string BankAsGift(const std::vector<RawRecord>& records, std::string_view bankName) {
  std::string out = "// " +
                    Fill(Tr("{1} as GIFT. Build it back with: examctl bank build FILE.gift -o {1}"),
                         {std::string(bankName)}) +
                    "\n";
  for (std::size_t p = 0; p < records.size(); ++p) {
    const RawRecord& r = records[p];
    out += "\n";
    const float weight = exam::DecodeValue(r.WeightField);
    if (weight != 1) out += "// weight: " + DecimalText(weight) + "\n";
    QuestionLines lines;
    for (int l = 1; l <= exam::kQuestionLines; ++l) lines[l - 1] = r.QuestionLine[l];
    out += "::" + std::to_string(p + 1) +
           ":: " + GiftEscaped(SourceUtf8(QuestionSourceText(lines))) + " {\n";
    std::array<float, exam::kAnswersPerQuestion> values{};
    std::array<std::string, exam::kAnswersPerQuestion> texts;
    for (int k = 1; k <= exam::kAnswersPerQuestion; ++k) {
      values[k - 1] = exam::DecodeValue(r.ValueField[k]);
      const AnswerLines answer = {r.AnswerLine[2 * k - 1].substr(0, kLineWidth),
                                  r.AnswerLine[2 * k].substr(0, kLineWidth)};
      texts[k - 1] = GiftEscaped(SourceUtf8(AnswerSourceText(answer)));
    }
    for (const auto& answer : GiftAnswers(values, texts)) out += "  " + answer + "\n";
    out += "}\n";
  }
  return out;
}

std::optional<int> GiftRebuildDifference(std::string_view bankBytes, std::string_view gift) {
  Diagnostics ignored;
  return RebuildDifference(bankBytes, ParseGift(gift, "", ignored));
}

std::optional<int> RebuildDifference(std::string_view bankBytes, const SourceBank& source) {
  Diagnostics ignored;
  const auto rebuilt = WriteBank(source, "", ignored);
  if (!rebuilt) return 0;
  if (*rebuilt == bankBytes) return std::nullopt;
  const auto mismatch =
      std::mismatch(bankBytes.begin(), bankBytes.end(), rebuilt->begin(), rebuilt->end());
  return LineIndex(bankBytes).LineOf(static_cast<std::size_t>(mismatch.first - bankBytes.begin()));
}

}  // namespace exam::admin
