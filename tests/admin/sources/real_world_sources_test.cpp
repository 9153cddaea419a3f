// Sources shaped like the files teachers and Moodle really write: GIFT
// saved as .txt, HTML texts with entities, Markdown, multiple-answer
// questions, Aiken without spaces, a CP1251 file, pictures and TeX, extended
// Aiken, descriptions, banks of other question types, a bank too large and
// questions beyond the station's limits. Each builds the bank it means or
// gives the one message that says what to do, and drops nothing unsaid.
#include <gtest/gtest.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/banks/bank_commands.h"
#include "admin/banks/moodle_xml_export.h"
#include "admin/banks/show.h"
#include "admin/banks/station_read.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::GiftQuestion;
using fixtures::GiftQuestions;

// Seven more questions, each in the shape of the case, so that a bank can
// be built.
std::string MoodleGiftQuestions() {
  // The category switch comes first, as in an export, and must pass without becoming a question.
  // Seven questions are enough for a bank by themselves: where a case's own question is skipped,
  // as with the GIFT description, the build still succeeds on these alone.
  std::string out =
      "// question: 0  name: Switch category to $course$/top/По умолчанию\n"
      "$CATEGORY: $course$/top/По умолчанию\n\n";
  for (int n = 1; n <= 7; ++n) {
    const std::string k = std::to_string(n);
    // The empty line after the closing brace parts one question from the next. The answers hold
    // HTML without a mark of their own, because they take the format marked on the question.
    out += "// question: 10" + k + "  name: Вопрос " + k + "\n::Вопрос " + k +
           "::[html]<p>Вопрос " + k + "</p>{\n\t=<p>верно</p>\n\t~<p>неверно</p>\n}\n\n";
  }
  return out;
}

// No space follows the option letters, so a case that appends these also needs the tight form to
// be read seven more times.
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
  // The value is right-aligned in nine columns: "0.5" gets six spaces before it, "1" gets eight.
  // It must not be longer than nine characters, since the padding is an unsigned difference. The
  // newline at the end makes a match cover the whole answer text, not just its beginning.
  return "  " + std::to_string(k) + ")" + std::string(9 - value.size(), ' ') + value + "  " + text +
         "\n";
}

// One source file and what building it must give. Rows are filled by position and may stop after
// the listing, as the later members have defaults; a row that needs absent has to spell out alone
// and skipUnfit before it.
struct Case {
  std::string name;
  // The extension .gift or .xml settles the format, while .txt leaves it to the content, so the
  // .txt rows test that recognition too. The name also opens many of the expected messages.
  std::string file;
  std::string source;
  // The expected return value of the build; anything but 0 also means that no bank is read back,
  // so such a row leaves its listing empty.
  int status;
  std::vector<std::string> messages;  // each on stderr exactly once
  std::vector<std::string> listing;   // each in the listing of the bank built
  bool alone = false;                 // the messages are all there is on stderr
  bool skipUnfit = false;             // built with --skip-unfit
  // Guards against advice that would mislead, such as naming --format when the format was read
  // right and only the question types were unsuitable.
  std::vector<std::string> absent{};  // never on stderr
};

// A bank too large for the station, in Russian, each question with the two
// answers that give it a routine warning.
std::string LargeRussianBank(int count) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    out += "::Вопрос " + std::to_string(n) + "::Сколько будет " + std::to_string(n) +
           " + 1?{\n\t=" + std::to_string(n + 1) + "\n\t~" + std::to_string(n) + "\n}\n\n";
  }
  return out;
}

// No answers are written, which is enough for types that are skipped unread. The text goes in
// unescaped, so it must hold no XML markup characters.
std::string XmlQuestion(const std::string& type, const std::string& text) {
  return "<question type=\"" + type + "\"><questiontext format=\"html\"><text>" + text +
         "</text></questiontext></question>\n";
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count as well: "aa"
  // occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Every row is built in the same way as a bank command would do it, then judged by status and
// stderr. Rows that succeed go further: the bank is read as the station reads it, listed, exported
// to Moodle XML and compared with what that export rebuilds.
TEST(RealWorldSourcesTest, EachBuildsWhatItMeansOrSaysWhy) {
  // Written as byte escapes because letters typed here would be stored as UTF-8, and the row needs
  // input that is not.
  const std::string cp1251 =
      "\xD1\xEA\xEE\xEB\xFC\xEA\xEE \xE1\xE8\xF2? {=8 ~4}\n\n";  // "Сколько бит?"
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
       {"aiken.gift: error: no multiple-choice question found: read as GIFT (from the extension "
        ".gift); if it is written in another format, name it with --format gift, aiken or xml"},
       {}},
      {"150 questions: the error that refuses them stands beside the routine warnings, said once",
       "large.gift",
       LargeRussianBank(150),
       1,
       {"large.gift:501: error: 150 questions; a bank holds at most 100",
        "large.gift:1: warning: 150 questions have fewer than five answers; the station always "
        "shows five, so empty answers worth 0 are added: \"Вопрос 1\" (line 1), \"Вопрос 2\" "
        "(line 6), ",
        "\"Вопрос 10\" (line 46) and 140 more\n", "work1.dan: not written; 1 error, 2 warnings\n"},
       {},
       false,
       false,
       {"more warnings and notes"}},
      {"pictures in Moodle XML: <img> of a stored file, the old <image>; a formula",
       "pictures.xml",
       XmlQuiz("<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[<p>"
               "Что на схеме?</p><p><img src=\"@@PLUGINFILE@@/circuit%201.png\" alt=\"схема\" "
               "width=\"300\"></p>]]></text><file name=\"circuit 1.png\" path=\"/\" "
               "encoding=\"base64\">iVBORw0KGgo=</file></questiontext>"
               "<answer fraction=\"100\"><text>диод</text></answer>"
               "<answer fraction=\"0\"><text>резистор</text></answer></question>\n"
               "<question type=\"multichoice\"><questiontext format=\"html\"><text>Флаг?"
               "</text></questiontext><image>flags/ru.gif</image>"
               "<answer fraction=\"100\"><text>России</text></answer></question>\n"
               "<question type=\"multichoice\"><questiontext format=\"html\"><text>Чему "
               "равно $$\\frac{1}{2}$$?</text></questiontext>"
               "<answer fraction=\"100\"><text>0.5</text></answer></question>\n"),
       0,
       {"pictures.xml:3: warning: question 1 shows a picture (circuit 1.png) that a bank cannot "
        "hold: the station asks it without the picture; --skip-unfit leaves such questions out",
        "pictures.xml:4: warning: question 2 shows a picture (ru.gif)",
        "pictures.xml:5: warning: question 3 holds a TeX formula, \"$$\\frac{1}{2}$$\", which "
        "the station shows as raw TeX; --skip-unfit leaves such questions out"},
       {"  | Что на схеме?\n", "  | Чему равно $$\\frac{1}{2}$$?\n"}},
      {"a picture in Moodle's GIFT, a formula as Moodle's GIFT escapes it",
       "pictures.gift",
       "::Схема::[html]<p>Найдите ошибку</p><p><img src\\=\"@@PLUGINFILE@@/scheme.png\" "
       "alt\\=\"схема\"></p>{\n\t=<p>R1</p>\n\t~<p>R2</p>\n}\n\n"
       "::Степень::[html]<p>Чему равно \\\\(x^2\\\\) при x \\= 3?</p>{\n\t=9\n\t~6\n}\n\n" +
           MoodleGiftQuestions(),
       0,
       {"pictures.gift:1: warning: question \"Схема\" shows a picture (scheme.png)",
        "pictures.gift:6: warning: question \"Степень\" holds a TeX formula, \"\\(x^2\\)\"",
        "work1.dan: 9 questions, the station asks 8; 4 warnings\n"},
       {"  | Найдите ошибку\n", "  | Чему равно \\(x^2\\) при x = 3?\n"}},
      {"extended Aiken: a keyword line after the options is passed over, not glued to them",
       "extended.txt",
       "Сколько бит в байте?\nA) 4\nB) 8\nNUMBERING: 123\nANSWER: B\n\n" + AikenQuestions(),
       0,
       {"extended.txt:4: warning: \"NUMBERING: 123\" is neither an option nor the ANSWER line"},
       {Listed(2, "1", "8")}},
      {"Aiken: a stray line after the options is an error with its line",
       "stray.txt",
       "Сколько бит в байте?\nA) 4\nB) 8\nв одном байте\nANSWER: B\n\n" + AikenQuestions(),
       1,
       {"stray.txt:4: error: \"в одном байте\" after the options is neither an option"},
       {}},
      {"GIFT description from Moodle: skipped with a warning",
       "described.gift",
       "// question: 5  name: Введение\n::Введение::[html]<p>Вопросы о сетях.</p>\n\n" +
           MoodleGiftQuestions(),
       0,
       {"described.gift:2: warning: a text without an answer block {...} before the blank line "
        "on line 3, which Moodle takes for a description"},
       {"  | Вопрос 1\n"}},
      {"only other types in Moodle XML: counted by type, the format was read right",
       "other.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" +
           XmlQuestion("truefalse", "Земля круглая?") + XmlQuestion("truefalse", "Вода мокрая?") +
           XmlQuestion("shortanswer", "Столица?") + XmlQuestion("description", "Описание") +
           XmlQuestion("matching", "Сопоставьте") + "</quiz>\n",
       1,
       {"other.xml: error: no multiple-choice question found: the 4 questions read are of types "
        "the station cannot ask (true/false: 2; short answer: 1; matching: 1)"},
       {},
       false,
       false,
       {"--format"}},
      {"only other types in GIFT",
       "other.gift",
       "Земля круглая? {T}\n\nСколько? {#2}\n\nОпишите. {}\n",
       1,
       {"other.gift: error: no multiple-choice question found: the 3 questions read are of types "
        "the station cannot ask (true/false: 1; numerical: 1; essay: 1)"},
       {},
       false,
       false,
       {"--format"}},
      {"beyond the station's limits: refused, and --skip-unfit is named",
       "limits.gift",
       GiftQuestions(8) + "\nНеравенство: 1 ≠ 2, π ≠ 3, ✈ ≠ π? {=да ~нет}\n\n" +
           "Длинный ответ? {=" + std::string(150, 'x') + " ~нет}\n",
       1,
       {"limits.gift:65: error: question 9: '≠' (U+2260), 'π' (U+03C0), '✈' (U+2708) are not in "
        "CP866, so the station cannot show them; replace ≠ with <>, π with pi, ✈ with letters, "
        "digits or signs CP866 has",
        "limits.gift:67: error: question 10, answer 1 does not fit its 2 lines",
        "limits.gift: note: only 2 questions break the station's limits; --skip-unfit would "
        "leave them out and build the other 8"},
       {}},
      {"--skip-unfit: each left out with its line and reason, the rest built",
       "limits.gift",
       GiftQuestions(8) + "\nНеравенство: 1 ≠ 2? {=да ~нет}\n\n" + "Длинный ответ? {=" +
           std::string(150, 'x') + " ~нет}\n\n[html]Схема: <img src=\"s.png\"> {=a ~b}\n\n" +
           "Истина? {T}\n\n" + GiftQuestion(9),
       0,
       {"limits.gift:65: warning: left out: question 9: '≠' (U+2260) is not in CP866",
        "limits.gift:67: warning: left out: question 10, answer 1 does not fit its 2 lines",
        "limits.gift:69: warning: left out: question 11 shows a picture (s.png) that a bank "
        "cannot hold\n",
        "work1.dan: 9 questions, the station asks 8; 3 left out; 5 warnings\n"},
       {"  | Вопрос 8\n", "  | Вопрос 9\n"},
       false,
       true,
       {"error", "Неравенство"}},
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
    // Made anew for each row, since all rows write work1.dan and two share the name limits.gift;
    // it has to live until the bank has been read back.
    TempDir dir;
    BuildRequest request;
    request.source = dir.Write(c.file, c.source);
    request.output = (dir / "work1.dan").string();
    request.skipUnfit = c.skipUnfit;
    std::ostringstream err;
    EXPECT_EQ(RunBankBuild(request, err), c.status) << err.str();
    // Exactly one occurrence is required, so a message that is repeated fails just like one that
    // is absent.
    for (const auto& m : c.messages) EXPECT_EQ(Occurrences(err.str(), m), 1u) << err.str();
    for (const auto& a : c.absent) EXPECT_EQ(err.str().find(a), std::string::npos) << err.str();
    if (c.alone) {
      // Counting newlines shows that nothing else was printed. It works only while each message
      // listed in such a row belongs to a line of its own.
      EXPECT_EQ(Occurrences(err.str(), "\n"), c.messages.size()) << err.str();
    }
    // A refused build leaves no bank to list or export.
    if (c.status != 0) continue;
    // The listing comes from the written bytes as the station's reader takes them, not from
    // anything the builder returned, so a fault in writing would show here.
    const std::string listing = BankListing(ReadBankAsStation(dir.Read("work1.dan")).scan.Records);
    // Parts are looked for separately: neither their order nor further questions in the listing
    // matter.
    for (const auto& part : c.listing) EXPECT_NE(listing.find(part), std::string::npos) << listing;
    // Back to Moodle and built again: the same bank.
    const std::string bank = dir.Read("work1.dan");
    // Collects what the export has to say; the row is decided by the rebuilt bank alone.
    Diagnostics exported;
    const std::string xml = BankAsMoodleXml(ReadBankAsStation(bank).scan.Records, "work1.dan",
                                            LineIndex(bank), "work1.dan", exported);
    // No value means that the XML rebuilds to the same bank; otherwise the failure prints the
    // difference together with the XML.
    EXPECT_EQ(MoodleXmlRebuildDifference(bank, xml), std::nullopt) << xml;
  }
}

}  // namespace
}  // namespace exam::admin
