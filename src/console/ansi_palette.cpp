/*
 * Masks each colour number before indexing kPcToAnsi, so no value can run past the table.
 */
#include "console/ansi_palette.h"

namespace exam {

TerminalColor ForegroundOnTerminal(std::uint8_t pc, int colors) {
  pc &= 15;
  if (colors >= 16) return {kPcToAnsi[pc], false};
  // PC 12 becomes ANSI 1 in bold.
  return {kPcToAnsi[pc & 7], pc >= 8};
}

std::uint8_t BackgroundOnTerminal(std::uint8_t pc) { return kPcToAnsi[pc & 7]; }

}  // namespace exam
