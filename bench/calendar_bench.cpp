#include <benchmark/benchmark.h>

#include <cstdint>

#include "calendar/daynumber.h"
#include "calendar/sunmoon.h"

namespace zorevik {
namespace {

void BM_CivilDateToJD(benchmark::State& state) {
  int day = 1, month = 0, year = 1900;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CivilDateToJD(day, month, year, false));
    if (++day > 28) {
      day = 1;
      if (++month > 11) {
        month = 0;
        if (++year > 2100) year = 1900;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CivilDateToJD);

void BM_CivilDateOfJD(benchmark::State& state) {
  double jd = 2415021.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CivilDateOfJD(jd));
    jd = jd < 2488070.0 ? jd + 1.0 : 2415021.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CivilDateOfJD);

// Day numbers scattered over the range of the date boxes, Julian and Gregorian days mixed, so the
// choice between the two calendars cannot be foreseen.
void BM_CivilDateOfJDScattered(benchmark::State& state) {
  std::uint32_t x = 12345;
  for (auto _ : state) {
    x = x * 1664525u + 1013904223u;
    const std::uint64_t day = (static_cast<std::uint64_t>(x) * 3361395u) >> 32;  // 0 to 3361394
    benchmark::DoNotOptimize(CivilDateOfJD(250.0 + static_cast<double>(day)));
  }
  state.SetItemsProcessed(state.iterations());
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
