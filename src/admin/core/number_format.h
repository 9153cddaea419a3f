// Numbers in examctl's messages and reports.
#pragma once

#include <string>

namespace exam::admin {

// The shortest decimal that reads back as x: 0.5, 33.333, 34.375, -2.
std::string DecimalText(double x);
std::string DecimalText(float x);

}  // namespace exam::admin
