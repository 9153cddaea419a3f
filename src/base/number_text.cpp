#include "base/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace exam {
namespace {

// Adds one unit in the last place of a string of decimal digits; returns
// true when the carry runs out of the front (999 -> 000).
bool IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// |x| rounded to `significant` digits, halves away from zero, from its exact
// binary value. Returns the digits without trailing zeros and the power of
// ten of the last one.
void RoundSignificant(float x, int significant, std::string& digits, int& lastExp) {
  if (x == 0.0f) {
    digits = "0";
    lastExp = 0;
    return;
  }
  // A float's exact decimal expansion has fewer than 120 significant digits,
  // and glibc prints it exactly.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.119e", std::fabs(static_cast<double>(x)));
  std::string all;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all.push_back(*p);
  }
  int exp = std::atoi(p + 1);
  digits = all.substr(0, significant);
  if (all[significant] >= '5' && IncrementDigits(digits)) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exp;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  lastExp = exp - static_cast<int>(digits.size()) + 1;
}

}  // namespace

std::string NumberText(float x) {
  if (!std::isfinite(x)) return std::isnan(x) ? " NaN" : (x < 0 ? "-Inf" : " Inf");
  std::string out = x < 0 ? "-" : " ";
  std::string d;
  int e = 0;
  RoundSignificant(x, 7, d, e);
  const int n = static_cast<int>(d.size());
  if (std::abs(e) <= 7 && n + e <= 7) {
    if (e >= 0) {
      out += d + std::string(static_cast<std::size_t>(e), '0');
    } else if (n + e > 0) {
      out += d.substr(0, static_cast<std::size_t>(n + e)) + "." +
             d.substr(static_cast<std::size_t>(n + e));
    } else {
      out += "." + std::string(static_cast<std::size_t>(-(n + e)), '0') + d;
    }
    return out;
  }
  out += d.substr(0, 1);
  if (n > 1) out.append(".").append(d, 1);
  const int exponent = n + e - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

std::string TwoDecimalText(float x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "%NaN" : (x < 0 ? "%-Inf" : "%Inf");
  // Exact fixed-point expansion: 160 decimals cover the smallest float.
  char buf[240];
  std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(x)));
  std::string text = buf;
  const std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string decimals = text.substr(point + 1, 2);
  if (text[point + 3] >= '5') {
    std::string all = whole + decimals;
    if (IncrementDigits(all)) all.insert(all.begin(), '1');
    whole = all.substr(0, all.size() - 2);
    decimals = all.substr(all.size() - 2);
  }
  const std::size_t k = whole == "0" ? 0 : whole.size();
  const bool negative = x < 0;
  if (!negative && k <= 1) return whole + "." + decimals;
  if (negative && k == 0) return "-." + decimals;
  return std::string("%") + (negative ? "-" : "") + whole + "." + decimals;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace exam
