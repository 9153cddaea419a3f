// Sources shaped like the files teachers and Moodle really write: GIFT
// saved as .txt, HTML texts with entities, Markdown, multiple-answer
// questions, Aiken without spaces, a CP1251 file. Each builds the bank it
// means or gives the one message that says what to do.
#include <gtest/gtest.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/banks/bank_commands.h"
#include "admin/banks/show.h"
#include "admin/banks/station_read.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::GiftQuestions;

// Seven more questions, each in the shape of the case, so that a bank can
// be built.
std::string MoodleGiftQuestions() {
  // The case puts this text after its own question, so the category line stands in the middle of
  // the source and the reader has to get past it there.
  std::string out =
      "// question: 0  name: Switch category to $course$/top/По умолчанию\n"
      "$CATEGORY: $course$/top/По умолчанию\n\n";
  for (int n = 1; n <= 7; ++n) {
    const std::string k = std::to_string(n);
    out += "// question: 10" + k + "  name: Вопрос " + k + "\n::Вопрос " + k +
           "::[html]<p>Вопрос " + k + "</p>{\n\t=<p>верно</p>\n\t~<p>неверно</p>\n}\n\n";
  }
  return out;
}

// Nothing stands between the bracket and the answer's text: the third question reads Вопрос 3,
// A)да, B)нет, ANSWER: A. The blank line at the end of each keeps it apart from the next.
std::string AikenQuestions() {
  std::string out;
  for (int n = 1; n <= 7; ++n) {
    out += "Вопрос " + std::to_string(n) + "\nA)да\nB)нет\nANSWER: A\n\n";
  }
  return out;
}

std::string XmlQuiz(const std::string& first) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + first;
  for (int n = 1; n <= 7; ++n) {
    // With single set to true and the whole fraction on one answer, these are not skipped as the
    // multiple-answer question before them is, and a bank can still be built.
    out += "<question type=\"multichoice\"><questiontext format=\"html\"><text>Вопрос " +
           std::to_string(n) +
           "</text></questiontext><single>true</single>"
           "<answer fraction=\"100\"><text>да</text></answer>"
           "<answer fraction=\"0\"><text>нет</text></answer></question>\n";
  }
  return out + "</quiz>\n";
}

// An answer as `bank show` lists it.
std::string Listed(int k, const std::string& value, const std::string& text) {
  // The value is padded to nine columns: 0.5 gets six spaces before it, 1 gets eight. It may have
  // nine characters at most, because the subtraction is unsigned and would wrap round to a huge
  // count. The closing newline makes a match reach the end of the answer, so a leftover tag or
  // feedback behind the text fails the case.
  return "  " + std::to_string(k) + ")" + std::string(9 - value.size(), ' ') + value + "  " + text +
         "\n";
}

struct Case {
  std::string name;
  std::string file;
  std::string source;
  // What RunBankBuild must return. Anything but 0 ends the case after the checks of stderr, and
  // its listing is not looked at.
  int status;
  std::vector<std::string> messages;  // each on stderr exactly once
  std::vector<std::string> listing;   // each in the listing of the bank built
  bool alone = false;                 // the messages are all there is on stderr
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RealWorldSourcesTest, EachBuildsWhatItMeansOrSaysWhy) {
  // Given as byte escapes because the rest of this source is UTF-8. The bytes cannot pass for
  // UTF-8: D1 opens a two-byte sequence there, and EA is no continuation byte.
  const std::string cp1251 =
      "\xD1\xEA\xEE\xEB\xFC\xEA\xEE \xE1\xE8\xF2? {=8 ~4}\n\n";  // "Сколько бит?"
  // The first case covers the weights: an answer marked = is listed as 1, a plain ~ as 0 and ~%50%
  // as 0.5.
  const Case cases[] = {
      {"Moodle's GIFT export, saved as .txt",
       "questions.gift.txt",
       "// question: 1  name: Версия\n"
       "::Версия::[html]<p>Когда вышла версия&nbsp;3.0?</p>{\n"
       "\t~<p><span style\\=\"font-size\\: 14px;\">November 2015</span><br></p>\n"
       "\t=<p>May 2015</p>\n"
       "\t~%50%[plain]почти <b>\n"
       "\t~<p>никогда</p>#<p>[html]отзыв</p>\n"
       "}\n\n" +
           MoodleGiftQuestions(),
       0,
       {},
       {"  | Когда вышла версия 3.0?\n", Listed(1, "0", "November 2015"),
        Listed(2, "1", "May 2015"), Listed(3, "0.5", "почти <b>"), Listed(4, "0", "никогда")}},
      {"[html] entities, typographic characters written plainly, one warning",
       "entities.gift",
       "[html]<p>It&rsquo;s &le; 5 &minus; 2 &ndash; &laquo;ok&raquo;?</p>{=<b>да</b>&hellip; "
       "~нет &mdash; нет}\n\n" +
           GiftQuestions(7),
       0,
       {"question 1: characters CP866 lacks are written in plain forms: ’ as ', ≤ as <=, − as -, – "
        "as -, « as \", » as \", … as ..., — as -"},
       {"  | It's <= 5 - 2 - \"ok\"?\n", Listed(1, "1", "да..."), Listed(2, "0", "нет - нет")}},
      {"[markdown] loses its marks; an answer's own marker wins",
       "markdown.gift",
       "[markdown]Что такое **байт** и `bit`?{=8 [бит](https://x.ru) ~[plain]**4** бита}\n\n" +
           GiftQuestions(7),
       0,
       {},
       {"  | Что такое байт и bit?\n", Listed(1, "1", "8 бит"), Listed(2, "0", "**4** бита")}},
      {"GIFT multiple-answer question skipped",
       "colours.gift",
       "Какие цвета основные? {~%50%красный ~%50%синий ~%-100%чёрный}\n\n" + GiftQuestions(7),
       0,
       {"colours.gift:1: warning: a multiple-answer question (no '=' answer"},
       {"  | Вопрос 1\n"}},
      {"XML multiple-answer question skipped, HTML answers read",
       "quiz.xml",
       XmlQuiz(
           "<question type=\"multichoice\"><questiontext format=\"html\"><text>Цвета?</text>"
           "</questiontext><single>false</single>"
           "<answer fraction=\"50\"><text>красный</text></answer></question>\n"
           "<question type=\"multichoice\"><questiontext format=\"plain_text\"><text>a &lt;b&gt;"
           "</text></questiontext><answer fraction=\"100\" format=\"html\"><text><![CDATA[<p>"
           "<span style=\"font-size: 14px;\">November&nbsp;2015</span><br></p>]]></text>"
           "</answer><answer fraction=\"0\" format=\"markdown\"><text>**нет**</text></answer>"
           "</question>\n"),
       0,
       {"quiz.xml:3: warning: a multiple-answer question (<single>false</single>"},
       {"  | a <b>\n", Listed(1, "1", "November 2015"), Listed(2, "0", "нет")}},
      {"Aiken without spaces, saved as .txt",
       "aiken.txt",
       "Сколько бит в байте?\nA)4\nB.8\nC) 16\nANSWER: B\n\n" + AikenQuestions(),
       0,
       {},
       {"  | Сколько бит в байте?\n", Listed(1, "0", "4"), Listed(2, "1", "8"),
        Listed(3, "0", "16")}},
      {"CP1251: one message with the fix",
       "cp1251.txt",
       cp1251,
       1,
       {"cp1251.txt:1: error: the source is in CP1251 (Windows Cyrillic), not UTF-8; convert it "
        "with: iconv -f cp1251 -t utf-8 "},
       {},
       true},
      {"Aiken saved as .gift: the format tried and --format",
       "aiken.gift",
       "Сколько бит в байте?\nA) 4\nB) 8\nANSWER: B\n",
       1,
       {"aiken.gift: note: no question could be read: read as GIFT (from the extension .gift); "
        "if it is written in another format, name it with --format gift, aiken or xml"},
       {}},
      {"neither format",
       "notes.txt",
       "Просто заметки\n",
       1,
       {"notes.txt: cannot tell the format"},
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BuildRequest request;
    // The file keeps the case's own name because the extension takes part in choosing the format.
    // Messages are looked for as parts of the text, so the directory printed before the name does
    // not matter.
    request.source = dir.Write(c.file, c.source);
    request.output = (dir / "work1.dan").string();
    std::ostringstream err;
    EXPECT_EQ(RunBankBuild(request, err), c.status) << err.str();
    // A count of one fails for a repeated message as well as for a missing one.
    for (const auto& m : c.messages) EXPECT_EQ(Occurrences(err.str(), m), 1u) << err.str();
    // Unless alone is set, further lines on stderr go unnoticed, and a case with no messages
    // checks just the status and the listing. The count of newlines works as long as each message
    // is a single line.
    if (c.alone) {
      EXPECT_EQ(Occurrences(err.str(), "\n"), c.messages.size()) << err.str();
    }
    if (c.status != 0) continue;
    // Reading the written file back makes the listing show what was stored. A part may stand
    // anywhere in it; the order is not checked.
    const std::string listing = BankListing(ReadBankAsStation(dir.Read("work1.dan")).scan.Records);
    for (const auto& part : c.listing) EXPECT_NE(listing.find(part), std::string::npos) << listing;
  }
}

}  // namespace
}  // namespace exam::admin
