// Speed of the sound callback: one buffer of 512 frames copied from the in-memory sound stream,
// against a plain copy of the same 2048 bytes timed in the same run (counter ratio_to_copy).
#include <benchmark/benchmark.h>

#include "mainwindow/form/mainstate.h"
#include "mainwindow/sound/audiocallback.h"
#include "platform/resourcestream.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zorevik {
namespace {

constexpr unsigned long kFrames = 512;

void BM_AudioCallbackBuffer(benchmark::State &state)
{
    PlayerState.SoundStreams[2] = OpenResource("AU2", ResourceKind::RawData);
    PlayerState.SoundIndex = 2;
    PlayerState.SoundSize = static_cast<std::int32_t>(PlayerState.SoundStreams[2]->Size() - 44);
    PlayerState.SoundPos = 0;
    PlayerState.SoundRepeats = 1 << 30;  // never ends within the run
    PlayerState.SoundStreams[2]->SetPosition(44);
    std::vector<std::int16_t> out(2 * kFrames);

    std::int64_t iterations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        AudioCallback(nullptr, out.data(), kFrames, nullptr, 0, nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        ++iterations;
    }
    const double callback = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The reference: the same bytes copied in one piece, as often.
    const QByteArray &bytes = PlayerState.SoundStreams[2]->Bytes();
    const std::size_t span = static_cast<std::size_t>(bytes.size()) - 44 - 2 * kFrames * sizeof(std::int16_t);
    std::size_t at = 0;
    const auto copyStart = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < iterations; ++i) {
        std::memcpy(out.data(), bytes.constData() + 44 + at, 2 * kFrames * sizeof(std::int16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        at = (at + 2048) % span;
    }
    const double copy = std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count();

    state.counters["ratio_to_copy"] = copy > 0 ? callback / copy : 0.0;
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(kFrames));
    PlayerState.SoundStreams[2].reset();
}
BENCHMARK(BM_AudioCallbackBuffer);

}  // namespace
}  // namespace zorevik
