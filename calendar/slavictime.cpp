#include "calendar/slavictime.h"

#include "calendar/mathutil.h"

namespace zorevik {

const TMoscowOffset MoscowOffsetTable[kMoscowOffsetCount + 1] = {
    {2421425, 1.5},  // 15 July 1917
    {2421604, 0.5},  // 10 January 1918
    {2421746, 2.5},  // 1 June 1918
    {2421854, 1.5},  // 17 September 1918
    {2422111, 2.5},  // 1 June 1919
    {2422141, 2.0},  // 1 July 1919
    {2422187, 1.0},  // 16 August 1919
    {2422735, 2.0},  // 14 February 1921
    {2422769, 3.0},  // 20 March 1921
    {2422934, 2.0},  // 1 September 1921
    {2422964, 1.0},  // 1 October 1921
    {2423329, 0.0},  // 1 October 1922
    {2426149, 1.0},  // 21 June 1930
    {2444696, 2.0},  // 1 April 1981
    {2444879, 1.0},  // 1 October 1981
    {2445061, 2.0},  // 1 April 1982
    {2445244, 1.0},  // 1 October 1982
    {2445426, 2.0},  // 1 April 1983
    {2445609, 1.0},  // 1 October 1983
    {2445792, 2.0},  // 1 April 1984
    {2445974, 1.0},  // 30 September 1984
    {2446156, 2.0},  // 31 March 1985
    {2446338, 1.0},  // 29 September 1985
    {2446520, 2.0},  // 30 March 1986
    {2446702, 1.0},  // 28 September 1986
    {2446884, 2.0},  // 29 March 1987
    {2447066, 1.0},  // 27 September 1987
    {2447248, 2.0},  // 27 March 1988
    {2447430, 1.0},  // 25 September 1988
    {2447612, 2.0},  // 26 March 1989
    {2447794, 1.0},  // 24 September 1989
    {2447976, 2.0},  // 25 March 1990
    {2448165, 1.0},  // 30 September 1990
    {2448529, 0.0},  // 29 September 1991
    {2448641, 1.0},  // 19 January 1992
    {2448710, 2.0},  // 28 March 1992
    {2448892, 1.0},  // 26 September 1992
    {2449075, 2.0},  // 28 March 1993
    {2449257, 1.0},  // 26 September 1993
    {2449439, 2.0},  // 27 March 1994
    {2449621, 1.0},  // 25 September 1994
    {2449803, 2.0},  // 26 March 1995
    {2449985, 1.0},  // 24 September 1995
    {2450174, 2.0},  // 31 March 1996
    {2450384, 1.0},  // 27 October 1996
    {2450538, 2.0},  // 30 March 1997
    {2450748, 1.0},  // 26 October 1997
    {2450902, 2.0},  // 29 March 1998
    {2451112, 1.0},  // 25 October 1998
    {2451266, 2.0},  // 28 March 1999
    {2451483, 1.0},  // 31 October 1999
    {2451630, 2.0},  // 26 March 2000
    {2451847, 1.0},  // 29 October 2000
    {2451994, 2.0},  // 25 March 2001
    {2452211, 1.0},  // 28 October 2001
    {2452365, 2.0},  // 31 March 2002
    {2452575, 1.0},  // 27 October 2002
    {2452729, 2.0},  // 30 March 2003
    {2452939, 1.0},  // 26 October 2003
    {2453093, 2.0},  // 28 March 2004
    {2453310, 1.0},  // 31 October 2004
    {2453457, 2.0},  // 27 March 2005
    {2453674, 1.0},  // 30 October 2005
    {2453821, 2.0},  // 26 March 2006
    {2454038, 1.0},  // 29 October 2006
    {2454185, 2.0},  // 25 March 2007
    {2454402, 1.0},  // 28 October 2007
    {2454556, 2.0},  // 30 March 2008
    {2454766, 1.0},  // 26 October 2008
    {2454920, 2.0},  // 29 March 2009
    {2455130, 1.0},  // 25 October 2009
    {2455284, 2.0},  // 28 March 2010
    {2455501, 1.0},  // 31 October 2010
    {2455648, 2.0},  // 27 March 2011
    {2456957, 1.0},  // 26 October 2014
    {0, 0.0},
};

namespace {

constexpr float kPermanentFrom = 2456957.0f;  // 26 October 2014: the configured zone alone
constexpr float kTableFrom = 2421425.0f;      // 15 July 1917: the first change of Moscow time

}  // namespace

double TimeZoneShift(double X, float TimeZone, float Longitude) {
  volatile float day = static_cast<float>(Trunc(X));
  volatile float f = day + 0.5f;

  if (f > kPermanentFrom) {
    volatile float shift = 7.0f - TimeZone;
    return shift;
  }
  if (f < kTableFrom) {
    // Local mean time of the place in whole hours.
    volatile float hours = Longitude / 15.0f;
    return static_cast<double>(7 - Round(static_cast<float>(hours)));
  }

  int found = 0;
  for (int i = kMoscowOffsetCount - 1; i >= 1; --i) {
    if (static_cast<float>(MoscowOffsetTable[i].Day) <= f) {
      found = i;
      break;
    }
  }
  volatile float partial = 8.0f - MoscowOffsetTable[found].V;
  volatile float shift = partial - TimeZone;
  return shift;
}

double CivilToSlavicTime(double X, float TimeZone, float Longitude, int SystemOffsetSeconds) {
  const double j = X + 2415019.0;
  const double t =
      (TimeZoneShift(j, TimeZone, Longitude) - static_cast<double>(SystemOffsetSeconds) / 3600.0) /
      24.0;
  const double s = (t + j) + 3.5 / 24.0;
  const double y = static_cast<double>(16.0L * Frac(static_cast<long double>(s)) + 1.0L);
  const long double whole = static_cast<long double>(Trunc(y));
  const long double parts = Frac(static_cast<long double>(y)) * 144.0L / 1000.0L;
  return static_cast<double>(whole + parts);
}

}  // namespace zorevik
