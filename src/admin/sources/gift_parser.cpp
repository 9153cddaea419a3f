#include "admin/sources/gift_parser.h"

#include <cctype>
#include <optional>
#include <vector>

#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/sources/question_names.h"
#include "admin/sources/text_format.h"

namespace exam::admin {
namespace {

// One character of the source, with whether a backslash made it literal.
struct Token {
  char c = 0;
  bool escaped = false;
  int line = 0;
};

bool IsSpecial(const Token& t, char c) { return !t.escaped && t.c == c; }
bool IsBlankToken(const Token& t) { return !t.escaped && (t.c == ' ' || t.c == '\t'); }

// A question of another type: why it is skipped, its type's words for the
// count of such questions, and what to do about several.
struct OtherType {
  std::string message;
  std::string type;
  std::string advice;
};

OtherType NotMultipleChoice(const char* kind, const char* type) {
  return {Fill(Tr("{1}; only multiple-choice questions go into a bank, so it is skipped"),
               {std::string(kind)}),
          Tr(type),
          {}};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "weight: 2" after the "//" of a comment line: the number, or nothing
// when the comment is not about the weight. malformed is set when it is
// but the number cannot be read.
std::optional<double> WeightComment(std::string_view comment, bool& malformed) {
  malformed = false;
  std::string_view rest = TrimBlanks(comment);
  if (Lower(rest.substr(0, 6)) != "weight") return std::nullopt;
  rest = TrimBlanks(rest.substr(6));
  if (rest.empty() || rest[0] != ':') return std::nullopt;
  const auto value = ParseDecimal(TrimBlanks(rest.substr(1)));
  if (!value) malformed = true;
  return value;
}

class GiftParser {
 public:
  GiftParser(const std::string& fileName, Diagnostics& diagnostics)
      : file_(fileName), diagnostics_(diagnostics) {}

  SourceBank Parse(std::string_view text);

 private:
  enum class State { Between, Text, Block, After };

  void Line(std::string_view line, int number);
  void BlankLine(int number);  // 0: the end of the file
  void Comment(std::string_view comment, int number);
  void Feed(const Token& t);
  void FinishQuestion();
  void Reset();
  void ParseBlock();
  bool ParseAnswers(std::vector<SourceAnswer>& answers, std::optional<OtherType>& other);
  std::string TextOf(const std::vector<Token>& tokens) const;

  const std::string& file_;
  Diagnostics& diagnostics_;
  SourceBank bank_;

  State state_ = State::Between;
  int questionLine_ = 0;
  std::vector<Token> before_;  // the question text up to the block
  std::vector<Token> block_;   // between the braces
  std::vector<Token> after_;   // after the block
  int blockLine_ = 0;
  bool titleOpen_ = false;  // inside ::title::
  bool textBegun_ = false;  // something other than blanks or a title seen
  std::optional<double> pendingWeight_;
  int pendingWeightLine_ = 0;
  bool skipQuestion_ = false;  // an error made the question unusable
  std::string title_;          // of the question being read
  int questionsMet_ = 0;       // answer blocks so far, whatever became of them
  std::vector<SkippedQuestion> skipped_;
};

SourceBank GiftParser::Parse(std::string_view text) {
  int number = 0;
  std::size_t start = 0;
  // The end of the last line is not the start of another.
  while (start < text.size() || (start == 0 && text.empty())) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    Line(line, number);
    if (end == text.size()) break;
    start = end + 1;
  }
  bank_.lastLine = number;
  BlankLine(0);
  if (state_ == State::Block) {
    diagnostics_.Error(file_, blockLine_,
                       Tr("the answer block opened here is never closed with '}'"));
  }
  if (pendingWeight_) {
    diagnostics_.Warning(file_, pendingWeightLine_,
                         Tr("no question follows this weight; it is ignored"));
  }
  SaySkipped(skipped_, file_, diagnostics_);
  return std::move(bank_);
}

void GiftParser::Line(std::string_view line, int number) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty()) {
    BlankLine(number);
    return;
  }
  if (trimmed.starts_with("//")) {
    Comment(trimmed.substr(2), number);
    return;
  }
  if (state_ == State::Between && trimmed.starts_with("$CATEGORY:")) return;
  for (std::size_t i = 0; i < line.size(); ++i) {
    Token t{line[i], false, number};
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[i + 1];
      if (kGiftSpecialCharacters.find(next) != std::string_view::npos) {
        t = Token{next, true, number};
        ++i;
      } else if (next == 'n') {
        t = Token{'\n', true, number};
        ++i;
      }  // any other backslash stands for itself
    }
    Feed(t);
  }
  // The end of a source line is a blank like any other.
  Feed(Token{' ', false, number});
}

void GiftParser::Comment(std::string_view comment, int number) {
  bool malformed = false;
  const auto weight = WeightComment(comment, malformed);
  if (malformed) {
    diagnostics_.Error(file_, number, Tr("the weight must be a number, as in \"// weight: 2\""));
    return;
  }
  if (!weight) return;
  if (pendingWeight_) {
    diagnostics_.Error(file_, number,
                       Fill(Tr("a second weight for the same question (the first is on line {1})"),
                            {std::to_string(pendingWeightLine_)}));
    return;
  }
  pendingWeight_ = *weight;
  pendingWeightLine_ = number;
}

void GiftParser::BlankLine(int number) {
  switch (state_) {
    case State::Between:
    case State::Block:  // blank lines inside the braces are only blanks
      return;
    case State::Text:
      // Moodle imports a text without an answer block as a description,
      // shown between questions; a weight before it goes with it.
      if (textBegun_ || titleOpen_) {
        diagnostics_.Warning(
            file_, questionLine_,
            number == 0 ? Tr("a text without an answer block {...} before the end of the file, "
                             "which Moodle takes for a description; a bank holds questions "
                             "only, so it is skipped")
                        : Fill(Tr("a text without an answer block {...} before the blank line on "
                                  "line {1}, which Moodle takes for a description; a bank holds "
                                  "questions only, so it is skipped"),
                               {std::to_string(number)}));
        pendingWeight_.reset();
      }
      Reset();
      return;
    case State::After:
      FinishQuestion();
      return;
  }
}

void GiftParser::Feed(const Token& t) {
  switch (state_) {
    case State::Between:
      if (IsBlankToken(t)) return;
      state_ = State::Text;
      questionLine_ = t.line;
      [[fallthrough]];
    case State::Text:
      if (titleOpen_) {
        // The title ends at the next unescaped "::"; it is not kept.
        if (IsSpecial(t, ':') && !before_.empty() && IsSpecial(before_.back(), ':')) {
          titleOpen_ = false;
          before_.pop_back();
          title_ = TitleText(TextOf(before_));
          before_.clear();
        } else {
          before_.push_back(t);
        }
        return;
      }
      if (!textBegun_ && IsSpecial(t, ':') && !before_.empty() && IsSpecial(before_.back(), ':')) {
        titleOpen_ = true;
        before_.clear();
        return;
      }
      if (IsSpecial(t, '{')) {
        state_ = State::Block;
        blockLine_ = t.line;
        return;
      }
      if (!IsBlankToken(t) && !IsSpecial(t, ':')) textBegun_ = true;
      before_.push_back(t);
      return;
    case State::Block:
      if (IsSpecial(t, '}')) {
        state_ = State::After;
        return;
      }
      block_.push_back(t);
      return;
    case State::After:
      if (IsSpecial(t, '{')) {
        diagnostics_.Error(
            file_, t.line,
            Tr("a second answer block; questions must be separated by a blank line"));
        skipQuestion_ = true;
      }
      after_.push_back(t);
      return;
  }
}

std::string GiftParser::TextOf(const std::vector<Token>& tokens) const {
  std::string out;
  for (const auto& t : tokens) out.push_back(t.c);
  return std::string(TrimSpaces(out));
}

void GiftParser::Reset() {
  state_ = State::Between;
  before_.clear();
  block_.clear();
  after_.clear();
  titleOpen_ = false;
  textBegun_ = false;
  skipQuestion_ = false;
  title_.clear();
}

void GiftParser::FinishQuestion() {
  ParseBlock();
  Reset();
}

void GiftParser::ParseBlock() {
  const std::optional<double> weight = pendingWeight_;
  const int weightLine = pendingWeightLine_;
  pendingWeight_.reset();
  ++questionsMet_;
  if (skipQuestion_) return;

  SourceQuestion q;
  q.line = questionLine_;
  q.title = title_;
  q.ordinal = questionsMet_;
  std::optional<OtherType> other;
  if (!ParseAnswers(q.answers, other)) return;
  if (other) {
    SkipQuestion(bank_, skipped_,
                 {questionLine_, other->message, other->type, QuestionId(title_, questionsMet_),
                  other->advice});
    return;
  }
  // Answers take the question's format unless they carry their own marker;
  // a text without one is plain.
  const std::string questionText = TextOf(before_);
  const MarkedText marked = SplitFormatMarker(questionText);
  const TextFormat format = marked.format.value_or(TextFormat::Plain);
  q.text = TextInFormat(marked.text, format, &q.pictures);
  for (auto& answer : q.answers) {
    const MarkedText own = SplitFormatMarker(answer.text);
    answer.text = TextInFormat(own.text, own.format.value_or(format), &q.pictures);
  }
  const std::string after = TextInFormat(TextOf(after_), format, &q.pictures);
  if (!after.empty()) q.text = q.text.empty() ? "_____ " + after : q.text + " _____ " + after;
  if (weight) {
    q.weight = *weight;
    q.weightLine = weightLine;
  }
  bank_.questions.push_back(std::move(q));
}

// Splits the block into answers. Returns false after an error; other tells
// why a question of another type is skipped.
bool GiftParser::ParseAnswers(std::vector<SourceAnswer>& answers, std::optional<OtherType>& other) {
  std::size_t i = 0;
  const std::size_t n = block_.size();
  auto skipBlanks = [&] {
    while (i < n && IsBlankToken(block_[i])) ++i;
  };
  skipBlanks();
  if (i == n) {
    other = NotMultipleChoice(Tr("an essay question (empty braces)"), TrLater("essay"));
    return true;
  }
  if (IsSpecial(block_[i], '#')) {
    other = NotMultipleChoice(Tr("a numerical question"), TrLater("numerical"));
    return true;
  }
  if (!IsSpecial(block_[i], '=') && !IsSpecial(block_[i], '~')) {
    std::string word;
    for (std::size_t j = i; j < n && !IsSpecial(block_[j], '#'); ++j) word.push_back(block_[j].c);
    const std::string lower = Lower(TrimBlanks(word));
    if (lower == "t" || lower == "f" || lower == "true" || lower == "false") {
      other = NotMultipleChoice(Tr("a true/false question"), TrLater("true/false"));
      return true;
    }
    diagnostics_.Error(file_, block_[i].line,
                       Tr("an answer must begin with '=' (right) or '~' (wrong or partly right)"));
    return false;
  }

  bool anyTilde = false;
  bool anyEquals = false;
  bool matching = false;
  while (i < n) {
    skipBlanks();
    if (i == n) break;
    const Token& marker = block_[i];
    if (!IsSpecial(marker, '=') && !IsSpecial(marker, '~')) {
      diagnostics_.Error(file_, marker.line, Tr("expected '=' or '~' to begin the next answer"));
      return false;
    }
    ++i;
    SourceAnswer answer;
    answer.line = marker.line;
    answer.percent = marker.c == '=' ? 100 : 0;
    anyTilde = anyTilde || marker.c == '~';
    anyEquals = anyEquals || marker.c == '=';
    if (i < n && IsSpecial(block_[i], '%')) {
      std::string number;
      ++i;
      while (i < n && !IsSpecial(block_[i], '%')) number.push_back(block_[i++].c);
      if (i == n) {
        diagnostics_.Error(file_, marker.line, Tr("the percentage has no closing '%'"));
        return false;
      }
      ++i;
      const auto percent = ParseDecimal(TrimBlanks(number));
      if (!percent) {
        diagnostics_.Error(
            file_, marker.line,
            Fill(Tr("\"{1}\" is not a percentage (write it as %50% or %-25%)"), {number}));
        return false;
      }
      answer.percent = *percent;
    }
    std::string text;
    while (i < n && !IsSpecial(block_[i], '=') && !IsSpecial(block_[i], '~') &&
           !IsSpecial(block_[i], '#')) {
      if (IsSpecial(block_[i], '>') && !text.empty() && text.back() == '-') matching = true;
      text.push_back(block_[i++].c);
    }
    if (i < n && IsSpecial(block_[i], '#')) {
      // Feedback, or "####" general feedback to the end of the block: the
      // station shows neither.
      const bool general = i + 3 < n && IsSpecial(block_[i + 1], '#') &&
                           IsSpecial(block_[i + 2], '#') && IsSpecial(block_[i + 3], '#');
      if (general) {
        i = n;
      } else {
        while (i < n && !IsSpecial(block_[i], '=') && !IsSpecial(block_[i], '~')) ++i;
      }
    }
    answer.text = std::string(TrimSpaces(text));
    answers.push_back(std::move(answer));
  }
  // Matching and short-answer questions have only '=' answers; in a
  // multiple-choice answer "->" is ordinary text.
  if (!anyTilde) {
    other = matching ? NotMultipleChoice(Tr("a matching question"), TrLater("matching"))
                     : NotMultipleChoice(Tr("a short-answer question (no '~' answers)"),
                                         TrLater("short answer"));
  } else if (!anyEquals) {
    // Moodle reads a block without '=' as "choose all that apply".
    other = OtherType{
        Tr("a multiple-answer question (no '=' answer, so Moodle lets students tick several); the "
           "station takes one answer, so it is skipped: mark the right answer with '=' (or a "
           "partly right one with '=%50%') to make it single-choice"),
        Tr("multiple answer"),
        Tr("mark the right answer with '=' (or a partly right one with '=%50%') to make each "
           "single-choice")};
  }
  return true;
}

}  // namespace

SourceBank ParseGift(std::string_view utf8, const std::string& fileName, Diagnostics& diagnostics) {
  GiftParser parser(fileName, diagnostics);
  return parser.Parse(utf8);
}

}  // namespace exam::admin
