// Turns byte offsets into line numbers, for messages about a file.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace exam::admin {

// Lines end at LF: the line of an offset is one more than the LFs before it,
// which is what an editor shows for CR LF and LF files alike.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  int LineOf(std::size_t offset) const;

 private:
  std::vector<std::size_t> starts_;  // offset where each line begins
};

}  // namespace exam::admin
