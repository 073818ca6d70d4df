#!/usr/bin/python3
"""Makes the pictures of Zorevik under resources/pictures/.

Every picture is drawn from geometry at a finer grid and averaged down, so
that edges are antialiased; textures come from a fixed random state, so a
second run writes the same bytes.

    tools/pictures/make_pictures.py [output directory]
"""

import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

RANDOM_STATE = 20240917


# ---------------------------------------------------------------- drawing kit

def up(a, ss):
    """Repeats every pixel of a (rows, cols[, ch]) array ss x ss times."""
    return np.repeat(np.repeat(a, ss, axis=0), ss, axis=1)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def rgb(hexcode):
    hexcode = hexcode.lstrip('#')
    return np.array([int(hexcode[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


class Pen:
    """ImageDraw on the fine grid, taking coordinates in output pixels."""

    def __init__(self, draw, ss):
        self.d = draw
        self.s = ss

    def _p(self, pts):
        return [(x * self.s, y * self.s) for x, y in pts]

    def polygon(self, pts, fill=255):
        self.d.polygon(self._p(pts), fill=fill)

    def ellipse(self, cx, cy, rx, ry, fill=255):
        s = self.s
        self.d.ellipse([(cx - rx) * s, (cy - ry) * s,
                        (cx + rx) * s - 1, (cy + ry) * s - 1], fill=fill)

    def rect(self, x0, y0, x1, y1, fill=255):
        s = self.s
        self.d.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=fill)

    def line(self, pts, width, fill=255, round_ends=True):
        self.d.line(self._p(pts), fill=fill, width=max(1, int(round(width * self.s))),
                    joint='curve')
        if round_ends:
            r = width / 2.0
            for x, y in (pts[0], pts[-1]):
                self.ellipse(x, y, r, r, fill)


class Canvas:
    """A premultiplied RGBA picture on a grid ss times finer than the output."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.buf = np.zeros((h * ss, w * ss, 4))
        xs = (np.arange(w * ss) + 0.5) / ss
        ys = (np.arange(h * ss) + 0.5) / ss
        self.x, self.y = np.meshgrid(xs, ys)

    def mask(self, fn):
        """Coverage (0..1) of the shapes that fn draws with a Pen."""
        im = Image.new('L', (self.w * self.ss, self.h * self.ss), 0)
        fn(Pen(ImageDraw.Draw(im), self.ss))
        return np.asarray(im, dtype=np.float64) / 255.0

    def paint(self, colour, alpha):
        """Lays colour (3 values or a fine-grid field) over the picture."""
        colour = np.asarray(colour, dtype=np.float64)
        a = np.clip(alpha, 0.0, 1.0)[..., None]
        self.buf[..., :3] = colour * a + self.buf[..., :3] * (1.0 - a)
        self.buf[..., 3:] = a + self.buf[..., 3:] * (1.0 - a)

    def to_array(self):
        ss = self.ss
        b = self.buf.reshape(self.h, ss, self.w, ss, 4).mean(axis=(1, 3))
        a = b[..., 3]
        out = np.zeros_like(b)
        nz = a > 1e-9
        out[nz, :3] = b[nz, :3] / a[nz, None]
        out[..., 3] = a
        return np.clip(np.rint(out * 255.0), 0, 255).astype(np.uint8)


def fourier_noise(rng, h, w, sy, sx):
    """Gaussian-smoothed white noise that wraps around both edges, unit spread."""
    n = rng.standard_normal((h, w))
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.fftfreq(w)[None, :]
    g = np.exp(-2.0 * math.pi ** 2 * ((fy * sy) ** 2 + (fx * sx) ** 2))
    r = np.real(np.fft.ifft2(np.fft.fft2(n) * g))
    return r / r.std()


def save(arr, path, mode='RGBA'):
    if mode == 'RGB':
        im = Image.fromarray(np.ascontiguousarray(arr[..., :3]), 'RGB')
    else:
        im = Image.fromarray(np.ascontiguousarray(arr), 'RGBA')
    im.save(path, format='PNG', optimize=False, compress_level=9)


# ---------------------------------------------------------------- BM1: the sun

def make_sun():
    size = 256
    cv = Canvas(size, size, 4)
    c = size / 2.0
    dx, dy = cv.x - c, cv.y - c
    r = np.hypot(dx, dy)
    disc_r = 56.0

    # Glow: a warm haze that reaches zero before the picture's edge.
    glow = 0.70 * (1.0 - smoothstep(disc_r * 0.6, 126.0, r)) ** 2.4
    gt = smoothstep(disc_r, 126, r)
    glow_col = np.stack([np.ones_like(r), 0.93 - 0.15 * gt, 0.72 - 0.30 * gt], axis=-1)
    cv.paint(glow_col, glow)

    # Rays: sixteen long and sixteen short tapered rays, slightly curved.
    def rays(pen):
        n = 16
        for i in range(2 * n):
            long_ray = i % 2 == 0
            a0 = 2 * math.pi * i / (2 * n) - math.pi / 2
            length = 116.0 if long_ray else 94.0
            half = math.radians(5.2 if long_ray else 4.0)
            bend = math.radians(5.0)
            pts = []
            steps = 12
            for k in range(steps + 1):          # one flank out to the tip
                t = k / steps
                rr = disc_r * 0.85 + (length - disc_r * 0.85) * t
                aa = a0 - half * (1 - t) + bend * t * t
                pts.append((c + rr * math.cos(aa), c + rr * math.sin(aa)))
            for k in range(steps, -1, -1):      # the other flank back
                t = k / steps
                rr = disc_r * 0.85 + (length - disc_r * 0.85) * t
                aa = a0 + half * (1 - t) + bend * t * t
                pts.append((c + rr * math.cos(aa), c + rr * math.sin(aa)))
            pen.polygon(pts)
    ray_m = cv.mask(rays)
    t = smoothstep(disc_r, 118.0, r)
    ray_col = np.stack([np.ones_like(r), 0.86 - 0.30 * t, 0.36 - 0.26 * t], axis=-1)
    cv.paint(ray_col, ray_m * (0.95 - 0.55 * t ** 1.5))

    # Disc with a bright core and a deeper gold rim.
    disc_m = cv.mask(lambda p: p.ellipse(c, c, disc_r, disc_r))
    u = np.clip(r / disc_r, 0, 1)
    core = rgb('#fff8d2')
    mid = rgb('#ffd84a')
    rim = rgb('#f2a21c')
    k1 = smoothstep(0.0, 0.75, u)[..., None]
    k2 = smoothstep(0.70, 1.0, u)[..., None]
    disc_col = core * (1 - k1) + mid * k1
    disc_col = disc_col * (1 - k2) + rim * k2
    # a soft highlight towards the upper left
    hl = np.exp(-((dx + 18) ** 2 + (dy + 20) ** 2) / (2 * 22.0 ** 2))[..., None]
    disc_col = disc_col * (1 - 0.35 * hl) + np.array([1.0, 1.0, 0.92]) * 0.35 * hl
    cv.paint(disc_col, disc_m)

    # A fine ring of darker gold just inside the rim, like a solar sign's circle.
    ring_m = cv.mask(lambda p: p.ellipse(c, c, disc_r - 7, disc_r - 7)) - \
        cv.mask(lambda p: p.ellipse(c, c, disc_r - 9.2, disc_r - 9.2))
    cv.paint(rgb('#f0a81e'), np.clip(ring_m, 0, 1) * 0.55)
    return cv.to_array()


# ------------------------------------------------------- BM2: ornament tile

# The tile is a 16 x 16 grid of cross stitches, 3 pixels each.  Its motifs sit
# at the tile's centre (an eight-pointed star) and at its corners (a rhombus
# that the four neighbouring tiles complete), with small knots at the edge
# midpoints, so that the tile repeats edge to edge.
#
# The frame lies under the header lines and the bottom row of controls, whose
# texts are maroon and navy; so the whole tile is kept light: pale threads on
# bleached linen, every pixel light enough for maroon text to stay legible.

GROUND = '#f7f1e3'     # bleached linen
ROSE = '#f5aba1'       # light coral rose: the star's petals, the rhombus rim
DEEP_ROSE = '#f2a39a'  # a shade deeper: the petal tips
GOLD = '#e6cf8f'       # muted gold: the star's heart, the rhombus ring
BLUE = '#a9d8e8'       # pale sky blue: the eyes, the rhombus heart, the knots


# The star at the tile's centre is made of eight slanted petals, two in each
# quarter, each a parallelogram of stitches with one side along an axis and
# one along a diagonal; a small rhombus sits at the tile's corners, where the
# four neighbouring tiles complete it.  Cell coordinates are taken from the
# tile's centre, so they run over the half-integers.

PETAL_WIDTH = 3.0      # cells across a petal
PETAL_START = 1.0      # where a petal leaves the centre, along the diagonal
PETAL_END = 4.0        # where it ends


def ornament_cell(x, y):
    ax, ay = abs(x), abs(y)
    for a, b in ((ax, ay), (ay, ax)):
        s = b - a
        if a <= PETAL_WIDTH and PETAL_START <= s <= PETAL_END:
            if s == PETAL_END:
                return DEEP_ROSE
            return ROSE
    if ax + ay <= 1.0:
        return GOLD
    # the eyes between the petals, on the diagonals around the heart
    if ax == ay and ax <= 2.5:
        return BLUE
    # the knots at the edge midpoints, completed by the neighbouring tile
    if min(ax, ay) <= 0.5 and max(ax, ay) >= 7.5:
        return BLUE
    # the corner rhombus
    cx, cy = 8.0 - ax, 8.0 - ay
    d = cx + cy
    if d <= 3.0:
        return BLUE if d <= 1.0 else (GOLD if d <= 2.0 else ROSE)
    return None


def ornament_cells():
    """The 16 x 16 stitch map of the tile."""
    n = 16
    return [[ornament_cell(i + 0.5 - n / 2, j + 0.5 - n / 2) for i in range(n)]
            for j in range(n)]


def make_tile():
    n, cell, ss = 16, 3, 8
    size = n * cell
    rng = np.random.RandomState(RANDOM_STATE + 2)
    cv = Canvas(size, size, ss)

    # linen ground with a faint weave
    g = rgb(GROUND)
    yy = np.arange(size)[:, None]
    xx = np.arange(size)[None, :]
    weave = 0.012 * (((yy + xx) % 2) * 2 - 1) + 0.008 * rng.standard_normal((size, size))
    # (the weave is drawn per pixel of the tile, so it repeats with the tile)
    ground = np.clip(g[None, None, :] * (1.0 + weave[..., None]), 0, 1)
    cv.paint(up(ground, ss), np.ones((size * ss, size * ss)))

    cells = ornament_cells()
    shade = rng.uniform(-0.025, 0.025, (n, n))

    # one stitch: two crossing diagonal threads, the upper one a shade lighter
    def stitch_masks():
        im_a = Image.new('L', (cell * ss, cell * ss), 0)
        im_b = Image.new('L', (cell * ss, cell * ss), 0)
        w = int(round(1.35 * ss))
        e = 0.10 * ss
        m = cell * ss - 1 - e
        ImageDraw.Draw(im_a).line([(e, m), (m, e)], fill=255, width=w)   # '/'
        ImageDraw.Draw(im_b).line([(e, e), (m, m)], fill=255, width=w)   # '\'
        return (np.asarray(im_a, dtype=np.float64) / 255.0,
                np.asarray(im_b, dtype=np.float64) / 255.0)
    under_m, over_m = stitch_masks()

    under = np.zeros((size * ss, size * ss))
    over = np.zeros((size * ss, size * ss))
    col = np.zeros((size * ss, size * ss, 3))
    for j in range(n):
        for i in range(n):
            c = cells[j][i]
            if c is None:
                continue
            sl = (slice(j * cell * ss, (j + 1) * cell * ss),
                  slice(i * cell * ss, (i + 1) * cell * ss))
            under[sl] = under_m
            over[sl] = over_m
            col[sl] = rgb(c) * (1.0 + shade[j, i])
    shadow = np.clip(under + over, 0, 1)
    cv.paint(np.zeros(3), shadow * 0.05)
    cv.paint(col * 0.94, under)
    cv.paint(np.clip(col * 1.03, 0, 1), over)
    arr = cv.to_array()
    arr[..., 3] = 255
    return arr


# ---------------------------------------------------- BM3, BM4: mode arrows

def make_arrow_strip():
    w, h, ss = 24, 672, 4
    cv = Canvas(w, h, ss)
    # a light veil along the edge that calms the ornament under the arrows
    veil = 0.55 * smoothstep(0.0, 10.0, cv.x) * smoothstep(0.0, 40.0, cv.y) * \
        smoothstep(0.0, 40.0, h - cv.y)
    cv.paint(rgb('#eafaff'), veil)
    centres = (112.0, 336.0, 560.0)

    def arrows(pen, grow=0.0, dx=0.0, dy=0.0):
        for c in centres:
            pen.polygon([(3.0 - grow * 0.6 + dx, c - 22.0 - grow * 1.6 + dy),
                         (21.5 + grow * 1.2 + dx, c + dy),
                         (3.0 - grow * 0.6 + dx, c + 22.0 + grow * 1.6 + dy)])
    cv.paint(rgb('#0c2a40'), cv.mask(lambda p: arrows(p, 0.0, 0.8, 1.6)) * 0.35)
    cv.paint(rgb('#6a1410'), cv.mask(lambda p: arrows(p)))
    fill = cv.mask(lambda p: arrows(p, -1.6))
    k = np.zeros_like(cv.y)
    for c in centres:
        near = np.abs(cv.y - c) < 26
        k[near] = ((cv.y - c)[near] + 20.0) / 40.0
    k = np.clip(k, 0, 1)[..., None]
    col = rgb('#fff6c8') * (1 - k) + rgb('#efa72a') * k
    cv.paint(col, fill)
    right = cv.to_array()
    left = right[:, ::-1, :].copy()
    return right, left


# --------------------------------------------------- BM5, BM6, BM7: parchment

SCROLL_W = 720
SHEET_L, SHEET_R = 36.0, 684.0       # the sheet's left and right edges
MID_H = 110                          # the repeating piece's height
ROLL_R = 40.0                        # radius of the rolls


class ParchmentTexture:
    """Colour fields of the sheet, periodic over MID_H rows."""

    def __init__(self, rng):
        w = SCROLL_W
        self.blot = fourier_noise(rng, MID_H, w, 22.0, 30.0)
        self.mid = fourier_noise(rng, MID_H, w, 4.0, 6.0)
        self.fibre = fourier_noise(rng, MID_H, w, 0.6, 3.5)
        self.grain = fourier_noise(rng, MID_H, w, 0.5, 0.5)
        self.stain = fourier_noise(rng, MID_H, w, 9.0, 9.0)

    def sheet(self, rows):
        """Sheet colour (len(rows), 720, 3) for the given texture rows."""
        rows = np.asarray(rows) % MID_H
        blot, mid = self.blot[rows], self.mid[rows]
        fibre, grain, stain = self.fibre[rows], self.grain[rows], self.stain[rows]
        x = np.arange(SCROLL_W)[None, :] + 0.5
        base = rgb('#e6cc95')
        brown = rgb('#b88a4c')
        burnt = rgb('#8f5f2c')
        light = 1.0 + 0.028 * blot + 0.012 * mid + 0.010 * fibre + 0.008 * grain
        col = base[None, None, :] * light[..., None]
        # patches of ageing
        k = np.clip(0.10 + 0.07 * blot + 0.05 * stain, 0, 0.32)[..., None]
        col = col * (1 - k) + brown * k
        # darker, uneven edges
        d = np.minimum(x - SHEET_L, SHEET_R - x)
        edge = np.exp(-np.clip(d, 0, None) / np.clip(9.0 + 2.0 * mid, 5.0, 14.0)) * \
            np.clip(0.75 + 0.2 * stain, 0.4, 1.0)
        e = np.clip(edge, 0, 1)[..., None] * 0.65
        col = col * (1 - e) + burnt * e
        # a faded double rule along both sides
        for x0 in (SHEET_L + 13.0, SHEET_R - 13.0):
            for off, strength in ((-2.0, 0.28), (2.0, 0.28)):
                dl = np.abs(x - (x0 + off))
                kl = (strength * np.clip(1.0 - dl / 0.9, 0, 1) *
                      (0.85 + 0.15 * mid))[..., None]
                kl = np.broadcast_to(kl, col.shape[:2] + (1,))
                col = col * (1 - kl) + rgb('#8a2a1a') * kl
        return np.clip(col, 0, 1)


def roll_colour(fields, y, cy, r):
    """Colour of a horizontal roll at fine-grid points (cylinder shading)."""
    u = np.clip((y - cy) / r, -1, 1)
    nz = np.sqrt(1 - u * u)
    light = np.array([-0.5, 0.866])          # from above, toward the viewer
    diff = np.clip(u * light[0] + nz * light[1], 0, 1)
    fib, blot = fields
    base = rgb('#eed6a2') * (1 + 0.012 * fib + 0.02 * blot)[..., None]
    # shadows turn toward a warm brown, not toward grey
    dark = (1.0 - diff) ** 1.6 * 0.62
    col = base * (1 - dark[..., None]) + rgb('#9a6a36') * dark[..., None]
    col = col * (0.92 + 0.10 * diff)[..., None] + 0.10 * (diff ** 14)[..., None]
    # the turns of the sheet show as faint lines near the roll's lower side
    ring = 0.08 * smoothstep(0.55, 0.95, u) * (0.5 + 0.5 * np.cos(u * 40.0))
    col = col * (1 - ring[..., None]) + rgb('#9a6a34') * ring[..., None]
    return np.clip(col, 0, 1)


def draw_roll(cv, cy, fields):
    """A full-width roll with its two spiral ends and wooden knobs."""
    r = ROLL_R
    body_l, body_r = 22.0, SCROLL_W - 22.0
    cap_rx = 11.0
    body = cv.mask(lambda p: p.rect(body_l, cy - r, body_r, cy + r))
    cv.paint(roll_colour(fields, cv.y, cy, r), body)
    # a thin darker line where the sheet's outer turn ends
    edge_y = cy + r * 0.62
    lm = np.clip(1.0 - np.abs(cv.y - edge_y) / 0.8, 0, 1) * body * \
        (cv.x > body_l + cap_rx) * (cv.x < body_r - cap_rx)
    cv.paint(rgb('#8a5a2a'), lm * 0.45)

    for side in (-1, 1):
        xc = body_l if side < 0 else body_r
        cap = cv.mask(lambda p: p.ellipse(xc, cy, cap_rx, r))
        u = np.clip((cv.y - cy) / r, -1, 1)
        v = np.clip((cv.x - xc) / cap_rx, -1, 1)
        rad = np.sqrt(u * u + v * v)
        cap_col = rgb('#d7b474') * (0.82 + 0.18 * (1 - rad))[..., None] * \
            (0.92 - 0.10 * u)[..., None]
        cv.paint(np.clip(cap_col, 0, 1), cap)
        # the spiral of the rolled sheet
        pts = []
        turns = 4.0
        for k in range(600):
            t = k / 599.0
            th = 2 * math.pi * turns * t * side
            rho = 0.16 + 0.80 * t
            pts.append((xc + cap_rx * rho * math.cos(th), cy + r * rho * math.sin(th)))
        spiral = cv.mask(lambda p: p.line(pts, 1.0, round_ends=False))
        cv.paint(rgb('#8c5c2c'), spiral * cap * 0.7)
        rim = cv.mask(lambda p: p.ellipse(xc, cy, cap_rx, r)) - \
            cv.mask(lambda p: p.ellipse(xc, cy, cap_rx - 1.1, r - 1.1))
        cv.paint(rgb('#7d5228'), np.clip(rim, 0, 1) * 0.6)
        # wooden rod and knob
        kx = 9.0 if side < 0 else SCROLL_W - 9.0
        rod = cv.mask(lambda p: p.rect(min(kx, xc), cy - 6.0, max(kx, xc), cy + 6.0))
        knob = cv.mask(lambda p: p.ellipse(kx, cy, 8.0, 14.0))
        for m, rr, cc in ((rod, 6.0, cy), (knob, 14.0, cy)):
            uu = np.clip((cv.y - cc) / rr, -1, 1)
            sh = 0.55 + 0.55 * np.clip(-0.5 * uu + 0.866 * np.sqrt(1 - uu * uu), 0, 1)
            wood = rgb('#8a4f22') * sh[..., None]
            sheen = 0.35 * np.exp(-((uu + 0.45) / 0.18) ** 2)[..., None]
            wood = wood * (1 - sheen) + rgb('#f0c890') * sheen
            cv.paint(np.clip(wood, 0, 1), m)
        ring = cv.mask(lambda p: p.ellipse(kx, cy, 8.0, 14.0)) - \
            cv.mask(lambda p: p.ellipse(kx, cy, 6.8, 12.8))
        cv.paint(rgb('#4a2810'), np.clip(ring, 0, 1) * 0.55)


def make_scroll():
    rng = np.random.RandomState(RANDOM_STATE + 5)
    tex = ParchmentTexture(rng)
    ss = 4
    roll_fields_src = (fourier_noise(rng, 120, SCROLL_W, 0.7, 5.0),
                       fourier_noise(rng, 120, SCROLL_W, 12.0, 25.0))

    def sheet_layer(cv, rows, y0, y1):
        col = up(tex.sheet(rows), ss)
        m = cv.mask(lambda p: p.rect(SHEET_L, y0, SHEET_R, y1))
        return col, m

    def fields_for(h):
        return tuple(up(f[:h], ss) for f in roll_fields_src)

    # top roll: the sheet hangs below it
    h0 = 120
    cy0 = 50.0
    top = Canvas(SCROLL_W, h0, ss)
    col, m = sheet_layer(top, np.arange(h0) - h0, cy0, h0)
    below = top.y - (cy0 + ROLL_R)
    shadow = np.where(below > 0, 0.38 * np.exp(-below / 7.0), 0.0)
    top.paint(col * (1 - shadow[..., None]), m)
    draw_roll(top, cy0, fields_for(h0))

    # middle: the sheet alone
    mid = Canvas(SCROLL_W, MID_H, ss)
    col, m = sheet_layer(mid, np.arange(MID_H), 0, MID_H)
    mid.paint(col, m)

    # bottom roll: the sheet goes into it
    h2 = 105
    cy2 = 62.0
    bot = Canvas(SCROLL_W, h2, ss)
    col, m = sheet_layer(bot, np.arange(h2), 0, cy2)
    above = (cy2 - ROLL_R) - bot.y
    shadow = np.where(above > 0, 0.22 * np.exp(-above / 5.0), 0.0)
    bot.paint(col * (1 - shadow[..., None]), m)
    draw_roll(bot, cy2, fields_for(h2))

    return [finish_outline(c.to_array()) for c in (top, mid, bot)]


def finish_outline(arr):
    """Clears the faintest edge pixels, so the outline is the visible shape."""
    a = arr[..., 3]
    faint = a < 24
    arr[faint] = 0
    return arr


# ------------------------------------------------- BM8 .. BM11: chevrons

def make_chevron(direction):
    """A bold chevron; drawn pointing up, then turned by its coordinates."""
    outline = [(8.0, 21.0), (48.0, 4.0), (88.0, 21.0), (88.0, 28.5),
               (48.0, 12.5), (8.0, 28.5)]
    if direction in ('up', 'down'):
        w, h = 96, 32
    else:
        w, h = 32, 96

    def turn(x, y):
        if direction == 'up':
            return x, y
        if direction == 'down':
            return x, 32.0 - y
        if direction == 'left':
            return y, x
        return 32.0 - y, x
    pts = [turn(x, y) for x, y in outline]
    cv = Canvas(w, h, 4)
    cv.paint(rgb('#3a1a06'), cv.mask(lambda p: p.polygon(
        [(x + 0.8, y + 1.2) for x, y in pts])) * 0.28)
    body = cv.mask(lambda p: p.polygon(pts))
    # the chevron's depth, 0 at its tip, 1 at its open ends (up coordinates)
    if direction == 'up':
        depth = cv.y
    elif direction == 'down':
        depth = 32.0 - cv.y
    elif direction == 'left':
        depth = cv.x
    else:
        depth = 32.0 - cv.x
    k = np.clip((depth - 4.0) / 24.0, 0, 1)[..., None]
    col = rgb('#b0501e') * (1 - k) + rgb('#6e2008') * k
    cv.paint(col, body * 0.9)
    return cv.to_array()


def make_chevrons():
    return [make_chevron(d) for d in ('up', 'down', 'left', 'right')]


# ------------------------------------------------------ BM12: sound off

def make_sound_off():
    s, ss = 48, 8
    cv = Canvas(s, s, ss)
    c = 24.0
    cv.paint(rgb('#fffdf6'), cv.mask(lambda p: p.ellipse(c, c, 21.0, 21.0)) * 0.94)

    def speaker(pen):
        pen.rect(12.0, 19.5, 18.5, 28.5)
        pen.polygon([(17.5, 19.5), (27.5, 11.5), (27.5, 36.5), (17.5, 28.5)])
    cv.paint(rgb('#2b2f3a'), cv.mask(speaker))
    # a hint of sound waves, cut by the bar
    wave = cv.mask(lambda p: p.d.arc([(23 * ss), (16 * ss), (37 * ss), (32 * ss)],
                                     -50, 50, fill=255, width=int(1.8 * ss)))
    cv.paint(rgb('#2b2f3a'), wave)
    ring = cv.mask(lambda p: p.ellipse(c, c, 22.8, 22.8)) - \
        cv.mask(lambda p: p.ellipse(c, c, 18.6, 18.6))
    disc = cv.mask(lambda p: p.ellipse(c, c, 19.4, 19.4))
    bar = cv.mask(lambda p: p.line([(c - 15.0, c - 15.0), (c + 15.0, c + 15.0)], 4.4,
                                   round_ends=False))
    cv.paint(rgb('#fffdf6'), cv.mask(lambda p: p.line(
        [(c - 15.0, c - 15.0), (c + 15.0, c + 15.0)], 7.4, round_ends=False)) * disc)
    red = rgb('#d3161e')
    cv.paint(red, np.clip(ring, 0, 1))
    cv.paint(red, bar * disc)
    return cv.to_array()


# ------------------------------------------------------ MAINICON

def make_icon():
    s, ss = 32, 8
    cv = Canvas(s, s, ss)
    c = 16.0

    def star(pen, a, d):
        pen.polygon([(c - a, c - a), (c + a, c - a), (c + a, c + a), (c - a, c + a)])
        pen.polygon([(c, c - d), (c + d, c), (c, c + d), (c - d, c)])
    outline = cv.mask(lambda p: star(p, 11.0, 15.8))
    cv.paint(rgb('#6e0c10'), outline)
    fill = cv.mask(lambda p: star(p, 9.8, 14.1))
    r = np.hypot(cv.x - c, cv.y - c)
    k = smoothstep(4.0, 13.0, r)[..., None]
    cv.paint(rgb('#e0302a') * (1 - k) + rgb('#b3161c') * k, fill)
    disc_o = cv.mask(lambda p: p.ellipse(c, c, 8.2, 8.2))
    cv.paint(rgb('#7a1a0c'), disc_o)
    disc = cv.mask(lambda p: p.ellipse(c, c, 7.1, 7.1))
    k = smoothstep(0.0, 7.1, np.hypot(cv.x - c + 1.5, cv.y - c + 1.5))[..., None]
    cv.paint(rgb('#fff5b8') * (1 - k) + rgb('#f4b41e') * k, disc)
    dot = cv.mask(lambda p: p.polygon([(c, c - 3.0), (c + 3.0, c), (c, c + 3.0), (c - 3.0, c)]))
    cv.paint(rgb('#c8242c'), dot * 0.9)
    return cv.to_array()


# ------------------------------------------------------ main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.join(here, '..', '..', 'resources', 'pictures')
    os.makedirs(out, exist_ok=True)

    def put(name, arr, mode='RGBA'):
        save(arr, os.path.join(out, name + '.png'), mode)

    put('BM1', make_sun())
    put('BM2', make_tile(), 'RGB')
    right, left = make_arrow_strip()
    put('BM3', right)
    put('BM4', left)
    for name, arr in zip(('BM5', 'BM6', 'BM7'), make_scroll()):
        put(name, arr)
    for name, arr in zip(('BM8', 'BM9', 'BM10', 'BM11'), make_chevrons()):
        put(name, arr)
    put('BM12', make_sound_off())
    put('MAINICON', make_icon())


if __name__ == '__main__':
    main()
