// The words of the results report page, in Russian and in English: one
// table per language, chosen as examctl's messages are.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

struct ReportTexts {
  std::string_view language;  // the page's lang attribute
  char decimalPoint;
  std::string_view title;
  std::string_view madeFrom;  // "from student.rez and answers.jsonl, made ..."
  std::string_view made;
  std::string_view noJournal;  // after the results file when no journal is beside it
  std::string_view test;
  std::string_view allGroups;
  std::string_view group;
  std::string_view count;
  std::string_view mean;
  std::string_view median;
  std::string_view lowest;
  std::string_view highest;
  std::string_view marks;  // the histogram's caption
  std::string_view students;
  std::string_view surname;
  std::string_view mark;
  std::string_view date;
  std::string_view items;
  std::string_view itemsNote;  // how to read the item table
  std::string_view number;     // the column of question numbers
  std::string_view question;
  std::string_view asked;
  std::string_view facility;
  std::string_view discrimination;
  std::string_view answers;
  std::string_view timeoutsEsc;
  std::string_view medianTime;
  std::string_view seconds;
  std::string_view flags;
  std::string_view rightAnswer;
  std::string_view scoresFromJournal;
  // Before the count of a test's marks the station could not write to
  // student.rez, and of those the disk did not confirm.
  std::string_view marksNotWritten;
  std::string_view marksUnconfirmed;
  std::string_view nobodyRight;
  std::string_view everybodyRight;
  std::string_view negativeDiscrimination;
  std::string_view distractorNeverChosen;
  std::string_view partlyRightNeverChosen;
  std::string_view rightLessThanDistractor;
  std::string_view fewAttempts;
  // The test as a whole.
  std::string_view testFigures;
  std::string_view testFiguresNote;  // how to read them
  std::string_view attempts;
  std::string_view sd;
  std::string_view skewness;
  std::string_view kurtosis;
  std::string_view consistency;
  std::string_view errorRatio;
  std::string_view standardError;
  std::string_view questionsFor70;
  std::string_view questionsFor80;
  std::string_view uncertainTest;  // fewer attempts than questions drawn
  // A question's interval and how sure its figures are; its answers.
  std::string_view interval;
  std::string_view uncertainAsked;
  std::string_view answer;
  std::string_view chosen;
  std::string_view topShare;
  std::string_view bottomShare;
  std::string_view pointBiserial;
  std::string_view noAnswer;
  std::string_view checkKey;
  std::string_view neverChosen;
  std::string_view lessThanWrong;
  std::string_view noResults;
  std::string_view gradebook;  // students down, tests across, from the class list
  std::string_view gradebookNote;
  std::string_view firstName;
  std::string_view notListed;  // records of students not on the class list
  std::string_view noResult;   // a cell of a student without a result
  std::string_view notes;      // the gradebook's column of what results check finds
};

// The texts in the language examctl speaks (its catalogue, chosen by the
// locale): Russian where it speaks Russian, English otherwise.
const ReportTexts& ReportTextsForLocale();

const ReportTexts& RussianReportTexts();
const ReportTexts& EnglishReportTexts();

}  // namespace exam::admin
