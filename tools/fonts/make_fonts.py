#!/usr/bin/python3
"""Builds the three embedded fonts of Zorevik from Debian's free font packages.

    resources/fonts/FN1.ttf  "CyrillicOld" Bold, 1000 units per em (Old Standard TT Bold)
    resources/fonts/FN2.ttf  "Pero" Regular, 1000 units per em (Linux Libertine Italic,
                             condensed to PERO_CONDENSE of its width so that the header lines
                             fit the header), with a sun, a sun on the horizon and a crescent
                             moon drawn at "#", "$" and "%"
    resources/fonts/FN3.ttf  "Lock Clock" Regular, 2048 units per em (DejaVu Sans), with the
                             titlo of the Cyrillic numerals drawn at "^" (see TITLO_SPAN) and
                             its line metrics set to the clock labels' glyphs (see CLOCK_GLYPHS)

Each font is subset to the ranges the program's texts use (plus every character of the keyed
text table resources/texts/TX1.txt when it exists), renamed as its licence asks, stripped of
hinting instructions (the program renders with hinting off) and written with fixed timestamps,
so that a second run gives the same bytes. The licences and a README go beside the fonts.

Inputs: the Debian packages fonts-oldstandard, fonts-linuxlibertine and fonts-dejavu-core;
python3-fonttools.
Run:    /usr/bin/python3 tools/fonts/make_fonts.py   (from anywhere)
"""

import math
import os
import shutil
import sys

from fontTools import subset
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._g_l_y_f import GlyphCoordinates
from fontTools.ttLib.scaleUpem import scale_upem

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "resources", "fonts")
TEXT_TABLE = os.path.join(ROOT, "resources", "texts", "TX1.txt")

OLDSTANDARD_DIR = "/usr/share/fonts/truetype/fonts-oldstandard"
DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"
LIBERTINE_DIR = "/usr/share/fonts/opentype/linux-libertine"

# "Pero" is Linux Libertine Italic at this share of its width: the header lines drawn in it at
# 24 px ("Лѣто 16 (144): Лѣто", "Чертогъ Финиста", "(Богъ Тарх Даждьбогъ)") must fit the
# header picture, 152 px wide, and the widest patron line is 227.5 px in the source.
PERO_CONDENSE = 0.64
# Narrowing thins the upright and slanted strokes, not the horizontal ones; the strokes get back
# this much of their width (font units), half on each side, the advances kept.
PERO_STEM_GAIN = 24

# "Lock Clock" draws the four clock labels, emboldened by the program (a family without a bold
# face grows by 1/24 em, upward from the baseline). Its line metrics are set to those glyphs:
# the ascent to the top of their emboldened ink (the titlo's), the descent to the foot of "Д", the one label
# glyph below the baseline. The labels are placed by their text box, whose height (ascent +
# descent + line gap, the program counting the gap) puts the bottom label's box top 4/5 of a box
# height above the face's lower edge, 2 px lower on the standard face: the line gap is what the
# box must reach below the baseline for that label's glyphs and their contour (one design pixel
# outside the glyphs) to leave the face's last pixel row clear at every scale, 1 to 2.
CLOCK_GLYPHS = "0123456789SIДИВ'^"
CLOCK_EMBOLDEN = 1 / 24
CLOCK_LINE_GAP = 633

# The "^" of "Lock Clock" is the titlo of the Cyrillic numerals: the labels "SI^", "Д'^", "И'^"
# and "ВI^" end in it, and it stands over the two glyphs before it. No advance of its own, its
# outline reaches back (negative left side bearing) from TITLO_SPAN[0] to TITLO_SPAN[1] (the
# ends of its middle line), over the ink of those glyph pairs. It is a wave drawn with a broad
# nib: its middle line runs through TITLO_PHASES periods of a sine TITLO_WAVE high on either
# side, so that it rises from its left end, falls and rises again at its right end; the nib,
# TITLO_NIB long at TITLO_NIB_ANGLE degrees, makes the falling middle stroke the heavy one. Its
# foot lies TITLO_GAP above the emboldened capitals.
TITLO_SPAN = (-1730, -360)
TITLO_PHASES = (-0.15, 1.15)
TITLO_WAVE = 60
TITLO_NIB = 150
TITLO_NIB_ANGLE = 70
TITLO_GAP = 90
TITLO_ADVANCE = 0

# One fixed moment for head.created and head.modified.
FIXED_TIME = timestampFromString("Mon Jan  1 00:00:00 2024")

# What the fonts keep: Basic Latin, Latin-1, Latin Extended-A, a few combining marks (stress
# marks), Cyrillic with its supplement, General Punctuation, and single signs.
KEEP_RANGES = [
    (0x0020, 0x007E),
    (0x00A0, 0x00FF),
    (0x0100, 0x017F),
    (0x0300, 0x0301),
    (0x0306, 0x0306),
    (0x0308, 0x0308),
    (0x0400, 0x04FF),
    (0x0500, 0x052F),
    (0x2000, 0x206F),
]
KEEP_SIGNS = [
    0x02C6, 0x02DC,          # modifier circumflex and tilde
    0x20AC, 0x20BD,          # euro, rouble
    0x2116, 0x2122,          # numero, trade mark
    0x2190, 0x2191, 0x2192, 0x2193,
    0x2212, 0x2219, 0x221E,  # minus, bullet operator, infinity
    0x25CF, 0x25CB,          # black and white circle
]

# Every font must map these (checked again by check_fonts.py).
REQUIRED = (
    [chr(c) for c in range(0x0410, 0x0450)]
    + list("Ёё" "ѢѣІіѲѳѴѵ")
    + [chr(c) for c in range(0x20, 0x7F)]
    + list("«»—–…№°’“”„")
)


def text_table_chars():
    """The printable characters of the keyed text table, when it exists."""
    if not os.path.exists(TEXT_TABLE):
        return set()
    with open(TEXT_TABLE, encoding="utf-8") as f:
        text = f.read()
    return {ch for ch in text if ord(ch) >= 0x20 and ch not in "\u007f\ufeff"}


def keep_unicodes(extra_chars):
    codes = set()
    for lo, hi in KEEP_RANGES:
        codes.update(range(lo, hi + 1))
    codes.update(KEEP_SIGNS)
    codes.update(ord(ch) for ch in extra_chars)
    return codes


# ---------------------------------------------------------------------------------------------
# Drawn signs of "Pero": outlines built from lines and quadratic arcs, outer contours clockwise
# (the TrueType direction), overlapping contours joined by the nonzero fill rule.

def _signed_area(points):
    a = 0.0
    for i in range(len(points)):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % len(points)]
        a += x0 * y1 - x1 * y0
    return a / 2.0


class Contour:
    """A closed contour: a start point and segments ('L', end) or ('Q', control, end)."""

    def __init__(self, start):
        self.start = start
        self.segments = []

    def line(self, p):
        self.segments.append(("L", p))

    def arc(self, cx, cy, r, a0, a1):
        """A circular arc from angle a0 to a1 (radians, counter-clockwise when a1 > a0) as
        quadratic segments of at most 45 degrees each; the contour is at the arc's start."""
        n = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 4) - 1e-9)))
        step = (a1 - a0) / n
        rc = r / math.cos(step / 2)
        for i in range(n):
            am = a0 + (i + 0.5) * step
            ae = a0 + (i + 1) * step
            self.segments.append(("Q", (cx + rc * math.cos(am), cy + rc * math.sin(am)),
                                  (cx + r * math.cos(ae), cy + r * math.sin(ae))))

    def _outline_points(self):
        pts = [self.start]
        for seg in self.segments:
            pts.extend(seg[1:])
        return pts

    def reversed(self):
        ends = [self.start] + [seg[-1] for seg in self.segments]
        rev = Contour(ends[-1])
        for i in range(len(self.segments) - 1, -1, -1):
            seg = self.segments[i]
            if seg[0] == "L":
                rev.line(ends[i])
            else:
                rev.segments.append(("Q", seg[1], ends[i]))
        return rev

    def clockwise(self):
        return self if _signed_area(self._outline_points()) < 0 else self.reversed()

    def draw(self, pen):
        def rnd(p):
            return (int(round(p[0])), int(round(p[1])))
        pen.moveTo(rnd(self.start))
        for seg in self.segments:
            if seg[0] == "L":
                pen.lineTo(rnd(seg[1]))
            else:
                pen.qCurveTo(rnd(seg[1]), rnd(seg[2]))
        pen.closePath()


def _circle(cx, cy, r):
    c = Contour((cx + r, cy))
    c.arc(cx, cy, r, 0.0, 2 * math.pi)
    return c


def _polygon(points):
    c = Contour(points[0])
    for p in points[1:]:
        c.line(p)
    return c


def _ray(cx, cy, angle, r_in, r_out, half_width):
    """A tapered ray: a triangle with its base at radius r_in and its tip at r_out."""
    ux, uy = math.cos(angle), math.sin(angle)
    nx, ny = -uy, ux
    bx, by = cx + r_in * ux, cy + r_in * uy
    return _polygon([(bx + half_width * nx, by + half_width * ny),
                     (cx + r_out * ux, cy + r_out * uy),
                     (bx - half_width * nx, by - half_width * ny)])


def sign_sun(cap, side):
    """The sun: a disc with eight rays, long and short by turns; as high as a capital."""
    radius = cap / 2.0
    cx, cy = side + radius, cap / 2.0
    contours = [_circle(cx, cy, 0.48 * radius)]
    for k in range(8):
        length = radius if k % 2 == 0 else 0.84 * radius
        contours.append(_ray(cx, cy, math.pi / 2 - k * math.pi / 4,
                             0.62 * radius, length, 0.14 * radius))
    return contours


def sign_sunrise(cap, side):
    """The sun on the horizon: half a disc with five rays over a bar on the baseline."""
    bar = 0.07 * cap
    base = bar + 0.13 * cap          # the flat side of the half disc
    reach = cap - base               # from the disc's centre to the tip of the top ray
    half = reach * math.cos(math.radians(35)) + 0.03 * cap
    cx = side + half
    contours = [_polygon([(cx - half, 0), (cx - half, bar), (cx + half, bar), (cx + half, 0)])]
    disc = Contour((cx + 0.5 * reach, base))
    disc.arc(cx, base, 0.5 * reach, 0.0, math.pi)
    disc.line((cx + 0.5 * reach, base))
    contours.append(disc)
    for k in range(5):
        angle = math.radians(35 + k * 27.5)
        length = reach if k % 2 == 0 else 0.86 * reach
        contours.append(_ray(cx, base, angle, 0.64 * reach, length, 0.09 * reach))
    return contours


def sign_moon(cap, side):
    """A crescent moon: the disc of a capital's height less a smaller disc shifted right,
    turned a little so that its horns lean to the right."""
    r_out = cap / 2.0
    r_in = 0.80 * r_out
    shift = 0.45 * r_out
    # The two circles meet at x0 (from the outer centre), y = +-h.
    x0 = (r_out * r_out - r_in * r_in + shift * shift) / (2 * shift)
    h = math.sqrt(r_out * r_out - x0 * x0)
    t_out = math.atan2(h, x0)                 # angle of the upper meeting point, outer circle
    t_in = math.atan2(h, x0 - shift)          # the same point seen from the inner centre
    tilt = math.radians(-12)
    cx, cy = side + r_out, cap / 2.0
    c = Contour((cx + r_out * math.cos(t_out), cy + r_out * math.sin(t_out)))
    c.arc(cx, cy, r_out, t_out, 2 * math.pi - t_out)                 # the outer edge
    c.arc(cx + shift, cy, r_in, 2 * math.pi - t_in, t_in)            # the inner edge back

    def turn(p):
        dx, dy = p[0] - cx, p[1] - cy
        return (cx + dx * math.cos(tilt) - dy * math.sin(tilt),
                cy + dx * math.sin(tilt) + dy * math.cos(tilt))
    turned = Contour(turn(c.start))
    for seg in c.segments:
        turned.segments.append((seg[0],) + tuple(turn(p) for p in seg[1:]))
    return [turned]


PERO_SIGNS = [("#", "sign.sun", sign_sun),
              ("$", "sign.sunrise", sign_sunrise),
              ("%", "sign.moon", sign_moon)]


def measured_height(font, os2_field, letter):
    """The height the OS/2 table gives in os2_field, or else the top of the letter's outline."""
    os2 = font["OS/2"]
    if os2.version >= 2 and getattr(os2, os2_field) > 0:
        return getattr(os2, os2_field)
    glyf = font["glyf"]
    g = glyf[font.getBestCmap()[ord(letter)]]
    g.recalcBounds(glyf)
    return g.yMax


def cap_height(font):
    return measured_height(font, "sCapHeight", "H")


def build_sign_glyph(maker, cap, side):
    """The TrueType glyph of one drawn sign."""
    contours = maker(cap, side)
    pen = TTGlyphPen(None)
    for c in contours:
        c.clockwise().draw(pen)
    return pen.glyph()


def put_signs(font):
    """Draws the three signs of "Pero" as new glyphs and maps "#", "$", "%" to them."""
    cap = cap_height(font)
    side = round(0.06 * font["head"].unitsPerEm)
    glyf = font["glyf"]
    order = list(font.getGlyphOrder())
    for char, name, maker in PERO_SIGNS:
        glyph = build_sign_glyph(maker, cap, side)
        glyph.recalcBounds(glyf)
        advance = glyph.xMin + glyph.xMax      # equal side bearings
        if name not in order:
            order.append(name)
        glyf.glyphs[name] = glyph
        font["hmtx"].metrics[name] = (advance, glyph.xMin)
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    for table in font["cmap"].tables:
        if table.isUnicode():
            for char, name, _ in PERO_SIGNS:
                table.cmap[ord(char)] = name


def _quadratic_through(points, tangents):
    """The controls of the quadratic segments between successive points of a smooth curve: where
    the tangents at a segment's two ends meet (a line where they are parallel)."""
    controls = []
    for (p0, t0), (p1, t1) in zip(zip(points, tangents), zip(points[1:], tangents[1:])):
        cross = t0[0] * t1[1] - t0[1] * t1[0]
        if abs(cross) < 1e-9 * math.hypot(*t0) * math.hypot(*t1):
            controls.append(None)
            continue
        a = ((p1[0] - p0[0]) * t1[1] - (p1[1] - p0[1]) * t1[0]) / cross
        controls.append((p0[0] + a * t0[0], p0[1] + a * t0[1]))
    return controls


def titlo_contour(cap, embolden):
    """The titlo of "Lock Clock" (see TITLO_SPAN): the two edges of the nib's stroke along the
    wave as quadratic segments, one per eighth of a period (so that the wave's turning and
    inflection points end segments), joined at both ends by the nib's straight cut."""
    u0, u1 = TITLO_PHASES
    x0, x1 = TITLO_SPAN
    per_phase = (x1 - x0) / (u1 - u0)
    eighths = [k / 8.0 for k in range(int(math.floor(u0 * 8)), int(math.ceil(u1 * 8)) + 1)]
    steps = [u0] + [u for u in eighths if u0 + 0.05 < u < u1 - 0.05] + [u1]
    centre = [(x0 + (u - u0) * per_phase, TITLO_WAVE * math.sin(2 * math.pi * u)) for u in steps]
    tangents = [(per_phase, TITLO_WAVE * 2 * math.pi * math.cos(2 * math.pi * u)) for u in steps]
    nib = math.radians(TITLO_NIB_ANGLE)
    hx, hy = TITLO_NIB / 2.0 * math.cos(nib), TITLO_NIB / 2.0 * math.sin(nib)
    upper = [(x + hx, y + hy) for x, y in centre]
    lower = [(x - hx, y - hy) for x, y in centre]
    # The wave's lowest ink is a turning point of the lower edge (a sample) or one of its ends.
    lift = cap + embolden + TITLO_GAP - min(y for _, y in lower)
    upper = [(x, y + lift) for x, y in upper]
    lower = [(x, y + lift) for x, y in lower]
    c = Contour(upper[0])
    for control, end in zip(_quadratic_through(upper, tangents), upper[1:]):
        c.segments.append(("L", end) if control is None else ("Q", control, end))
    c.line(lower[-1])
    back = _quadratic_through(lower, tangents)
    for i in range(len(lower) - 1, 0, -1):
        control = back[i - 1]
        c.segments.append(("L", lower[i - 1]) if control is None else ("Q", control, lower[i - 1]))
    return c


def build_titlo_glyph(font):
    """The TrueType glyph of the titlo of "Lock Clock"."""
    pen = TTGlyphPen(None)
    titlo_contour(cap_height(font), CLOCK_EMBOLDEN * font["head"].unitsPerEm).clockwise().draw(pen)
    return pen.glyph()


def put_titlo(font):
    """Draws the titlo as a new glyph and maps "^" to it."""
    glyf = font["glyf"]
    glyph = build_titlo_glyph(font)
    glyph.recalcBounds(glyf)
    order = list(font.getGlyphOrder())
    if "titlo" not in order:
        order.append("titlo")
    glyf.glyphs["titlo"] = glyph
    font["hmtx"].metrics["titlo"] = (TITLO_ADVANCE, glyph.xMin)
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[ord("^")] = "titlo"


def borrow_glyphs(font, fallback_path, chars, condense_by=1.0):
    """Copies the outlines of chars that the font lacks from a fallback font (scaled to the
    font's units per em and narrowed as the font was, composites resolved) and maps them;
    returns the chars it took."""
    fallback = TTFont(fallback_path)
    fb_cmap = fallback.getBestCmap()
    fb_glyphs = fallback.getGlyphSet()
    scale = font["head"].unitsPerEm / fallback["head"].unitsPerEm
    xx, _, yx, _, dx, _ = condense_matrix(font, condense_by)
    glyf = font["glyf"]
    order = list(font.getGlyphOrder())
    taken = []
    for ch in sorted(chars):
        if ord(ch) not in fb_cmap:
            continue
        source_name = fb_cmap[ord(ch)]
        pen = TTGlyphPen(None)
        fb_glyphs[source_name].draw(TransformPen(pen, (scale * xx, 0, scale * yx, scale, dx, 0)))
        glyph = pen.glyph()
        glyph.recalcBounds(glyf)
        name = "borrowed.u%04X" % ord(ch)
        order.append(name)
        glyf.glyphs[name] = glyph
        advance = int(round(fallback["hmtx"][source_name][0] * scale * condense_by))
        font["hmtx"].metrics[name] = (advance, glyph.xMin if glyph.numberOfContours else 0)
        for table in font["cmap"].tables:
            if table.isUnicode() and (ord(ch) <= 0xFFFF or table.format in (12, 13)):
                table.cmap[ord(ch)] = name
        taken.append(ch)
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    return taken


# ---------------------------------------------------------------------------------------------
# Outlines and metrics.

def cff_to_glyf(font):
    """Gives a font with PostScript (CFF) outlines TrueType outlines: each cubic curve becomes
    quadratic ones within one font unit, the contours turned to the TrueType direction."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        glyph_set[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        advance = font["hmtx"][name][0]
        font["hmtx"].metrics[name] = (advance, glyph.xMin if glyph.numberOfContours else 0)
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.maxZones = 1
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements",
                  "maxComponentDepth"):
        setattr(maxp, field, 0)
    maxp.numGlyphs = len(order)
    font["maxp"] = maxp
    post = font["post"]
    post.formatType = 3.0
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"


def x_height(font):
    return measured_height(font, "sxHeight", "x")


def condense_matrix(font, factor):
    """The narrowing of an italic to `factor` of its width about its slanted stems, so that the
    slant stays, the shear centred on half the x-height, so that a glyph keeps its place in its
    advance: x' = factor * x + (1 - factor) * tan(slant) * (y - x-height / 2), as
    (xx, xy, yx, yy, dx, dy)."""
    shear = (1.0 - factor) * math.tan(math.radians(-font["post"].italicAngle))
    return (factor, 0.0, shear, 1.0, -shear * x_height(font) / 2.0, 0.0)


def widen_strokes(coords, ends, gain):
    """Moves each contour point sideways, away from the ink, by gain / 2: by the sign of the x
    part of the outward normals of its two edges (TrueType contours run clockwise round the ink,
    so the outward normal of an edge (dx, dy) is (-dy, dx)), averaged by their size, so that
    upright and slanted edges move out whole, horizontal ones not at all, and a point where the
    contour turns from going left to going right stays."""
    moved = list(coords)
    start = 0
    for end in ends:
        points = coords[start:end + 1]
        n = len(points)
        for i in range(n):
            x, y = points[i]
            normals = []
            for step in (-1, 1):                   # the edge before and the edge after
                j = i
                for _ in range(n - 1):
                    j = (j + step) % n
                    if points[j] != points[i]:
                        break
                dx, dy = (x - points[j][0], y - points[j][1]) if step < 0 else \
                         (points[j][0] - x, points[j][1] - y)
                length = math.hypot(dx, dy)
                normals.append(-dy / length if length else 0.0)
            total = abs(normals[0]) + abs(normals[1])
            if total > 0:
                moved[start + i] = (x + gain / 2.0 * (normals[0] + normals[1]) / total, y)
        start = end + 1
    return moved


def condense(font, factor, stem_gain=0):
    """Narrows every glyph to `factor` of its width (about the slant, see condense_matrix):
    outlines, component offsets, advance widths, side bearings and 'kern' pairs; the strokes
    then get `stem_gain` units of width back (widen_strokes). GPOS goes, as the program's text
    drawer places glyphs by their advances alone."""
    xx, _, yx, _, dx, _ = condense_matrix(font, factor)
    glyf = font["glyf"]
    order = font.getGlyphOrder()
    for name in order:
        glyph = glyf[name]
        if glyph.isComposite():
            # the offset moves with the linear part only: the shift is in the components' outlines
            for component in glyph.components:
                component.x = int(round(component.x * xx + component.y * yx))
        elif glyph.numberOfContours > 0:
            glyph.coordinates.transform(((xx, 0.0), (yx, 1.0)))
            glyph.coordinates.translate((dx, 0.0))
            if stem_gain:
                glyph.coordinates = GlyphCoordinates(
                    widen_strokes(list(glyph.coordinates), glyph.endPtsOfContours, stem_gain))
            glyph.coordinates.toInt()
    hmtx = font["hmtx"]
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        advance, lsb = hmtx[name]
        hmtx.metrics[name] = (int(round(advance * factor)),
                              glyph.xMin if glyph.numberOfContours else int(round(lsb * factor)))
    if "kern" in font:
        for table in font["kern"].kernTables:
            table.kernTable = {pair: int(round(v * factor)) for pair, v in table.kernTable.items()}
    if "GPOS" in font:
        del font["GPOS"]
    os2 = font["OS/2"]
    advances = [a for a, _ in hmtx.metrics.values() if a > 0]
    os2.xAvgCharWidth = int(round(sum(advances) / len(advances)))


def ink_bounds(font, chars):
    """yMin and yMax of the curves (not their control points) of the glyphs of chars."""
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    pen = BoundsPen(glyph_set)
    for ch in chars:
        glyph_set[cmap[ord(ch)]].draw(pen)
    return pen.bounds[1], pen.bounds[3]


def set_line_metrics(font, ascent, descent, gap):
    """Sets the vertical line metrics, alike in hhea, OS/2 typo and OS/2 win (the win metrics
    with the gap below the descent, as they carry none of their own)."""
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, gap
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, gap
    os2.usWinAscent, os2.usWinDescent = ascent, descent + gap


def clock_line_metrics(font):
    """Ascent, descent and line gap of "Lock Clock", from the clock glyphs' ink."""
    y_min, y_max = ink_bounds(font, CLOCK_GLYPHS)
    ascent = int(math.ceil(y_max + CLOCK_EMBOLDEN * font["head"].unitsPerEm))
    return ascent, int(math.ceil(-y_min)), CLOCK_LINE_GAP


# ---------------------------------------------------------------------------------------------
# Names and style.

KEEP_NAME_IDS = {0, 5, 8, 9, 11, 12, 13, 14}


def set_names(font, family, style, source_note):
    """Replaces the names that carry the source's family by ours; keeps the copyright, version,
    designer, vendor and licence records and the feature names (256 and up)."""
    name = font["name"]
    kept = []
    for rec in name.names:
        if rec.platformID != 3 or rec.platEncID != 1 or rec.langID != 0x409:
            continue
        if rec.nameID in KEEP_NAME_IDS or rec.nameID >= 256:
            kept.append(rec)
    name.names = kept
    version = name.getDebugName(5) or "Version 1.0"
    ps_family = family.replace(" ", "")
    ps_style = style.replace(" ", "")
    for name_id, text in [
            (1, family),
            (2, style),
            (3, "%s-%s;%s;Zorevik" % (ps_family, ps_style, version.replace("Version ", "").strip())),
            (4, family if style == "Regular" else "%s %s" % (family, style)),
            (6, "%s-%s" % (ps_family, ps_style)),
            (10, source_note),
            (16, family),
            (17, style)]:
        name.setName(text, name_id, 3, 1, 0x409)
    name.names.sort(key=lambda r: (r.platformID, r.platEncID, r.langID, r.nameID))


def set_style(font, bold):
    os2 = font["OS/2"]
    os2.usWeightClass = 700 if bold else 400
    sel = os2.fsSelection & ~((1 << 0) | (1 << 5) | (1 << 6))   # italic, bold, regular
    os2.fsSelection = sel | ((1 << 5) if bold else (1 << 6))
    font["head"].macStyle = 1 if bold else 0


# ---------------------------------------------------------------------------------------------

def subset_font(font, unicodes):
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.legacy_kern = True          # FreeType's own kerning reads the 'kern' table
    opts.hinting = False
    opts.glyph_names = False
    opts.name_IDs = ["*"]
    opts.name_legacy = True
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.recalc_timestamp = False
    opts.drop_tables = list(opts.drop_tables) + ["DSIG", "FFTM", "PfEd", "MATH"]
    sub = subset.Subsetter(options=opts)
    sub.populate(unicodes=unicodes)
    sub.subset(font)


def make_font(recipe, extra_chars):
    font = TTFont(recipe["source"], recalcTimestamp=False)
    if "CFF " in font:
        cff_to_glyf(font)
    if font["head"].unitsPerEm != recipe["upem"]:
        scale_upem(font, recipe["upem"])
    condense_by = recipe.get("condense", 1.0)
    if condense_by != 1.0:
        condense(font, condense_by, recipe.get("stem_gain", 0))
    if recipe.get("titlo"):
        put_titlo(font)
    if recipe.get("clock_metrics"):
        set_line_metrics(font, *clock_line_metrics(font))
    if recipe.get("signs"):
        put_signs(font)
    cmap = font.getBestCmap()
    missing = [ch for ch in REQUIRED if ord(ch) not in cmap]
    if missing:
        sys.exit("%s: source lacks %s" % (recipe["file"], "".join(missing)))
    lost = {ch for ch in extra_chars if ord(ch) not in cmap}
    borrowed = []
    for fallback in recipe.get("fallbacks", []):
        if not lost:
            break
        taken = borrow_glyphs(font, fallback, lost, condense_by)
        if taken:
            print("%s: took %s from %s" % (recipe["file"], " ".join("U+%04X" % ord(ch) for ch in taken),
                                           os.path.basename(fallback)))
            borrowed.append((os.path.basename(fallback), taken))
            lost -= set(taken)
    cmap = font.getBestCmap()
    if lost:
        print("%s: the text table's characters %s are in no source font" % (
            recipe["file"], " ".join("U+%04X" % ord(ch) for ch in sorted(lost))), file=sys.stderr)
    subset_font(font, keep_unicodes(extra_chars) & set(cmap))
    set_names(font, recipe["family"], recipe["style"], recipe["note"])
    set_style(font, recipe["style"] == "Bold")
    head = font["head"]
    head.created = FIXED_TIME
    head.modified = FIXED_TIME
    font.recalcTimestamp = False
    out = os.path.join(OUT_DIR, recipe["file"])
    font.save(out)
    print("wrote %s (%d bytes, %d glyphs)" % (os.path.relpath(out, ROOT), os.path.getsize(out),
                                              len(font.getGlyphOrder())))
    return borrowed


FONTS = [
    {"file": "FN1.ttf", "family": "CyrillicOld", "style": "Bold", "upem": 1000,
     "source": os.path.join(OLDSTANDARD_DIR, "OldStandard-Bold.ttf"),
     "fallbacks": [os.path.join(DEJAVU_DIR, "DejaVuSerif-Bold.ttf"),
                   os.path.join(DEJAVU_DIR, "DejaVuSans-Bold.ttf")],
     "note": "Derived from Old Standard TT Bold by Alexey Kryukov (Debian package "
             "fonts-oldstandard): subset and renamed for Zorevik. SIL Open Font License 1.0."},
    {"file": "FN2.ttf", "family": "Pero", "style": "Regular", "upem": 1000, "signs": True,
     "source": os.path.join(LIBERTINE_DIR, "LinLibertine_RI.otf"),
     "condense": PERO_CONDENSE, "stem_gain": PERO_STEM_GAIN,
     "fallbacks": [os.path.join(DEJAVU_DIR, "DejaVuSerif-Italic.ttf"),
                   os.path.join(DEJAVU_DIR, "DejaVuSans-Oblique.ttf")],
     "note": "Derived from Linux Libertine Italic by Philipp H. Poll (Debian package "
             "fonts-linuxlibertine): TrueType outlines, condensed to %d%% of its width, "
             "subset, renamed, with a sun, a sun on the horizon and a crescent moon at #, $ "
             "and %%, for Zorevik. SIL Open Font License 1.1." % round(PERO_CONDENSE * 100)},
    {"file": "FN3.ttf", "family": "Lock Clock", "style": "Regular", "upem": 2048,
     "source": os.path.join(DEJAVU_DIR, "DejaVuSans.ttf"),
     "titlo": True, "clock_metrics": True,
     "note": "Derived from DejaVu Sans (Debian package fonts-dejavu-core): subset, renamed, "
             "with a titlo drawn at ^ and line metrics fitted to the clock labels, for Zorevik. "
             "Bitstream Vera Fonts licence; DejaVu changes are in the public domain."},
]

LICENCES = [
    ("LICENSE-OldStandard.txt", "/usr/share/doc/fonts-oldstandard/copyright"),
    ("LICENSE-LinuxLibertine.txt", "/usr/share/doc/fonts-linuxlibertine/copyright"),
    ("LICENSE-DejaVu.txt", "/usr/share/doc/fonts-dejavu-core/copyright"),
]

README = """\
# Fonts

Made by `tools/fonts/make_fonts.py` from Debian's free font packages; do not edit by hand.
Each font is subset to Latin (Basic, Latin-1, Extended-A), Cyrillic (U+0400-052F, with the
pre-reform letters), General Punctuation, a few signs (such as "№") and every character of
`resources/texts/TX1.txt`; it is renamed as its licence asks and has no hinting instructions.

| file | family, style | units per em | made from (Debian package) | licence |
|---|---|---|---|---|
| `FN1.ttf` | "CyrillicOld", Bold (weight 700) | 1000 | Old Standard TT Bold, by Alexey Kryukov (`fonts-oldstandard`) | SIL Open Font License 1.0, `LICENSE-OldStandard.txt` |
| `FN2.ttf` | "Pero", Regular (weight 400) | 1000 | Linux Libertine Italic, by Philipp H. Poll (`fonts-linuxlibertine`), turned into TrueType outlines and condensed to %(condense)d%% of its width about its slant (outlines, advances, side bearings; its GPOS positioning dropped), so that the header lines fit the header; the glyphs of "#", "$" and "%%" are replaced by a sun, a sun on the horizon and a crescent moon drawn by the generator, not condensed | SIL Open Font License 1.1 (Linux Libertine is also under the GPL with font exception), `LICENSE-LinuxLibertine.txt` |
| `FN3.ttf` | "Lock Clock", Regular (weight 400) | 2048 | DejaVu Sans (`fonts-dejavu-core`); the glyph of "^" is replaced by the titlo of the Cyrillic numerals drawn by the generator, a wavy stroke with no advance that stands over the two letters before it (the clock labels "SI^", "Д'^", "И'^", "ВI^"); its line metrics (hhea, OS/2 typo and win alike) set to the glyphs of the clock labels: ascent %(ascent)d, descent %(descent)d, line gap %(gap)d | Bitstream Vera Fonts licence (DejaVu changes in the public domain), `LICENSE-DejaVu.txt` |

The licence files are the packages' copyright files, copied unchanged. As the licences require
of modified versions, the fonts carry none of the source family names ("Old Standard",
"Linux Libertine", "Bitstream", "Vera") in their own names.
"""

BORROWED_NOTE = """
`%s` also carries %s, which its source lacks, taken from %s (`fonts-dejavu-core`,
Bitstream Vera Fonts licence, `LICENSE-DejaVu.txt`).
"""


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    extra = text_table_chars()
    borrowed = [(recipe, make_font(recipe, extra)) for recipe in FONTS]
    ascent, descent, gap = clock_line_metrics(TTFont(os.path.join(OUT_DIR, "FN3.ttf")))
    readme = README % {"condense": round(PERO_CONDENSE * 100), "ascent": ascent,
                       "descent": descent, "gap": gap}
    for recipe, taken_from in borrowed:
        for fallback, taken in taken_from:
            readme += BORROWED_NOTE % (
                recipe["file"], ", ".join("U+%04X" % ord(ch) for ch in taken), fallback)
    for target, source in LICENCES:
        shutil.copyfile(source, os.path.join(OUT_DIR, target))
    with open(os.path.join(OUT_DIR, "README.md"), "w", encoding="utf-8") as f:
        f.write(readme)


if __name__ == "__main__":
    main()
