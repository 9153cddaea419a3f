/*
 * Reads a Moodle XML export into a SourceBank. The whole text is parsed by pugixml first; then one
 * pass over the questions under <quiz> either adds a question to the bank, records it as skipped,
 * or reports an error and drops it. Byte offsets kept by pugixml are turned into line numbers
 * through a LineIndex over the same text, so each message points into the teacher's file. Skipped
 * questions are gathered during the pass and handed to SaySkipped once it is over.
 */
#include "admin/sources/moodle_xml_parser.h"

#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>

#include "admin/core/line_index.h"
#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/sources/html_text.h"
#include "admin/sources/question_names.h"
#include "admin/sources/text_format.h"

namespace exam::admin {
namespace {

// The text of a Moodle text element, in its format (HTML when it names
// none), with the pictures it shows added to pictures.
std::string ElementText(const pugi::xml_node& holder, std::vector<std::string>& pictures) {
  // pugixml answers a missing child with a null node whose value is "", so an element without
  // <text>, or a question without <questiontext>, gives an empty text instead of failing.
  const std::string text = holder.child("text").child_value();
  return CollapseBlanks(
      TextInFormat(text, XmlTextFormat(holder.attribute("format").as_string("html")), &pictures));
}

// words holds the untranslated text, marked by TrLater because the table is constexpr; TypeInWords
// translates it with Tr when it is needed.
struct TypeWords {
  std::string_view type;
  const char* words;
};

// Moodle's question types a bank cannot hold, in words for the count of
// them; any other type is named as the file names it.
constexpr TypeWords kOtherTypes[] = {
    {"truefalse", TrLater("true/false")},
    {"shortanswer", TrLater("short answer")},
    {"matching", TrLater("matching")},
    {"numerical", TrLater("numerical")},
    {"essay", TrLater("essay")},
    {"calculated", TrLater("calculated")},
    {"calculatedsimple", TrLater("calculated")},
    {"calculatedmulti", TrLater("calculated")},
    {"multianswer", TrLater("embedded answers (Cloze)")},
    {"ddwtos", TrLater("drag and drop")},
    {"ddimageortext", TrLater("drag and drop")},
    {"ddmarker", TrLater("drag and drop")},
    {"gapselect", TrLater("select missing words")},
    {"ordering", TrLater("ordering")},
    {"random", TrLater("random")},
    {"randomsamatch", TrLater("random short-answer matching")},
};

// Several types share the same words, so "calculated" and "calculatedmulti" read alike in the
// messages. An unknown type comes straight from the source, so its control characters are taken
// out before it is shown.
std::string TypeInWords(const std::string& type) {
  for (const auto& t : kOtherTypes) {
    if (t.type == type) return Tr(t.words);
  }
  return WithoutControls(type);
}

// The old export's picture of a question, <image>file</image> (with its
// bytes in <image_base64>).
void AddOldPicture(const pugi::xml_node& question, std::vector<std::string>& pictures) {
  // A file name wins over the embedded bytes. When there are only bytes, the tag itself stands in
  // as the name, so the picture is still noted.
  const std::string_view file = TrimBlanks(question.child("image").child_value());
  if (!file.empty()) {
    pictures.push_back(PictureName(file));
  } else if (question.child("image_base64")) {
    pictures.push_back("<image_base64>");
  }
}

}  // namespace

SourceBank ParseMoodleXml(std::string_view utf8, const std::string& fileName,
                          Diagnostics& diagnostics) {
  SourceBank bank;
  const LineIndex lines(utf8);
  // The line of the last byte; an empty source has none, so offset 0 is asked for instead of
  // letting size() - 1 wrap around. It is set before parsing, so the banks returned after an error
  // carry it too.
  bank.lastLine = lines.LineOf(utf8.empty() ? 0 : utf8.size() - 1);
  pugi::xml_document doc;
  // Naming the encoding keeps pugixml from guessing and converting, so its offsets count bytes of
  // utf8 and fit the LineIndex.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    diagnostics.Error(fileName, lines.LineOf(static_cast<std::size_t>(parsed.offset)),
                      Fill(Tr("not well-formed XML: {1}"), {parsed.description()}));
    return bank;
  }
  const pugi::xml_node quiz = doc.child("quiz");
  if (!quiz) {
    diagnostics.Error(fileName, 1, Tr("not a Moodle XML export: there is no <quiz> element"));
    return bank;
  }
  // offset_debug gives a node's place in the parsed buffer, which holds the same bytes as utf8.
  auto lineOf = [&](const pugi::xml_node& node) {
    return lines.LineOf(static_cast<std::size_t>(node.offset_debug()));
  };
  int met = 0;  // the questions so far, whatever became of them
  std::vector<SkippedQuestion> skipped;
  for (const pugi::xml_node question : quiz.children("question")) {
    const std::string type = question.attribute("type").as_string();
    const int line = lineOf(question);
    if (type == "category") continue;
    // Categories and descriptions take no number, while skipped and faulty questions do. For a
    // category, a multichoice, a description, an essay and a multichoice, the last one is question
    // 3.
    if (type != "description") ++met;
    const std::string title = TitleText(question.child("name").child("text").child_value());
    if (type != "multichoice") {
      const std::string message =
          Fill(Tr("a question of type \"{1}\"; only multiple-choice questions go into a bank, "
                  "so it is skipped"),
               {WithoutControls(type)});
      // A description is text between questions, not a question.
      if (type == "description") {
        // Warned about at once and kept out of the skipped list, so it is not counted as a lost
        // question.
        diagnostics.Warning(fileName, line, message);
      } else {
        SkipQuestion(bank, skipped, {line, message, TypeInWords(type), QuestionId(title, met), {}});
      }
      continue;
    }
    // An absent <single>, or any value but these two, lets the question through as one with a
    // single answer.
    const std::string single(TrimBlanks(question.child("single").child_value()));
    if (single == "false" || single == "0") {
      SkipQuestion(bank, skipped,
                   {line,
                    Tr("a multiple-answer question (<single>false</single>, so students tick "
                       "several); the station takes one answer, so it is skipped"),
                    Tr("multiple answer"),
                    QuestionId(title, met),
                    {}});
      continue;
    }
    SourceQuestion q;
    q.line = line;
    q.title = title;
    q.ordinal = met;
    // q.pictures gathers names from three places in turn: the question text, the old <image>
    // element, and each answer below.
    q.text = ElementText(question.child("questiontext"), q.pictures);
    AddOldPicture(question, q.pictures);
    // Without <defaultgrade> the weight and its line keep the defaults of SourceQuestion. One that
    // is not a number drops the question, though its number in met stays used.
    if (const pugi::xml_node grade = question.child("defaultgrade")) {
      const auto weight = ParseDecimal(TrimBlanks(grade.child_value()));
      if (!weight) {
        diagnostics.Error(fileName, lineOf(grade),
                          Fill(Tr("defaultgrade \"{1}\" is not a number"), {grade.child_value()}));
        continue;
      }
      q.weight = *weight;
      q.weightLine = lineOf(grade);
    }
    // Set by an answer whose fraction cannot be read. The loop still goes on, so one run reports
    // every bad fraction of the question, and the question is left out afterwards.
    bool broken = false;
    for (const pugi::xml_node answer : question.children("answer")) {
      SourceAnswer a;
      a.line = lineOf(answer);
      // An answer without a fraction attribute counts as 0 percent, a wrong answer that costs
      // nothing.
      const std::string fraction = answer.attribute("fraction").as_string("0");
      const auto percent = ParseDecimal(TrimBlanks(fraction));
      if (!percent) {
        diagnostics.Error(
            fileName, a.line,
            Fill(Tr("the answer's fraction \"{1}\" is not a percentage"), {fraction}));
        broken = true;
        continue;
      }
      a.percent = *percent;
      a.text = ElementText(answer, q.pictures);
      q.answers.push_back(std::move(a));
    }
    // When bad fractions are the reason the list is empty, they have been reported already, and a
    // second error about missing answers would mislead.
    if (q.answers.empty() && !broken) {
      diagnostics.Error(fileName, line, Tr("a multiple-choice question without answers"));
      continue;
    }
    if (!broken) bank.questions.push_back(std::move(q));
  }
  SaySkipped(skipped, fileName, diagnostics);
  return bank;
}

}  // namespace exam::admin
