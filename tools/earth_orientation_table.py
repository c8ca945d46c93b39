#!/usr/bin/python3
"""Makes data/earth_orientation.txt, the table of UT1-UTC and the leap
seconds that `korvel passes` is built with.

    tools/earth_orientation_table.py [--check]

Reads public IERS data as Debian ships it on this machine:

- UT1-UTC of every day from 1972-01-01 to the end of the IERS EOP C04
  series in python3-astropy (astropy/utils/iers/data/eopc04_IAU2000.62-now);
- after that, to the end of its table, the daily values skyfield keeps
  from the IERS Bulletin A file finals2000A.all (python3-skyfield,
  skyfield/data/iers.npz: TT-UT1 at 0h UTC; UT1-UTC is TT-UTC less it),
  predictions of the Bulletin beyond the day it was issued;
- the leap seconds from the IERS Bulletin C file Leap_Second.dat in
  python3-astropy.

The table says where each range of days came from (file, package version,
SHA-256). Values are in units of 0.1 ms, rounded: the Earth turns 4.6 cm at
the equator in that time, far below what the printed tenths of a second
show. --check exits 1 when the file in the tree is not what the sources
give now.
"""

import argparse
import datetime
import hashlib
import os
import subprocess
import sys

import numpy as np

ASTROPY = "/usr/lib/python3/dist-packages/astropy/utils/iers/data"
C04 = os.path.join(ASTROPY, "eopc04_IAU2000.62-now")
LEAPS = os.path.join(ASTROPY, "Leap_Second.dat")
SKYFIELD = "/usr/lib/python3/dist-packages/skyfield/data/iers.npz"
OUTPUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data",
                      "earth_orientation.txt")
FIRST_MJD = 41317  # 1972-01-01, the first day UTC counts whole leap seconds
PER_LINE = 10
UNIT = 1e-4  # seconds


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def package_of(path):
    owner = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True).stdout
    name = owner.split(":")[0].strip()
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True,
                             text=True).stdout
    return "%s %s" % (name, version)


def iso(mjd):
    return (datetime.date(1858, 11, 17) + datetime.timedelta(days=int(mjd))).isoformat()


def read_leaps():
    leaps = []
    for line in open(LEAPS):
        if line.strip() and not line.startswith("#"):
            fields = line.split()
            leaps.append((int(float(fields[0])), int(fields[4])))
    return leaps


def tai_minus_utc(leaps, mjd):
    return max([offset for day, offset in leaps if day <= mjd], default=leaps[0][1])


def read_c04():
    values = {}
    for line in open(C04):
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit() and int(fields[3]) >= FIRST_MJD:
            values[int(fields[3])] = float(fields[6])
    return values


def read_skyfield(leaps):
    data = np.load(SKYFIELD)
    tt = data["tt_jd_minus_arange"] + np.arange(len(data["tt_jd_minus_arange"]))
    delta_t = data["delta_t_1e7"] / 1e7
    values = {}
    for jd, dt in zip(tt, delta_t):
        mjd = int(round(jd - 2400000.5 - 69.184 / 86400))
        values[mjd] = 32.184 + tai_minus_utc(leaps, mjd) - dt
    return values


def table_text():
    leaps = read_leaps()
    c04 = read_c04()
    skyfield = read_skyfield(leaps)
    c04_end = max(c04)
    days = sorted(c04) + sorted(m for m in skyfield if m > c04_end)
    assert days == list(range(FIRST_MJD, days[-1] + 1)), "a day is missing"
    values = [c04[m] if m in c04 else skyfield[m] for m in days]
    lines = [
        "# UT1-UTC at 0h UTC of every day, in units of 0.1 ms, and the leap seconds,",
        "# for korvel passes. Made by tools/earth_orientation_table.py; do not edit.",
        "#",
        "# %s to %s (MJD %d-%d): IERS EOP 14 C04," % (iso(days[0]), iso(c04_end), days[0],
                                                     c04_end),
        "#   %s (%s)" % (C04, package_of(C04)),
        "#   sha256 %s" % sha256(C04),
        "# %s to %s (MJD %d-%d): IERS Bulletin A (finals2000A.all) as skyfield keeps it," % (
            iso(c04_end + 1), iso(days[-1]), c04_end + 1, days[-1]),
        "#   predictions of the Bulletin: %s (%s)" % (SKYFIELD, package_of(SKYFIELD)),
        "#   sha256 %s" % sha256(SKYFIELD),
        "# Leap seconds: IERS Bulletin C, %s (%s)" % (LEAPS, package_of(LEAPS)),
        "#   sha256 %s" % sha256(LEAPS),
        "#",
        "# leap MJD TAI-UTC: from 0h UTC of that day TAI-UTC is that many seconds.",
        "# day MJD v...: UT1-UTC of that day and the next ones.",
    ]
    lines += ["leap %d %d" % leap for leap in leaps]
    for i in range(0, len(days), PER_LINE):
        chunk = values[i:i + PER_LINE]
        lines.append("day %d %s" % (days[i], " ".join("%d" % round(v / UNIT) for v in chunk)))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when the table in the tree differs from the sources")
    args = parser.parse_args()
    text = table_text()
    if args.check:
        with open(OUTPUT) as f:
            same = f.read() == text
        print("%s %s" % (OUTPUT, "is up to date" if same else "differs from the sources"))
        return 0 if same else 1
    with open(OUTPUT, "w") as f:
        f.write(text)
    print("wrote %s" % OUTPUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
