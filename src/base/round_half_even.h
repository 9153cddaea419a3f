// The nearest whole number with halves to the even neighbour, as
// std::nearbyint gives it in the default rounding mode, without the maths
// library: the station would map all of libm for this one function.
#pragma once

#include <cmath>

namespace exam {

inline float RoundHalfEven(float x) {
  // From 2^23 on every float is a whole number (and NaN stays NaN).
  constexpr float kWhole = 8388608.0f;
  if (!(std::fabs(x) < kWhole)) return x;
  // Adding 2^23 pushes the fraction out of the mantissa, and the addition
  // rounds to nearest, halves to even.
  const float rounded = x >= 0 ? (x + kWhole) - kWhole : (x - kWhole) + kWhole;
  return std::copysign(rounded, x);
}

}  // namespace exam
