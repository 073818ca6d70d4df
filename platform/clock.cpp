/*
 * Turns the system's real-time clock into a local day number with the time of day as its fraction.
 * NowLocalDateTime first looks for a replacement clock, held with its mutex in function-local
 * statics, and otherwise takes the system reading. The replacement reaches only that function:
 * SystemUtcOffsetSeconds reads the system clock even while one is set.
 */
#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

namespace zorevik {

namespace {

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

std::function<double()>& ClockOverride() {
  static std::function<double()> clock;
  return clock;
}

// Days from 1 January 1970 to a proleptic Gregorian date (month 1 to 12).
std::int64_t DaysFromEpoch(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as months 10 and 11 of the year before, so a leap day ends the
  // counted year. 30 December 1899 gives era 4, yoe 299, doy 304 and doe 109511, hence -25569.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 30 December 1899 counted from 1 January 1970.
constexpr std::int64_t kDateTimeEpoch = -25569;

double SystemLocalDateTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  const std::int64_t days =
      DaysFromEpoch(static_cast<std::int64_t>(local.tm_year) + 1900,
                    static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)) -
      kDateTimeEpoch;
  // A leap second, 60, counts as 59, which keeps ms below 86400000 and the fraction below 1.
  const std::int64_t ms = ((static_cast<std::int64_t>(local.tm_hour) * 60 + local.tm_min) * 60 +
                           std::min(local.tm_sec, 59)) * 1000 + now.tv_nsec / 1000000;
  return static_cast<double>(days) + static_cast<double>(ms) / 86400000.0;
}

}  // namespace

double NowLocalDateTime() {
  std::function<double()> clock;
  {
    std::lock_guard<std::mutex> lock(ClockMutex());
    // Copied under the lock but called after its release, so a clock that itself sets or resets
    // the clock does not deadlock.
    clock = ClockOverride();
  }
  return clock ? clock() : SystemLocalDateTime();
}

void SetClockForTesting(std::function<double()> clock) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  ClockOverride() = std::move(clock);
}

void ResetClockForTesting() {
  std::lock_guard<std::mutex> lock(ClockMutex());
  ClockOverride() = nullptr;
}

int SystemUtcOffsetSeconds() {
  // The same clock as the local time, so the offset is the one in force at that moment.
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &real);
  const time_t now = real.tv_sec;
  tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace zorevik
