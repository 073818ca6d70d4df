#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "calendar/daynumber.h"
#include "calendar/sunmoon.h"

namespace zorevik {
namespace {

// The civil dates 1 to 28 of every month of the years 1900 to 2100, one after the other.
struct TCivilDateWalk {
  int Day = 1, Month = 0, Year = 1900;

  void Next() {
    if (++Day > 28) {
      Day = 1;
      if (++Month > 11) {
        Month = 0;
        if (++Year > 2100) Year = 1900;
      }
    }
  }
};

// Seconds per conversion of a civil date to its day number, the reference the other direction is
// reported against, measured in the same run so the load of the machine falls on both alike.
double SecondsPerCivilDateToJD() {
  constexpr int kRounds = 1 << 20;
  TCivilDateWalk walk;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    benchmark::DoNotOptimize(CivilDateToJD(walk.Day, walk.Month, walk.Year, false));
    walk.Next();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_CivilDateToJD(benchmark::State& state) {
  TCivilDateWalk walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CivilDateToJD(walk.Day, walk.Month, walk.Year, false));
    walk.Next();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CivilDateToJD);

// Runs the conversions of day numbers that next() yields and reports, besides the rate, the time
// of one conversion as a multiple of the reverse conversion's.
template <typename NextJD>
void RunCivilDateOfJD(benchmark::State& state, NextJD next) {
  const double reference = SecondsPerCivilDateToJD();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(CivilDateOfJD(next()));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                             .count() / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["per_civil_to_jd"] = seconds / reference;
}

// The day numbers of 1900 to 2100, one after the other, the reform of 1918 among them.
void BM_CivilDateOfJD(benchmark::State& state) {
  double jd = 2415021.0;
  RunCivilDateOfJD(state, [&jd] {
    jd = jd < 2488070.0 ? jd + 1.0 : 2415021.0;
    return jd;
  });
}
BENCHMARK(BM_CivilDateOfJD);

// Day numbers scattered over the range of the date boxes, Julian and Gregorian days mixed, so the
// choice between the two calendars cannot be foreseen.
void BM_CivilDateOfJDScattered(benchmark::State& state) {
  std::uint32_t x = 12345;
  RunCivilDateOfJD(state, [&x] {
    x = x * 1664525u + 1013904223u;
    const std::uint64_t day = (static_cast<std::uint64_t>(x) * 3361395u) >> 32;  // 0 to 3361394
    return 250.0 + static_cast<double>(day);
  });
}
BENCHMARK(BM_CivilDateOfJDScattered);

void BM_SlavicDateToJD(benchmark::State& state) {
  int day = 1, month = 0, year = 7400;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SlavicDateToJD(day, month, year, false));
    if (++day > 40) {
      day = 1;
      if (++month > 8) {
        month = 0;
        if (++year > 7600) year = 7400;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlavicDateToJD);

void BM_SlavicDateOfJD(benchmark::State& state) {
  double jd = 2415021.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SlavicDateOfJD(jd));
    jd = jd < 2488070.0 ? jd + 1.0 : 2415021.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlavicDateOfJD);

// Every Slavic date of the years 797 to 9999 to its day number and back.
void BM_SlavicRoundTripAllDates(benchmark::State& state) {
  std::int64_t dates = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int year = 797; year <= 9999; ++year) {
      for (int month = 0; month < 9; ++month) {
        const int days = SlavicMonthLength(year, month);
        for (int day = 1; day <= days; ++day) {
          const TSlavicDate back = SlavicDateOfJD(SlavicDateToJD(day, month, year, false));
          sum += back.Day;
          ++dates;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(dates);
}
BENCHMARK(BM_SlavicRoundTripAllDates)->Unit(benchmark::kMillisecond);

void BM_SunMoonEvents(benchmark::State& state) {
  double day = 2456958.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SunMoonEvents(55.75f, 37.62f, day, 4.0, 0.5));
  }
}
BENCHMARK(BM_SunMoonEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorevik
