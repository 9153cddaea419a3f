#include "admin/banks/writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

#include "admin/banks/layout.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/sources/plain_forms.h"
#include "admin/sources/source_text.h"
#include "base/cp866.h"
#include "records/bank_format.h"
#include "records/bank_reader.h"

namespace exam::admin {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string CodePoint(char32_t ch) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
  return buf;
}

// The value's byte steps: percent 50 is 16 steps of 1/32.
struct Steps {
  double exact = 0;
  double rounded = 0;
};

Steps StepsOf(double units) {
  const double exact = units * exam::ValueDivisor;
  return Steps{exact, std::round(exact)};
}

class BankBuilder {
 public:
  BankBuilder(const std::string& file, Diagnostics& diagnostics)
      : file_(file), diagnostics_(diagnostics) {}

  std::optional<std::string> Build(const SourceBank& source);

 private:
  std::optional<std::string> StationText(const std::string& utf8, int line, std::string_view what,
                                         std::vector<char32_t>& replaced);
  std::optional<float> EncodableValue(double units, int line, std::string_view what, bool percent);
  void Question(const SourceQuestion& q, int number);

  const std::string& file_;
  Diagnostics& diagnostics_;
  std::string out_;
  bool failed_ = false;
};

// The text in CP866, with typographic characters in plain forms (added to
// replaced); nothing after an error.
std::optional<std::string> BankBuilder::StationText(const std::string& utf8, int line,
                                                    std::string_view what,
                                                    std::vector<char32_t>& replaced) {
  PlainFormsResult plain = WithPlainForms(utf8);
  for (const char32_t ch : plain.replaced) {
    if (std::find(replaced.begin(), replaced.end(), ch) == replaced.end()) replaced.push_back(ch);
  }
  const std::string collapsed = CollapseBlanks(plain.text);
  const Cp866Conversion converted = Utf8ToCp866Strict(collapsed);
  if (converted.unmappable) {
    const char32_t ch = *converted.unmappable;
    const std::string message =
        Fill(Tr("{1}: '{2}' ({3}) is not in CP866, so the station cannot show it"),
             {std::string(what), EncodeUtf8(ch), CodePoint(ch)});
    diagnostics_.Error(file_, line, message);
    return std::nullopt;
  }
  if (converted.invalidUtf8) {
    diagnostics_.Error(file_, line, Fill(Tr("{1}: invalid UTF-8"), {std::string(what)}));
    return std::nullopt;
  }
  for (unsigned char c : converted.text) {
    if ((c < 32 && c != '\n') || c == 127) {
      diagnostics_.Error(file_, line,
                         Fill(Tr("{1}: control character {2} in the text; the station would "
                                 "show it as a symbol"),
                              {std::string(what), CodePoint(c)}));
      return std::nullopt;
    }
  }
  return converted.text;
}

// A value (percent = true: given in percent) or a weight, as the nearest
// multiple of 1/32 that a field can hold.
std::optional<float> BankBuilder::EncodableValue(double units, int line, std::string_view what,
                                                 bool percent) {
  const double scale = percent ? 100.0 : 1.0;
  const std::string unit = percent ? "%" : "";
  const Steps steps = StepsOf(units / scale);
  const float value = static_cast<float>(steps.rounded / exam::ValueDivisor);
  const auto field = std::isfinite(steps.rounded) && std::fabs(steps.rounded) < 1e6
                         ? exam::EncodeValue(value)
                         : std::nullopt;
  if (!field) {
    const double lowest = -exam::ValueOffset * scale / exam::ValueDivisor;
    const double highest = (255 - exam::ValueOffset) * scale / exam::ValueDivisor;
    diagnostics_.Error(file_, line,
                       Fill(Tr("{1} {2} is outside what a bank can hold ({3} to {4})"),
                            {std::string(what), DecimalText(units) + unit,
                             DecimalText(lowest) + unit, DecimalText(highest) + unit}));
    return std::nullopt;
  }
  if (std::fabs(steps.exact - steps.rounded) > 1e-9) {
    diagnostics_.Warning(file_, line,
                         Fill(percent ? Tr("{1} {2} is not a multiple of 1/32 (3.125%); "
                                           "rounded to {3}")
                                      : Tr("{1} {2} is not a multiple of 1/32; rounded to {3}"),
                              {std::string(what), DecimalText(units) + unit,
                               DecimalText(steps.rounded * scale / 32) + unit}));
  }
  return value;
}

void BankBuilder::Question(const SourceQuestion& q, int number) {
  const std::string name = Fill(Tr("question {1}"), {std::to_string(number)});
  bool ok = true;
  std::vector<char32_t> replaced;

  QuestionLines lines;
  if (auto text = StationText(q.text, q.line, name, replaced)) {
    const auto laid = LayOutQuestion(*text);
    if (const auto* problem = std::get_if<LayoutProblem>(&laid)) {
      diagnostics_.Error(file_, q.line,
                         Fill(Tr("{1} does not fit its 3 lines: {2}"), {name, problem->message}));
      ok = false;
    } else {
      lines = std::get<QuestionLines>(laid);
    }
  } else {
    ok = false;
  }
  if (q.text.empty()) diagnostics_.Warning(file_, q.line, Fill(Tr("{1} has no text"), {name}));
  for (const auto& line : lines) {
    if (line == exam::kEndOfQuestion) {
      diagnostics_.Error(file_, q.line,
                         Fill(Tr("{1}: a question line reading \"EndOfQuestion\" would end the "
                                 "bank"),
                              {name}));
      ok = false;
    }
  }

  if (q.answers.size() > exam::kAnswersPerQuestion) {
    diagnostics_.Error(file_, q.line,
                       Fill(Tr("{1} has {2} answers; the station shows exactly five"),
                            {name, std::to_string(q.answers.size())}));
    failed_ = true;
    return;
  }
  if (q.answers.size() < exam::kAnswersPerQuestion) {
    const std::size_t added = exam::kAnswersPerQuestion - q.answers.size();
    diagnostics_.Warning(file_, q.line,
                         Fill(TrN("{1} has {2} answers; the station always shows five, so {3} "
                                  "empty answer worth 0 is added",
                                  "{1} has {2} answers; the station always shows five, so {3} "
                                  "empty answers worth 0 are added",
                                  added),
                              {name, std::to_string(q.answers.size()), std::to_string(added)}));
  }

  std::array<AnswerLines, exam::kAnswersPerQuestion> answerLines;
  std::array<float, exam::kAnswersPerQuestion> values{};
  for (std::size_t k = 0; k < q.answers.size(); ++k) {
    const SourceAnswer& a = q.answers[k];
    const std::string what = Fill(Tr("{1}, answer {2}"), {name, std::to_string(k + 1)});
    if (auto text = StationText(a.text, a.line, what, replaced)) {
      const auto laid = LayOutAnswer(*text);
      if (const auto* problem = std::get_if<LayoutProblem>(&laid)) {
        diagnostics_.Error(file_, a.line,
                           Fill(Tr("{1} does not fit its 2 lines: {2}"), {what, problem->message}));
        ok = false;
      } else {
        answerLines[k] = std::get<AnswerLines>(laid);
      }
    } else {
      ok = false;
    }
    if (auto value = EncodableValue(a.percent, a.line, Fill(Tr("{1}: the value"), {what}), true)) {
      values[k] = *value;
    } else {
      ok = false;
    }
  }
  if (!replaced.empty()) {
    diagnostics_.Warning(file_, q.line,
                         Fill(Tr("{1}: characters CP866 lacks are written in plain forms: {2}"),
                              {name, DescribeReplacements(replaced)}));
  }
  const int weightLine = q.weightLine != 0 ? q.weightLine : q.line;
  const auto weight =
      EncodableValue(q.weight, weightLine, Fill(Tr("{1}: the weight"), {name}), false);
  if (!weight) ok = false;
  if (!ok) {
    failed_ = true;
    return;
  }

  float best = values[0] * *weight;
  for (float v : values) best = std::max(best, v * *weight);
  if (best <= 0) {
    diagnostics_.Warning(file_, q.line,
                         Fill(Tr("{1}: no answer earns anything (the best value times the "
                                 "weight is {2})"),
                              {name, DecimalText(best)}));
  }

  for (const auto& line : lines) out_.append(line).append(kCrLf);
  for (const auto& answer : answerLines) {
    for (const auto& line : answer) out_.append(line).append(kCrLf);
  }
  for (float v : values) out_.append(*exam::EncodeValue(v)).append(",");
  out_.append(*exam::EncodeValue(*weight)).append(kCrLf);
}

std::optional<std::string> BankBuilder::Build(const SourceBank& source) {
  const auto& questions = source.questions;
  for (std::size_t i = 0; i < questions.size(); ++i)
    Question(questions[i], static_cast<int>(i + 1));
  const int count = static_cast<int>(questions.size());
  if (count < exam::kMinQuestions) {
    diagnostics_.Error(file_, source.lastLine,
                       Fill(TrN("{1} question; a bank needs at least {2} (the station refuses "
                                "fewer)",
                                "{1} questions; a bank needs at least {2} (the station refuses "
                                "fewer)",
                                static_cast<unsigned long>(count)),
                            {std::to_string(count), std::to_string(exam::kMinQuestions)}));
    failed_ = true;
  } else if (count > exam::kMaxQuestions) {
    diagnostics_.Error(file_, questions[exam::kMaxQuestions].line,
                       Fill(Tr("{1} questions; a bank holds at most {2} (the station never reads "
                               "this one or any after it)"),
                            {std::to_string(count), std::to_string(exam::kMaxQuestions)}));
    failed_ = true;
  } else {
    diagnostics_.Note(file_, questions.back().line,
                      Fill(Tr("question {1} is the last one, and the station never asks the "
                              "last question"),
                           {std::to_string(count)}));
  }
  if (failed_) return std::nullopt;
  return std::move(out_);
}

}  // namespace

std::optional<std::string> WriteBank(const SourceBank& source, const std::string& sourceName,
                                     Diagnostics& diagnostics) {
  BankBuilder builder(sourceName, diagnostics);
  return builder.Build(source);
}

}  // namespace exam::admin
