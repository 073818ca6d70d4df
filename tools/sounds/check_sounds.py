#!/usr/bin/python3
"""Checks the sounds in resources/sounds (or the directory given).

    tools/sounds/check_sounds.py [DIR]

For each of AU1..AU5: the plain 44-byte PCM header the player relies on
(sample rate at byte 24, data size at byte 40, samples from byte 44), the
exact data size, nothing after the data, the peak level (at most -6 dBFS,
no clipping, not silent), and silence at the first and last frames. For AU2,
which the player repeats by rewinding to byte 44, the jump across the seam
of two passes. Finally it runs make_sounds.py twice into temporary
directories and checks that both runs give the same bytes as the files
checked. Exits with 1 on the first failed check of a file.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile

EXPECTED = {
    "AU1": 189112,
    "AU2": 290272,
    "AU3": 148212,
    "AU4": 149104,
    "AU5": 128280,
}
MAX_PEAK_DBFS = -6.0
MIN_PEAK_DBFS = -20.0
EDGE_LIMIT = 16        # |sample| at the first and last frames (about -66 dBFS)
TAIL_LIMIT = 100       # |sample| over the last 5 ms (about -50 dBFS)
SEAM_LIMIT = 16        # |last - first| across the AU2 seam

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("  FAIL: " + what)


def dbfs(v):
    return 20.0 * math.log10(v / 32768.0) if v > 0 else float("-inf")


def read_samples(data):
    count = len(data) // 2
    s = struct.unpack("<%dh" % count, data)
    return s[0::2], s[1::2]


def check_file(path, name):
    with open(path, "rb") as f:
        blob = f.read()
    print("%s: %d bytes" % (name, len(blob)))
    check(len(blob) >= 44, name + ": shorter than the header")
    if len(blob) < 44:
        return None
    (riff, riff_size, wave, fmt, fmt_size, audio_format, channels, rate,
     byte_rate, block_align, bits, data_id, data_size) = struct.unpack(
        "<4sI4s4sIHHIIHH4sI", blob[:44])
    check(riff == b"RIFF" and wave == b"WAVE", name + ": not RIFF WAVE")
    check(riff_size == len(blob) - 8, name + ": RIFF size %d" % riff_size)
    check(fmt == b"fmt " and fmt_size == 16, name + ": fmt chunk not 16 bytes")
    check(audio_format == 1, name + ": format %d, not PCM" % audio_format)
    check(channels == 2, name + ": %d channels" % channels)
    check(struct.unpack("<I", blob[24:28])[0] == 22050,
          name + ": rate at byte 24 is not 22050")
    check(rate == 22050 and byte_rate == 88200,
          name + ": rate %d, byte rate %d" % (rate, byte_rate))
    check(block_align == 4 and bits == 16,
          name + ": block %d, bits %d" % (block_align, bits))
    check(data_id == b"data", name + ": no data chunk at byte 36")
    check(struct.unpack("<I", blob[40:44])[0] == EXPECTED[name],
          name + ": data size at byte 40 is %d, not %d"
          % (data_size, EXPECTED[name]))
    check(len(blob) == 44 + EXPECTED[name],
          name + ": file is not header + data exactly")

    left, right = read_samples(blob[44:44 + data_size])
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    rms = math.sqrt(sum(v * v for v in left + right) / (2 * len(left)))
    print("  %.3f s, peak %d (%.1f dBFS), rms %.1f dBFS"
          % (len(left) / 22050.0, peak, dbfs(peak), dbfs(rms)))
    check(dbfs(peak) <= MAX_PEAK_DBFS,
          name + ": peak %.1f dBFS above %.1f" % (dbfs(peak), MAX_PEAK_DBFS))
    check(dbfs(peak) >= MIN_PEAK_DBFS, name + ": nearly silent")
    check(32767 not in left + right and -32768 not in left + right,
          name + ": clipped samples")
    for ch, s in (("left", left), ("right", right)):
        check(abs(s[0]) <= EDGE_LIMIT,
              "%s: first %s sample %d" % (name, ch, s[0]))
        check(abs(s[-1]) <= EDGE_LIMIT,
              "%s: last %s sample %d" % (name, ch, s[-1]))
        tail = max(abs(v) for v in s[-110:])
        check(tail <= TAIL_LIMIT,
              "%s: %s channel still at %d in the last 5 ms" % (name, ch, tail))
    return left, right


def check_seam(left, right):
    # AU2 played twice in a row: the pass ends, the stream is rewound to
    # byte 44, and the next frame is the first one again.
    for ch, s in (("left", left), ("right", right)):
        jump = abs(s[0] - s[-1])
        # largest step in the 1 ms either side of the seam
        around = list(s[-22:]) + list(s[:22])
        step = max(abs(around[i + 1] - around[i])
                   for i in range(len(around) - 1))
        print("  AU2 seam, %s: jump %d, largest step near the seam %d"
              % (ch, jump, step))
        check(jump <= SEAM_LIMIT, "AU2: seam jump %d on %s" % (jump, ch))


def check_deterministic(directory):
    here = os.path.dirname(os.path.abspath(__file__))
    runs = []
    for _ in range(2):
        out = tempfile.mkdtemp(prefix="zorevik-sounds-")
        subprocess.run(["/usr/bin/python3", os.path.join(here, "make_sounds.py"),
                        out], check=True, stdout=subprocess.DEVNULL)
        runs.append(out)
    for name in EXPECTED:
        blobs = []
        for d in runs + [directory]:
            with open(os.path.join(d, name + ".wav"), "rb") as f:
                blobs.append(f.read())
        check(blobs[0] == blobs[1], name + ": two runs differ")
        check(blobs[0] == blobs[2], name + ": differs from a fresh run")
    for d in runs:
        for name in EXPECTED:
            os.remove(os.path.join(d, name + ".wav"))
        os.rmdir(d)
    print("two runs of make_sounds.py: identical to the files checked"
          if not failures else "")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    directory = argv[1] if len(argv) > 1 else os.path.join(
        here, "..", "..", "resources", "sounds")
    for name in EXPECTED:
        result = check_file(os.path.join(directory, name + ".wav"), name)
        if name == "AU2" and result is not None:
            check_seam(*result)
    check_deterministic(directory)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
