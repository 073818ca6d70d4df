#!/usr/bin/python3
"""Checks the pictures under resources/pictures/: sizes, PNG colour types, the
parchment outline rules, the seams, the frame tile's contrast with the texts
over it, and that the generator repeats its bytes.

    tools/pictures/check_pictures.py
"""

import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.normpath(os.path.join(HERE, '..', '..', 'resources', 'pictures'))

SIZES = {
    'BM1': (256, 256), 'BM2': (48, 48), 'BM3': (24, 672), 'BM4': (24, 672),
    'BM5': (720, 120), 'BM6': (720, 110), 'BM7': (720, 105),
    'BM8': (96, 32), 'BM9': (96, 32), 'BM10': (32, 96), 'BM11': (32, 96),
    'BM12': (48, 48), 'MAINICON': (32, 32),
}

failures = []


def fail(msg):
    failures.append(msg)
    print('FAIL', msg)


def chunks(path):
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, out = 8, []
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4])
        kind = data[pos + 4:pos + 8].decode('ascii')
        out.append((kind, data[pos + 8:pos + 8 + n]))
        pos += 12 + n
    return out


def alpha(name):
    return np.asarray(Image.open(os.path.join(PICTURES, name + '.png')))[..., 3]


def rgba(name):
    return np.asarray(Image.open(os.path.join(PICTURES, name + '.png'))).astype(int)


def grow(region, allowed, diagonal):
    """Grows region inside allowed until it stops (a flood fill)."""
    while True:
        g = region.copy()
        g[1:] |= region[:-1]
        g[:-1] |= region[1:]
        g[:, 1:] |= region[:, :-1]
        g[:, :-1] |= region[:, 1:]
        if diagonal:
            g[1:, 1:] |= region[:-1, :-1]
            g[1:, :-1] |= region[:-1, 1:]
            g[:-1, 1:] |= region[1:, :-1]
            g[:-1, :-1] |= region[1:, 1:]
        g &= allowed
        if (g == region).all():
            return region
        region = g


def check_outline(name, a):
    """Transparent pixels are exactly the outside: all reach the picture's
    border, and the opaque part is one piece (no holes, no specks)."""
    clear = a == 0
    start = np.zeros_like(clear)
    for edge in (np.s_[0], np.s_[-1], np.s_[:, 0], np.s_[:, -1]):
        start[edge] = clear[edge]
    outside = grow(start, clear, diagonal=False)
    holes = int((clear & ~outside).sum())
    if holes:
        fail('%s: %d transparent pixels enclosed by the outline' % (name, holes))
    solid = a > 0
    start = np.zeros_like(solid)
    row = a.shape[0] // 2
    start[row, int(np.argmax(a[row]))] = True
    piece = grow(start, solid, diagonal=True)
    specks = int((solid & ~piece).sum())
    if specks:
        fail('%s: %d visible pixels apart from the outline' % (name, specks))
    faint = int(((a > 0) & (a < 16)).sum())
    if faint:
        fail('%s: %d pixels of alpha 1..15 on the outline' % (name, faint))


def seam_ratio(a_rows, b_rows):
    """Difference across a seam relative to the difference between neighbouring rows."""
    across = np.abs(a_rows[-1] - b_rows[0]).mean()
    inside = np.mean([np.abs(b_rows[i] - b_rows[i + 1]).mean() for i in range(len(b_rows) - 1)])
    return across / inside


def luminance(rgb_values):
    """Relative luminance of sRGB values 0..255 (the WCAG formula)."""
    c = np.asarray(rgb_values, dtype=np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c @ np.array([0.2126, 0.7152, 0.0722])


def contrast(l1, l2):
    return (np.maximum(l1, l2) + 0.05) / (np.minimum(l1, l2) + 0.05)


# texts drawn over the frame: maroon labels and header lines, navy button and date
TEXT_ON_FRAME = {'maroon': (0x80, 0x00, 0x00), 'navy': (0x00, 0x00, 0x80)}
MIN_TEXT_CONTRAST = 4.5


def main():
    for name, size in SIZES.items():
        path = os.path.join(PICTURES, name + '.png')
        if not os.path.exists(path):
            fail('%s missing' % name)
            continue
        im = Image.open(path)
        if im.size != size:
            fail('%s is %s, wants %s' % (name, im.size, size))
        ck = chunks(path)
        colour_type = ck[0][1][9]
        bit_depth = ck[0][1][8]
        want = 2 if name == 'BM2' else 6
        if colour_type != want or bit_depth != 8:
            fail('%s: PNG colour type %d depth %d, wants %d depth 8' %
                 (name, colour_type, bit_depth, want))
        extra = [k for k, _ in ck if k not in ('IHDR', 'IDAT', 'IEND')]
        if extra:
            fail('%s: extra chunks %s' % (name, extra))

    # the sun fades out before the picture's edge
    a = alpha('BM1')
    if a[0].any() or a[-1].any() or a[:, 0].any() or a[:, -1].any():
        fail('BM1: the glow reaches the picture edge')
    if a[128, 128] != 255:
        fail('BM1: the disc is not opaque')

    # the tile repeats: the seams differ no more than the rows inside do
    t = np.asarray(Image.open(os.path.join(PICTURES, 'BM2.png'))).astype(int)
    tiled = np.tile(t, (2, 2, 1))
    for axis in (0, 1):
        s = tiled if axis == 0 else tiled.transpose(1, 0, 2)
        r = seam_ratio(s[:48], s[48:96])
        if r > 2.0:
            fail('BM2: seam along axis %d stands out (ratio %.2f)' % (axis, r))
    # the tile is light enough everywhere for the texts that lie over the frame
    lum = luminance(t[..., :3])
    for colour, value in TEXT_ON_FRAME.items():
        worst = contrast(lum, luminance(value)).min()
        if worst < MIN_TEXT_CONTRAST:
            fail('BM2: %s text has a contrast of only %.2f:1 on some pixel (wants %.1f)' %
                 (colour, worst, MIN_TEXT_CONTRAST))

    # the two arrow strips are mirror images
    if not (rgba('BM4') == rgba('BM3')[:, ::-1]).all():
        fail('BM4 is not the mirror image of BM3')

    # parchment outline and seams
    top, mid, bot = alpha('BM5'), alpha('BM6'), alpha('BM7')
    for name, a in (('BM5', top), ('BM6', mid), ('BM7', bot)):
        check_outline(name, a)
    if not (mid == mid[0]).all():
        fail('BM6: the outline is not the same on every row')
    if not ((top[-1] > 0) == (mid[0] > 0)).all():
        fail('BM5: its last row does not line up with BM6')
    if not ((bot[0] > 0) == (mid[0] > 0)).all():
        fail('BM7: its first row does not line up with BM6')
    inside = mid[0] == 255
    m = rgba('BM6')[..., :3]
    r = seam_ratio(m[:, inside], m[:, inside])
    if r > 2.0:
        fail('BM6: top and bottom rows do not continue (ratio %.2f)' % r)
    t5 = rgba('BM5')[..., :3]
    r = seam_ratio(t5[:, inside], m[:, inside])
    if r > 2.0:
        fail('BM5/BM6 seam stands out (ratio %.2f)' % r)

    # the generator repeats its bytes
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, 'make_pictures.py'), tmp], check=True)
        for name in SIZES:
            with open(os.path.join(tmp, name + '.png'), 'rb') as f1, \
                    open(os.path.join(PICTURES, name + '.png'), 'rb') as f2:
                if f1.read() != f2.read():
                    fail('%s: a new run gives other bytes' % name)

    if failures:
        print('%d failure(s)' % len(failures))
        return 1
    print('all pictures pass')
    return 0


if __name__ == '__main__':
    sys.exit(main())
