#!/usr/bin/env python3
"""Writes a made-up catalogue of two-line element sets spread like the real
one, for the benchmarks of `korvel passes`.

The same seed always gives the same file. The orbits are drawn from a mix of
the classes the public catalogue holds, in about its proportions: low orbits
in the inclination bands where most objects fly (the space station's 51.6,
the large constellations near 53, 70 and 87, sun-synchronous 97-99, and a
spread of others), navigation orbits of 12 hours, Molniya and transfer
orbits of high eccentricity, geostationary ones, and a few in between.
Epochs lie in the three days before EPOCH_END, the start of the benchmark's
window.

    make_catalogue.py [--seed N] [--count N] [--output FILE]
"""

import argparse
import math
import random
import sys

EPOCH_YEAR = 24          # the sets' epochs: 2024, days 1 to 4
EPOCH_END = 4.0          # day of year where the window starts


def checksum(line):
    total = 0
    for c in line[:68]:
        if c.isdigit():
            total += int(c)
        elif c == "-":
            total += 1
    return total % 10


def exponent_field(value):
    """The two-line form of a small number: ' 12345-4' is 0.12345e-4."""
    if value == 0:
        return " 00000-0"
    sign = "-" if value < 0 else " "
    value = abs(value)
    exponent = 0
    while value >= 1:
        value /= 10
        exponent += 1
    while value < 0.1:
        value *= 10
        exponent -= 1
    mantissa = int(round(value * 100000))
    if mantissa == 100000:
        mantissa, exponent = 10000, exponent + 1
    return "%s%05d%+d" % (sign, mantissa, exponent)


def semi_major_axis(mean_motion):
    """km, of a mean motion in revolutions per day."""
    n = mean_motion * 2 * math.pi / 86400
    return (398600.8 / (n * n)) ** (1 / 3)


def orbit(rng):
    """(inclination, eccentricity, mean motion, drag term) of one object."""
    kind = rng.random()
    if kind < 0.76:  # low orbits
        band = rng.random()
        if band < 0.30:
            inclination = rng.gauss(53.0, 0.3)
        elif band < 0.45:
            inclination = rng.gauss(97.8, 0.8)
        elif band < 0.52:
            inclination = rng.gauss(51.6, 0.1)
        elif band < 0.60:
            inclination = rng.gauss(86.5, 0.5)
        elif band < 0.68:
            inclination = rng.gauss(70.0, 1.0)
        elif band < 0.76:
            inclination = rng.gauss(82.5, 0.8)
        else:
            inclination = rng.uniform(0, 110)
        mean_motion = rng.uniform(13.0, 15.6) if rng.random() < 0.9 else rng.uniform(11.3, 13.0)
        eccentricity = rng.expovariate(1 / 0.004)
        drag = rng.uniform(1e-5, 3e-4)
    elif kind < 0.79:  # navigation, 12 hours
        inclination = rng.choice((55.0, 56.0, 64.8)) + rng.gauss(0, 0.5)
        mean_motion = rng.gauss(2.0056, 0.002)
        eccentricity = rng.uniform(0.0, 0.02)
        drag = 1e-4
    elif kind < 0.86:  # Molniya and transfer orbits
        if rng.random() < 0.4:
            inclination = rng.gauss(63.4, 1.0)
            mean_motion = rng.gauss(2.006, 0.01)
            eccentricity = rng.uniform(0.65, 0.74)
        else:
            inclination = rng.uniform(5, 30)
            mean_motion = rng.uniform(2.2, 3.2)
            eccentricity = rng.uniform(0.55, 0.73)
        drag = rng.uniform(1e-5, 2e-3)
    elif kind < 0.97:  # geostationary and nearby
        inclination = abs(rng.gauss(0, 5))
        mean_motion = rng.gauss(1.0027, 0.004)
        eccentricity = rng.uniform(0, 0.002)
        drag = 1e-4
    else:  # in between
        inclination = rng.uniform(0, 100)
        mean_motion = rng.uniform(3.5, 12.0)
        eccentricity = rng.uniform(0, 0.3)
        drag = rng.uniform(1e-6, 1e-4)
    inclination = min(max(inclination, 0.0), 179.9)
    # Perigee at 300 km or more: lower ones decay within days.
    eccentricity = min(eccentricity, max(0.0, 1 - 6678.0 / semi_major_axis(mean_motion)))
    return inclination, eccentricity, mean_motion, drag


def element_set(rng, number):
    inclination, eccentricity, mean_motion, drag = orbit(rng)
    epoch = EPOCH_END - rng.uniform(0.05, 3.0)
    line1 = "1 %05dU 24001A   %02d%012.8f %s %s %s 0  999" % (
        number, EPOCH_YEAR, epoch, " .00000000" if mean_motion < 11 else " .00001000",
        " 00000-0", exponent_field(drag))
    line2 = "2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d" % (
        number, inclination, rng.uniform(0, 360), int(round(eccentricity * 1e7)),
        rng.uniform(0, 360), rng.uniform(0, 360), mean_motion, rng.randrange(1, 99999))
    line1 = line1[:68] + str(checksum(line1))
    line2 = line2[:68] + str(checksum(line2))
    return "OBJECT %05d\n%s\n%s\n" % (number, line1, line2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=20000)
    parser.add_argument("--output", default="-")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    text = "".join(element_set(rng, 10000 + i) for i in range(args.count))
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
