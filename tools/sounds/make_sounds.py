#!/usr/bin/python3
"""Synthesises the five sounds of Zorevik and writes them as WAV files.

    tools/sounds/make_sounds.py [OUTDIR]     (default: resources/sounds)

Every file is RIFF WAVE, PCM, 2 channels, 22050 frames a second, 16-bit,
with the plain 44-byte header and nothing after the sample data. The player
reads the sample rate at byte 24 and the data size at byte 40, so the sizes
below are exact.

    AU1  soft opening chime          (the info window opens)
    AU2  bell stroke                 (the hourly chime, played up to 16 times
                                      back to back)
    AU3  falling two-note figure     (switch to compact mode)
    AU4  rising two-note figure      (switch to full mode)
    AU5  soft whoosh                 (the month grid is flung fast)

Only the Python standard library is used; noise comes from a seeded
random.Random, so a second run writes the same bytes.
"""

import math
import os
import random
import struct
import sys

RATE = 22050
TWO_PI = 2.0 * math.pi

# Bytes of sample data of each sound (4 bytes a frame).
DATA_BYTES = {
    "AU1": 189112,
    "AU2": 290272,
    "AU3": 148212,
    "AU4": 149104,
    "AU5": 128280,
}

# Peak level of each sound in dBFS: quiet enough to leave switched on all day.
PEAK_DBFS = {
    "AU1": -9.0,
    "AU2": -7.0,
    "AU3": -9.0,
    "AU4": -9.0,
    "AU5": -11.0,
}


def frames_of(name):
    return DATA_BYTES[name] // 4


def silence(n):
    return [0.0] * n, [0.0] * n


def pan_gains(pan):
    """Equal-power gains for pan in -1 (left) .. +1 (right)."""
    angle = (pan + 1.0) * math.pi / 4.0
    return math.cos(angle), math.sin(angle)


def attack_env(t, rise):
    """Raised-cosine rise from 0 to 1 over `rise` seconds."""
    if t >= rise:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * t / rise)


def add_partial(left, right, start, freq, amp, tau, rise, pan,
                phase_l=0.0, phase_r=0.0, until=None):
    """Adds a struck sine partial: raised-cosine rise, exponential decay.

    The partial starts at `start` seconds and is summed into both channels
    with equal-power panning; `phase_l` and `phase_r` let the two channels
    differ a little for stereo width.
    """
    n = len(left)
    gl, gr = pan_gains(pan)
    first = int(round(start * RATE))
    last = n if until is None else min(n, int(round(until * RATE)))
    w = TWO_PI * freq / RATE
    for i in range(first, last):
        t = (i - first) / RATE
        e = amp * attack_env(t, rise) * math.exp(-t / tau)
        if e < 1e-7 and t > rise:
            break
        x = w * (i - first)
        left[i] += gl * e * math.sin(x + phase_l)
        right[i] += gr * e * math.sin(x + phase_r)


def fade_edges(left, right, fade_in, fade_out):
    """Raised-cosine fade-in and fade-out; first and last frames become 0."""
    n = len(left)
    k_in = max(1, int(round(fade_in * RATE)))
    for i in range(min(k_in, n)):
        g = 0.5 - 0.5 * math.cos(math.pi * i / k_in)
        left[i] *= g
        right[i] *= g
    k_out = max(1, int(round(fade_out * RATE)))
    for j in range(min(k_out, n)):
        i = n - 1 - j
        g = 0.5 - 0.5 * math.cos(math.pi * j / k_out)
        left[i] *= g
        right[i] *= g


def normalise(left, right, peak_dbfs):
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = (10.0 ** (peak_dbfs / 20.0)) / peak
    return [v * scale for v in left], [v * scale for v in right]


# ---------------------------------------------------------------- the sounds

def make_au1():
    """Soft opening chime: a rising D major arpeggio of glassy bell tones,
    spreading from left to right as the window opens."""
    n = frames_of("AU1")
    left, right = silence(n)
    notes = [  # (start s, frequency Hz, pan, decay s)
        (0.000, 587.33, -0.40, 0.55),
        (0.090, 739.99, -0.15, 0.60),
        (0.180, 880.00, 0.15, 0.70),
        (0.270, 1174.66, 0.40, 0.85),
    ]
    for start, f, pan, tau in notes:
        # fundamental, a soft octave and a faint inharmonic glass partial
        add_partial(left, right, start, f, 1.00, tau, 0.006, pan)
        add_partial(left, right, start, f * 2.0, 0.10, tau * 0.45, 0.004, pan,
                    phase_r=0.6)
        add_partial(left, right, start, f * 2.76, 0.05, tau * 0.25, 0.003,
                    -pan, phase_l=1.1)
        # a slightly detuned twin gives a slow shimmer that differs per side
        add_partial(left, right, start, f + 1.3, 0.25, tau * 1.2, 0.010, pan,
                    phase_l=0.0, phase_r=math.pi)
    fade_edges(left, right, 0.002, 0.45)
    return left, right


def make_au2():
    """One stroke of a small tower bell (strike note about E5).

    Partials follow the usual bell ratios relative to the nominal, slightly
    inharmonic, each with its own exponential decay (low ones ring longest).
    The lower partials are doublets whose beating runs in opposite phase on
    the two sides, which gives the slow swaying of a real bell. The tail is
    faded to exact silence, so back-to-back repeats join without a click.
    """
    n = frames_of("AU2")
    left, right = silence(n)
    nominal = 659.0
    partials = [  # (ratio to nominal, amplitude, decay s, doublet split Hz)
        (0.250, 0.30, 1.25, 0.45),   # hum
        (0.502, 0.42, 1.05, 0.70),   # prime
        (0.597, 0.50, 0.90, 1.10),   # tierce (minor third)
        (0.752, 0.18, 0.65, 0.00),   # quint
        (1.000, 0.75, 0.75, 0.90),   # nominal
        (1.253, 0.16, 0.42, 0.00),   # major tenth
        (1.503, 0.26, 0.36, 0.00),   # twelfth
        (2.013, 0.15, 0.26, 0.00),   # upper octave
        (2.551, 0.07, 0.18, 0.00),
        (3.047, 0.04, 0.12, 0.00),
    ]
    for k, (ratio, amp, tau, split) in enumerate(partials):
        f = nominal * ratio
        # soften the strike: higher partials rise a little faster
        rise = 0.005 if ratio < 1.2 else 0.003
        tilt = 0.12 * math.sin(1.7 * k)  # small per-partial left/right tilt
        if split > 0.0:
            add_partial(left, right, 0.0, f, amp * 0.62, tau, rise, tilt)
            add_partial(left, right, 0.0, f + split, amp * 0.38, tau * 0.95,
                        rise, -tilt, phase_l=0.0, phase_r=math.pi)
        else:
            add_partial(left, right, 0.0, f, amp, tau, rise, tilt,
                        phase_r=0.3 * k)
    fade_edges(left, right, 0.001, 1.10)
    return left, right


def mallet_note(left, right, start, f, pan, tau, level):
    """A soft wooden mallet tone: fundamental and the marimba's high
    partials (about 3.9 and 9.2 times the fundamental), which die fast."""
    add_partial(left, right, start, f, level, tau, 0.004, pan)
    add_partial(left, right, start, f * 3.93, level * 0.16, tau * 0.18, 0.002,
                pan, phase_r=0.7)
    add_partial(left, right, start, f * 9.2, level * 0.03, tau * 0.06, 0.0015,
                pan)
    add_partial(left, right, start, f * 0.5, level * 0.12, tau * 0.9, 0.008,
                pan * 0.5)


def make_au3():
    """Switch to compact mode: a falling fifth (G5 then C5) moving from the
    right towards the left, the second note closing lower and longer."""
    n = frames_of("AU3")
    left, right = silence(n)
    mallet_note(left, right, 0.000, 783.99, 0.30, 0.22, 0.85)
    mallet_note(left, right, 0.120, 523.25, -0.30, 0.38, 1.00)
    fade_edges(left, right, 0.002, 0.45)
    return left, right


def make_au4():
    """Switch to full mode: a rising figure (C5, G5, then a faint C6) moving
    from the left towards the right, opening upward."""
    n = frames_of("AU4")
    left, right = silence(n)
    mallet_note(left, right, 0.000, 523.25, -0.30, 0.26, 0.90)
    mallet_note(left, right, 0.110, 783.99, 0.30, 0.34, 1.00)
    mallet_note(left, right, 0.220, 1046.50, 0.45, 0.30, 0.30)
    fade_edges(left, right, 0.002, 0.45)
    return left, right


def make_au5():
    """Soft whoosh: seeded noise through a band-pass whose centre sweeps up
    and back down, swelling and fading, passing from left to right."""
    n = frames_of("AU5")
    rng = random.Random(0x5A0E)
    swell_end = 0.30   # loudest here
    fade_end = 1.30    # silent from here on
    left, right = silence(n)
    # Chamberlin state-variable band-pass per channel
    low = [0.0, 0.0]
    band = [0.0, 0.0]
    lp = [0.0, 0.0]
    damping = 1.0 / 1.4
    for i in range(n):
        t = i / RATE
        common = rng.random() - 0.5
        own = (rng.random() - 0.5, rng.random() - 0.5)
        # centre frequency: 350 Hz -> 2400 Hz at the swell -> 700 Hz
        if t < swell_end:
            u = t / swell_end
            fc = 350.0 * (2400.0 / 350.0) ** (0.5 - 0.5 * math.cos(math.pi * u))
        else:
            u = min(1.0, (t - swell_end) / (fade_end - swell_end))
            fc = 2400.0 * (700.0 / 2400.0) ** (0.5 - 0.5 * math.cos(math.pi * u))
        g = 2.0 * math.sin(math.pi * fc / RATE)
        # the low-pass after the band-pass follows the centre, so the hiss
        # above the band stays well down
        k = 1.0 - math.exp(-TWO_PI * 1.5 * fc / RATE)
        # amplitude: raised-cosine swell, then a smooth fall to zero
        if t < swell_end:
            a = 0.5 - 0.5 * math.cos(math.pi * t / swell_end)
        elif t < fade_end:
            v = (t - swell_end) / (fade_end - swell_end)
            a = (0.5 + 0.5 * math.cos(math.pi * v)) ** 1.6
        else:
            a = 0.0
        pos = max(-1.0, min(1.0, (t - swell_end) / 0.6))  # -1 .. +1 sweep
        gl, gr = pan_gains(0.55 * pos)
        out = []
        for c in range(2):
            x = 0.7 * common + 0.3 * own[c]
            high = x - low[c] - damping * band[c]
            band[c] += g * high
            low[c] += g * band[c]
            lp[c] += k * (band[c] - lp[c])
            out.append(lp[c])
        left[i] = a * gl * out[0]
        right[i] = a * gr * out[1]
    fade_edges(left, right, 0.005, 0.05)
    return left, right


# ---------------------------------------------------------------- writing

def to_pcm(left, right):
    frames = bytearray()
    pack = struct.Struct("<hh").pack
    for l, r in zip(left, right):
        li = max(-32767, min(32767, int(round(l * 32767.0))))
        ri = max(-32767, min(32767, int(round(r * 32767.0))))
        frames += pack(li, ri)
    return bytes(frames)


def wav_bytes(pcm):
    header = struct.pack(
        "<4sI4s4sIHHIIHH4sI",
        b"RIFF", 36 + len(pcm), b"WAVE",
        b"fmt ", 16, 1, 2, RATE, RATE * 4, 4, 16,
        b"data", len(pcm))
    assert len(header) == 44
    return header + pcm


MAKERS = {
    "AU1": make_au1,
    "AU2": make_au2,
    "AU3": make_au3,
    "AU4": make_au4,
    "AU5": make_au5,
}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = argv[1] if len(argv) > 1 else os.path.join(
        here, "..", "..", "resources", "sounds")
    os.makedirs(outdir, exist_ok=True)
    for name, make in MAKERS.items():
        left, right = make()
        assert len(left) == len(right) == frames_of(name)
        left, right = normalise(left, right, PEAK_DBFS[name])
        pcm = to_pcm(left, right)
        assert len(pcm) == DATA_BYTES[name]
        path = os.path.join(outdir, name + ".wav")
        with open(path, "wb") as f:
            f.write(wav_bytes(pcm))
        print("wrote %s (%d data bytes)" % (os.path.normpath(path), len(pcm)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
