// The project's rounding helpers: Round (half to even), Trunc (toward zero) and Frac.
// Every conversion from a real number to an integer in Zorevik goes through these.
#pragma once

#include <cmath>
#include <cstdint>

namespace zorevik {

namespace detail {

// Half to even on the exact difference between x and its truncation; std::trunc and the
// subtraction are exact, so the result does not depend on the floating-point rounding mode.
template <typename Real>
inline std::int64_t RoundHalfEven(Real x) {
  const Real whole = std::trunc(x);
  const Real rest = x - whole;  // exact, |rest| < 1
  std::int64_t result = static_cast<std::int64_t>(whole);
  const Real half = static_cast<Real>(0.5);
  if (rest > half || (rest == half && (result % 2) != 0)) {
    ++result;
  } else if (rest < -half || (rest == -half && (result % 2) != 0)) {
    --result;
  }
  return result;
}

// The same for a float without branches (the clock face rounds some dozens of them on every
// tick, and which way each goes is no pattern to predict): the conversion truncates whatever the
// rounding mode, its result converts back exactly, and the difference is exact.
inline std::int64_t RoundHalfEvenNoBranch(float x) {
  std::int64_t result = static_cast<std::int64_t>(x);
  const float rest = x - static_cast<float>(result);  // exact, |rest| < 1
  const bool odd = (result & 1) != 0;
  result += static_cast<std::int64_t>((rest > 0.5f) | ((rest == 0.5f) & odd));
  result -= static_cast<std::int64_t>((rest < -0.5f) | ((rest == -0.5f) & odd));
  return result;
}

}  // namespace detail

// Rounds to the nearest integer; a value exactly halfway goes to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2).
inline std::int64_t Round(float x) { return detail::RoundHalfEvenNoBranch(x); }
inline std::int64_t Round(double x) { return detail::RoundHalfEven(x); }
inline std::int64_t Round(long double x) { return detail::RoundHalfEven(x); }

// The integer part, truncated toward zero (-2.7 -> -2).
inline std::int64_t Trunc(float x) { return static_cast<std::int64_t>(x); }
inline std::int64_t Trunc(double x) { return static_cast<std::int64_t>(x); }
inline std::int64_t Trunc(long double x) { return static_cast<std::int64_t>(x); }

// x minus its truncation, in the type of x (-2.75 -> -0.75). Exact.
inline float Frac(float x) { return x - std::trunc(x); }
inline double Frac(double x) { return x - std::trunc(x); }
inline long double Frac(long double x) { return x - std::trunc(x); }

}  // namespace zorevik
