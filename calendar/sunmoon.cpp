/*
 * Computes when the Sun and Moon cross fixed altitudes during one local day, and the Moon's age.
 * SunMoonEvents turns the day into the universal-time moment of local midnight and runs one search
 * per object. Each search samples SinAlt hour by hour and fits parabolas to find where the
 * altitude passes its threshold, and StoreCrossings turns the result into hours or marker values.
 * SinAlt takes ecliptic positions from the two series and also supplies the bare longitudes for
 * the age.
 */
#include "calendar/sunmoon.h"

#include <cmath>

#include "calendar/mathutil.h"

namespace zorevik {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 2.0L * kPi;
constexpr long double kArcsecPerRadian = 206264.80624709636L;
// Cosine and sine of one obliquity of the ecliptic, about 23.44 degrees, held constant for all
// dates. Both must belong to the same angle, or the rotation in SinAlt would distort the
// coordinates.
constexpr long double kCosEps = 0.9174820620768958L;
constexpr long double kSinEps = 0.3977771559141214L;

// The sine of the altitude at which each object counts as rising or setting.
constexpr double kSinH0[3] = {
    0.002327103568950269,   // the Moon, +8'
    -0.014543897651582656,  // the Sun, -50'
    -0.20791169081775934,   // twilight, -12 degrees
};

struct Ecliptic {
  long double Longitude;
  long double Latitude;
};

// Sums periodic terms at t, in Julian centuries from J2000. The mean arguments are counted in
// revolutions, so Frac drops whole turns before the scaling to radians; the sine amplitudes are in
// arcseconds, 1296000 to a revolution.
Ecliptic MoonPosition(long double t) {
  using std::sin;
  const long double l0 = Frac(0.606433L + 1336.855225L * t);
  const long double l = kTwoPi * Frac(0.374897L + 1325.552410L * t);
  const long double ls = kTwoPi * Frac(0.993133L + 99.997361L * t);
  const long double d = kTwoPi * Frac(0.827361L + 1236.853086L * t);
  const long double f = kTwoPi * Frac(0.259086L + 1342.227825L * t);

  const long double dl = 22640 * sin(l) - 4586 * sin(l - 2 * d) + 2370 * sin(2 * d) +
                         769 * sin(2 * l) - 668 * sin(ls) - 412 * sin(2 * f) -
                         212 * sin(2 * l - 2 * d) - 206 * sin(l + ls - 2 * d) +
                         192 * sin(l + 2 * d) - 165 * sin(ls - 2 * d) - 125 * sin(d) -
                         110 * sin(l + ls) + 148 * sin(l - ls) - 55 * sin(2 * f - 2 * d);
  const long double s = f + (dl + 412 * sin(2 * f) + 541 * sin(ls)) / kArcsecPerRadian;
  const long double h = f - 2 * d;
  const long double n = -526 * sin(h) + 44 * sin(l + h) - 31 * sin(-l + h) - 23 * sin(ls + h) +
                        11 * sin(-ls + h) - 25 * sin(-2 * l + f) + 21 * sin(-l + f);

  Ecliptic e;
  e.Longitude = kTwoPi * Frac(l0 + dl / 1296000.0L);
  e.Latitude = (18520 * sin(s) + n) / kArcsecPerRadian;
  return e;
}

Ecliptic SunPosition(long double t) {
  using std::sin;
  const long double m = kTwoPi * Frac(0.993133L + 99.997361L * t);
  Ecliptic e;
  e.Longitude = kTwoPi * Frac(0.7859453L + m / kTwoPi +
                              (6893 * sin(m) + 72 * sin(2 * m) + 6191.2L * t) / 1296000.0L);
  e.Latitude = 0;
  return e;
}

// The rise and set search for one object over the local day.
struct Crossings {
  // Hours from local midnight, meaningful only when the matching flag is set.
  double Rise = 0, Set = 0;
  bool RiseFound = false, SetFound = false;
  // Whether the object stood above its threshold at hour 0; it decides the outcome when no
  // crossing is found.
  bool Above = false;
};

Crossings SearchCrossings(double base, int object, float lambdaP, long double cosPhi,
                          long double sinPhi) {
  // The object number indexes the table, so its order must match the kObject constants.
  // Subtracting the threshold makes each crossing a change of sign.
  const double sinH0 = kSinH0[object];
  auto y = [&](double hour) {
    return SinAlt(base, hour, object, false, lambdaP, cosPhi, sinPhi) - sinH0;
  };

  Crossings c;
  double t = 1;
  double yMinus = y(t - 1);
  c.Above = (yMinus > 0);
  // Each pass covers two hours around t: 0 to 2, then 2 to 4, up to 22 to 24. It ends early once
  // both events are known.
  do {
    const double y0 = y(t);
    const double yPlus = y(t + 1);

    // Parabola through (-1, yMinus), (0, y0), (+1, yPlus).
    const double a = (yPlus + yMinus) / 2 - y0;
    const double b = (yPlus - yMinus) / 2;
    const double xe = -b / (2 * a);
    const double ye = (a * xe + b) * xe + y0;
    const double dis = b * b - 4 * a * y0;

    int n = 0;
    double z1 = 0, z2 = 0;
    if (dis >= 0) {
      const double dx = std::sqrt(dis) / (2 * std::fabs(a));
      z1 = xe - dx;
      z2 = xe + dx;
      if (std::fabs(z1) <= 1) ++n;
      if (std::fabs(z2) <= 1) ++n;
      // When the earlier root lies before the interval, the later one moves into z1, so the
      // single-root case can read z1 alone.
      if (z1 < -1) z1 = z2;
    }

    // One crossing: a start below the threshold means a rise, otherwise a set. With samples -0.2,
    // 0.1 and 0.2 around t = 7, a is -0.1 and b is 0.2, the roots are -0.41 and 2.41, and the rise
    // falls at 6.59 hours.
    if (n == 1) {
      if (yMinus < 0) {
        c.Rise = t + z1;
        c.RiseFound = true;
      } else {
        c.Set = t + z1;
        c.SetFound = true;
      }
    }
    if (n == 2) {
      // Two crossings: an extremum below the threshold means the object dips under it, setting at
      // the earlier root and rising at the later; otherwise it rises first.
      if (ye < 0) {
        c.Rise = t + z2;
        c.Set = t + z1;
      } else {
        c.Rise = t + z1;
        c.Set = t + z2;
      }
      c.RiseFound = c.SetFound = true;
    }

    // The intervals share their end points, so the last sample is reused and only two new ones are
    // computed per pass.
    yMinus = yPlus;
    t += 2;
  } while (!(t >= 25 || (c.RiseFound && c.SetFound)));
  return c;
}

// Relies on the caller having preset both values to kNoEvent: a single missing event, or an object
// above all day, leaves that preset untouched.
void StoreCrossings(const Crossings& c, float& rise, float& set) {
  if (c.RiseFound || c.SetFound) {
    if (c.RiseFound) rise = static_cast<float>(c.Rise);
    if (c.SetFound) set = static_cast<float>(c.Set);
  } else if (!c.Above) {
    rise = set = kBelowAllDay;
  }
}

}  // namespace

double SinAlt(double Base, double Hour, int Object, bool WantLongitude, float LambdaP,
              long double CosPhi, long double SinPhi) {
  // Base is a day number shifted to universal time, and day number 2455825 corresponds to Modified
  // Julian Date 55824 at 0 hours.
  const long double mjd = (static_cast<long double>(Base) - 2400001.0L) +
                          static_cast<long double>(Hour) / 24.0L;
  const long double t = (mjd - 51544.5L) / 36525.0L;

  // The twilight object takes the Sun's position too; only its threshold in the search differs.
  const Ecliptic e = (Object == kObjectMoon) ? MoonPosition(t) : SunPosition(t);
  if (WantLongitude) return static_cast<double>(e.Longitude);

  // Ecliptic to equatorial coordinates.
  const long double x = std::cos(e.Latitude) * std::cos(e.Longitude);
  const long double y = std::cos(e.Latitude) * std::sin(e.Longitude);
  const long double z = std::sin(e.Latitude);
  const long double yq = kCosEps * y - kSinEps * z;
  const long double zq = kSinEps * y + kCosEps * z;
  long double alpha = (x == 0 && yq == 0) ? 0.0L : std::atan2(yq, x);
  if (alpha < 0) alpha += kTwoPi;
  const long double rho = std::sqrt(x * x + yq * yq);
  const long double delta = (zq == 0 && rho == 0) ? 0.0L : std::atan2(zq, rho);

  // Greenwich mean sidereal time, then the local hour angle.
  const long double mjd0 = static_cast<long double>(Trunc(mjd));
  // Sidereal time is built from the value at 0 hours universal time plus the seconds elapsed
  // since, hence the split into whole day and remainder.
  const long double ut = (mjd - mjd0) * 86400.0L;
  const long double t0 = (mjd0 - 51544.5L) / 36525.0L;
  const long double g = 24110.54841L + 8640184.812866L * t0 + 1.0027379093L * ut +
                        (0.093104L - 0.0000062L * t) * t * t;
  const long double theta = kTwoPi * Frac(g / 86400.0L) + static_cast<long double>(LambdaP);
  const long double tau = theta - alpha;

  return static_cast<double>(std::cos(delta) * CosPhi * std::cos(tau) + std::sin(delta) * SinPhi);
}

SunMoonTimes SunMoonEvents(float Lat, float Lon, double Day, double TzShift, double NowTimeOfDay) {
  SunMoonTimes r;
  r.SunRise = r.SunSet = r.DawnStart = r.DuskEnd = r.MoonRise = r.MoonSet = kNoEvent;

  const float phi = static_cast<float>(static_cast<long double>(Lat) * kPi / 180.0L);
  const float lambdaP = static_cast<float>(static_cast<long double>(Lon) * kPi / 180.0L);
  // Computed once here, since a search takes up to 25 altitude samples.
  const long double cosPhi = std::cos(static_cast<long double>(phi));
  const long double sinPhi = std::sin(static_cast<long double>(phi));

  // The day number of the local midnight of the day.
  const double base = static_cast<double>(Trunc(Day)) - (7 - TzShift) / 24;

  StoreCrossings(SearchCrossings(base, kObjectMoon, lambdaP, cosPhi, sinPhi), r.MoonRise,
                 r.MoonSet);
  StoreCrossings(SearchCrossings(base, kObjectSun, lambdaP, cosPhi, sinPhi), r.SunRise, r.SunSet);
  StoreCrossings(SearchCrossings(base, kObjectTwilight, lambdaP, cosPhi, sinPhi), r.DawnStart,
                 r.DuskEnd);

  // The Moon's longitude at the present time of day, the Sun's at 0 hours of the day.
  const double hn = 24 * Frac(NowTimeOfDay);
  const long double moonLon = SinAlt(base, hn, kObjectMoon, true, lambdaP, cosPhi, sinPhi);
  const long double sunLon = SinAlt(base, 0, kObjectSun, true, lambdaP, cosPhi, sinPhi);
  // The longitude difference may be negative, so a turn is added and the whole part dropped again.
  // Moon at 0.5 and Sun at 6.0 radians give -0.875 turns, then 0.125, an age of about 3.68 days.
  r.MoonAge = static_cast<float>(29.530588L * Frac(Frac((moonLon - sunLon) / kTwoPi) + 1.0L));
  return r;
}

}  // namespace zorevik
