// An operation's time as a ratio to a reference operation's, both measured in turns within one
// run: a batch of the operation, then a batch of the reference, again and again. The figure is the
// median of the turns' ratios, so a moment of the machine's other work or a slower clock, which
// lands on one side of one turn, moves that turn only and not the figure. The benchmark's own time
// is the operation's alone (the benchmark is registered with UseManualTime()).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace zorevik::bench {

using TurnClock = std::chrono::steady_clock;

inline double SecondsSince(TurnClock::time_point start)
{
    return std::chrono::duration<double>(TurnClock::now() - start).count();
}

// The median of a non-empty list (the mean of the middle two for an even count).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Runs the benchmark's loop over operation(), and after every `batch` operations times `batch`
// calls of each reference in turn; returns for each reference the median over the turns of the
// operation's time over the reference's. A run shorter than one batch makes one turn of the
// operations it ran.
template <class Operation, class... References>
std::array<double, sizeof...(References)> MedianRatiosInTurns(benchmark::State &state, int batch, Operation &&operation,
                                                              References &&...references)
{
    constexpr std::size_t count = sizeof...(References);
    std::array<std::vector<double>, count> ratios;
    double operating = 0.0;
    int operations = 0;
    auto timeOf = [&operations](auto &reference) {
        const auto start = TurnClock::now();
        for (int i = 0; i < operations; ++i)
            reference();
        return SecondsSince(start);
    };
    auto turn = [&] {
        std::size_t k = 0;
        ((void)[&] {
            const double referring = timeOf(references);
            if (referring > 0.0)
                ratios[k].push_back(operating / referring);
            ++k;
        }(),
         ...);
        operating = 0.0;
        operations = 0;
    };
    for (auto _ : state) {
        const auto start = TurnClock::now();
        operation();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        operating += seconds;
        if (++operations == batch)
            turn();
    }
    if (operations > 0 && ratios[0].empty())
        turn();
    std::array<double, count> medians{};
    for (std::size_t k = 0; k < count; ++k)
        medians[k] = ratios[k].empty() ? 0.0 : Median(ratios[k]);
    return medians;
}

// The same for one reference.
template <class Operation, class Reference>
double MedianRatioInTurns(benchmark::State &state, int batch, Operation &&operation, Reference &&reference)
{
    return MedianRatiosInTurns(state, batch, operation, reference)[0];
}

}  // namespace zorevik::bench
