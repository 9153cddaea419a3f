/*
 * Builds a workbook in a temporary file through libxlsxwriter, then copies the finished file to
 * its destination. Book holds the state that the writer's methods share: the current sheet, the
 * next row and the column widths. Once its failed flag is set, further rows and sheets are ignored
 * and Finish reports the error. Row and NextSheet must come before Finish, which closes and frees
 * the workbook.
 */
#include "admin/core/sheet_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "admin/core/atomic_file.h"
#include "admin/core/file_chunks.h"
#include "admin/core/standard_streams.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Characters, for a column's width: one for every UTF-8 character.
double Width(const std::string& utf8) { return static_cast<double>(Utf8Characters(utf8)); }

// libxlsxwriter writes to a file by name: a private temporary one.
std::string TemporaryPath() {
  // mkstemp fills in the X characters in place and creates the file, which reserves the name. An
  // empty result makes the constructor mark the book as failed.
  std::string path = (std::filesystem::temp_directory_path() / "examctl-xlsx-XXXXXX").string();
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

// The finished workbook copied to path in one step, or to standard output.
bool CopyOutput(const std::string& file, const std::string& path, std::string& error) {
  if (path == kStandardStreamName) {
    // The reason would name the temporary file, which means nothing to the user, so the message
    // below speaks of standard output.
    std::string ignored;
    const bool read = ForEachChunk(
        file,
        [](std::string_view chunk) {
          std::cout.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
          return true;
        },
        ignored);
    std::cout.flush();
    if (!read || !std::cout) {
      error = Tr("<stdout>: cannot be written");
      return false;
    }
    return true;
  }
  AtomicFile out;
  if (!out.Open(path, FileAccess{DefaultFileMode()}, error)) return false;
  if (!ForEachChunk(
          file,
          [&out](std::string_view chunk) {
            out.Write(chunk);
            return true;
          },
          error)) {
    // Commit is reached only when the whole temporary file has been read.
    return false;
  }
  return out.Commit(error);
}

}  // namespace

// Ties the header's own constant to the library's, so a difference stops the build.
static_assert(kXlsxRowLimit == LXW_ROW_MAX);

struct SheetWriter::Book {
  std::vector<std::string> header;
  std::string name;
  lxw_row_t rowLimit = kXlsxRowLimit;
  std::string file;  // the temporary file libxlsxwriter writes
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* bold = nullptr;
  lxw_format* date = nullptr;
  std::vector<double> widths;
  // The next row to write, counted from 0 with the header at 0; it is also the number of rows the
  // sheet has so far.
  lxw_row_t row = 1;
  int sheets = 0;
  bool failed = false;

  // Closing writes the file, so the removal has to come after it. Finish leaves workbook null,
  // which keeps it from being closed twice.
  ~Book() {
    // A workbook not finished is closed only to free it; its file goes.
    if (workbook != nullptr) workbook_close(workbook);
    if (!file.empty()) std::filesystem::remove(file);
  }

  // A sheet with the header row: the first named name, the next "name (sheet 2)".
  void AddSheet() {
    ++sheets;
    const std::string title =
        sheets == 1 ? name : Fill(Tr("{1} (sheet {2})"), {name, std::to_string(sheets)});
    // A null name lets libxlsxwriter choose its default one.
    sheet = workbook_add_worksheet(workbook, title.empty() ? nullptr : title.c_str());
    if (sheet == nullptr) {
      failed = true;
      return;
    }
    widths.assign(header.size(), 0);
    for (std::size_t c = 0; c < header.size(); ++c) {
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].c_str(), bold);
      widths[c] = Width(header[c]);
    }
    row = 1;
  }

  // Column widths and the filter, which libxlsxwriter writes when the
  // workbook closes, after the rows.
  void EndSheet() {
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      worksheet_set_column(sheet, col, col, widths[c] + 2, nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    if (!header.empty()) {
      // With 3 columns and 5 data rows, row is 6 and the filter spans rows 0 to 5 and columns 0 to
      // 2. Without the check for an empty header, size() - 1 would wrap round.
      worksheet_autofilter(sheet, 0, 0, row - 1, static_cast<lxw_col_t>(header.size() - 1));
    }
  }
};

SheetWriter::SheetWriter(std::vector<std::string> header, std::string name, std::uint32_t rowLimit)
    : book_(std::make_unique<Book>()) {
  Book& b = *book_;
  b.header = std::move(header);
  b.name = std::move(name);
  // At least the header and one row a sheet.
  b.rowLimit = std::clamp<lxw_row_t>(rowLimit, 2, kXlsxRowLimit);
  b.file = TemporaryPath();
  lxw_workbook_options options = {};
  // In this mode a row can no longer be changed once a later one has begun, so cells have to be
  // written in row order.
  options.constant_memory = LXW_TRUE;
  b.workbook = b.file.empty() ? nullptr : workbook_new_opt(b.file.c_str(), &options);
  if (b.workbook == nullptr) {
    b.failed = true;
    return;
  }
  b.bold = workbook_add_format(b.workbook);
  format_set_bold(b.bold);
  b.date = workbook_add_format(b.workbook);
  format_set_num_format(b.date, "yyyy-mm-dd");
  b.AddSheet();
}

SheetWriter::~SheetWriter() = default;

void SheetWriter::Row(const std::vector<XlsxCell>& cells) {
  Book& b = *book_;
  if (b.failed) return;
  // With rowLimit 3 a sheet takes the header and rows 1 and 2; the third data row finds row at 3
  // and opens a further sheet.
  if (b.row >= b.rowLimit) {
    b.EndSheet();
    b.AddSheet();
    if (b.failed) return;
  }
  // Cells beyond the header's columns are left out, and a short row leaves its last columns empty.
  for (std::size_t c = 0; c < cells.size() && c < b.header.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    if (const auto* text = std::get_if<std::string>(&cells[c])) {
      // write_string stores text as text: "=1+2" typed as a surname
      // stays those characters and is never evaluated.
      worksheet_write_string(b.sheet, b.row, col, text->c_str(), nullptr);
      b.widths[c] = std::max(b.widths[c], Width(*text));
    } else if (const auto* number = std::get_if<double>(&cells[c])) {
      // A number does not widen its column; only texts and days do.
      worksheet_write_number(b.sheet, b.row, col, *number, nullptr);
    } else if (const auto* d = std::get_if<XlsxDay>(&cells[c])) {
      lxw_datetime day = {
          d->year, static_cast<uint8_t>(d->month), static_cast<uint8_t>(d->day), 0, 0, 0};
      worksheet_write_datetime(b.sheet, b.row, col, &day, b.date);
      // A date shown as yyyy-mm-dd takes 10 characters.
      b.widths[c] = std::max(b.widths[c], 10.0);
    }
  }
  ++b.row;
}

void SheetWriter::NextSheet(std::vector<std::string> header, std::string name) {
  Book& b = *book_;
  if (b.failed) return;
  b.EndSheet();
  b.header = std::move(header);
  b.name = std::move(name);
  // Restarts the count, so the new sheet gets its bare name and its continuations begin again at
  // "(sheet 2)".
  b.sheets = 0;
  b.AddSheet();
}

bool SheetWriter::Finish(const std::string& path, std::string& error) {
  Book& b = *book_;
  if (!b.failed) {
    b.EndSheet();
    // The close completes the file and reports errors, so it must come before the copy. It frees
    // the workbook, hence the null that follows.
    b.failed = workbook_close(b.workbook) != LXW_NO_ERROR;
    b.workbook = nullptr;
  }
  if (b.failed) {
    error = Fill(Tr("{1}: the workbook cannot be written"), {path});
    return false;
  }
  return CopyOutput(b.file, path, error);
}

bool WriteSheetXlsx(const std::string& name, const std::vector<std::string>& header,
                    const std::vector<std::vector<XlsxCell>>& rows, const std::string& path,
                    std::string& error) {
  SheetWriter sheet(header, name);
  for (const auto& cells : rows) sheet.Row(cells);
  return sheet.Finish(path, error);
}

bool WriteSheetsXlsx(const std::vector<XlsxSheet>& sheets, const std::string& path,
                     std::string& error) {
  // An empty list still yields a workbook, with one sheet that has no header and no rows.
  if (sheets.empty()) return WriteSheetXlsx({}, {}, {}, path, error);
  SheetWriter book(sheets.front().header, sheets.front().name);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // The constructor has already begun the first sheet, so only the later ones need NextSheet.
    if (i > 0) book.NextSheet(sheets[i].header, sheets[i].name);
    for (const auto& cells : sheets[i].rows) book.Row(cells);
  }
  return book.Finish(path, error);
}

}  // namespace exam::admin
