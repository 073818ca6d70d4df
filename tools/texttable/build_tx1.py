#!/usr/bin/python3
"""Assembles the keyed text table TX1 from its authored sources.

    tools/texttable/build_tx1.py [-o OUT] [SRCDIR]   write the table
    tools/texttable/build_tx1.py --check [SRCDIR]    check, count, write nothing

SRCDIR defaults to tools/texttable/src, OUT to resources/texts/TX1.txt.

Every src/*.txt (UTF-8 without BOM, LF line ends) holds table lines: four
ASCII digits of the key followed at once by the payload. Lines that begin
with "#" and empty lines are comments. The files are read in name order and
the entries are ordered by key with a stable sort, so a key given twice
(2912) stays twice in the order it was given. The table is written as the
UTF-8 BOM, then the lines joined with CR LF and a CR LF after the last one.

Both modes check every entry and stop with status 1 on a fault: a malformed
line, a key no table files, a kind code that is not one letter of
В Д Н П Р (either case) and/or one fast level digit 1..5, an era offset
that is not a decimal integer, or a key given twice with different payloads.
--check also prints the number of lines of each key family next to the
number the complete table has.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_SRC = os.path.join(HERE, "src")
DEFAULT_OUT = os.path.join(REPO, "resources", "texts", "TX1.txt")

BOM = b"\xef\xbb\xbf"
MONTHS = ["Рамхатъ", "Айлѣтъ", "Бейлѣтъ", "Гэйлѣтъ", "Дайлѣтъ",
          "Элѣтъ", "Вэйлѣтъ", "Хейлѣтъ", "Тайлѣтъ"]
KIND_RE = re.compile(r"^[ВДНПРвднпр]?[1-5]?$")
PLACE_KEYS = ("9990", "9991", "9992", "9993")

# family: (description, largest entry number, lines in the complete table)
FAMILIES = [
    ("1", "holiday names (1MDD)", None, 131),
    ("2", "kind codes (2MDD)", None, 152),
    ("3", "day descriptions (3MDD)", None, 131),
    ("41", "month texts", 9, 9),
    ("42", "weekday texts", 9, 9),
    ("43", "fast names", 5, 5),
    ("50", "hour names", 16, 16),
    ("51", "hour texts", 16, 16),
    ("52", "era offsets", 14, 14),
    ("53", "era names", 14, 14),
    ("60", "hall names", 16, 16),
    ("61", "hall patrons", 16, 16),
    ("62", "hall texts", 16, 16),
    ("70", "patron names", 16, 16),
    ("71", "patron kind words", 16, 16),
    ("72", "patron trees", 16, 16),
    ("73", "patron texts", 16, 16),
    ("8", "year names (8NNN)", 144, 144),
    ("9", "year texts (9NNN)", 144, 144),
    ("999", "place lines (9990-9993)", None, 4),
]
EXPECTED_DAYS = {"1": 131, "2": 151, "3": 131}


class SourceError(Exception):
    pass


def family_of(key):
    if key in PLACE_KEYS:
        return "999"
    if key[0] in "123":
        return key[0]
    if key[0] in "4567":
        return key[:2]
    return key[0]


def month_length(month_index, long_year):
    return 41 if month_index % 2 == 0 or long_year else 40


def check_key(key, payload, where):
    """Raises SourceError when no table would file the line."""
    fam = family_of(key)
    if fam == "999":
        return
    if fam in ("1", "2", "3"):
        m, d = int(key[1]), int(key[2:])
        if not (1 <= m <= 9 and 1 <= d <= 41):
            raise SourceError(f"{where}: key {key} names no Slavic day")
        if fam == "2" and not (payload and KIND_RE.match(payload)):
            raise SourceError(f"{where}: kind code {payload!r} is not a letter "
                              "of В Д Н П Р and/or a level 1..5")
        return
    limits = {f: n for f, _, n, _ in FAMILIES if n is not None}
    if fam not in limits:
        raise SourceError(f"{where}: key {key} belongs to no table")
    number = int(key[1:]) if fam in ("8", "9") else int(key[2:])
    if not 1 <= number <= limits[fam]:
        raise SourceError(f"{where}: key {key} is out of range 1..{limits[fam]}")
    if fam == "52" and not re.fullmatch(r"-?[0-9]+", payload):
        raise SourceError(f"{where}: era offset {payload!r} is not an integer")


def read_sources(src_dir):
    """Returns the entries (key, payload, where) of every src file in order."""
    names = sorted(n for n in os.listdir(src_dir) if n.endswith(".txt"))
    if not names:
        raise SourceError(f"no .txt sources in {src_dir}")
    entries = []
    for name in names:
        data = open(os.path.join(src_dir, name), "rb").read()
        if data.startswith(BOM):
            raise SourceError(f"{name}: begins with a BOM")
        if b"\r" in data:
            raise SourceError(f"{name}: has CR characters (LF line ends only)")
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as e:
            raise SourceError(f"{name}: not UTF-8 ({e})")
        for number, line in enumerate(text.split("\n"), 1):
            if line == "" or line.startswith("#"):
                continue
            where = f"{name}:{number}"
            key, payload = line[:4], line[4:]
            if not re.fullmatch(r"[0-9]{4}", key):
                raise SourceError(f"{where}: does not begin with a four-digit key")
            if payload == "":
                raise SourceError(f"{where}: key {key} has an empty payload")
            if payload != payload.strip():
                raise SourceError(f"{where}: payload has leading or trailing blanks")
            check_key(key, payload, where)
            entries.append((key, payload, where))
    seen = {}
    for key, payload, where in entries:
        if key in seen and seen[key][0] != payload:
            raise SourceError(f"{where}: key {key} given again with another "
                              f"payload (first at {seen[key][1]})")
        seen.setdefault(key, (payload, where))
    return entries


def assemble(entries):
    ordered = sorted(entries, key=lambda e: e[0])
    lines = [(key + payload).encode("utf-8") for key, payload, _ in ordered]
    return BOM + b"\r\n".join(lines) + b"\r\n", lines


def report(entries, lines):
    counts = {f: 0 for f, _, _, _ in FAMILIES}
    days = {"1": set(), "2": set(), "3": set()}
    for key, _, _ in entries:
        fam = family_of(key)
        counts[fam] += 1
        if fam in days:
            days[fam].add(key[1:])
    print(f"{'family':<28}{'lines':>7}{'complete':>10}")
    for fam, desc, _, expected in FAMILIES:
        mark = "" if counts[fam] == expected else "   <- differs"
        print(f"{desc:<28}{counts[fam]:>7}{expected:>10}{mark}")
    for fam, desc in (("1", "named days"), ("2", "days with a kind code"),
                      ("3", "described days")):
        n = len(days[fam])
        mark = "" if n == EXPECTED_DAYS[fam] else "   <- differs"
        print(f"{desc:<28}{n:>7}{EXPECTED_DAYS[fam]:>10}{mark}")
    # Days that a 365-day year lacks: day 41 of Айлѣтъ, Гэйлѣтъ, Вэйлѣтъ... (odd months).
    for fam in ("1", "2", "3"):
        for md in sorted(days[fam]):
            m, d = int(md[0]) - 1, int(md[1:])
            if d > month_length(m, False):
                print(f"note: {fam}{md} is day {d} of {MONTHS[m]}, "
                      "which only the long year has")
    longest = max(len(l) for l in lines)
    total = len(BOM) + sum(len(l) + 2 for l in lines)
    print(f"lines {len(lines)}, bytes {total}, longest line {longest} bytes")


def main(argv):
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    out = DEFAULT_OUT
    if "-o" in args:
        i = args.index("-o")
        if i + 1 >= len(args):
            print("build_tx1: -o needs a file name", file=sys.stderr)
            return 2
        out = args[i + 1]
        del args[i:i + 2]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    src = args[0] if args else DEFAULT_SRC
    try:
        entries = read_sources(src)
    except (SourceError, OSError) as e:
        print(f"build_tx1: {e}", file=sys.stderr)
        return 1
    data, lines = assemble(entries)
    if check:
        report(entries, lines)
        return 0
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    print(f"build_tx1: {len(lines)} lines, {len(data)} bytes -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
