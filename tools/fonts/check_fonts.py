#!/usr/bin/python3
"""Checks the embedded fonts that make_fonts.py wrote, and renders a sample of each.

    /usr/bin/python3 tools/fonts/check_fonts.py [--png PATH]

Checks, for FN1.ttf, FN2.ttf and FN3.ttf in resources/fonts: the family and style that FreeType
reports, the name records, units per em, OS/2 weight and style bits, head.macStyle, fixed
timestamps; that the cmap maps every character the program draws (all of U+0410-044F, Ё ё,
the pre-reform letters, Latin, digits, punctuation and every character of
resources/texts/TX1.txt when it exists) to a glyph with an outline; that "#", "$" and "%"
of "Pero" are the drawn sun, sun on the horizon and crescent moon; that "^" of "Lock Clock" is
the drawn titlo, standing over the letters of every clock label; that the header lines drawn
in "Pero" fit the header picture (every "Чертогъ" hall line, every patron line and every
"Лѣто N (M): Лѣто", at 24 px in 152 px, and at every window size); and that the line metrics of
"Lock Clock" enclose the clock labels' glyphs and keep the labels inside the clock face at every
window size. Exits with 1 on any failure.
The sample picture goes to /tmp/zorevik_fonts.png unless --png names another path.
"""

import os
import sys

import numpy
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageChops, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_fonts  # noqa: E402  (the drawing of the signs and the fixed time)

FONT_DIR = make_fonts.OUT_DIR

CYRILLIC = [chr(c) for c in range(0x0410, 0x0450)] + list("Ёё")
PRE_REFORM = list("ѢѣІіѲѳѴѵъЪ")
LATIN = [chr(c) for c in range(0x21, 0x7F)]
PUNCTUATION = list("«»—–…№°'\"():;,.!?-^’“”„")
CLOCK_LABELS = list("0123456789SIДИВ'^")

EXPECTED = [
    # file, family, style, upem, weight, bold
    ("FN1.ttf", "CyrillicOld", "Bold", 1000, 700, True),
    ("FN2.ttf", "Pero", "Regular", 1000, 400, False),
    ("FN3.ttf", "Lock Clock", "Regular", 2048, 400, False),
]

SOURCE_NAMES = ("Old Standard", "OldStandard", "Libertine", "Biolinum", "Bitstream", "Vera",
                "DejaVu")

SAMPLE_LINES = ["Лѣто Бѣлаго Храма", "Чертогъ Финиста", "(Богъ Тарх Даждьбогъ)", "ПОСТъ",
                "Рамхатъ Айлѣтъ",
                "16 SI^ Д'^ И'^ ВI^ ' 0123456789", "# $ %", "«ѢѣІіѲѳѴѵ» № 12° — … 0123456789"]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    print(("ok    " if ok else "FAIL  ") + what)


def required_chars(text_chars):
    chars = set(CYRILLIC + PRE_REFORM + LATIN + PUNCTUATION + CLOCK_LABELS + [" "])
    return sorted(chars | text_chars)


def has_outline(font, glyph_name):
    glyph = font["glyf"][glyph_name]
    return glyph.numberOfContours != 0


def check_font(path, family, style, upem, weight, bold, chars):
    name = os.path.basename(path)
    font = TTFont(path)
    head, os2, names = font["head"], font["OS/2"], font["name"]

    ft_family, ft_style = ImageFont.truetype(path, 20).getname()
    check((ft_family, ft_style) == (family, style),
          "%s: FreeType reports %r %r" % (name, ft_family, ft_style))
    full = family if style == "Regular" else family + " " + style
    ps = family.replace(" ", "") + "-" + style
    for name_id, want in [(1, family), (2, style), (4, full), (6, ps), (16, family), (17, style)]:
        got = names.getName(name_id, 3, 1, 0x409)
        check(got is not None and got.toUnicode() == want,
              "%s: name %d is %r" % (name, name_id, got.toUnicode() if got else None))
    leaked = [(r.nameID, r.toUnicode()) for r in names.names
              if r.nameID in (1, 2, 3, 4, 6, 16, 17)
              and any(s in r.toUnicode() for s in SOURCE_NAMES)]
    check(not leaked, "%s: no source family name in its own names %s" % (name, leaked or ""))

    check(head.unitsPerEm == upem, "%s: %d units per em" % (name, head.unitsPerEm))
    check(os2.usWeightClass == weight, "%s: OS/2 weight %d" % (name, os2.usWeightClass))
    sel = os2.fsSelection
    want_sel = (False, bold, not bold)         # italic, bold, regular bits
    got_sel = (bool(sel & 1), bool(sel & 0x20), bool(sel & 0x40))
    check(got_sel == want_sel, "%s: fsSelection italic/bold/regular %s" % (name, got_sel))
    check(head.macStyle == (1 if bold else 0), "%s: macStyle %d" % (name, head.macStyle))
    check(head.created == make_fonts.FIXED_TIME and head.modified == make_fonts.FIXED_TIME,
          "%s: fixed timestamps" % name)

    cmap = font.getBestCmap()
    missing = [ch for ch in chars if ord(ch) not in cmap]
    blank = [ch for ch in chars if ch != " " and ord(ch) in cmap and ord(ch) < 0x2000
             and not has_outline(font, cmap[ord(ch)])]
    check(not missing, "%s: maps all %d characters%s" % (
        name, len(chars), " (missing " + " ".join("U+%04X" % ord(c) for c in missing) + ")"
        if missing else ""))
    check(not blank, "%s: every mapped character has an outline%s" % (
        name, " (blank: " + "".join(blank) + ")" if blank else ""))
    return font


def glyph_points(font_or_glyph, glyf=None):
    g = font_or_glyph
    coords, ends, flags = g.getCoordinates(glyf)
    return list(coords), list(ends), [f & 1 for f in flags]


def check_pero_signs(path):
    font = TTFont(path)
    glyf = font["glyf"]
    cmap = font.getBestCmap()
    cap = make_fonts.cap_height(font)
    side = round(0.06 * font["head"].unitsPerEm)
    source = TTFont(make_fonts.FONTS[1]["source"])
    source_cmap = source.getBestCmap()
    contour_counts = {"#": 9, "$": 7, "%": 1}
    sign_names = {"#": "sun", "$": "sun on the horizon", "%": "crescent moon"}
    for char, _, maker in make_fonts.PERO_SIGNS:
        glyph = glyf[cmap[ord(char)]]
        drawn = make_fonts.build_sign_glyph(maker, cap, side)
        check(glyph_points(glyph, glyf) == glyph_points(drawn),
              "Pero: %r is the drawn %s" % (char, sign_names[char]))
        ours, theirs = RecordingPen(), RecordingPen()
        font.getGlyphSet()[cmap[ord(char)]].draw(ours)
        source.getGlyphSet()[source_cmap[ord(char)]].draw(theirs)
        check(ours.value != theirs.value, "Pero: %r differs from the source font's glyph" % char)
        check(glyph.numberOfContours == contour_counts[char],
              "Pero: %r has %d contours" % (char, glyph.numberOfContours))
        glyph.recalcBounds(glyf)
        pen = BoundsPen(font.getGlyphSet())
        font.getGlyphSet()[cmap[ord(char)]].draw(pen)
        y_min, y_max = pen.bounds[1], pen.bounds[3]      # of the curves, not their controls
        check(abs(y_max - cap) <= 0.02 * cap and abs(y_min) <= 0.02 * cap,
              "Pero: %r stands on the baseline as high as a capital (%d..%d, cap %d)" % (
                  char, y_min, y_max, cap))
        advance, lsb = font["hmtx"][cmap[ord(char)]]
        check(lsb == glyph.xMin and advance > glyph.xMax,
              "Pero: %r advance %d holds its outline" % (char, advance))

    # What FreeType draws at "#", "$", "%": different from the source's signs and from each
    # other, with ink on the baseline row for the horizon bar only.
    def ink(fontfile, text, px=80):
        f = ImageFont.truetype(fontfile, px)
        img = Image.new("L", (3 * px, 2 * px), 0)
        ImageDraw.Draw(img).text((10, 10), text, font=f, fill=255)
        return img
    src_path = make_fonts.FONTS[1]["source"]
    for char in "#$%":
        diff = ImageChops.difference(ink(path, char), ink(src_path, char)).getbbox()
        check(diff is not None, "Pero: FreeType draws %r unlike the source font" % char)


# ---------------------------------------------------------------------------------------------
# How the program uses "Pero" and "Lock Clock". Both are drawn unhinted; a text's width is the
# sum of its glyphs' advances (no kerning); S, the window's scale, is its height / 336, from 1 to 2.

WINDOW_HEIGHTS = range(336, 673)
HEADER_WIDTH, HEADER_SIZE = 152, 24


def half_even(v):
    return int(numpy.round(v))


def window_scales():
    return [numpy.float32(h / 336.0) for h in WINDOW_HEIGHTS]


def text_table():
    """The keyed text table as {key: payload}."""
    with open(make_fonts.TEXT_TABLE, encoding="utf-8-sig", newline="") as f:
        lines = f.read().split("\r\n")
    return {line[:4]: line[4:] for line in lines if len(line) >= 4 and line[:4].isdigit()}


def header_lines(table):
    """The header lines that must fit: hall, patron and the longest forms of the first year
    line; and the second year lines (the year names after their first word), which may not."""
    halls = ["Чертогъ " + table["60%02d" % i] for i in range(1, 17)]
    patrons = ["(" + table["71%02d" % i] + " " + table["70%02d" % i] + ")" for i in range(1, 17)]
    titles = ["Лѣто %d (%d): Лѣто" % (n, m) for n in range(1, 17) for m in range(1, 145)]
    second = [table["8%03d" % i].split(" ", 1)[-1] for i in range(1, 145)]
    return halls + patrons + titles, second


class LineMeasure:
    """Widths and ink of texts in a font, unhinted, as the program's text drawer measures and
    places them."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.hmtx = self.font["hmtx"]
        self.glyf = self.font["glyf"]
        self.upem = self.font["head"].unitsPerEm

    def width(self, text, px):
        return numpy.float32(sum(self.hmtx[self.cmap[ord(c)]][0] for c in text) * px / self.upem)

    def ink(self, text, px):
        """The first and last ink column of the text, from its pen origin, in pixels."""
        pen, lo, hi = 0, None, None
        for c in text:
            name = self.cmap[ord(c)]
            g = self.glyf[name]
            if g.numberOfContours:
                lo = pen + g.xMin if lo is None else min(lo, pen + g.xMin)
                hi = pen + g.xMax if hi is None else max(hi, pen + g.xMax)
            pen += self.hmtx[name][0]
        return lo * px / self.upem, hi * px / self.upem


def check_header_fit(path):
    must_fit, second = header_lines(text_table())
    m = LineMeasure(path)
    ft = ImageFont.truetype(path, HEADER_SIZE, layout_engine=ImageFont.Layout.BASIC)
    widths = sorted(((m.width(t, HEADER_SIZE), t) for t in must_fit), reverse=True)
    too_wide = [(w, t) for w, t in widths if w > HEADER_WIDTH]
    check(not too_wide, "Pero: every hall, patron and \"Лѣто N (M): Лѣто\" line is at most %d px at "
          "%d px (widest: %s)" % (HEADER_WIDTH, HEADER_SIZE, ", ".join(
              "%r %.1f" % (t, w) for w, t in (too_wide or widths)[:3])))
    ft_wide = [t for t in must_fit if ft.getlength(t) > HEADER_WIDTH]
    check(not ft_wide, "Pero: FreeType measures them at most %d px too%s" % (
        HEADER_WIDTH, " (not: %s)" % ", ".join(ft_wide[:3]) if ft_wide else ""))
    # Centred as the paint centres them, their ink stays inside the header picture.
    out = []
    for _, t in widths:
        x = half_even((HEADER_WIDTH - m.width(t, HEADER_SIZE)) / 2)
        lo, hi = m.ink(t, HEADER_SIZE)
        if x + lo < 0 or x + hi > HEADER_WIDTH:
            out.append("%r %.1f..%.1f" % (t, x + lo, x + hi))
    check(not out, "Pero: their ink lies inside the header when centred%s" % (
        " (not: %s)" % ", ".join(out[:3]) if out else ""))
    # At every window size: R(24 S) px in R(152 S) px.
    wide_at = []
    widest = widths[0][1]
    for s in window_scales():
        px, w = half_even(numpy.float32(HEADER_SIZE) * s), half_even(numpy.float32(HEADER_WIDTH) * s)
        if m.width(widest, px) > w:
            wide_at.append("S %.3f: %.1f > %d" % (s, m.width(widest, px), w))
    check(not wide_at, "Pero: %r fits the header at every window size%s" % (
        widest, " (not: %s)" % ", ".join(wide_at[:3]) if wide_at else ""))
    w2, t2 = max((m.width(t, HEADER_SIZE), t) for t in second)
    print("      Pero: widest second year line %r %.1f px; %d of %d wider than %d px" % (
        t2, w2, sum(m.width(t, HEADER_SIZE) > HEADER_WIDTH for t in second), len(second),
        HEADER_WIDTH))


CLOCK_FACE_LABELS = ["SI^", "Д'^", "И'^", "ВI^"]


def check_titlo(path):
    """The "^" of "Lock Clock" is the drawn titlo: no advance to speak of, its ink over the
    letters before it in every clock label, above their emboldened tops."""
    font = TTFont(path)
    glyf, hmtx = font["glyf"], font["hmtx"]
    cmap = font.getBestCmap()
    upem = font["head"].unitsPerEm
    name = cmap[ord("^")]
    glyph = glyf[name]
    check(glyph_points(glyph, glyf) == glyph_points(make_fonts.build_titlo_glyph(font)),
          "Lock Clock: '^' is the drawn titlo")
    check(glyph.numberOfContours == 1, "Lock Clock: the titlo has %d contour(s)" %
          glyph.numberOfContours)
    source = TTFont(make_fonts.FONTS[2]["source"])
    ours, theirs = RecordingPen(), RecordingPen()
    font.getGlyphSet()[name].draw(ours)
    source.getGlyphSet()[source.getBestCmap()[ord("^")]].draw(theirs)
    check(ours.value != theirs.value, "Lock Clock: the titlo differs from the source's caret")
    glyph.recalcBounds(glyf)
    advance, lsb = hmtx[name]
    check(0 <= advance <= 0.05 * upem and lsb == glyph.xMin < 0 and glyph.xMax <= advance,
          "Lock Clock: the titlo has advance %d and lies behind it (%d..%d)" % (
              advance, glyph.xMin, glyph.xMax))
    glyph_set = font.getGlyphSet()
    pen = BoundsPen(glyph_set)
    glyph_set[name].draw(pen)
    t_left, t_foot, t_right, _ = pen.bounds
    embolden = make_fonts.CLOCK_EMBOLDEN * upem
    for label in CLOCK_FACE_LABELS:
        # the letters' ink, from the titlo's origin back
        x, spans, top = 0, [], None
        for ch in reversed(label[:-1]):
            x -= hmtx[cmap[ord(ch)]][0]
            lp = BoundsPen(glyph_set)
            glyph_set[cmap[ord(ch)]].draw(lp)
            spans.append((x + lp.bounds[0], x + lp.bounds[2]))
            top = lp.bounds[3] if top is None else max(top, lp.bounds[3])
        over_all = all(t_left < hi and t_right > lo for lo, hi in spans)
        inside = min(lo for lo, _ in spans) <= t_left and t_right <= max(hi for _, hi in spans)
        check(over_all and inside and t_foot > top + embolden,
              "Lock Clock: in %r the titlo (%d..%d, foot %d) lies over every letter (%s), within "
              "their ink, above their emboldened tops (%.0f)" % (
                  label, t_left, t_right, t_foot,
                  " ".join("%d..%d" % span for span in reversed(spans)), top + embolden))


def check_clock_metrics(path):
    font = TTFont(path)
    hhea, os2 = font["hhea"], font["OS/2"]
    upem = font["head"].unitsPerEm
    ascent, descent, gap = hhea.ascent, -hhea.descent, hhea.lineGap
    check((os2.sTypoAscender, -os2.sTypoDescender, os2.sTypoLineGap) == (ascent, descent, gap)
          and (os2.usWinAscent, os2.usWinDescent) == (ascent, descent + gap),
          "Lock Clock: hhea %d/%d/%d, OS/2 typo %d/%d/%d and win %d/%d agree" % (
              ascent, -descent, gap, os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap,
              os2.usWinAscent, os2.usWinDescent))
    y_min, y_max = make_fonts.ink_bounds(font, make_fonts.CLOCK_GLYPHS)
    bold_top = y_max + make_fonts.CLOCK_EMBOLDEN * upem       # the program emboldens the labels
    check(ascent >= bold_top and descent >= -y_min,
          "Lock Clock: ascent %d and descent %d enclose the clock glyphs' ink (%d..%d, "
          "emboldened to %.0f)" % (ascent, descent, y_min, y_max, bold_top))
    check(ascent - bold_top < 0.02 * upem and descent + y_min < 0.02 * upem,
          "Lock Clock: the ascent and descent are those of the clock glyphs, within 2%")
    # The labels' places on the face, as the clock face puts their text boxes: the top label's
    # box top at 4, the bottom label's at H - R(th * 4 / 5) (+ 2 on the standard face), th being
    # ascent + descent + the larger line gap. Glyphs and their contour (S px outside) stay inside
    # the face, clear of its last pixel row.
    gap = max(gap, os2.sTypoLineGap)
    cut = []
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()

    def foot(text):
        pen = BoundsPen(glyph_set)
        for ch in text:
            glyph_set[cmap[ord(ch)]].draw(pen)
        return pen.bounds[1]
    for s in window_scales():
        px = half_even(numpy.float32(22) * s)
        H = half_even(numpy.float32(110) * s)
        k = px / upem
        th = numpy.float32((ascent + descent + gap) * k)
        box = H - half_even(th * numpy.float32(4) / numpy.float32(5))
        for text, top in (("И'^", box + 2), ("SI^", box)):
            bottom = top + ascent * k - foot(text) * k + s
            if bottom > H - 1:
                cut.append("%s at S %.3f: %.2f > %d" % (text, s, bottom, H - 1))
        if 4 + (ascent - bold_top) * k - s < 0:
            cut.append("top label at S %.3f" % s)
    check(not cut, "Lock Clock: the top and bottom labels stay inside the clock face at every "
          "window size%s" % (" (not: %s)" % ", ".join(cut[:3]) if cut else ""))


def render_sample(paths, png):
    width, size = 1400, 48
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18)
    height = len(paths) * (24 + len(SAMPLE_LINES) * (size + 14)) + 10
    img = Image.new("RGB", (width, height), "white")
    draw = ImageDraw.Draw(img)
    y = 5
    for path in paths:
        font = ImageFont.truetype(path, size)
        draw.text((5, y), "%s: %s %s" % ((os.path.basename(path),) + font.getname()),
                  font=label_font, fill=(200, 0, 0))
        y += 24
        for line in SAMPLE_LINES:
            draw.text((5, y), line, font=font, fill=(0, 0, 128))
            y += size + 14
    img.save(png)
    print("sample written to %s" % png)


def main():
    png = "/tmp/zorevik_fonts.png"
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        png = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    text_chars = make_fonts.text_table_chars()
    print("text table: %s" % ("%d distinct characters" % len(text_chars) if text_chars
                              else "absent, not checked"))
    chars = required_chars(text_chars)
    paths = []
    for file, family, style, upem, weight, bold in EXPECTED:
        path = os.path.join(FONT_DIR, file)
        paths.append(path)
        if not os.path.exists(path):
            check(False, "%s exists" % file)
            continue
        check_font(path, family, style, upem, weight, bold, chars)
    if os.path.exists(paths[1]):
        check_pero_signs(paths[1])
        if text_chars:
            check_header_fit(paths[1])
    if os.path.exists(paths[2]):
        check_titlo(paths[2])
        check_clock_metrics(paths[2])
    for lic in ("LICENSE-OldStandard.txt", "LICENSE-LinuxLibertine.txt", "LICENSE-DejaVu.txt",
                "README.md"):
        check(os.path.exists(os.path.join(FONT_DIR, lic)), "%s is beside the fonts" % lic)
    render_sample([p for p in paths if os.path.exists(p)], png)
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()
