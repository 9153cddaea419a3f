// Sheets as Excel workbooks (libxlsxwriter): numbers as numbers, dates as
// dates, texts as text that is never a formula, a header row, column widths
// and an autofilter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace exam::admin {

struct XlsxDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// A cell of a sheet: empty, text (stored as text, never a formula), a
// number or a day.
using XlsxCell = std::variant<std::monostate, std::string, double, XlsxDay>;

// The rows a sheet holds, its header row included: Excel's limit.
inline constexpr std::uint32_t kXlsxRowLimit = 1048576;

// One sheet written row by row in libxlsxwriter's constant-memory mode:
// each row goes to a temporary file as soon as the next begins, so a sheet
// of any length needs the memory of one row. The header in bold, frozen
// and filtered, then the rows, each column as wide as its texts. Rows past
// rowLimit go on in further sheets, each with the header, named "name (sheet 2)",
// "name (sheet 3)" and so on; no row is dropped.
class SheetWriter {
 public:
  SheetWriter(std::vector<std::string> header, std::string name,
              std::uint32_t rowLimit = kXlsxRowLimit);
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;
  ~SheetWriter();

  void Row(const std::vector<XlsxCell>& cells);
  // Ends the sheet and begins another, named name, with its own header;
  // the rows that follow go there (and on past rowLimit as above).
  void NextSheet(std::vector<std::string> header, std::string name);
  // Finishes the workbook and writes it to path ("-": standard output),
  // replacing the file in one step. Returns false with the reason in error.
  bool Finish(const std::string& path, std::string& error);

 private:
  struct Book;
  std::unique_ptr<Book> book_;
};

// Writes one sheet named name to path ("-": standard output), replacing
// the file in one step: the header in bold, frozen and filtered, then the
// rows, each column as wide as its texts (going on in further sheets past
// Excel's rows). Returns false with the reason in error.
bool WriteSheetXlsx(const std::string& name, const std::vector<std::string>& header,
                    const std::vector<std::vector<XlsxCell>>& rows, const std::string& path,
                    std::string& error);

// A sheet of a workbook of several: its name, header and rows.
struct XlsxSheet {
  std::string name;
  std::vector<std::string> header;
  std::vector<std::vector<XlsxCell>> rows;
};

// Writes the sheets, in their order, as WriteSheetXlsx writes one.
bool WriteSheetsXlsx(const std::vector<XlsxSheet>& sheets, const std::string& path,
                     std::string& error);

}  // namespace exam::admin
