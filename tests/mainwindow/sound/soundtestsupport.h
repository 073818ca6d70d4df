// What the sound tests share: the sound library's configuration set for one test (no device at
// all, or a default device that writes what it plays into a pipe which the test reads at a pace
// of its own), the samples of the real sounds, and sounds made up for a test.
#pragma once

#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/sound/player.h"
#include "platform/resourcestream.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zorevik::soundtest {

constexpr int kFrameBytes = 4;
constexpr int kBytesPerSecond = 22050 * kFrameBytes;

// Points the sound library at a configuration file of the test's own while it lives
// (ALSA_CONFIG_PATH, read again at each initialisation of the library).
class AlsaConfig {
public:
    explicit AlsaConfig(const QByteArray &text)
    {
        const char *previous = getenv("ALSA_CONFIG_PATH");
        if (previous != nullptr)
            previous_ = previous;
        path_ = dir_.filePath(QStringLiteral("asound.conf")).toStdString();
        QFile file(QString::fromStdString(path_));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        setenv("ALSA_CONFIG_PATH", path_.c_str(), 1);
    }
    ~AlsaConfig()
    {
        if (previous_)
            setenv("ALSA_CONFIG_PATH", previous_->c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
    }
    AlsaConfig(const AlsaConfig &) = delete;
    AlsaConfig &operator=(const AlsaConfig &) = delete;

    // A default device that does not exist: the library finds no output at all.
    static QByteArray NoDevice() { return "pcm.!default {\n\ttype hw\n\tcard 99\n}\n"; }
    // The default device writes the raw frames it plays into `file` and plays them nowhere.
    static QByteArray WritingInto(const std::string &file)
    {
        return QByteArray("pcm.!default {\n\ttype file\n\tslave.pcm \"null\"\n\tfile \"") +
               QByteArray::fromStdString(file) + "\"\n\tformat \"raw\"\n}\npcm.null {\n\ttype null\n}\n";
    }

private:
    QTemporaryDir dir_;
    std::string path_;
    std::optional<std::string> previous_;
};

// The default output device as a named pipe, read by a thread of the test at `speed` times the
// rate of the sounds (the device that plays into nothing would otherwise run as fast as the
// processor). Everything the program plays is kept, in order.
class CaptureDevice {
public:
    explicit CaptureDevice(int speed) : speed_(speed)
    {
        fifo_ = dir_.filePath(QStringLiteral("output.raw")).toStdString();
        if (mkfifo(fifo_.c_str(), 0600) != 0)
            return;
        // Read and write end at once: opening never waits, and the pipe never reports an end
        // when the program closes and reopens its output.
        fd_ = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
        if (fd_ < 0)
            return;
        fcntl(fd_, F_SETPIPE_SZ, 4096);
        config_ = std::make_unique<AlsaConfig>(AlsaConfig::WritingInto(fifo_));
        reader_ = std::thread([this] { Read(); });
    }
    ~CaptureDevice()
    {
        quit_ = true;
        if (reader_.joinable())
            reader_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    CaptureDevice(const CaptureDevice &) = delete;
    CaptureDevice &operator=(const CaptureDevice &) = delete;

    bool Ready() const { return reader_.joinable(); }

    // What has been played so far.
    QByteArray Played() const
    {
        std::lock_guard guard(lock_);
        return played_;
    }
    // Waits until nothing more arrives for `quiet` (the program stopped its output), at most
    // `limit`; what has been played.
    QByteArray PlayedWhenQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                               std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) const
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        qsizetype last = -1;
        auto lastChange = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < until) {
            const qsizetype now = Played().size();
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange >= quiet) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Played();
    }

private:
    void Read()
    {
        const auto start = std::chrono::steady_clock::now();
        std::int64_t total = 0;
        char chunk[1024];
        while (!quit_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            {
                std::lock_guard guard(lock_);
                played_.append(chunk, n);
            }
            total += n;
            // Hold the reading back to the pace of a sound card `speed_` times as fast.
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(total * 1000000 / (std::int64_t{kBytesPerSecond} * speed_)));
        }
    }

    int speed_;
    QTemporaryDir dir_;
    std::string fifo_;
    int fd_ = -1;
    std::unique_ptr<AlsaConfig> config_;
    std::atomic<bool> quit_{false};
    mutable std::mutex lock_;
    QByteArray played_;
    std::thread reader_;
};

// The window with its clock timer stopped: its hourly chime would cut into a test's sounds when
// the real clock enters the first part of an hour.
inline TMainForm &WithoutClockTimer(TMainForm &form)
{
    form.Timer_2Hz->stop();
    return form;
}

// The sample data of the real sound AUn (from byte 44 on).
inline QByteArray SoundSamples(int n)
{
    return ResourceStream("AU" + std::to_string(n), ResourceKind::RawData).Bytes().mid(44);
}

// The plain 44-byte WAV header of 16-bit stereo PCM: `rate` frames a second, `dataSize` bytes of
// samples said to follow.
inline QByteArray WavHeader(std::int32_t rate, std::int32_t dataSize)
{
    QByteArray h(44, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](int at, std::uint16_t v) {
        h[at] = static_cast<char>(v & 0xFF);
        h[at + 1] = static_cast<char>(v >> 8);
    };
    std::memcpy(h.data(), "RIFF", 4);
    put32(4, static_cast<std::uint32_t>(36 + dataSize));
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, static_cast<std::uint32_t>(rate));
    put32(28, static_cast<std::uint32_t>(rate * kFrameBytes));
    put16(32, kFrameBytes);
    put16(34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    put32(40, static_cast<std::uint32_t>(dataSize));
    return h;
}

// `frames` frames that are all different and none silent: frame i holds base + i on the left and
// its negation on the right.
inline QByteArray DistinctFrames(int frames, int base)
{
    QByteArray data(frames * kFrameBytes, '\0');
    for (int i = 0; i < frames; ++i) {
        const auto left = static_cast<std::int16_t>(base + i);
        const auto right = static_cast<std::int16_t>(-(base + i));
        data[4 * i] = static_cast<char>(left & 0xFF);
        data[4 * i + 1] = static_cast<char>((left >> 8) & 0xFF);
        data[4 * i + 2] = static_cast<char>(right & 0xFF);
        data[4 * i + 3] = static_cast<char>((right >> 8) & 0xFF);
    }
    return data;
}

inline std::unique_ptr<ResourceStream> SoundStreamOf(int n, const QByteArray &wav)
{
    return std::make_unique<ResourceStream>("AU" + std::to_string(n), ResourceKind::RawData, wav);
}

// Where `what` first occurs in `in` at or after `from`, on a frame boundary; -1 when nowhere.
inline qsizetype FindFrames(const QByteArray &in, const QByteArray &what, qsizetype from = 0)
{
    for (qsizetype at = in.indexOf(what, from); at >= 0; at = in.indexOf(what, at + 1)) {
        if (at % kFrameBytes == 0)
            return at;
    }
    return -1;
}

// Whether every byte of in[from, to) is zero.
inline bool Silent(const QByteArray &in, qsizetype from, qsizetype to)
{
    return std::all_of(in.constData() + from, in.constData() + to, [](char c) { return c == 0; });
}

// How many bytes from `at` on agree with `what` from its start.
inline qsizetype CommonPrefix(const QByteArray &in, qsizetype at, const QByteArray &what)
{
    qsizetype n = 0;
    while (at + n < in.size() && n < what.size() && in[at + n] == what[n])
        ++n;
    return n;
}

}  // namespace zorevik::soundtest
