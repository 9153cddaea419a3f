// The station's two ways of turning a number into text, and UpperText.
#pragma once

#include <string>
#include <string_view>

namespace exam {

// A space (x >= 0) or "-", then |x| to 7 significant digits, halves away from
// zero, with no zero before the point: 5 -> " 5", 0.75 -> " .75".
std::string NumberText(float x);

// The "#.##" field: 4.6 -> "4.60", -0.5 -> "-.50", -1.5 -> "%-1.50".
std::string TwoDecimalText(float x);

// Only the Latin letters a-z become capitals.
std::string UpperText(std::string_view text);

}  // namespace exam
