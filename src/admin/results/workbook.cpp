/*
 * Turns rows of text, number and date cells into an .xlsx file with a bold, frozen and filterable
 * header. WriteResultsXlsx maps result entries to such rows and passes them to WriteSheetXlsx,
 * which takes any table. That one has libxlsxwriter build the workbook in a temporary file, reads
 * the bytes back, deletes the file and gives the bytes to WriteOutput, so path is not touched
 * until the workbook is complete.
 */
#include "admin/results/workbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "admin/core/atomic_file.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Translated by Tr at the time of writing. The order must match the cells WriteResultsXlsx puts in
// a row.
constexpr std::array<const char*, 5> kHeader = {TrLater("Surname"), TrLater("Group"),
                                                TrLater("Mark"), TrLater("Test"), TrLater("Date")};

// Characters, for a column's width: one for every UTF-8 character.
double Width(const std::string& utf8) {
  // Continuation bytes have the form 10xxxxxx and are not counted: a Cyrillic word of 12 bytes is
  // 6 wide.
  return static_cast<double>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// libxlsxwriter writes to a file by name: a private temporary one.
std::string TemporaryPath() {
  std::string path = (std::filesystem::temp_directory_path() / "examctl-xlsx-XXXXXX").string();
  // mkstemp creates the file and replaces the X's in path itself. The descriptor is closed at
  // once, as only the name is needed; an empty path means failure.
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

bool WriteWorkbook(const std::vector<std::string>& header,
                   const std::vector<std::vector<XlsxCell>>& rows, const std::string& file) {
  // From here on only workbook_close writes the file and frees the workbook with its sheet and
  // formats, so a return in between would leak them.
  lxw_workbook* workbook = workbook_new(file.c_str());
  if (workbook == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");

  std::vector<double> widths(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].c_str(), bold);
    widths[c] = Width(header[c]);
  }
  lxw_row_t row = 1;
  for (const auto& cells : rows) {
    // Cells beyond the header are dropped, as widths has no place for them; a short row leaves its
    // last columns blank.
    for (std::size_t c = 0; c < cells.size() && c < header.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      if (const auto* text = std::get_if<std::string>(&cells[c])) {
        // write_string stores text as text: "=1+2" typed as a surname
        // stays those characters and is never evaluated.
        worksheet_write_string(sheet, row, col, text->c_str(), nullptr);
        widths[c] = std::max(widths[c], Width(*text));
      } else if (const auto* number = std::get_if<double>(&cells[c])) {
        worksheet_write_number(sheet, row, col, *number, nullptr);
      } else if (const auto* d = std::get_if<XlsxDay>(&cells[c])) {
        lxw_datetime day = {
            d->year, static_cast<uint8_t>(d->month), static_cast<uint8_t>(d->day), 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &day, date);
        // A date shown as yyyy-mm-dd takes ten characters.
        widths[c] = std::max(widths[c], 10.0);
      }
    }
    ++row;
  }
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    worksheet_set_column(sheet, col, col, widths[c] + 2, nullptr);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  if (!header.empty()) {
    // The header is row 0, so the last data row equals the row count: three rows give 0 to 3. With
    // an empty header, size() - 1 would wrap around.
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows.size()),
                         static_cast<lxw_col_t>(header.size() - 1));
  }
  return workbook_close(workbook) == LXW_NO_ERROR;
}

}  // namespace

bool WriteResultsXlsx(const std::vector<ResultEntry>& entries, const std::string& path,
                      std::string& error) {
  std::vector<std::string> header;
  for (const char* name : kHeader) header.emplace_back(Tr(name));
  std::vector<std::vector<XlsxCell>> rows;
  rows.reserve(entries.size());
  for (const auto& e : entries) {
    rows.push_back({e.surname, e.group, static_cast<double>(e.mark), static_cast<double>(e.test),
                    XlsxDay{e.year, e.month, e.day}});
  }
  return WriteSheetXlsx(header, rows, path, error);
}

bool WriteSheetXlsx(const std::vector<std::string>& header,
                    const std::vector<std::vector<XlsxCell>>& rows, const std::string& path,
                    std::string& error) {
  const std::string temporary = TemporaryPath();
  if (temporary.empty() || !WriteWorkbook(header, rows, temporary)) {
    // The name is already taken on disk, so a failed write has to clean it up.
    if (!temporary.empty()) std::filesystem::remove(temporary);
    error = Fill(Tr("{1}: the workbook cannot be written"), {path});
    return false;
  }
  const auto bytes = ReadWholeFile(temporary, error);
  std::filesystem::remove(temporary);
  return bytes && WriteOutput(path, *bytes, error);
}

}  // namespace exam::admin
