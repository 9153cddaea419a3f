/*
 * Two constant tables hold the same set of texts, one in Russian and one in English, and three
 * small functions hand out references to them. A caller takes one table and reads its members, so
 * the wording and the decimal point come from the same language. ReportTextsForLocale picks the
 * table by asking the message catalogue for a language code; the other two functions name their
 * table outright and leave the locale aside. Nothing here is built or changed at run time, so the
 * functions need no set-up on this side and keep no state between calls.
 */
#include "admin/report/report_texts.h"

#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// The initializers name their members and must stand in the order ReportTexts declares them, or
// the table doesn't compile. A member left out does compile and becomes an empty text, so a new
// member needs a line here and in kEnglish. Figures inside the wording are plain text that follows
// no constant: "27 %" in topShare and bottomShare repeats kGroupPercent, and changing that
// constant means editing both tables. The sign in noResult is the one gradebookNote explains to
// the reader, so the two change together. The notes write 0,70 with a comma, to agree with
// decimalPoint.
constexpr ReportTexts kRussian{
    .language = "ru",
    .decimalPoint = ',',
    .title = "Результаты тестирования",
    .madeFrom = "Источник",
    .made = "составлено",
    .noJournal = "журнала ответов рядом нет, поэтому нет и анализа вопросов",
    .test = "Тест",
    .allGroups = "Все группы",
    .group = "Группа",
    .count = "Число",
    .mean = "Среднее",
    .median = "Медиана",
    .lowest = "Низшая",
    .highest = "Высшая",
    .marks = "Распределение оценок",
    .students = "Студенты",
    .surname = "Фамилия",
    .mark = "Оценка",
    .date = "Дата",
    .items = "Анализ вопросов",
    .itemsNote =
        "Лёгкость — средний балл за вопрос в долях лучшего ответа; различение — "
        "корреляция балла за вопрос с баллом за остальные вопросы теста. Вопросы с "
        "замечаниями стоят первыми.",
    .number = "№",
    .question = "Вопрос",
    .asked = "Задан",
    .facility = "Лёгкость",
    .discrimination = "Различение",
    .answers = "Выбор ответов",
    .timeoutsEsc = "Не успели / Esc",
    .medianTime = "Медиана времени",
    .seconds = "с",
    .flags = "Замечания",
    .rightAnswer = "верный ответ",
    .scoresFromJournal = "Баллы ответов взяты из журнала: файл вопросника этой версии не найден.",
    .marksNotWritten =
        "Оценки, которые станция не смогла записать в student.rez (их нет в результатах выше)",
    .marksUnconfirmed = "Оценки, запись которых в student.rez диск не подтвердил",
    .nobodyRight = "никто не ответил верно",
    .everybodyRight = "все ответили верно",
    .negativeDiscrimination = "отрицательное различение: сильные студенты выбирают неверный ответ",
    .distractorNeverChosen = "неверный ответ ни разу не выбран",
    .partlyRightNeverChosen = "частично верный ответ ни разу не выбран",
    .rightLessThanDistractor = "верный ответ выбирают реже, чем другой",
    .fewAttempts = "меньше 10 попыток: цифры пока ненадёжны",
    .testFigures = "Тест в целом",
    .testFiguresNote =
        "Оценки: среднее, медиана, стандартное отклонение (n − 1), асимметрия и эксцесс "
        "(формы Moodle). Согласованность (CIC, α Кронбаха по пяти позициям теста), "
        "доля ошибки (ER) и стандартная ошибка (SE, в баллах и в процентах от 5) — как "
        "в статистике тестов Moodle; меньше трёх попыток — не считаются. По формуле "
        "Спирмена — Брауна — сколько вопросов дали бы согласованность 0,70 и 0,80.",
    .attempts = "Попыток",
    .sd = "СО",
    .skewness = "Асимметрия",
    .kurtosis = "Эксцесс",
    .consistency = "CIC",
    .errorRatio = "ER",
    .standardError = "SE",
    .questionsFor70 = "Вопросов для 0,70",
    .questionsFor80 = "Вопросов для 0,80",
    .uncertainTest = "ненадёжно: попыток меньше, чем вопросов, выпавших на позиции",
    .interval = "95 % интервал",
    .uncertainAsked = "задан меньше 20 раз: ненадёжно",
    .answer = "Ответ",
    .chosen = "Выбран",
    .topShare = "Сильные 27 %",
    .bottomShare = "Слабые 27 %",
    .pointBiserial = "r точечно-бисериальный",
    .noAnswer = "нет ответа",
    .checkKey = "сильные выбирают его чаще верного: проверьте ключ",
    .neverChosen = "никто не выбрал: неверный ответ не работает",
    .lessThanWrong = "выбирают реже, чем",
    .noResults = "Результатов нет.",
    .gradebook = "Ведомость",
    .gradebookNote =
        "По списку группы; у каждого теста лучшая из попыток. «—» — результата нет, "
        "хотя группа этот тест сдавала; пусто — группа его не сдавала.",
    .firstName = "Имя",
    .notListed = "Нет в списке группы",
    .noResult = "—",
    .notes = "Замечания",
};

// Member for member the counterpart of kRussian, so that code filling the page needs no case for
// the language. Some texts are fragments rather than sentences: lessThanWrong ends in "than"
// because the answers it compares with are to follow, as AnswerNote carries them for
// LessThanWrong. A new wording has to leave room for that ending. Figures in the notes use a point
// here, 0.70 where the Russian table has 0,70, in step with decimalPoint.
constexpr ReportTexts kEnglish{
    .language = "en",
    .decimalPoint = '.',
    .title = "Test results",
    .madeFrom = "From",
    .made = "made",
    .noJournal = "no answer journal beside it, so no item analysis",
    .test = "Test",
    .allGroups = "All groups",
    .group = "Group",
    .count = "Count",
    .mean = "Mean",
    .median = "Median",
    .lowest = "Lowest",
    .highest = "Highest",
    .marks = "Marks",
    .students = "Students",
    .surname = "Surname",
    .mark = "Mark",
    .date = "Date",
    .items = "Item analysis",
    .itemsNote =
        "Facility is the mean score on the question as a share of the best answer's; "
        "discrimination the correlation of the question's score with the rest of the "
        "test. Flagged questions come first.",
    .number = "No.",
    .question = "Question",
    .asked = "Asked",
    .facility = "Facility",
    .discrimination = "Discrimination",
    .answers = "Answers chosen",
    .timeoutsEsc = "Time-outs / Esc",
    .medianTime = "Median time",
    .seconds = "s",
    .flags = "Flags",
    .rightAnswer = "right answer",
    .scoresFromJournal =
        "Answer scores are taken from the journal: the bank file of this version is not at hand.",
    .marksNotWritten =
        "Marks the station could not write to student.rez (missing from the results above)",
    .marksUnconfirmed = "Marks written to student.rez without the disk confirming them",
    .nobodyRight = "nobody got it right",
    .everybodyRight = "everybody got it right",
    .negativeDiscrimination = "negative discrimination: strong students choose a wrong answer",
    .distractorNeverChosen = "a wrong answer never chosen",
    .partlyRightNeverChosen = "a partly right answer never chosen",
    .rightLessThanDistractor = "the right answer chosen less often than another",
    .fewAttempts = "fewer than 10 attempts: figures not yet reliable",
    .testFigures = "The test as a whole",
    .testFiguresNote =
        "Marks: mean, median, standard deviation (n − 1), skewness and kurtosis (Moodle's "
        "forms). The internal consistency (CIC, Cronbach's α over the test's five "
        "positions), error ratio (ER) and standard error (SE, in marks and in percent of 5) "
        "as Moodle's quiz statistics define them; not given below three attempts. "
        "Spearman–Brown: the questions a test would need for a consistency of 0.70 and 0.80.",
    .attempts = "Attempts",
    .sd = "SD",
    .skewness = "Skewness",
    .kurtosis = "Kurtosis",
    .consistency = "CIC",
    .errorRatio = "ER",
    .standardError = "SE",
    .questionsFor70 = "Questions for 0.70",
    .questionsFor80 = "Questions for 0.80",
    .uncertainTest = "uncertain: fewer attempts than the questions the positions drew",
    .interval = "95 % interval",
    .uncertainAsked = "asked fewer than 20 times: uncertain",
    .answer = "Answer",
    .chosen = "Chosen",
    .topShare = "Top 27 %",
    .bottomShare = "Bottom 27 %",
    .pointBiserial = "Point-biserial r",
    .noAnswer = "no answer",
    .checkKey = "the top group chooses it more than the right answer: check the key",
    .neverChosen = "nobody chose it: a distractor that does no work",
    .lessThanWrong = "chosen less often than",
    .noResults = "No results.",
    .gradebook = "Gradebook",
    .gradebookNote =
        "From the class list; for each test the best attempt. “—”: no result yet on a "
        "test the group took; blank: the group has not taken it.",
    .firstName = "First name",
    .notListed = "Not on the class list",
    .noResult = "—",
    .notes = "Notes",
};

}  // namespace

// Both tables are constants with static storage and their views point at string literals, so the
// reference, and a view copied out of it, stays valid as long as the program runs. The caller owns
// nothing and frees nothing.
const ReportTexts& RussianReportTexts() { return kRussian; }
const ReportTexts& EnglishReportTexts() { return kEnglish; }

// The choice is made anew at each call from what Tr gives for "en", and no locale variable is read
// here. That makes the translation of this one message a switch: a Russian catalogue has to
// translate it as exactly "ru", a code and not a word for the language.
const ReportTexts& ReportTextsForLocale() {
  // The catalogue names the page's language, so the page speaks as the
  // rest of examctl does: the same locale variables, the same fallback.
  // TRANSLATORS: the language of the report page: "ru" in Russian.
  const std::string_view language = Tr("en");
  // The comparison is of whole strings and case counts: "ru" gives the Russian table, while "en",
  // "RU" or "ru_RU" would give the English one. A catalogue in a third language therefore gets the
  // English page. Another table would need a test of its own here.
  return language == kRussian.language ? kRussian : kEnglish;
}

}  // namespace exam::admin
