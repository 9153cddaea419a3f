#include "admin/core/number_format.h"

#include <algorithm>
#include <charconv>

namespace exam::admin {
namespace {

template <typename T>
std::string Shortest(T x) {
  if (x == 0) return "0";  // also for -0
  // Fixed notation fits here for every float and for doubles of ordinary
  // size; a double too large or too small for it (1e64, 1e-62) is written
  // in the shortest form, with an exponent, which always fits.
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (result.ec != std::errc()) result = std::to_chars(buf, buf + sizeof buf, x);
  if (result.ec != std::errc()) return "?";
  return std::string(buf, result.ptr);
}

}  // namespace

std::string DecimalText(double x) { return Shortest(x); }
std::string DecimalText(float x) { return Shortest(x); }

std::string WithDecimalPoint(std::string text, char point) {
  if (point != '.') std::replace(text.begin(), text.end(), '.', point);
  return text;
}

std::string DecimalText(double x, char point) { return WithDecimalPoint(Shortest(x), point); }
std::string DecimalText(float x, char point) { return WithDecimalPoint(Shortest(x), point); }

}  // namespace exam::admin
