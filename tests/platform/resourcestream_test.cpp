// Opening the embedded resources: names without regard to case, kinds, streams and their threads.
#include "platform/resourcestream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace zorevik {
namespace {

// Checks how embedded resources are found by name and kind, and how an open stream is read and
// positioned. ResourceStream, OpenResource and ResourceExists are expected to agree on what can be
// found. A stream has one position that both Read and Seek move, so the steps of the reading tests
// depend on their order. Hiding a resource changes state outside any stream, which the test doing
// so has to put back.
TEST(ResourceStream, NamesWithoutRegardToCase)
{
    for (const char *name : {"AU1", "au1", "Au1", "aU1"}) {
        ResourceStream s(name, ResourceKind::RawData);
        // The name comes back in upper case, however it was asked for.
        EXPECT_EQ(s.Name(), "AU1") << name;
        EXPECT_EQ(s.Size(), 44 + 189112) << name;
        EXPECT_EQ(s.Kind(), ResourceKind::RawData);
    }
    EXPECT_TRUE(ResourceExists("au5", ResourceKind::RawData));
}

TEST(ResourceStream, KindIsPartOfTheLookup)
{
    EXPECT_THROW(ResourceStream("AU1", ResourceKind::Font), ResourceNotFound);
    EXPECT_FALSE(ResourceExists("AU1", ResourceKind::Font));
    EXPECT_THROW(ResourceStream("FN1", ResourceKind::RawData), ResourceNotFound);
    EXPECT_NO_THROW(ResourceStream("fn1", ResourceKind::Font));
}

TEST(ResourceStream, MissingResourceThrowsWithItsName)
{
    try {
        OpenResource("BM99", ResourceKind::RawData);
        FAIL() << "no exception";
    } catch (const ResourceNotFound &e) {
        EXPECT_EQ(e.Name(), "BM99");
        EXPECT_NE(std::string(e.what()).find("BM99"), std::string::npos) << e.what();
    }
    // An empty name and a mere beginning of existing names (AU1, AU2) both find nothing: the whole
    // name has to match.
    EXPECT_THROW(OpenResource("", ResourceKind::RawData), ResourceNotFound);
    EXPECT_THROW(OpenResource("AU", ResourceKind::RawData), ResourceNotFound);
}

TEST(ResourceStream, AHiddenResourceLooksMissingUntilItIsShownAgain)
{
    // Shows AU5 again on every way out of the test, an exception included; left hidden, it would
    // be missing for tests run later in the same process. Doing it a second time after the call
    // below changes nothing.
    struct Unhide {
        ~Unhide() { SetResourceHiddenForTesting("au5", ResourceKind::RawData, false); }
    } unhide;
    SetResourceHiddenForTesting("au5", ResourceKind::RawData, true);
    EXPECT_FALSE(ResourceExists("AU5", ResourceKind::RawData)) << "hidden without regard to case";
    EXPECT_THROW(ResourceStream("Au5", ResourceKind::RawData), ResourceNotFound);
    EXPECT_TRUE(ResourceExists("AU4", ResourceKind::RawData)) << "only that one";
    SetResourceHiddenForTesting("AU5", ResourceKind::Font, false);  // another kind: no effect
    EXPECT_FALSE(ResourceExists("AU5", ResourceKind::RawData));
    SetResourceHiddenForTesting("AU5", ResourceKind::RawData, false);
    EXPECT_TRUE(ResourceExists("au5", ResourceKind::RawData));
    EXPECT_EQ(ResourceStream("au5", ResourceKind::RawData).Size(), 44 + 128280);
}

TEST(ResourceStream, ReadSeekAndPosition)
{
    ResourceStream s("au2", ResourceKind::RawData);
    char riff[4];
    // Asserted, as the comparison after it would otherwise look at bytes never written.
    ASSERT_EQ(s.Read(riff, 4), 4u);
    EXPECT_EQ(std::memcmp(riff, "RIFF", 4), 0);
    EXPECT_EQ(s.Position(), 4);

    EXPECT_EQ(s.Seek(36), 36);
    char data[4];
    ASSERT_EQ(s.Read(data, 4), 4u);
    EXPECT_EQ(std::memcmp(data, "data", 4), 0);

    // The read left the position at 40, so 4 back is 36.
    EXPECT_EQ(s.Seek(-4, SeekOrigin::Current), 36);
    EXPECT_EQ(s.Seek(-10, SeekOrigin::End), s.Size() - 10);
    std::vector<char> tail(100);
    EXPECT_EQ(s.Read(tail.data(), tail.size()), 10u) << "reads stop at the end";
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(s.Read(tail.data(), 1), 0u);

    // The position is at the end here, so a result of 0 also shows that Seek counts from the start
    // when no origin is given.
    EXPECT_EQ(s.Seek(-5), 0) << "kept within the stream";
    EXPECT_EQ(s.Seek(s.Size() + 7), s.Size());
    s.SetPosition(8);
    char wave[4];
    ASSERT_EQ(s.Read(wave, 4), 4u);
    EXPECT_EQ(std::memcmp(wave, "WAVE", 4), 0);
}

TEST(ResourceStream, ReadFromAnotherThreadWhileItStaysOpen)
{
    // opened on this thread, read and positioned on another one (as the sound callback does)
    auto stream = OpenResource("AU3", ResourceKind::RawData);
    const QByteArray expected = stream->Bytes();
    std::vector<char> got;
    std::thread reader([&] {
        std::vector<char> buffer(4096);
        stream->Seek(44);
        // A read of 0 bytes ends the loop. The last block is usually short, so only the n bytes
        // just read are appended, not the whole buffer.
        while (const std::size_t n = stream->Read(buffer.data(), buffer.size()))
            got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
        stream->Seek(0);
    });
    // After the join, got and the stream's position can be looked at here without a lock.
    reader.join();
    ASSERT_EQ(static_cast<qsizetype>(got.size()), expected.size() - 44);
    EXPECT_EQ(std::memcmp(got.data(), expected.constData() + 44, got.size()), 0);
    EXPECT_EQ(stream->Position(), 0);

    // streams opened on several threads at once
    std::vector<std::thread> openers;
    // Sized before the threads start: each writes an element of its own and the vector never
    // reallocates under them.
    std::vector<std::int64_t> sizes(4);
    for (int i = 0; i < 4; ++i)
        openers.emplace_back([&sizes, i] { sizes[static_cast<std::size_t>(i)] = ResourceStream("au4", ResourceKind::RawData).Size(); });
    for (auto &t : openers)
        t.join();
    for (const auto size : sizes)
        EXPECT_EQ(size, 44 + 149104);
}

} // namespace
} // namespace zorevik
