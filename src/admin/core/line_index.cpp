/*
 * Records where lines start, then finds an offset's line by binary search.
 */
#include "admin/core/line_index.h"

#include <algorithm>

namespace exam::admin {

LineIndex::LineIndex(std::string_view text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(i + 1);
  }
}

int LineIndex::LineOf(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<int>(after - starts_.begin());
}

}  // namespace exam::admin
