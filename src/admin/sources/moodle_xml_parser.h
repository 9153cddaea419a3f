// The multiple-choice questions of a Moodle XML export:
//
//   <quiz>
//     <question type="multichoice">
//       <questiontext format="html"><text>...</text></questiontext>
//       <defaultgrade>2</defaultgrade>                      (the weight)
//       <answer fraction="100"><text>...</text></answer>    (percent)
//       ...
//
// Texts are read in their format="..." (HTML by default; see
// text_format.h), answers' as well as questions'. Categories are passed
// over; questions of other types, and multiple-answer ones
// (<single>false</single>), are reported and skipped.
#pragma once

#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

SourceBank ParseMoodleXml(std::string_view utf8, const std::string& fileName,
                          Diagnostics& diagnostics);

}  // namespace exam::admin
