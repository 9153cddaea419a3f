// What the station shows instead of its screen while the terminal window is
// smaller than 80 x 25.
#pragma once

#include <string>
#include <vector>

namespace exam {

// The lines of the notice, UTF-8, for a window of columns x rows. Inside
// tmux its status line takes a row of the window, which is how a standard
// 25-row terminal ends up one row short: the notice then says how to turn
// it off.
std::vector<std::string> SizeNoticeLines(int columns, int rows, bool insideTmux);

}  // namespace exam
