/*
 * Draws each question of a bank with the station's own screen code and adds proof notes: its
 * number, a legend, and a mark and score beside each answer. ReadProofBank turns the bytes into a
 * QuestionBank or refuses them, DrawProofPage makes one page, and that page is either shown by
 * PageThroughProof or collected by ProofPages. ProofText and ProofHtml then work from the
 * collected screens and need neither the bank nor a console. Bank questions, answers, rows and
 * columns count from 1, while the vectors of lines and pages count from 0.
 */
#include "admin/banks/proof_pages.h"

#include <algorithm>
#include <cmath>

#include "admin/banks/station_read.h"
#include "admin/core/line_index.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "console/key.h"
#include "exam/question_screen.h"
#include "ui/desk.h"

namespace exam::admin {
namespace {

// The rows of the five answers, two each: answer k on rows 10 + 2k and 11 + 2k.
constexpr int kFirstAnswerRow = kAnswerPlace.row;
// Five answers of two rows from row 12 end at row 12 + 10 - 1 = 21.
constexpr int kLastAnswerRow = kAnswerPlace.row + 2 * kAnswersPerQuestion - 1;
// Left of the answers window (column 4) inside the desk's frame (column 1),
// and right of its shadow (columns 76 and 77).
constexpr int kMarkColumn = 2;
// Scores take columns 78 and 79.
constexpr int kScoreColumn = 78;
// A score may run on to the answer's second row, which makes room for four characters in all.
constexpr int kScoreWidth = 2;
// Row 1 right of the countdown, row 25 right of the notice.
constexpr int kNumberFrom = 25;
constexpr int kLegendFrom = 44;

constexpr ColorPair kRightColors{PcColor::White, PcColor::Green};
constexpr ColorPair kPartlyColors{PcColor::Black, PcColor::Brown};
constexpr ColorPair kWrongColors{PcColor::White, PcColor::Red};
constexpr ColorPair kNoteColors{PcColor::LightGray, PcColor::Black};
constexpr ColorPair kLastColors{PcColor::Yellow, PcColor::Black};

// A console that draws into its model only.
class PaperBackend : public ConsoleBackend {
 public:
  // Nothing is sent anywhere: ProofPages takes the finished screen from the console itself.
  void Present(const ScreenModel&) override {}
  std::vector<Key> ReadKeys(std::optional<double>) override { return {}; }
  void Bell() override {}
  WallTime Now() override { return {}; }
  double SteadySeconds() override { return 0; }
};

// Thrown by the console's failure handler in ProofPages to leave the drawing of one page. It
// carries nothing, as the loop that catches it knows the question.
struct DrawFailure {};

// value x weight in at most four characters: "1", ".5", "-.25", "1.5";
// rounded to fewer decimals when it is longer.
std::string ScoreText(float score) {
  // Tries two decimals, then one, then none, until the text fits. 12.75 is too long with two and
  // becomes "12.8"; -0.125 rounds to -0.13 and is written "-.13".
  for (const double scale : {100.0, 10.0, 1.0}) {
    std::string text = DecimalText(std::round(static_cast<double>(score) * scale) / scale);
    // A small negative score may round to minus zero, which would look like a penalty.
    if (text == "-0") text = "0";
    if (text.starts_with("0.")) text.erase(0, 1);
    if (text.starts_with("-0.")) text.erase(1, 1);
    if (text.size() <= 2 * kScoreWidth || scale == 1.0) return text.substr(0, 2 * kScoreWidth);
  }
  return {};
}

void WriteAt(TextConsole& console, int row, int column, ColorPair colors, std::string_view text) {
  console.SetColor(colors);
  console.MoveCursor(row, column);
  console.Write(text);
}

// A note in UTF-8, in CP866, ending at column 80 and starting no further
// left than from.
void WriteRightAligned(TextConsole& console, int row, int from, ColorPair colors,
                       const std::string& utf8) {
  // Converted before it is measured, because in CP866 a character is one byte and fills one cell.
  std::string text = Utf8ToCp866(utf8);
  // From column 25 there are 80 - 25 + 1 = 56 cells. A longer note loses its end, so it cannot run
  // over the station's own text to its left.
  const auto room = static_cast<std::size_t>(kColumns - from + 1);
  if (text.size() > room) text.resize(room);
  // A note of 10 characters starts at column 71.
  WriteAt(console, row, kColumns - static_cast<int>(text.size()) + 1, colors, text);
}

void DrawNotes(TextConsole& console, const QuestionBank& bank, int number) {
  // The last question is in the bank but is never asked, so its note says so in another colour.
  const bool last = number == bank.QuestionCount;
  const std::string count = std::to_string(bank.QuestionCount);
  WriteRightAligned(
      console, 1, kNumberFrom, last ? kLastColors : kNoteColors,
      Fill(last ? Tr("Question {1} of {2}, the last: never asked") : Tr("Question {1} of {2}"),
           {std::to_string(number), count}));
  WriteRightAligned(console, kRows, kLegendFrom, kNoteColors,
                    Tr("+ right  ~ partly right  - wrong"));

  const float weight = bank.QuestionWeight[number];
  float best = 0;
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    const float score = bank.AnswerValue[number][k] * weight;
    // All scores are needed before the first mark is drawn, hence two passes over the answers.
    best = k == 1 ? score : std::max(best, score);
  }
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    const float score = bank.AnswerValue[number][k] * weight;
    // Answers that tie for the best are all marked right. Weight 2 with values 1, .5 and 0 gives 2
    // "+", 1 "~" and 0 "-"; a negative score is marked wrong too.
    const bool right = score > 0 && score == best;
    const bool partly = score > 0 && !right;
    const ColorPair colors = right ? kRightColors : partly ? kPartlyColors : kWrongColors;
    const int row = kFirstAnswerRow + 2 * (k - 1);
    WriteAt(console, row, kMarkColumn, colors, right ? "+" : partly ? "~" : "-");
    const std::string text = ScoreText(score);
    if (text.size() <= kScoreWidth) {
      // A short score is set to the right: "1" stands in column 79, ".5" in 78 and 79.
      WriteAt(console, row, kScoreColumn + kScoreWidth - static_cast<int>(text.size()), colors,
              text);
    } else {
      // "-.25" is split into "-." on the answer's first row and "25" on its second.
      WriteAt(console, row, kScoreColumn, colors, text.substr(0, kScoreWidth));
      WriteAt(console, row + 1, kScoreColumn, colors, text.substr(kScoreWidth));
    }
  }
}

// The first question line of number that is longer than the station can
// centre, or 1.
int FirstLongLine(const QuestionBank& bank, int number) {
  // The limit is one less than the screen's width, 79 characters. The fallback of 1 points the
  // message at the question's first line when no line is over it.
  for (int l = 1; l <= kQuestionLines; ++l) {
    if (bank.QuestionText[number][l].size() > static_cast<std::size_t>(kColumns - 1)) return l;
  }
  return 1;
}

}  // namespace

std::optional<ProofBank> ReadProofBank(std::string_view bytes, const std::string& fileName,
                                       Diagnostics& diagnostics) {
  const StationBankReading reading = ReadBankAsStation(std::string(bytes));
  const LineIndex lines(bytes);
  const auto& records = reading.scan.Records;
  if (reading.readFailed) {
    // Current is the record being read when the failure came, so the error points at that
    // question's first line.
    diagnostics.Error(fileName, lines.LineOf(reading.scan.Current.QuestionLineOffset[1]),
                      Tr("the station cannot read this bank to its end and shows none of it "
                         "(see examctl bank check)"));
    return std::nullopt;
  }
  if (records.size() < static_cast<std::size_t>(kMinQuestions)) {
    // Steps back one byte so that the line named is the one just read, not the one after it. At
    // offset 0 it stays there, as the unsigned subtraction would wrap round.
    diagnostics.Error(fileName, lines.LineOf(reading.stopOffset == 0 ? 0 : reading.stopOffset - 1),
                      Fill(TrN("{1} question; the station needs at least 7 and shows none of them",
                               "{1} questions; the station needs at least 7 and shows none of them",
                               static_cast<unsigned long>(records.size())),
                           {std::to_string(records.size())}));
    return std::nullopt;
  }
  ProofBank proof;
  proof.bank = std::make_unique<QuestionBank>();
  for (std::size_t p = 0; p < records.size(); ++p) {
    // The bank numbers its questions from 1, so records[0] becomes question 1. Its line is pushed
    // in the same turn, which keeps lines[n - 1] matched to question n.
    StoreRecord(*proof.bank, static_cast<int>(p) + 1, records[p]);
    proof.lines.push_back(lines.LineOf(records[p].QuestionLineOffset[1]));
  }
  // The notes, the pager and ProofPages all take their count from here.
  proof.bank->QuestionCount = static_cast<int>(records.size());
  return proof;
}

// The order matters: the desk is drawn with the settings as they start, and UseTestColors changes
// them before the question is drawn. Fresh settings for each page keep one page's colours from
// reaching the next desk.
void DrawStationScreen(TextConsole& console, const QuestionBank& bank, int number) {
  DrawingSettings settings;
  DrawDesk(console, settings);
  ShowTestNotice(console);
  UseTestColors(settings);
  ShowOfferedQuestion(console, settings, bank, 1, number);
}

// The notes go on last, so that the station's drawing cannot cover them.
void DrawProofPage(TextConsole& console, const QuestionBank& bank, int number) {
  DrawStationScreen(console, bank, number);
  DrawNotes(console, bank, number);
}

// Redraws after every key, even one it does not know. The bank must hold at least one question, or
// the bounds of the clamp would cross; ReadProofBank refuses banks that small.
void PageThroughProof(TextConsole& console, const QuestionBank& bank) {
  const int count = bank.QuestionCount;
  int number = 1;
  while (true) {
    DrawProofPage(console, bank, number);
    console.AwaitKey();
    const KeyText key = console.PollKey();
    if (key == "q" || key == "Q" || key == kEscText) return;
    // Keys without a character arrive as two bytes, a zero and then the scan code. The test for
    // length keeps ordinary one-byte keys out of this branch.
    if (key.size() == 2 && key[0] == '\0') {
      const auto code = static_cast<std::uint8_t>(key[1]);
      if (code == scan::PgDn || code == scan::Down || code == scan::Right) ++number;
      if (code == scan::PgUp || code == scan::Up || code == scan::Left) --number;
      if (code == scan::Home) number = 1;
      if (code == scan::End) number = count;
    } else if (key == " " || key == kEnterText) {
      ++number;
    } else if (key == kBackspaceText || key == "\x7f") {
      --number;
    }
    // Moving past either end stays on the first or last question, so the steps above need no
    // checks of their own.
    number = std::clamp(number, 1, count);
  }
}

// Answers for the whole area set aside for notes, not for what one page fills: row 1 counts from
// column 25 even under a short note. It must be kept in step with DrawNotes.
bool IsProofNoteCell(int row, int column) {
  if (row == 1) return column >= kNumberFrom;
  if (row == kRows) return column >= kLegendFrom;
  if (row < kFirstAnswerRow || row > kLastAnswerRow) return false;
  return (column >= kMarkColumn && column < kMarkColumn + 2) ||
         (column >= kScoreColumn && column < kScoreColumn + kScoreWidth);
}

std::optional<std::vector<ScreenModel>> ProofPages(const ProofBank& proof,
                                                   const std::string& fileName,
                                                   Diagnostics& diagnostics) {
  PaperBackend paper;
  TextConsole console(paper);
  // A question line too long for the window moves the cursor off the
  // screen, which the station stops on.
  console.SetFailureHandler([](TextConsole&) { throw DrawFailure{}; });
  std::vector<ScreenModel> pages;
  bool failed = false;
  for (int n = 1; n <= proof.bank->QuestionCount; ++n) {
    try {
      DrawProofPage(console, *proof.bank, n);
      // The vector keeps its own copy of the screen, as the same console draws the next page over
      // it.
      pages.push_back(console.Screen());
    } catch (const DrawFailure&) {
      const int line =
          proof.lines[static_cast<std::size_t>(n - 1)] + FirstLongLine(*proof.bank, n) - 1;
      diagnostics.Error(fileName, line,
                        Fill(Tr("question {1} cannot be shown: its line is too long for the "
                                "question window, and the station stops on it with a read error "
                                "(see examctl bank check)"),
                             {std::to_string(n)}));
      // The loop goes on, so one run reports every question that cannot be drawn; the pages
      // already made are then dropped.
      failed = true;
    }
  }
  if (failed) return std::nullopt;
  return pages;
}

std::string ProofText(const std::vector<ScreenModel>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // An empty line parts the pages; there is none before the first or after the last.
    if (p > 0) out += '\n';
    for (int row = 1; row <= kRows; ++row) out += RowText(pages[p], row) + '\n';
  }
  return out;
}

namespace {

// The PC's sixteen text colours as the VGA shows them.
constexpr std::string_view kPalette[] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// Going byte by byte is sound in UTF-8, where the bytes of longer characters never equal these
// three signs. Quotes are left alone, so the result fits element text but not attribute values.
void AppendEscaped(std::string& out, const std::string& utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out.push_back(c);
    }
  }
}

}  // namespace

std::string ProofHtml(const std::vector<ScreenModel>& pages, std::string_view title) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendEscaped(out, std::string(title));
  // Each page breaks after itself in print except the last, which would otherwise leave an empty
  // sheet.
  out +=
      "</title>\n<style>\n"
      "body { margin: 1em; }\n"
      "pre { font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", monospace; "
      "font-size: 11pt; line-height: 1; margin: 0 0 1em 0; display: inline-block; "
      "-webkit-print-color-adjust: exact; print-color-adjust: exact; "
      "break-after: page; page-break-after: always; }\n"
      "pre:last-child { break-after: auto; page-break-after: auto; }\n"
      "</style>\n</head>\n<body>\n";
  for (const ScreenModel& page : pages) {
    out += "<pre>";
    for (int row = 1; row <= kRows; ++row) {
      // Cuts the row into runs of cells with the same two colours, one span each: a row in a
      // single pair of colours is one span over columns 1 to 80. The next run starts right after
      // the last, so no cell is lost or repeated.
      int column = 1;
      while (column <= kColumns) {
        const Cell& first = page.At(row, column);
        int end = column;
        while (end + 1 <= kColumns && page.At(row, end + 1).fg == first.fg &&
               page.At(row, end + 1).bg == first.bg) {
          ++end;
        }
        out += "<span style=\"color:";
        // The mask keeps the index within the sixteen entries of the palette.
        out += kPalette[first.fg & 15];
        out += ";background:";
        out += kPalette[first.bg & 15];
        out += "\">";
        // The run is cut out while a cell is still one byte, and then converted and escaped, so
        // that no character is split.
        AppendEscaped(out, Cp866ToUtf8(RowBytes(page, row, column, end)));
        out += "</span>";
        column = end + 1;
      }
      out += '\n';
    }
    out += "</pre>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace exam::admin
