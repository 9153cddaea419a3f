// The multiple-choice part of GIFT, the plain-text question format:
//
//   // weight: 2
//   ::Title:: Question text, over one
//   or more lines {
//     =right answer          (100 %)
//     ~%50%half right        (50 %)
//     ~%-25%wrong, costs     (-25 %)
//     ~wrong                 (0 %)  #feedback, ignored
//   }
//
// Questions are separated by blank lines. Lines starting with "//" are
// comments; "// weight: N" sets the weight of the question that follows.
// "\~ \= \# \{ \} \: \\" stand for the character itself, "\n" for a line
// break kept in the bank. Text after the closing brace joins the question
// after a blank ("_____"). Moodle's format markers "[html]", "[plain]",
// "[moodle]" and "[markdown]" in front of a text set its format (see
// text_format.h); answers take their question's unless they carry their
// own, and a text without one is plain. Questions of other kinds
// (true/false, short answer, numerical, matching, essay, and a block
// without '=', which Moodle takes as multiple-answer) are reported and
// skipped, and so is a text without an answer block, which Moodle takes
// for a description.
#pragma once

#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

// The characters GIFT gives a meaning of their own; a backslash before one
// makes it literal.
inline constexpr std::string_view kGiftSpecialCharacters = "~=#{}:\\";

SourceBank ParseGift(std::string_view utf8, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace exam::admin
