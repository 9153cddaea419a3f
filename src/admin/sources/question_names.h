// How examctl's messages name the questions of a source: as the teacher
// finds them there, by title or by place, with the line each begins on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

// A title as the source writes it on one line: every run of blanks and
// line breaks one space, the ends trimmed.
std::string TitleText(std::string_view raw);

// "\"В8\"" for a question titled so (the title cut to 40 characters,
// without controls), else its place among the source's questions: "8".
std::string QuestionId(std::string_view title, int ordinal);

// "8 (line 50)": a question in a list of them.
std::string QuestionItem(const std::string& id, int line);

// The items parted by separator, at most the first ten, then "and 5 more".
std::string ListedItems(const std::vector<std::string>& items, std::string_view separator);

}  // namespace exam::admin
