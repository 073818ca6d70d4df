// Every embedded resource read back: PNG size and colour type, WAV header and data size, the
// fonts' names, styles and units per em, the keyed text table's encoding.
#include "platform/picture.h"
#include "platform/resourcestream.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QString>
#include <gtest/gtest.h>

#include <cstring>

namespace zorevik {
namespace {

// Reads embedded resources through ResourceStream and holds them against tables of expected
// values, with a parameterised suite each for pictures, sounds and fonts and a single test for the
// text table. PNG and WAV headers are picked apart at fixed offsets by small byte readers that do
// not depend on the host's byte order. These readers check no bounds, so a test asserts the size
// before using them. Pictures are then decoded as well, and fonts are opened with FreeType.
std::uint32_t BigEndian32(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    // Each byte is widened to unsigned before its shift: as an int, a byte of 0x80 or more moved
    // up by 24 would reach the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The byte at the lowest address is the least significant: 22 56 00 00 in hex reads as 0x5622,
// which is 22050.
std::uint32_t Little32(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint16_t Little16(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct PictureCase {
    const char *name;
    int width, height;
    bool alpha;  // RGBA (PNG colour type 6), else RGB (colour type 2)
};

class EmbeddedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EmbeddedPicture, SizeAndColourType)
{
    const PictureCase c = GetParam();
    const ResourceStream s(c.name, ResourceKind::RawData);
    const QByteArray &png = s.Bytes();
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // 33 together, so the offsets up to 25 read below exist.
    ASSERT_GT(png.size(), 33);
    ASSERT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    // IHDR's data begins at 16, after the signature, the chunk length and the type: width, height,
    // then bit depth at 24 and colour type at 25.
    EXPECT_EQ(BigEndian32(png, 16), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(static_cast<int>(png[24]), 8) << "8 bits a channel";
    EXPECT_EQ(static_cast<int>(png[25]), c.alpha ? 6 : 2) << "colour type";

    const Picture picture = Picture::DecodePng(s);
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    // Each pixel falls into exactly one of the two counts, so inked reaching width x height (2304
    // for BM2) means that no pixel has alpha 0.
    int clear = 0, inked = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int a = picture.Pixel(x, y).a;
            clear += a == 0;
            inked += a > 0;
        }
    EXPECT_GT(inked, 0) << "not blank";
    if (c.alpha)
        EXPECT_GT(clear, 0) << "an RGBA picture has transparent parts";
    else
        EXPECT_EQ(inked, c.width * c.height) << "opaque";
}

INSTANTIATE_TEST_SUITE_P(
    All, EmbeddedPicture,
    ::testing::Values(PictureCase{"BM1", 256, 256, true}, PictureCase{"BM2", 48, 48, false},
                      PictureCase{"BM3", 24, 672, true}, PictureCase{"BM4", 24, 672, true},
                      PictureCase{"BM5", 720, 120, true}, PictureCase{"BM6", 720, 110, true},
                      PictureCase{"BM7", 720, 105, true}, PictureCase{"BM8", 96, 32, true},
                      PictureCase{"BM9", 96, 32, true}, PictureCase{"BM10", 32, 96, true},
                      PictureCase{"BM11", 32, 96, true}, PictureCase{"BM12", 48, 48, true},
                      PictureCase{"MAINICON", 32, 32, true}),
    [](const auto &info) { return std::string(info.param.name); });

struct SoundCase {
    // The resource's name.
    const char *name;
    // Sample bytes alone, without the 44 bytes of header before them.
    std::uint32_t dataBytes;
};

class EmbeddedSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(EmbeddedSound, PlainPcmHeaderAndDataSize)
{
    const SoundCase c = GetParam();
    // The stream is a temporary gone after this statement, so the bytes are kept in an array
    // object of their own, not by reference.
    const QByteArray wav = ResourceStream(c.name, ResourceKind::RawData).Bytes();
    // The header is 12 bytes of RIFF and WAVE, 24 of the fmt chunk and 8 of the data chunk's head.
    // An exact match leaves no room for further chunks: AU1 must have 44 + 189112 = 189156 bytes.
    ASSERT_EQ(wav.size(), static_cast<qsizetype>(44 + c.dataBytes));
    EXPECT_EQ(wav.mid(0, 4), QByteArray("RIFF"));
    // The RIFF size leaves out its own 8 bytes of tag and length, hence 36 and not 44.
    EXPECT_EQ(Little32(wav, 4), 36 + c.dataBytes);
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(wav.mid(12, 4), QByteArray("fmt "));
    EXPECT_EQ(Little32(wav, 16), 16u);
    EXPECT_EQ(Little16(wav, 20), 1) << "PCM";
    EXPECT_EQ(Little16(wav, 22), 2) << "channels";
    EXPECT_EQ(Little32(wav, 24), 22050u) << "frames a second";
    // A frame is 2 channels of 2 bytes, so 22050 frames take 88200 bytes a second.
    EXPECT_EQ(Little32(wav, 28), 22050u * 4) << "bytes a second";
    EXPECT_EQ(Little16(wav, 32), 4) << "bytes a frame";
    EXPECT_EQ(Little16(wav, 34), 16) << "bits a sample";
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(Little32(wav, 40), c.dataBytes);
}

// Each size is a multiple of the 4-byte frame; AU1's 189112 bytes are 47278 frames.
INSTANTIATE_TEST_SUITE_P(All, EmbeddedSound,
                         ::testing::Values(SoundCase{"AU1", 189112}, SoundCase{"AU2", 290272},
                                           SoundCase{"AU3", 148212}, SoundCase{"AU4", 149104},
                                           SoundCase{"AU5", 128280}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FontCase {
    const char *name;
    const char *family;
    bool bold;
    int weight;  // OS/2 weight class; 0: any regular weight (300 .. 500)
    int unitsPerEm;
};

class EmbeddedFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(EmbeddedFont, FamilyStyleAndUnitsPerEm)
{
    const FontCase c = GetParam();
    const QByteArray data = ResourceStream(c.name, ResourceKind::Font).Bytes();
    // The length is given because the literal holds zero bytes; without it the array would end at
    // the first one and be empty.
    ASSERT_EQ(data.left(4), QByteArray("\x00\x01\x00\x00", 4)) << "TrueType outlines";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so data must outlive the face.
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(data.constData()),
                                 static_cast<FT_Long>(data.size()), 0, &face),
              0);
    EXPECT_EQ(face->num_faces, 1);
    EXPECT_STREQ(face->family_name, c.family);
    EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold);
    EXPECT_EQ(face->style_flags & FT_STYLE_FLAG_ITALIC, 0);
    EXPECT_EQ(face->units_per_EM, c.unitsPerEm);
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // The table belongs to the face: it is not freed here and must be read before FT_Done_Face.
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    if (c.weight != 0) {
        EXPECT_EQ(os2->usWeightClass, c.weight);
    } else {
        EXPECT_GE(os2->usWeightClass, 300);
        EXPECT_LE(os2->usWeightClass, 500);
    }
    // The face goes first, since FT_Done_FreeType destroys the faces still open in its library.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(All, EmbeddedFont,
                         ::testing::Values(FontCase{"FN1", "CyrillicOld", true, 700, 1000},
                                           FontCase{"FN2", "Pero", false, 0, 1000},
                                           FontCase{"FN3", "Lock Clock", false, 0, 2048}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EmbeddedText, KeyedTextTableIsUtf8)
{
    const QByteArray table = ResourceStream("TX1", ResourceKind::RawData).Bytes();
    ASSERT_GT(table.size(), 3);
    EXPECT_EQ(table.left(3), QByteArray("\xEF\xBB\xBF")) << "begins with the byte-order mark";
    // The mark is cut off first: fromUtf8 drops a leading one, and the round trip below would come
    // out three bytes short.
    const QByteArray text = table.mid(3);
    // fromUtf8 does not fail on malformed input but puts U+FFFD in its place, which is what the
    // next check looks for.
    const QString decoded = QString::fromUtf8(text);
    EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter)) << "malformed UTF-8";
    EXPECT_EQ(decoded.toUtf8(), text);
    EXPECT_TRUE(text.contains("\r\n")) << "lines end with CR LF";
}

} // namespace
} // namespace zorevik
