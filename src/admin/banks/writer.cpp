/*
 * Turns a parsed source bank into the text of a bank file, or into errors. For each question the
 * builder converts the texts to CP866, lays them out in fixed lines and rounds the numbers to what
 * a field can hold, while its messages are held back. Settle then decides whether the question is
 * left out, refused or accepted, and only an accepted one is appended to the output. After the
 * last question Build says the gathered repeating warnings, checks the number of questions and
 * returns the text if nothing failed here.
 */
#include "admin/banks/writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "admin/banks/layout.h"
#include "admin/core/number_format.h"
#include "admin/core/source_text.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/sources/plain_forms.h"
#include "admin/sources/question_names.h"
#include "admin/sources/text_format.h"
#include "base/cp866.h"
#include "records/bank_format.h"
#include "records/bank_reader.h"

namespace exam::admin {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The value's byte steps: percent 50 is 16 steps of 1/32.
struct Steps {
  // Both are in steps. The value before rounding is kept so that EncodableValue can tell from the
  // difference whether to warn.
  double exact = 0;
  double rounded = 0;
};

Steps StepsOf(double units) {
  const double exact = units * exam::ValueDivisor;
  return Steps{exact, std::round(exact)};
}

// The character for a message, or '?' for a control character, which never
// reaches a terminal.
std::string Shown(char32_t ch) { return WithoutControls(EncodeUtf8(ch)); }

// '✓' (U+2713), for a message.
std::string Named(char32_t ch) {
  std::string named = "'";
  named += Shown(ch);
  named += "' (";
  named += CodePoint(ch);
  named += ')';
  return named;
}

// The characters of a text that CP866 lacks, each once, and what to write
// instead of them.
std::string NotInCp866(std::string_view what, const std::vector<char32_t>& missing) {
  std::vector<std::string> names, replacements, others;
  // Each character goes either into a pair of its own, saying what to write for it, or into
  // others, which share one closing phrase; so the advice covers all of missing.
  for (const char32_t ch : missing) {
    names.push_back(Named(ch));
    if (const auto replacement = SuggestedReplacement(ch)) {
      replacements.push_back(Fill(Tr("{1} with {2}"), {Shown(ch), std::string(*replacement)}));
    } else {
      others.push_back(Shown(ch));
    }
  }
  if (!others.empty()) {
    replacements.push_back(
        Fill(Tr("{1} with letters, digits or signs CP866 has"), {Joined(others)}));
  }
  const std::string instead = Joined(replacements);
  if (missing.size() == 1) {
    return Fill(Tr("{1}: {2} is not in CP866, so the station cannot show it; replace {3}"),
                {std::string(what), names[0], instead});
  }
  return Fill(Tr("{1}: {2} are not in CP866, so the station cannot show them; replace {3}"),
              {std::string(what), Joined(names), instead});
}

// The routine warnings that many questions of one source can give: each
// kind is said once for all the questions that give it.
enum class Repeat { None, FewerAnswers, PlainForms, Rounded, NoScore, NoText };

// A message about one question, held until the question is done, so that
// a question left out for the station's limits drops the rest of them.
struct Pending {
  // Where the message points: the line of an answer or of the weight for messages about those,
  // otherwise the question's line.
  int line = 0;
  Severity severity = Severity::Error;
  std::string message;
  bool unfit = false;   // about the station's limits rather than a mistake in the source
  std::string leftOut;  // unfit: the reason when --skip-unfit leaves it out, if not message
  Repeat repeat = Repeat::None;
  std::string item;  // repeat: how the line about all of its kind names this one
};

// A warning of a repeating kind about a question that stays in the bank.
struct Repeated {
  int line = 0;
  std::string message;  // said alone when no other question gives it
  std::string item;
};

// Builds one bank, with one call of Build for each object: out_, repeated_ and keptLines_ grow
// during it, and out_ is moved away at its end. The file name, diagnostics and writing are kept as
// references and must outlive the builder.
class BankBuilder {
 public:
  BankBuilder(const std::string& file, Diagnostics& diagnostics, BankWriting& writing)
      : file_(file), diagnostics_(diagnostics), writing_(writing) {}

  std::optional<std::string> Build(const SourceBank& source);

 private:
  std::optional<std::string> StationText(const std::string& utf8, int line, std::string_view what,
                                         std::vector<char32_t>& replaced);
  std::optional<float> EncodableValue(double units, int line, std::string_view what, bool percent);
  void Question(const SourceQuestion& q, int position);
  void UnfitContent(const SourceQuestion& q, const std::string& name);
  // Prints the question's messages, or with skipUnfit those that leave it
  // out; whether it goes into the bank.
  bool Settle(int line);
  // The warnings of each repeating kind: one line for all, or the one alone.
  void SayRepeated();

  // Error and the two Warning methods hold messages about the source itself, Unfit those about the
  // station's limits. The difference decides the question's fate in Settle: a single Error here
  // keeps skipUnfit from leaving the question out.
  void Error(int line, std::string message) {
    Hold(line, Severity::Error, std::move(message), false);
  }
  void Warning(int line, std::string message) {
    Hold(line, Severity::Warning, std::move(message), false);
  }
  // A routine warning; item names the question in the line for all of them.
  void Warning(int line, Repeat repeat, std::string message, std::string item) {
    // The reference from Hold is good only until the next message is held, because pending_ may
    // then move its elements. So it is used at once and never stored.
    Pending& p = Hold(line, Severity::Warning, std::move(message), false);
    p.repeat = repeat;
    p.item = std::move(item);
  }
  // An unfit warning lets the question into the bank unless skipUnfit is set; an unfit error
  // refuses it, or leaves it out with skipUnfit. An empty leftOut means that the message itself
  // serves as the reason.
  void Unfit(int line, Severity severity, std::string message, std::string leftOut = {}) {
    Hold(line, severity, std::move(message), true).leftOut = std::move(leftOut);
  }
  Pending& Hold(int line, Severity severity, std::string message, bool unfit) {
    Pending& p = pending_.emplace_back();
    p.line = line;
    p.severity = severity;
    p.message = std::move(message);
    p.unfit = unfit;
    return p;
  }
  // "3 (line 12)" or "\"В8\" (line 50)": the question in a list of them.
  std::string Item(int line) const { return QuestionItem(id_, line); }

  const std::string& file_;
  Diagnostics& diagnostics_;
  BankWriting& writing_;
  std::vector<Pending> pending_;
  std::string id_;              // the question being built, as messages name it
  // Grows together with writing_.written, so index n is the line of the question counted as n + 1.
  // Refused questions are in it too; only those left out are missing.
  std::vector<int> keptLines_;  // where the questions not left out begin
  // Being a map on the enum, it gives the summary lines in the order in which Repeat declares its
  // kinds, whatever order the questions came in.
  std::map<Repeat, std::vector<Repeated>> repeated_;
  std::vector<char32_t> plainForms_;  // what the repeated PlainForms warnings replaced
  std::string out_;
  // Set by a refused question or a wrong number of questions. Building goes on after it, so that
  // one run reports the errors of the later questions as well.
  bool failed_ = false;
};

// The text in CP866, with typographic characters in plain forms (added to
// replaced); nothing after an error.
std::optional<std::string> BankBuilder::StationText(const std::string& utf8, int line,
                                                    std::string_view what,
                                                    std::vector<char32_t>& replaced) {
  PlainFormsResult plain = WithPlainForms(utf8);
  // replaced is shared by all the texts of one question, so a character that stands in several of
  // them is named once.
  for (const char32_t ch : plain.replaced) {
    if (std::find(replaced.begin(), replaced.end(), ch) == replaced.end()) replaced.push_back(ch);
  }
  const std::string collapsed = CollapseBlanks(plain.text);
  std::string text;
  std::vector<char32_t> missing;
  std::size_t pos = 0;
  while (pos < collapsed.size()) {
    // DecodeUtf8 moves pos past the character. Invalid UTF-8 ends the conversion at once, as a
    // mistake in the source; a character that CP866 lacks is only noted, so that one message can
    // name them all.
    const auto ch = DecodeUtf8(collapsed, pos);
    if (!ch) {
      Error(line, Fill(Tr("{1}: invalid UTF-8"), {std::string(what)}));
      return std::nullopt;
    }
    if (const auto code = UnicodeToCp866(*ch)) {
      text.push_back(static_cast<char>(*code));
    } else if (std::find(missing.begin(), missing.end(), *ch) == missing.end()) {
      missing.push_back(*ch);
    }
  }
  if (!missing.empty()) {
    Unfit(line, Severity::Error, NotInCp866(what, missing));
    return std::nullopt;
  }
  // The type has to be unsigned: CP866 puts the Cyrillic letters above 127, where a signed char is
  // negative and would pass for a control character. A line break is let through, since the layout
  // receives the text with its breaks.
  for (unsigned char c : text) {
    if ((c < 32 && c != '\n') || c == 127) {
      Unfit(line, Severity::Error,
            Fill(Tr("{1}: control character {2} in the text; the station would show it as a "
                    "symbol"),
                 {std::string(what), CodePoint(c)}));
      return std::nullopt;
    }
  }
  return text;
}

// A value (percent = true: given in percent) or a weight, as the nearest
// multiple of 1/32 that a field can hold.
std::optional<float> BankBuilder::EncodableValue(double units, int line, std::string_view what,
                                                 bool percent) {
  // The same scale leads from the source's unit to steps and back for the messages. A value of
  // 33.33333% is about 10.67 steps, becomes 11, is returned as 11/32 = 0.34375 and is reported as
  // rounded to 34.375%.
  const double scale = percent ? 100.0 : 1.0;
  const std::string unit = percent ? "%" : "";
  const Steps steps = StepsOf(units / scale);
  const float value = static_cast<float>(steps.rounded / exam::ValueDivisor);
  // NaN, infinities and huge numbers stop here, before EncodeValue sees them; it judges the rest.
  // Either way the result is the same error with the allowed range.
  const auto field = std::isfinite(steps.rounded) && std::fabs(steps.rounded) < 1e6
                         ? exam::EncodeValue(value)
                         : std::nullopt;
  if (!field) {
    // A field holds 0 to 255, which stands for that many steps less ValueOffset. The two ends are
    // turned back into the source's unit, so a percentage is answered with percentages.
    const double lowest = -exam::ValueOffset * scale / exam::ValueDivisor;
    const double highest = (255 - exam::ValueOffset) * scale / exam::ValueDivisor;
    Error(line, Fill(Tr("{1} {2} is outside what a bank can hold ({3} to {4})"),
                     {std::string(what), DecimalText(units) + unit, DecimalText(lowest) + unit,
                      DecimalText(highest) + unit}));
    return std::nullopt;
  }
  // The tolerance absorbs binary rounding: a percentage divided by 100 and multiplied up again may
  // miss a whole step by a hair, and that deserves no warning.
  if (std::fabs(steps.exact - steps.rounded) > 1e-9) {
    const std::string given = DecimalText(units) + unit;
    const std::string rounded = DecimalText(steps.rounded * scale / 32) + unit;
    Warning(line, Repeat::Rounded,
            Fill(percent ? Tr("{1} {2} is not a multiple of 1/32 (3.125%); "
                              "rounded to {3}")
                         : Tr("{1} {2} is not a multiple of 1/32; rounded to {3}"),
                 {std::string(what), given, rounded}),
            Fill(Tr("{1} {2} to {3} (line {4})"),
                 {std::string(what), given, rounded, std::to_string(line)}));
  }
  return value;
}

// Holds warnings only, so a picture or a formula never refuses a question by itself, but with
// skipUnfit either one leaves it out. Each message comes in two wordings, the second for a
// question that the station will not get.
void BankBuilder::UnfitContent(const SourceQuestion& q, const std::string& name) {
  if (!q.pictures.empty()) {
    const auto pictures = static_cast<unsigned long>(q.pictures.size());
    Unfit(q.line, Severity::Warning,
          Fill(TrN("{1} shows a picture ({2}) that a bank cannot hold: the station asks it "
                   "without the picture",
                   "{1} shows pictures ({2}) that a bank cannot hold: the station asks it "
                   "without the pictures",
                   pictures),
               {name, Joined(q.pictures)}),
          Fill(TrN("{1} shows a picture ({2}) that a bank cannot hold",
                   "{1} shows pictures ({2}) that a bank cannot hold", pictures),
               {name, Joined(q.pictures)}));
  }
  // The search stops at the first formula, the question's text before its answers, so a question
  // gets one such message however many formulas it has.
  std::optional<std::string> formula = FirstTexFormula(q.text);
  for (std::size_t k = 0; !formula && k < q.answers.size(); ++k) {
    formula = FirstTexFormula(q.answers[k].text);
  }
  if (formula) {
    constexpr std::size_t kShown = 40;
    Unfit(q.line, Severity::Warning,
          Fill(Tr("{1} holds a TeX formula, \"{2}\", which the station shows as raw TeX"),
               {name, Excerpt(*formula, kShown)}),
          Fill(Tr("{1} holds a TeX formula, \"{2}\", which the station would show as raw TeX"),
               {name, Excerpt(*formula, kShown)}));
  }
}

void BankBuilder::Question(const SourceQuestion& q, int position) {
  // Set before anything is held, because Item reads it for the summary lines. Without a positive
  // ordinal the question goes by its position in the source.
  id_ = QuestionId(q.title, q.ordinal > 0 ? q.ordinal : position);
  const std::string name = Fill(Tr("question {1}"), {id_});
  // Failed steps clear this and the checks go on, so that several problems of one question are
  // reported together. What was gathered may then be incomplete, and nothing of it is written.
  bool ok = true;
  std::vector<char32_t> replaced;
  // Settle reads the held messages but does not remove them, so those of the previous question go
  // here. This must come before UnfitContent, which is the first to hold new ones.
  pending_.clear();
  UnfitContent(q, name);

  QuestionLines lines;
  if (auto text = StationText(q.text, q.line, name, replaced)) {
    const auto laid = LayOutQuestion(*text);
    if (const auto* problem = std::get_if<LayoutProblem>(&laid)) {
      Unfit(q.line, Severity::Error,
            Fill(Tr("{1} does not fit its 3 lines: {2}"), {name, problem->message}));
      ok = false;
    } else {
      lines = std::get<QuestionLines>(laid);
    }
  } else {
    ok = false;
  }
  if (q.text.empty()) {
    Warning(q.line, Repeat::NoText, Fill(Tr("{1} has no text"), {name}), Item(q.line));
  }
  // Checked on the finished lines and not on the source text, because only the layout settles what
  // stands alone on a line.
  for (const auto& line : lines) {
    if (line == exam::kEndOfQuestion) {
      Unfit(q.line, Severity::Error,
            Fill(Tr("{1}: a question line reading \"EndOfQuestion\" would end the bank"), {name}));
      ok = false;
    }
  }

  // The question ends here because answerLines and values below have exactly five places, and a
  // sixth answer would be written past them. The error just held makes Settle refuse the question
  // or leave it out.
  if (q.answers.size() > exam::kAnswersPerQuestion) {
    Unfit(q.line, Severity::Error,
          Fill(Tr("{1} has {2} answers; the station shows exactly five"),
               {name, std::to_string(q.answers.size())}));
    Settle(q.line);
    return;
  }
  if (q.answers.size() < exam::kAnswersPerQuestion) {
    const std::size_t added = exam::kAnswersPerQuestion - q.answers.size();
    Warning(q.line, Repeat::FewerAnswers,
            Fill(TrN("{1} has {2} answers; the station always shows five, so {3} "
                     "empty answer worth 0 is added",
                     "{1} has {2} answers; the station always shows five, so {3} "
                     "empty answers worth 0 are added",
                     added),
                 {name, std::to_string(q.answers.size()), std::to_string(added)}),
            Item(q.line));
  }

  // Places beyond the source's answers keep empty lines and the value 0. These are the empty
  // answers that the warning above speaks of.
  std::array<AnswerLines, exam::kAnswersPerQuestion> answerLines;
  std::array<float, exam::kAnswersPerQuestion> values{};
  for (std::size_t k = 0; k < q.answers.size(); ++k) {
    const SourceAnswer& a = q.answers[k];
    const std::string what = Fill(Tr("{1}, answer {2}"), {name, std::to_string(k + 1)});
    if (auto text = StationText(a.text, a.line, what, replaced)) {
      const auto laid = LayOutAnswer(*text);
      if (const auto* problem = std::get_if<LayoutProblem>(&laid)) {
        Unfit(a.line, Severity::Error,
              Fill(Tr("{1} does not fit its 2 lines: {2}"), {what, problem->message}));
        ok = false;
      } else {
        answerLines[k] = std::get<AnswerLines>(laid);
      }
    } else {
      ok = false;
    }
    // Done even when the answer's text has failed, so that a bad text and a bad value are reported
    // together.
    if (auto value = EncodableValue(a.percent, a.line, Fill(Tr("{1}: the value"), {what}), true)) {
      values[k] = *value;
    } else {
      ok = false;
    }
  }
  if (!replaced.empty()) {
    Warning(q.line, Repeat::PlainForms,
            Fill(Tr("{1}: characters CP866 lacks are written in plain forms: {2}"),
                 {name, DescribeReplacements(replaced)}),
            Item(q.line));
  }
  // A weightLine of 0 means that the weight has no line of its own; messages about it then point
  // to the question.
  const int weightLine = q.weightLine != 0 ? q.weightLine : q.line;
  const auto weight =
      EncodableValue(q.weight, weightLine, Fill(Tr("{1}: the weight"), {name}), false);
  if (!weight) ok = false;
  if (ok) {
    // The maximum is taken over the products and not the values, because a negative weight
    // reverses their order: five answers worth 1 or 0.5 with weight -1 earn -0.5 at best. With
    // fewer than five answers an added 0 takes part, so the result is never below 0.
    float best = values[0] * *weight;
    for (float v : values) best = std::max(best, v * *weight);
    if (best <= 0) {
      Warning(q.line, Repeat::NoScore,
              Fill(Tr("{1}: no answer earns anything (the best value times the weight "
                      "is {2})"),
                   {name, DecimalText(best)}),
              Item(q.line));
    }
  }
  // Settle stands first so that it runs in every case: it says the messages and keeps the counts
  // for a failed question as well.
  if (!Settle(q.line) || !ok) return;
  for (const char32_t ch : replaced) {
    if (std::find(plainForms_.begin(), plainForms_.end(), ch) == plainForms_.end()) {
      plainForms_.push_back(ch);
    }
  }

  // A record has a fixed shape: the question's lines, two lines for each answer, then one line
  // with the five values, each followed by a comma, and the weight. Empty lines are written too,
  // because a line carries no mark of what it is and only its place tells.
  for (const auto& line : lines) out_.append(line).append(kCrLf);
  for (const auto& answer : answerLines) {
    for (const auto& line : answer) out_.append(line).append(kCrLf);
  }
  // Every given value and the weight have already been encoded once in EncodableValue, and a
  // failure there has ended the question above; hence the results are used without a test.
  for (float v : values) out_.append(*exam::EncodeValue(v)).append(",");
  out_.append(*exam::EncodeValue(*weight)).append(kCrLf);
}

bool BankBuilder::Settle(int line) {
  // unfit is set by warnings as well as errors, the other two by errors alone. So a picture is
  // enough to leave a question out with skipUnfit, but not to refuse it without.
  bool mistakes = false, unfitErrors = false, unfit = false;
  for (const Pending& p : pending_) {
    unfit = unfit || p.unfit;
    if (p.severity != Severity::Error) continue;
    (p.unfit ? unfitErrors : mistakes) = true;
  }
  // A mistake in the source takes precedence: the question is then refused with all its messages,
  // even with skipUnfit. Otherwise the reasons for leaving it out are said as warnings, including
  // those held as errors, and its other messages, such as one about rounding, are dropped.
  if (writing_.skipUnfit && unfit && !mistakes) {
    for (const Pending& p : pending_) {
      if (!p.unfit) continue;
      diagnostics_.Warning(file_, p.line,
                           Fill(Tr("left out: {1}"), {p.leftOut.empty() ? p.message : p.leftOut}));
    }
    ++writing_.leftOut;
    return false;
  }
  for (const Pending& p : pending_) {
    std::string message = p.message;
    if (p.unfit && p.severity == Severity::Warning) {
      message = Fill(Tr("{1}; --skip-unfit leaves such questions out"), {message});
    }
    // Repeating warnings wait in repeated_ until SayRepeated; the others go out now, in the order
    // in which they were held.
    if (p.repeat != Repeat::None && p.severity == Severity::Warning) {
      repeated_[p.repeat].push_back({p.line, std::move(message), p.item});
    } else {
      diagnostics_.Add(file_, p.line, p.severity, std::move(message));
    }
  }
  // Counts every question that is not left out, refused ones included, so that Build compares the
  // limits with the size the bank would have once its errors are gone.
  ++writing_.written;
  keptLines_.push_back(line);
  // A question with both kinds of error counts as a mistake only. unfitRefused is thus the number
  // of refused questions that skipUnfit would leave out.
  if (mistakes) {
    writing_.otherErrors = true;
  } else if (unfitErrors) {
    ++writing_.unfitRefused;
  } else {
    return true;
  }
  failed_ = true;
  return false;
}

void BankBuilder::SayRepeated() {
  // A kind gets its entry together with its first warning, so all is never empty and all[0]
  // exists. The summary points to that first line, and the items name the others.
  for (const auto& [kind, all] : repeated_) {
    if (all.size() == 1) {
      diagnostics_.Warning(file_, all[0].line, all[0].message);
      continue;
    }
    std::vector<std::string> items;
    for (const Repeated& r : all) items.push_back(r.item);
    const auto count = static_cast<unsigned long>(all.size());
    const std::string n = std::to_string(count);
    std::string message;
    switch (kind) {
      case Repeat::FewerAnswers:
        message = Fill(TrN("{1} question has fewer than five answers; the station always shows "
                           "five, so empty answers worth 0 are added: {2}",
                           "{1} questions have fewer than five answers; the station always "
                           "shows five, so empty answers worth 0 are added: {2}",
                           count),
                       {n, ListedItems(items, ", ")});
        break;
      case Repeat::PlainForms:
        message = Fill(TrN("{1} question has characters CP866 lacks, written in plain forms "
                           "({2}): {3}",
                           "{1} questions have characters CP866 lacks, written in plain forms "
                           "({2}): {3}",
                           count),
                       {n, DescribeReplacements(plainForms_), ListedItems(items, ", ")});
        break;
      // The count is of numbers and not of questions: three answers of one question at 33.33333%
      // give three items. The other kinds are held at most once for a question.
      case Repeat::Rounded:
        message =
            Fill(TrN("{1} number is not a multiple of 1/32 (3.125%) and is rounded: {2}",
                     "{1} numbers are not multiples of 1/32 (3.125%) and are rounded: {2}", count),
                 {n, ListedItems(items, "; ")});
        break;
      case Repeat::NoScore:
        message = Fill(TrN("in {1} question no answer earns anything (the best value times the "
                           "weight is 0 or less): {2}",
                           "in {1} questions no answer earns anything (the best value times the "
                           "weight is 0 or less): {2}",
                           count),
                       {n, ListedItems(items, ", ")});
        break;
      case Repeat::NoText:
      case Repeat::None:  // never held
        message =
            Fill(TrN("{1} question has no text: {2}", "{1} questions have no text: {2}", count),
                 {n, ListedItems(items, ", ")});
        break;
    }
    diagnostics_.Warning(file_, all[0].line, message);
  }
}

std::optional<std::string> BankBuilder::Build(const SourceBank& source) {
  const auto& questions = source.questions;
  // Read before the first question, because the builder adds its own errors to the same
  // diagnostics and the two could not be told apart later.
  const bool sourceErrors = diagnostics_.HasErrors();
  for (std::size_t i = 0; i < questions.size(); ++i)
    Question(questions[i], static_cast<int>(i + 1));
  SayRepeated();
  // Only the questions the bank would hold count: with skipUnfit, those left.
  const int count = writing_.written;
  // Stays true in both failing branches below and is cleared only when the number is within the
  // limits.
  bool countErrors = true;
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
    // The index counts from 0, so this is the line of the first question over the limit. It exists
    // because keptLines_ has as many entries as count.
    diagnostics_.Error(file_, keptLines_[exam::kMaxQuestions],
                       Fill(Tr("{1} questions; a bank holds at most {2} (the station never reads "
                               "this one or any after it)"),
                            {std::to_string(count), std::to_string(exam::kMaxQuestions)}));
    failed_ = true;
  } else {
    countErrors = false;
  }
  writing_.otherErrors = writing_.otherErrors || sourceErrors || countErrors;
  // With 40 questions counted and 2 of them refused for the station's limits, rest is 38. The note
  // appears only if there are no other errors and rest still reaches the minimum, since otherwise
  // leaving them out would not give a bank.
  const int rest = count - writing_.unfitRefused;
  if (!writing_.skipUnfit && writing_.unfitRefused > 0 && !writing_.otherErrors &&
      rest >= exam::kMinQuestions) {
    diagnostics_.Note(
        file_, 0,
        Fill(TrN("only {1} question breaks the station's limits; --skip-unfit would leave it out "
                 "and build the other {2}",
                 "only {1} questions break the station's limits; --skip-unfit would leave them "
                 "out and build the other {2}",
                 static_cast<unsigned long>(writing_.unfitRefused)),
             {std::to_string(writing_.unfitRefused), std::to_string(rest)}));
  }
  // Errors that the source already had set otherErrors but not failed_. So a text can be returned
  // while diagnostics has errors, and a caller who wants neither must ask diagnostics as well.
  if (failed_) return std::nullopt;
  return std::move(out_);
}

}  // namespace

// writing brings skipUnfit in and takes the counts out. The counts are added to and not reset, and
// Build reads written as the size of this bank, so hand in a BankWriting whose counts are 0 for
// each call.
std::optional<std::string> WriteBank(const SourceBank& source, const std::string& sourceName,
                                     Diagnostics& diagnostics, BankWriting& writing) {
  BankBuilder builder(sourceName, diagnostics, writing);
  return builder.Build(source);
}

// For callers that need no counts: a BankWriting with its default settings serves for this one
// call and is then dropped.
std::optional<std::string> WriteBank(const SourceBank& source, const std::string& sourceName,
                                     Diagnostics& diagnostics) {
  BankWriting writing;
  return WriteBank(source, sourceName, diagnostics, writing);
}

}  // namespace exam::admin
