#include "admin/core/number_format.h"

#include <charconv>

namespace exam::admin {
namespace {

template <typename T>
std::string Shortest(T x) {
  if (x == 0) return "0";  // also for -0
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, result.ptr);
}

}  // namespace

std::string DecimalText(double x) { return Shortest(x); }
std::string DecimalText(float x) { return Shortest(x); }

}  // namespace exam::admin
