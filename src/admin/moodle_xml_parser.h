// The multiple-choice questions of a Moodle XML export:
//
//   <quiz>
//     <question type="multichoice">
//       <questiontext format="html"><text>...</text></questiontext>
//       <defaultgrade>2</defaultgrade>                      (the weight)
//       <answer fraction="100"><text>...</text></answer>    (percent)
//       ...
//
// HTML in texts is reduced to its words (tags dropped, entities decoded).
// Categories are passed over; questions of other types are reported and
// skipped.
#pragma once

#include <string>
#include <string_view>

#include "admin/bank_source.h"
#include "admin/diagnostics.h"

namespace exam::admin {

SourceBank ParseMoodleXml(std::string_view utf8, const std::string& fileName,
                          Diagnostics& diagnostics);

}  // namespace exam::admin
