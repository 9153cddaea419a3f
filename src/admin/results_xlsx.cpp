/*
 * Builds the results workbook in a temporary file, then delivers its bytes to the requested path.
 * WriteResultsXlsx drives the steps: it gets a temporary name, has WriteWorkbook fill that file
 * through libxlsxwriter, reads the bytes back, removes the file and passes the bytes to
 * WriteOutput. The detour is needed because the library writes to a named file, while the
 * destination may be standard output.
 */
#include "admin/results_xlsx.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "admin/atomic_file.h"
#include "admin/standard_streams.h"
#include "admin/translation.h"

namespace exam::admin {
namespace {

// The order fixes the column numbers 0 to 4 that WriteWorkbook uses for its cells and widths. The
// words are translated by Tr only when the header is written.
constexpr std::array<const char*, 5> kHeader = {TrLater("Surname"), TrLater("Group"),
                                                TrLater("Mark"), TrLater("Test"), TrLater("Date")};

// Characters, for a column's width: one for every UTF-8 character.
double Width(const std::string& utf8) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so "é" (C3 A9) counts as 1,
  // not 2.
  return static_cast<double>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// libxlsxwriter writes to a file by name: a private temporary one.
std::string TemporaryPath() {
  std::string path = (std::filesystem::temp_directory_path() / "examctl-xlsx-XXXXXX").string();
  // mkstemp overwrites the XXXXXX in path and creates the file, so the name is already taken when
  // it returns. Only the name is needed afterwards, hence the close; an empty string reports
  // failure.
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

bool WriteWorkbook(const std::vector<ResultEntry>& entries, const std::string& file) {
  lxw_workbook* workbook = workbook_new(file.c_str());
  if (workbook == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");

  std::array<double, kHeader.size()> widths{};
  for (std::size_t c = 0; c < kHeader.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), Tr(kHeader[c]), bold);
    widths[c] = Width(Tr(kHeader[c]));
  }
  // A date shown as yyyy-mm-dd takes 10 characters, which a short header word would not make room
  // for.
  widths[4] = std::max(widths[4], 10.0);
  // Row 0 holds the header, so entry i lands in row i + 1.
  lxw_row_t row = 1;
  for (const auto& e : entries) {
    // write_string stores text as text: "=1+2" typed as a surname stays
    // those characters and is never evaluated.
    worksheet_write_string(sheet, row, 0, e.surname.c_str(), nullptr);
    worksheet_write_string(sheet, row, 1, e.group.c_str(), nullptr);
    worksheet_write_number(sheet, row, 2, static_cast<double>(e.mark), nullptr);
    worksheet_write_number(sheet, row, 3, e.test, nullptr);
    lxw_datetime day = {e.year, static_cast<uint8_t>(e.month), static_cast<uint8_t>(e.day), 0, 0,
                        0};
    worksheet_write_datetime(sheet, row, 4, &day, date);
    widths[0] = std::max(widths[0], Width(e.surname));
    widths[1] = std::max(widths[1], Width(e.group));
    ++row;
  }
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    // Widths are set once all rows are seen; a longest text of 7 characters gives a column of 9.
    worksheet_set_column(sheet, col, col, widths[c] + 2, nullptr);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  // The last row is entries.size() because of the header: 3 entries fill rows 1 to 3.
  worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(entries.size()), 4);
  // Closing is what writes the file, so failures to write show up here. It also frees the workbook
  // with its sheet and formats, which must not be used afterwards.
  return workbook_close(workbook) == LXW_NO_ERROR;
}

}  // namespace

bool WriteResultsXlsx(const std::vector<ResultEntry>& entries, const std::string& path,
                      std::string& error) {
  const std::string temporary = TemporaryPath();
  if (temporary.empty() || !WriteWorkbook(entries, temporary)) {
    if (!temporary.empty()) std::filesystem::remove(temporary);
    // The message names the path the user asked for, not the temporary file.
    error = Fill(Tr("{1}: the workbook cannot be written"), {path});
    return false;
  }
  const auto bytes = ReadWholeFile(temporary, error);
  // The bytes are in memory by now, so the temporary file goes whether or not the reading and the
  // output succeed.
  std::filesystem::remove(temporary);
  return bytes && WriteOutput(path, *bytes, error);
}

}  // namespace exam::admin
