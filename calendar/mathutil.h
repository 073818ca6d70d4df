// The project's rounding helpers: Round (half to even), Trunc (toward zero) and Frac.
// Every conversion from a real number to an integer in Zorevik goes through these.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Round of four floats at once, each within int's range, without branches: the same operations
// four at a time where the processor has SSE2 (the clock face rounds its hands' two dozen
// coordinates on every tick).
inline void RoundFour(const float in[4], int out[4]) {
#if defined(__SSE2__)
  const __m128 x = _mm_loadu_ps(in);
  const __m128i whole = _mm_cvttps_epi32(x);  // truncates whatever the rounding mode
  const __m128 rest = _mm_sub_ps(x, _mm_cvtepi32_ps(whole));  // both exact
  // an odd number goes up from a half, an even one only from past it (the next float above)
  const __m128 odd = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(whole, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
  const __m128 from = _mm_or_ps(_mm_and_ps(odd, _mm_set1_ps(0.5f)), _mm_andnot_ps(odd, _mm_set1_ps(0x1.000002p-1f)));
  const __m128i up = _mm_castps_si128(_mm_cmpge_ps(rest, from));
  const __m128i down = _mm_castps_si128(_mm_cmple_ps(rest, _mm_xor_ps(from, _mm_set1_ps(-0.0f))));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_sub_epi32(_mm_add_epi32(whole, down), up));
#else
  for (int i = 0; i < 4; ++i) out[i] = static_cast<int>(detail::RoundHalfEvenNoBranch(in[i]));
#endif
}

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
