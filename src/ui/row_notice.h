// A line across a whole row, over what the row showed: a warning about
// something that lasts a while (a wait, a pause), which goes again with it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "console/text_console.h"

namespace exam {

class RowNotice {
 public:
  RowNotice(TextConsole& console, int row) : console_(console), row_(row) {}
  // Puts back the row and the cursor as they were before the first Show.
  ~RowNotice();
  RowNotice(const RowNotice&) = delete;
  RowNotice& operator=(const RowNotice&) = delete;

  // Writes the CP866 text centred across the row in the warning colours;
  // the current colours stay. Nothing is written when the row already
  // shows that text.
  void Show(std::string_view text);
  bool Shown() const { return covered_.has_value(); }

 private:
  // What the line covers: the row, and the cursor as it was.
  struct Covered {
    std::array<Cell, kColumns> cells;
    int cursorRow;
    int cursorColumn;
    bool cursorVisible;
  };

  TextConsole& console_;
  int row_;
  std::optional<Covered> covered_;  // set while the line is shown
  std::string shown_;
};

}  // namespace exam
