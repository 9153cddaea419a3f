// Outputs drawn from one list of columns: the terminal's table, CSV and
// the workbook's rows.
#include "admin/core/columns.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace exam::admin {
namespace {

// One column of each kind the table and CSV tests tell apart; their rows list the cells in this
// order.
std::vector<Column> SomeColumns() {
  return {{"Фамилия", Align::Left, CellKind::Typed},
          {"Mark", Align::Right, CellKind::Number},
          {"Note", Align::Left, CellKind::Text}};
}

TEST(ColumnsTest, TheTerminalTableCountsCharactersAndEndsNoLineWithSpaces) {
  TextTable table(SomeColumns(), ',');
  const std::vector<std::vector<Cell>> rows = {{{"Ёлкин"}, {"4.5", 4.5}, {"retake"}},
                                               {{"Li"}, {"10", 10}, {""}}};
  // Every row is fitted before the header is written, because the header is already padded to the
  // final widths. "Фамилия" sets the first column at 7.
  for (const auto& row : rows) table.Fit(row);
  std::string out = table.Header();
  for (const auto& row : rows) table.AppendRow(row, out);
  // Cyrillic letters are one column each; the decimal point is the
  // table's in numbers only; the last column is not padded.
  EXPECT_EQ(out,
            "Фамилия  Mark  Note\n"
            "Ёлкин     4,5  retake\n"
            "Li         10\n");
}

TEST(ColumnsTest, CsvQuotesTextsMakesTypedOnesInertAndWritesTheDecimalComma) {
  const std::vector<Column> columns = SomeColumns();
  std::string out = CsvHeader(columns, ';');
  const std::vector<Cell> row = {{"=1+2"}, {"4.5", 4.5}, {"a;b"}};
  AppendCsvRow(columns, row, ';', out);
  // The same row with a comma: the mark keeps its point, and a;b needs no quotes because the
  // semicolon no longer separates.
  AppendCsvRow(columns, row, ',', out);
  EXPECT_EQ(out,
            "\xEF\xBB\xBF"
            "Фамилия;Mark;Note\r\n"
            "\"'=1+2\";4,5;\"a;b\"\r\n"
            "\"'=1+2\",4.5,a;b\r\n");
}

TEST(ColumnsTest, TheWorkbookGetsNumbersAsNumbersAndNoNumberAsABlankCell) {
  const std::vector<Column> columns = {{"Name", Align::Left, CellKind::Typed},
                                       {"Mark", Align::Right, CellKind::Number},
                                       {"Day", Align::Left, CellKind::Day}};
  // 4.3 held as a float reads 4.300000190734863 as a double. The cell's text and number differ on
  // purpose, so the check shows that the workbook takes the number.
  const std::vector<Cell> row = {{""}, {"4.3", 4.300000190734863}, {"2026-09-01", 0, {2026, 9, 1}}};
  const std::vector<XlsxCell> cells = SheetRow(columns, row);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(std::get<std::string>(cells[0]), "");
  EXPECT_EQ(std::get<double>(cells[1]), 4.300000190734863);
  EXPECT_EQ(std::get<XlsxDay>(cells[2]).month, 9);
  // An empty text in a number or day column means no value and gives a blank cell, not a 0; in the
  // typed column above it stays an empty string.
  const std::vector<Cell> blank = {{"x"}, {""}, {""}};
  const std::vector<XlsxCell> none = SheetRow(columns, blank);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(none[1]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(none[2]));
}

}  // namespace
}  // namespace exam::admin
