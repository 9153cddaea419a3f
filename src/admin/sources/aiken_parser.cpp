#include "admin/sources/aiken_parser.h"

#include <array>
#include <optional>
#include <vector>

#include "admin/core/source_text.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

struct Option {
  char letter = 0;
  std::string text;
  int line = 0;
};

// "A) text", "B. text" or, as Moodle also takes it, "A)text": the letter
// and the text.
std::optional<Option> OptionLine(std::string_view line, int number) {
  if (line.size() < 2 || line[0] < 'A' || line[0] > 'Z') return std::nullopt;
  if (line[1] != ')' && line[1] != '.') return std::nullopt;
  return Option{line[0], std::string(TrimSpaces(line.substr(2))), number};
}

bool StartsWithAnswer(std::string_view line) {
  if (line.size() < 7) return false;
  std::string head(line.substr(0, 7));
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return head == "ANSWER:";
}

// "NUMBERING: 123", "SHUFFLE: yes": a word of capital letters and a colon,
// as writers that extend Aiken add after the options.
bool IsKeywordLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || line[i] == '_')) ++i;
  return i >= 2 && i < line.size() && line[i] == ':';
}

class AikenParser {
 public:
  AikenParser(const std::string& fileName, Diagnostics& diagnostics)
      : file_(fileName), diagnostics_(diagnostics) {}

  SourceBank Parse(std::string_view text) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size() || (start == 0 && text.empty())) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      Line(TrimBlanks(text.substr(start, end - start)), number);
      if (end == text.size()) break;
      start = end + 1;
    }
    bank_.lastLine = number;
    Unfinished(0);
    return std::move(bank_);
  }

 private:
  void Line(std::string_view line, int number) {
    if (line.empty()) {
      Unfinished(number);
      return;
    }
    if (questionLine_ == 0) {
      questionLine_ = number;
      ++questionsMet_;
      text_ = std::string(line);
      return;
    }
    if (StartsWithAnswer(line)) {
      Answer(TrimBlanks(line.substr(7)), number);
      return;
    }
    if (auto option = OptionLine(line, number)) {
      // Each repeat is reported once, against the letter's first option.
      int& first = firstLineOf_[static_cast<std::size_t>(option->letter - 'A')];
      if (first != 0) {
        diagnostics_.Error(file_, number,
                           Fill(Tr("option {1} appears twice (first on line {2})"),
                                {std::string(1, option->letter), std::to_string(first)}));
        broken_ = true;
      } else {
        first = number;
      }
      options_.push_back(*option);
      return;
    }
    if (options_.empty()) {
      // The question text goes on over as many lines as it needs.
      text_ += ' ';
      text_ += line;
      return;
    }
    // After the options only more options and the ANSWER line belong to the
    // question: a line of an extended writer's ("NUMBERING: 123") is passed
    // over, anything else is a mistake, and neither joins an answer's text.
    const std::string shown = Excerpt(line, 40);
    if (IsKeywordLine(line)) {
      diagnostics_.Warning(file_, number,
                           Fill(Tr("\"{1}\" is neither an option nor the ANSWER line; Aiken "
                                   "has no such line, so it is ignored"),
                                {shown}));
      return;
    }
    diagnostics_.Error(file_, number,
                       Fill(Tr("\"{1}\" after the options is neither an option (\"B) text\") nor "
                               "the ANSWER line; an option must stand on one line"),
                            {shown}));
    broken_ = true;
  }

  void Answer(std::string_view letter, int number) {
    const Option* right = nullptr;
    if (letter.size() == 1) {
      for (const auto& o : options_) {
        if (o.letter == letter[0]) right = &o;
      }
    }
    if (options_.empty()) {
      diagnostics_.Error(file_, number, Tr("an ANSWER line but no options A), B), ... before it"));
    } else if (right == nullptr) {
      diagnostics_.Error(file_, number,
                         Tr("ANSWER must name one of the options (a capital letter such as B)"));
    } else if (!broken_) {
      SourceQuestion q;
      q.text = text_;
      q.line = questionLine_;
      q.ordinal = questionsMet_;
      for (const auto& o : options_) {
        q.answers.push_back(SourceAnswer{o.text, &o == right ? 100.0 : 0.0, o.line});
      }
      bank_.questions.push_back(std::move(q));
    }
    Reset();
  }

  // A blank line (its number) or the end of the file (0): a question begun
  // must be complete.
  void Unfinished(int number) {
    if (questionLine_ != 0) {
      diagnostics_.Error(file_, questionLine_,
                         number == 0
                             ? Tr("this question has no \"ANSWER: X\" line before the end of the "
                                  "file")
                             : Fill(Tr("this question has no \"ANSWER: X\" line before the blank "
                                       "line on line {1}"),
                                    {std::to_string(number)}));
    }
    Reset();
  }

  void Reset() {
    questionLine_ = 0;
    text_.clear();
    options_.clear();
    firstLineOf_.fill(0);
    broken_ = false;
  }

  const std::string& file_;
  Diagnostics& diagnostics_;
  SourceBank bank_;
  int questionLine_ = 0;
  std::string text_;
  std::vector<Option> options_;
  std::array<int, 26> firstLineOf_{};  // of the options A to Z; 0 for none yet
  bool broken_ = false;
  int questionsMet_ = 0;  // questions begun so far, whatever became of them
};

}  // namespace

SourceBank ParseAiken(std::string_view utf8, const std::string& fileName,
                      Diagnostics& diagnostics) {
  AikenParser parser(fileName, diagnostics);
  return parser.Parse(utf8);
}

}  // namespace exam::admin
