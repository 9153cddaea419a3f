/*
 * Writes the records of a bank as a Moodle quiz and checks that such a quiz builds back into the
 * same bank. Each record becomes one multiple-choice question: its texts pass through the layout
 * code to regain their source form, and its answer values are rescaled against the best answer,
 * then moved to the nearest fraction Moodle allows. Moves that change a value are reported as
 * warnings and do not stop the export.
 */
#include "admin/banks/moodle_xml_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "admin/banks/layout.h"
#include "admin/banks/show.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/sources/moodle_xml_parser.h"
#include "base/cp866.h"
#include "records/bank_format.h"

namespace exam::admin {
namespace {

// Two fractions this close are the same: Moodle's own are written to five
// decimals.
constexpr double kSameFraction = 1e-4;

// The node receives raw text; pugixml escapes markup characters when the document is saved.
void AddText(pugi::xml_node holder, const std::string& utf8) {
  holder.append_attribute("format") = "plain_text";
  holder.append_child("text").text() = utf8.c_str();
}

void AddValue(pugi::xml_node question, const char* name, const std::string& value) {
  question.append_child(name).text() = value.c_str();
}

// The lines are cut to the width the station keeps, so text beyond it does not reach the XML.
std::string AnswerText(const RawRecord& r, int k) {
  const AnswerLines answer = {r.AnswerLine[2 * k - 1].substr(0, kLineWidth),
                              r.AnswerLine[2 * k].substr(0, kLineWidth)};
  return SourceUtf8(AnswerSourceText(answer));
}

}  // namespace

// Starts from "0" and takes another fraction only when it is closer by more than half of
// kSameFraction, so on a tie the one tried first stays. For 85 it goes through 100 and 90 to
// 83.33333; for 95, which is as far from 100 as from 90, it stays at 100.
std::string NearestMoodleFraction(double percent) {
  std::string nearest = "0";
  double distance = std::fabs(percent);
  for (const std::string_view allowed : kMoodleFractions) {
    for (const double sign : {1.0, -1.0}) {
      const double value = sign * std::stod(std::string(allowed));
      if (std::fabs(percent - value) < distance - kSameFraction / 2) {
        distance = std::fabs(percent - value);
        nearest.assign(allowed);
        // The sign is added to the table's own spelling; zero is left out so that "-0" cannot
        // appear.
        if (sign < 0 && value != 0) nearest.insert(nearest.begin(), '-');
      }
    }
  }
  return nearest;
}

std::string BankAsMoodleXml(const std::vector<RawRecord>& records, std::string_view bankName,
                            const LineIndex& lines, const std::string& fileName,
                            Diagnostics& diagnostics) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  std::string comment =
      Fill(Tr("{1} as Moodle XML. Build it back with: examctl bank build FILE.xml -o {1}"),
           {std::string(bankName)});
  // The blanks keep the text clear of the comment marks; XML does not allow a comment to end in a
  // hyphen before its closing mark.
  comment.insert(comment.begin(), ' ');
  comment.push_back(' ');
  doc.append_child(pugi::node_comment).set_value(comment.c_str());
  pugi::xml_node quiz = doc.append_child("quiz");
  for (std::size_t p = 0; p < records.size(); ++p) {
    const RawRecord& r = records[p];
    const std::string name = Fill(Tr("question {1}"), {std::to_string(p + 1)});
    const int line = lines.LineOf(r.QuestionLineOffset[1]);
    pugi::xml_node question = quiz.append_child("question");
    question.append_attribute("type") = "multichoice";
    question.append_child("name").append_child("text").text() = std::to_string(p + 1).c_str();
    QuestionLines text;
    // Record lines count from 1, the layout array from 0.
    for (int l = 1; l <= kQuestionLines; ++l) text[l - 1] = r.QuestionLine[l];
    AddText(question.append_child("questiontext"), SourceUtf8(QuestionSourceText(text)));

    const float weight = DecodeValue(r.WeightField);
    std::array<float, kAnswersPerQuestion + 1> score{};
    float best = 0;
    for (int k = 1; k <= kAnswersPerQuestion; ++k) {
      score[k] = DecodeValue(r.ValueField[k]) * weight;
      // best begins with answer 1, so it may be negative when every answer is; that case ends up
      // in the branch without a best.
      best = k == 1 ? score[k] : std::max(best, score[k]);
    }
    // Moodle wants one answer at 100 %: the best is it, and the question's
    // grade is what the best earns. Without a best worth anything the values
    // stand as they are, against the weight.
    const bool againstBest = best > 0;
    if (!againstBest) {
      diagnostics.Warning(fileName, line,
                          Fill(Tr("{1}: no answer earns anything, and Moodle wants one worth "
                                  "100 %; written with the values as they stand"),
                               {name}));
    }
    // Weight 2 with values .5, .25, 0, 0, 0 gives scores 1, .5, 0, 0, 0: the grade is 1 and the
    // fractions are 100, 50, 0, 0, 0. Without a positive best the grade is the weight, raised to 0
    // if it is negative.
    AddValue(question, "defaultgrade",
             DecimalText(againstBest ? static_cast<double>(best) : std::max(0.0, double{weight})));
    AddValue(question, "penalty", "0");
    AddValue(question, "hidden", "0");
    AddValue(question, "single", "true");
    // Shuffling is switched off so that the answers keep the bank's order.
    AddValue(question, "shuffleanswers", "0");
    AddValue(question, "answernumbering", "none");

    std::array<double, kAnswersPerQuestion + 1> percents{};
    for (int k = 1; k <= kAnswersPerQuestion; ++k) {
      percents[k] =
          againstBest ? 100.0 * score[k] / best : 100.0 * double{DecodeValue(r.ValueField[k])};
    }
    // Empty answers written as 0 % at the end are left out: the build adds
    // them again, and Moodle drops an answer without text.
    int kept = kAnswersPerQuestion;
    while (kept > 0 && percents[kept] == 0 && AnswerText(r, kept).empty()) --kept;
    // Blank answers before the last one kept are still written, or the answers after them would
    // move up a place.
    for (int k = 1; k <= kept; ++k) {
      const double percent = percents[k];
      const std::string fraction = NearestMoodleFraction(percent);
      // One third gives 33.3333..., within the tolerance of 33.33333, and passes quietly; 35 %
      // becomes 33.33333 with a warning.
      if (std::fabs(std::stod(fraction) - percent) > kSameFraction) {
        diagnostics.Warning(
            fileName, line,
            Fill(Tr("{1}, answer {2}: {3} % is not a fraction Moodle allows; written as the "
                    "nearest it does, {4} %"),
                 {name, std::to_string(k), DecimalText(percent), fraction}));
      }
      pugi::xml_node answer = question.append_child("answer");
      answer.append_attribute("fraction") = fraction.c_str();
      AddText(answer, AnswerText(r, k));
    }
  }
  std::ostringstream out;
  // The declaration added above is the one written; pugixml supplies its own only when a document
  // has none.
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

std::optional<int> MoodleXmlRebuildDifference(std::string_view bankBytes, std::string_view xml) {
  // Messages from parsing are dropped, as the result is the comparison alone.
  Diagnostics ignored;
  return RebuildDifference(bankBytes, ParseMoodleXml(xml, "", ignored));
}

}  // namespace exam::admin
