// The vector forms of the byte arithmetic of blending give what the single-pixel form gives, for
// every pair of bytes.
#include "platform/picturecompose.h"
#include "platform/pixelblend.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zorevik {
namespace {

#if defined(__SSE2__)
// Puts each pair of bytes through the eight-lane and sixteen-lane products and compares each lane
// with MulDiv255, the reference. One factor fills all lanes while the other takes consecutive
// values, so stepping y by the lane count meets each of the 65,536 pairs once. Mismatches are only
// counted in the loops and asserted once at the end. The wide loop runs only after
// ProcessorHasAvx2 agrees.
TEST(PixelBlend, MulDiv255InLanesIsMulDiv255ForEveryPairOfBytes)
{
    int wrong = 0;
    alignas(16) std::uint16_t out[8];
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; y += 8) {
            const __m128i xs = _mm_set1_epi16(static_cast<short>(x));
            const __m128i ys = _mm_setr_epi16(static_cast<short>(y), static_cast<short>(y + 1), static_cast<short>(y + 2),
                                              static_cast<short>(y + 3), static_cast<short>(y + 4),
                                              static_cast<short>(y + 5), static_cast<short>(y + 6),
                                              static_cast<short>(y + 7));
            _mm_store_si128(reinterpret_cast<__m128i *>(out), MulDiv255x8(xs, ys));
            for (int i = 0; i < 8; ++i)
                wrong += out[i] != MulDiv255(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y + i));
        }
    EXPECT_EQ(wrong, 0);
}
#endif

#if defined(ZOREVIK_PIXEL_AVX2)
// The target attribute lets this one function use AVX2 intrinsics in a file built without them. It
// stays apart from the test body so that the processor is asked before an AVX2 instruction runs.
__attribute__((target("avx2"))) int WrongWideProducts()
{
    int wrong = 0;
    alignas(32) std::uint16_t out[16];
    alignas(32) std::uint16_t ys[16];
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; y += 16) {
            for (int i = 0; i < 16; ++i)
                ys[i] = static_cast<std::uint16_t>(y + i);
            // The aligned load and store fault on addresses off a 32-byte boundary, hence the
            // alignas on both arrays.
            _mm256_store_si256(reinterpret_cast<__m256i *>(out),
                               MulDiv255x16(_mm256_set1_epi16(static_cast<short>(x)),
                                            _mm256_load_si256(reinterpret_cast<const __m256i *>(ys))));
            for (int i = 0; i < 16; ++i)
                wrong += out[i] != MulDiv255(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y + i));
        }
    return wrong;
}

TEST(PixelBlend, MulDiv255InWideLanesIsMulDiv255ForEveryPairOfBytes)
{
    if (!ProcessorHasAvx2())
        GTEST_SKIP() << "the processor has no AVX2";
    EXPECT_EQ(WrongWideProducts(), 0);
}
#endif

} // namespace
} // namespace zorevik
