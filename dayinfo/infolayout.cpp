#include "dayinfo/infolayout.h"

#include "calendar/mathutil.h"
#include "dayinfo/infocontent.h"
#include "dayinfo/inform.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/form/loading.h"
#include "mainwindow/form/mainstate.h"
#include "mainwindow/form/settings.h"

#include <algorithm>
#include <exception>

namespace zorevik {

std::vector<std::string> InfoLines;
Picture InfoTitleBmp;
Picture InfoSubtitleBmp;
Picture InfoBodyBmp;
Picture InfoPreviewBmp;
std::int32_t InfoTargetHeight = 0;

namespace {

constexpr Rgba TitleColour = RgbHex(0x0000FF);
constexpr Rgba ShadowColour = RgbHex(0x000000);
constexpr Rgba BodyColour = RgbHex(0x800000);

int Scaled(float design, float scale)
{
    return static_cast<int>(Round(design * scale));
}

// The body as characters: the byte offset where each one starts, and the body's length last.
// A character is a byte and the continuation bytes its lead byte announces; any other byte (a
// stray continuation byte among them) is a character of its own, so a broken text loses no byte
// and an ASCII byte is always a whole character: blanks, "^" and "-" are found by their byte.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    int expected = 0;  // continuation bytes still owed to the current character
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80 && expected > 0) {
            --expected;
            continue;
        }
        starts.push_back(i);
        if (byte >= 0xC0 && byte <= 0xDF)
            expected = 1;
        else if (byte >= 0xE0 && byte <= 0xEF)
            expected = 2;
        else if (byte >= 0xF0 && byte <= 0xF7)
            expected = 3;
        else
            expected = 0;
    }
    starts.push_back(text.size());
    return starts;
}

// A line of text drawn over its blurred black shadow, in a transparent picture of the given size.
Picture ShadowedLine(FreeTypeFont *font, const std::string &text, int width, int height)
{
    Picture line(width, height);
    if (font != nullptr && !text.empty()) {
        font->DrawTextShadow(line, text, 2.0f, 2.0f, ShadowColour, 3);
        font->DrawText(line, text, 0.0f, 0.0f, TitleColour);
    }
    return line;
}

// The faint preview: the body squashed to about half a pixel per line, strengthened by being
// laid on itself four times, then smeared downward and sharpened.
Picture PreviewOf(const Picture &body, float scale)
{
    const Picture squashed = body.Resample(body.Width(), body.Height() / 36 + 1, ResampleMode::Simple);
    const int m = Scaled(4.0f, scale);
    Picture preview(m + squashed.Width(), m + squashed.Height());
    try {
        const int d = Scaled(2.0f, scale);
        preview.CopyImage(d, d, squashed);
        for (int i = 0; i < 3; ++i)
            preview.PutImage(d, d, squashed, 255);
    } catch (const std::exception &) {
        // What was composed so far stays.
    }
    return preview.MotionBlur(Scaled(4.0f, scale), 90.0f, true).Sharpen();
}

}  // namespace

std::vector<std::string> WrapInfoBody(std::string_view Body, int Width, int ShortLine,
                                      const TextMeasure &Measure)
{
    std::vector<std::string> lines;
    const std::vector<std::size_t> starts = CharacterStarts(Body);
    const std::size_t total = starts.size() - 1;
    std::size_t first = 0;  // R is the characters from `first` on
    // The first `count` characters of R, and a character of R (0-based).
    auto head = [&](std::size_t count) {
        return Body.substr(starts[first], starts[first + count] - starts[first]);
    };
    auto at = [&](std::size_t index) { return Body[starts[first + index]]; };
    auto fits = [&](std::size_t count) { return Measure(head(count)) <= static_cast<float>(Width); };
    auto shorter = [&](std::size_t count) { return Measure(head(count)) < static_cast<float>(ShortLine); };

    while (first < total) {
        const std::size_t length = total - first;

        // 1. Whole words with their blanks, while the next one fits.
        std::size_t n = 0;
        for (;;) {
            std::size_t p = 0;
            for (std::size_t i = n; i < length; ++i) {
                if (at(i) == ' ') {
                    p = i + 1;
                    break;
                }
            }
            const std::size_t candidate = p > 0 ? p : length;
            if (!fits(candidate))
                break;
            n = candidate;
            if (p == 0)
                break;
        }

        // 2. A short line takes the next word up to its first hyphen, when that fits.
        if (n >= 1 && n < length && shorter(n)) {
            for (std::size_t i = n - 1; i < length; ++i) {
                if (at(i) == '-') {
                    if (fits(i + 1))
                        n = i + 1;
                    break;
                }
            }
        }

        // 3. A line still short is filled character by character.
        if (shorter(n)) {
            while (n < length && fits(n + 1))
                ++n;
        }
        // A character wider than the line still goes on a line of its own.
        if (n == 0)
            n = 1;

        // 4, 5. The line ends at its first "^", which goes with it.
        std::size_t taken = n;
        std::size_t kept = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (at(i) == '^') {
                kept = i;
                taken = i + 1;
                break;
            }
        }
        lines.emplace_back(head(kept));
        first += taken;
    }
    return lines;
}

void BuildInfoPictures(int WindowWidth)
{
    const float k = Settings.Scale.load();
    if (FontOld) {
        FontOld->SetSizeInPixels(static_cast<float>(Scaled(18.0f, k)));
        FontOld->SetBold(false);
        FontOld->SetWidthFactor(0.9f);
    }
    if (FontPero) {
        FontPero->SetHinted(false);
        FontPero->SetSizeInPixels(static_cast<float>(Scaled(24.0f, k)));
        FontPero->SetBold(false);
        FontPero->SetWidthFactor(1.0f);
    }

    // Without the body font every text measures 0, so only "^" breaks lines.
    const TextMeasure measure = [](std::string_view text) {
        return FontPero ? FontPero->TextWidth(text) : 0.0f;
    };
    const int W = WindowWidth - Scaled(66.0f, k);
    InfoLines = WrapInfoBody(InfoContent.InfoBody, W, (2 * W) / 3, measure);
    InfoContent.InfoBody.clear();

    const int rollHeight = ScrollScaled[0].Height();
    InfoTitleBmp = ShadowedLine(FontOld.get(), InfoContent.InfoTitle, WindowWidth, rollHeight);
    InfoSubtitleBmp = ShadowedLine(FontOld.get(), InfoContent.InfoSubtitle, WindowWidth, rollHeight);

    const int lineCount = static_cast<int>(InfoLines.size());
    const int step = Scaled(static_cast<float>(InfoLineStep), k);
    Picture body(W, Scaled(static_cast<float>(lineCount * InfoLineStep + 12), k));
    if (FontPero) {
        for (int i = 0; i < lineCount; ++i)
            FontPero->DrawText(body, InfoLines[i], 0.0f, static_cast<float>(i * step), BodyColour);
    }
    InfoBodyBmp = std::move(body);
    InfoPreviewBmp = PreviewOf(InfoBodyBmp, k);

    InfoTargetHeight = std::max(ScrollHeight, InfoBodyBmp.Height() + ScrollScaled[0].Height() +
                                                  ScrollScaled[2].Height());
}

void BuildInfoPictures()
{
    BuildInfoPictures(InForm != nullptr ? InForm->width() : ScrollScaled[0].Width());
}

void ReleaseInfoPictures()
{
    InfoBodyBmp = Picture();
    InfoPreviewBmp = Picture();
    InfoTitleBmp = Picture();
    InfoSubtitleBmp = Picture();
}

}  // namespace zorevik
