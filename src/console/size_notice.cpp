/*
 * Builds the notice line by line, with the window's current size in the first sentence.
 */
#include "console/size_notice.h"

namespace exam {

std::vector<std::string> SizeNoticeLines(int columns, int rows, bool insideTmux) {
  std::vector<std::string> lines = {
      "Окно терминала меньше 80 × 25: сейчас " + std::to_string(columns) + " × " +
          std::to_string(rows) + ".",
      "Увеличьте его, чтобы продолжить.",
      "Пока окно мало, клавиши не действуют.",
  };
  // Added last, so these are the first lines lost when the window has too few rows.
  if (insideTmux) {
    lines.push_back("Строка состояния tmux занимает одну строку;");
    lines.push_back("её отключает команда tmux: set -g status off");
  }
  return lines;
}

}  // namespace exam
