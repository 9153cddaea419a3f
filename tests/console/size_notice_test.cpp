/*
 * Checks the lines shown when the terminal window is too small: the first gives the needed and the
 * present size, the second asks for a larger window, and a tmux command follows only inside tmux.
 */
#include "console/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exam {
namespace {

struct NoticeCase {
  int columns;
  int rows;
  bool insideTmux;
  const char* firstLine;
  bool mentionsTmux;
};

// The first two rows differ only in the tmux flag, so the hint cannot depend on the size alone.
constexpr NoticeCase kCases[] = {
    {80, 24, true, "Окно терминала меньше 80 × 25: сейчас 80 × 24.", true},
    {80, 24, false, "Окно терминала меньше 80 × 25: сейчас 80 × 24.", false},
    {79, 25, false, "Окно терминала меньше 80 × 25: сейчас 79 × 25.", false},
    {40, 12, true, "Окно терминала меньше 80 × 25: сейчас 40 × 12.", true},
};

TEST(SizeNoticeTest, SaysTheSizeAndInsideTmuxHowToFreeARow) {
  for (const NoticeCase& c : kCases) {
    const std::vector<std::string> lines = SizeNoticeLines(c.columns, c.rows, c.insideTmux);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.firstLine);
    EXPECT_EQ(lines[1], "Увеличьте его, чтобы продолжить.");
    bool tmux = false;
    // The hint may stand on any line, so all of them are searched.
    for (const std::string& line : lines) {
      tmux = tmux || line.find("set -g status off") != std::string::npos;
    }
    EXPECT_EQ(tmux, c.mentionsTmux) << c.firstLine;
  }
}

}  // namespace
}  // namespace exam
