// Numbers in examctl's messages and reports.
#pragma once

#include <string>

namespace exam::admin {

// The shortest decimal that reads back as x: 0.5, 33.333, 34.375, -2; a
// double beyond what fixed notation writes in 64 characters with an
// exponent: 1e+64, 1e-62.
std::string DecimalText(double x);
std::string DecimalText(float x);

// The same with point for the decimal point: 4,5 where the locale writes
// a decimal comma (LocaleDecimalPoint).
std::string DecimalText(double x, char point);
std::string DecimalText(float x, char point);

// A number written with '.' (by printf, say) with point in its place.
std::string WithDecimalPoint(std::string text, char point);

}  // namespace exam::admin
