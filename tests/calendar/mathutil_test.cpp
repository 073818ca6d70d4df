#include "calendar/mathutil.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>
#include <type_traits>

namespace zorevik {
namespace {

struct RoundCase {
  long double x;
  std::int64_t expected;
};

// Halves go to the even neighbour; everything else to the nearest integer.
const RoundCase kRoundCases[] = {
    {0.5L, 0},    {-0.5L, 0},   {1.5L, 2},    {-1.5L, -2},  {2.5L, 2},      {-2.5L, -2},
    {3.5L, 4},    {-3.5L, -4},  {0.0L, 0},    {2.4L, 2},    {2.6L, 3},      {-2.4L, -2},
    {-2.6L, -3},  {1.0L, 1},    {-7.0L, -7},  {2.5078125L, 3}, {-1.4921875L, -1},
    {4194304.5L, 4194304},  {4194305.5L, 4194306},
};

template <typename Real>
void CheckRoundTable() {
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    volatile Real x = static_cast<Real>(c.x);
    EXPECT_EQ(Round(static_cast<Real>(x)), c.expected);
  }
}

TEST(RoundTest, HalvesToEvenInFloat) { CheckRoundTable<float>(); }
TEST(RoundTest, HalvesToEvenInDouble) { CheckRoundTable<double>(); }
TEST(RoundTest, HalvesToEvenInLongDouble) { CheckRoundTable<long double>(); }

TEST(RoundTest, ValuesNextToAHalfAreNotPulledAcrossIt) {
  // Adding 0.5 and truncating would give 1 here, and 2^52 + 2 below.
  volatile float justBelowHalf = 0.49999997f;
  EXPECT_EQ(Round(static_cast<float>(justBelowHalf)), 0);
  volatile double justBelowHalfD = 0.49999999999999994;
  EXPECT_EQ(Round(static_cast<double>(justBelowHalfD)), 0);
  volatile double odd = 4503599627370497.0;  // 2^52 + 1, no fraction
  EXPECT_EQ(Round(static_cast<double>(odd)), 4503599627370497);
}

TEST(RoundTest, DoesNotDependOnTheRoundingMode) {
  const int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    volatile double half = 2.5, minusHalf = -1.5, near = 2.6;
    EXPECT_EQ(Round(static_cast<double>(half)), 2) << "mode " << mode;
    EXPECT_EQ(Round(static_cast<double>(minusHalf)), -2) << "mode " << mode;
    EXPECT_EQ(Round(static_cast<double>(near)), 3) << "mode " << mode;
  }
  std::fesetround(saved);
}

// Floats to round, both signs of each: the quarters, those next to the powers of two given where
// a float's last fraction bit goes, and floats from their bits up to `highestBits` (100 000 of them,
// from `randomStart`).
std::vector<float> RoundingCases(std::initializer_list<float> powers, std::uint32_t highestBits, unsigned randomStart) {
  std::vector<float> values;
  for (int k = -4096; k <= 4096; ++k) values.push_back(static_cast<float>(k) / 4.0f);
  for (float p : powers)
    for (float v = std::nextafter(p, 0.0f), n = 0; n < 8; v = std::nextafter(v, 2 * p), ++n) {
      values.push_back(v);
      values.push_back(-v);
    }
  std::mt19937 random(randomStart);
  std::uniform_int_distribution<std::uint32_t> bits(0, highestBits);
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t b = bits(random) | (i % 2 == 0 ? 0u : 0x80000000u);
    float v;
    std::memcpy(&v, &b, sizeof v);
    values.push_back(v);
  }
  return values;
}

// A float is rounded without branches: it must come out as the rounding by the exact
// difference from the truncation does, for quarters, values round the powers of two where a
// float's last fraction bit goes, and floats from their bits, in every rounding mode.
TEST(RoundTest, AFloatWithoutBranchesRoundsAsTheDifferenceFromItsTruncationDoes) {
  // (|x| below 2^62)
  const std::vector<float> values = RoundingCases({4194304.0f, 8388608.0f, 16777216.0f, 1e12f}, 0x5E7FFFFFu, 7);
  const int saved = std::fegetround();
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (float v : values) {
      volatile float x = v;
      ASSERT_EQ(Round(static_cast<float>(x)), detail::RoundHalfEven(static_cast<float>(x)))
          << v << " in mode " << mode;
    }
  }
  std::fesetround(saved);
}

// Four floats rounded at once come out as each rounded by itself, in every rounding mode: the
// quarters, the floats next to the halves and to the powers of two where the last fraction bit
// goes, and floats from their bits, all within int's range.
TEST(RoundTest, FourFloatsAtOnceRoundAsEachByItself) {
  // (|x| below 2^31)
  std::vector<float> values = RoundingCases({4194304.0f, 8388608.0f, 16777216.0f, 1073741824.0f}, 0x4EFFFFFFu, 9);
  for (float h = 0.5f; h < 4096.0f; h += 1.0f)
    for (float v : {std::nextafter(h, 0.0f), h, std::nextafter(h, 8192.0f)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  while (values.size() % 4 != 0) values.push_back(0.0f);
  const int saved = std::fegetround();
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (std::size_t i = 0; i < values.size(); i += 4) {
      int four[4];
      RoundFour(&values[i], four);
      for (std::size_t k = 0; k < 4; ++k)
        ASSERT_EQ(four[k], detail::RoundHalfEven(values[i + k])) << values[i + k] << " in mode " << mode;
    }
  }
  std::fesetround(saved);
}

TEST(TruncTest, TruncatesTowardZero) {
  EXPECT_EQ(Trunc(2.7), 2);
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(-0.5f), 0);
  EXPECT_EQ(Trunc(2455825.8L), 2455825);
  EXPECT_EQ(Trunc(-4.0), -4);
  static_assert(std::is_same_v<decltype(Trunc(1.0f)), std::int64_t>);
}

TEST(FracTest, KeepsTheSignAndTheType) {
  EXPECT_EQ(Frac(2.75), 0.75);
  EXPECT_EQ(Frac(-2.75), -0.75);
  EXPECT_EQ(Frac(3.0), 0.0);
  EXPECT_EQ(Frac(-0.25f), -0.25f);
  EXPECT_EQ(Frac(2455825.8L), 2455825.8L - 2455825.0L);
  static_assert(std::is_same_v<decltype(Frac(1.0f)), float>);
  static_assert(std::is_same_v<decltype(Frac(1.0)), double>);
  static_assert(std::is_same_v<decltype(Frac(1.0L)), long double>);
}

}  // namespace
}  // namespace zorevik
