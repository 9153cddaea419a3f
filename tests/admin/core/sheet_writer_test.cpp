// Workbooks past Excel's rows: the rows go on in further sheets, each with
// the header, and none is dropped. The row limit is lowered here, since a
// million rows would take long to write.
#include "admin/core/sheet_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// Each sheet of the workbook as "name: text text ...", its texts in order,
// read with Python's zipfile.
std::string SheetsOf(const std::string& path) {
  const std::string script =
      "import re, sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "names = re.findall(r'<sheet name=\"([^\"]*)\"', z.read('xl/workbook.xml').decode())\n"
      "for n, name in enumerate(names, 1):\n"
      "    xml = z.read('xl/worksheets/sheet%d.xml' % n).decode()\n"
      "    texts = re.findall(r'<t[^>]*>([^<]*)</t>', xml)\n"
      "    rows = len(re.findall(r'<row ', xml))\n"
      "    print('%s: %d rows: %s' % (name, rows, ' '.join(texts)))\n";
  const std::string command = "python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(SheetWriterTest, TheLimitIsExcels) { EXPECT_EQ(kXlsxRowLimit, 1048576u); }

TEST(SheetWriterTest, RowsPastTheLimitGoOnInFurtherSheets) {
  if (std::system("python3 -c 'import zipfile' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 is not installed (scripts/test.sh installs it)";
  }
  const TempDir dir;
  struct Case {
    int rows;
    std::string sheets;
  };
  // Four rows a sheet: the header and three.
  const Case cases[] = {
      {0, "Results: 1 rows: Surname Mark\n"},
      {3, "Results: 4 rows: Surname Mark r1 r2 r3\n"},
      {4, "Results: 4 rows: Surname Mark r1 r2 r3\nResults (sheet 2): 2 rows: Surname Mark r4\n"},
      {7,
       "Results: 4 rows: Surname Mark r1 r2 r3\nResults (sheet 2): 4 rows: Surname Mark r4 r5 r6\n"
       "Results (sheet 3): 2 rows: Surname Mark r7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    SheetWriter sheet({"Surname", "Mark"}, "Results", 4);
    for (int r = 1; r <= c.rows; ++r) {
      sheet.Row({std::string("r") + std::to_string(r), static_cast<double>(r)});
    }
    const std::string path = (dir / "book.xlsx").string();
    std::string error;
    ASSERT_TRUE(sheet.Finish(path, error)) << error;
    EXPECT_EQ(SheetsOf(path), c.sheets);
  }
}

}  // namespace
}  // namespace exam::admin
