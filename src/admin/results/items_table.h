// Item analysis for the terminal and for spreadsheets.
#pragma once

#include <string>
#include <vector>

#include "admin/core/sheet_writer.h"
#include "admin/results/items_analysis.h"

namespace exam::admin {

// A flag in words, with the answers it is about: "distractor never chosen:
// 4, 5". English; the report page has its own texts.
std::string FlagText(const FlagNote& note);
std::string AnswerFlagText(const AnswerNote& note);

// A test's figures as a whole, in two lines: the marks', and the
// consistency over the positions with Spearman-Brown's estimates.
std::string TestFiguresText(const TestFigures& figures, char decimalPoint = '.');

// Per test: a heading, then one row per question (asked, mean score,
// facility, standard deviation, discrimination, how often each answer was
// chosen with the right ones starred, time-outs, Esc, median seconds, and
// the text when the bank is at hand) and its flags below it; with answers,
// under each question a table of its answers. UTF-8, numbers with
// decimalPoint (the locale's, LocaleDecimalPoint).
std::string ItemsTable(const std::vector<TestItems>& tests, char decimalPoint = '.',
                       bool answers = false);

// One row per question, the columns of the table plus the right answers,
// the flags and the test's figures; with answers, after a blank line a
// second table, one row per answer. RFC 4180 with a byte-order mark. ';'
// as the delimiter writes numbers with a decimal comma.
std::string ItemsCsv(const std::vector<TestItems>& tests, char delimiter, bool answers = false);

// The same tables as the CSV, as a workbook of two sheets, the questions'
// and the answers': figures as numbers.
bool WriteItemsXlsx(const std::vector<TestItems>& tests, const std::string& path,
                    std::string& error);

}  // namespace exam::admin
