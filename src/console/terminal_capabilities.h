// What the screen writer needs to know of a terminal, read from its terminfo
// entry: the control strings it uses, as the terminal gets them, and the
// quirks that decide how it may move and erase.
#pragma once

#include <string>

namespace exam {

struct TerminalCapabilities {
  // Parameterised strings, still to be filled in with tiparm.
  std::string cursorAddress;  // cup, required
  std::string columnAddress;  // hpa
  std::string rowAddress;     // vpa
  std::string right;          // cuf
  std::string left;           // cub
  std::string up;             // cuu
  std::string down;           // cud
  std::string eraseChars;     // ech
  std::string foreground;     // setaf
  std::string background;     // setab
  std::string scrollRegion;   // csr
  // Plain strings, padding applied.
  std::string right1;           // cuf1
  std::string left1;            // cub1
  std::string up1;              // cuu1
  std::string down1;            // cud1
  std::string carriageReturn;   // cr
  std::string resetAttributes;  // sgr0
  std::string defaultColors;    // op
  std::string bold;
  std::string dim;
  std::string reverse;
  std::string hideCursor;  // civis
  std::string showCursor;  // cnorm
  std::string clear;
  std::string ringBell;  // bel
  int colors = 0;        // 0 without colour
  int pairs = 0;
  // Writing the last column leaves the cursor waiting there (xenl); without
  // it, a character in the bottom-right corner scrolls the screen.
  bool autoMargins = false;  // am
  bool lateWrap = false;     // xenl
  // Erased cells take the current background (bce), so runs of blanks can
  // be erased instead of written.
  bool eraseWithBackground = false;
  // Colours and attributes are ANSI SGR parameters (setaf gives ESC [ 3 1 m,
  // and so on), so that one SGR sequence can carry all of them.
  bool ansiAttributes = false;
};

// The capabilities of the terminal setupterm has loaded (cur_term).
TerminalCapabilities CurrentTerminalCapabilities();

// Fills in a parameterised string; "" when it is empty.
std::string Parameterised(const std::string& capability, int a);
std::string Parameterised(const std::string& capability, int a, int b);

}  // namespace exam
