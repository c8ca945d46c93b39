"""Look angles of the orbit model against an independent propagator.

Skyfield (SGP4 with its own Earth orientation) gives azimuth, elevation and
range of real element sets from the fence transmitter at a grid of times
within a day of each epoch; the orbit model's answers, printed by the
orbit_probe tool, must agree within the tolerances below. The model is a
simple secular one, so a few tenths of a degree and some kilometres apart
are expected, but a wrong sign, frame or time scale shows as degrees.
"""

import datetime
import os
import statistics
import subprocess
import sys

from skyfield.api import EarthSatellite, load, wgs84

LATITUDE, LONGITUDE_WEST = 33.54, 98.76
STEPS = 144  # every 10 minutes over one day

# Largest differences allowed, set just above those measured (azimuth 0.60,
# elevation 0.36 degrees, range 14.9 km or 0.68 %; medians 0.029, 0.023
# degrees and 3.5 km). The azimuth is compared only away from the zenith
# and the nadir, where it is ill-conditioned.
TOLERANCE_AZIMUTH = 0.7       # degrees, where |elevation| is below 60
TOLERANCE_ELEVATION = 0.4     # degrees
TOLERANCE_RANGE = 16.0        # km
TOLERANCE_RELATIVE_RANGE = 0.008


def element_sets(path):
    """(name, line1, line2) of each set; '#' lines are notes."""
    lines = [l.rstrip("\n") for l in open(path) if not l.startswith("#") and l.strip()]
    sets = []
    for i, line in enumerate(lines):
        if line.startswith("1 ") and i + 1 < len(lines) and lines[i + 1].startswith("2 "):
            name = lines[i - 1] if i > 0 and not lines[i - 1].startswith(("1 ", "2 ")) else "?"
            sets.append((name, line, lines[i + 1][:69]))
    return sets


def exponent_field(text):
    """A two-line field like ' 12345-3' (implied leading point)."""
    text = text.strip()
    if not text:
        return 0.0
    sign = -1.0 if text[0] == "-" else 1.0
    text = text.lstrip("+-")
    mantissa, exponent = text[:-2], text[-2:]
    return sign * float("." + mantissa) * 10 ** int(exponent)


def fields(line1, line2):
    yy = int(line1[18:20])
    year = 2000 + yy if yy < 57 else 1900 + yy
    return [
        year,
        float(line1[20:32]),           # epoch day
        float(line2[8:16]),            # inclination
        float(line2[17:25]),           # right ascension of the node
        float("." + line2[26:33]),     # eccentricity
        float(line2[34:42]),           # argument of perigee
        float(line2[43:51]),           # mean anomaly
        float(line2[52:63]),           # mean motion
        float(line1[33:43]),           # half the mean motion's rate
        float(line2[63:68] or 0),      # revolution number
    ]


def epoch_of(values):
    year, day = values[0], values[1]
    start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    return start + datetime.timedelta(days=day - 1)


def main():
    probe = os.environ["KORVEL_TOOL_orbit_probe"]
    data = os.environ["KORVEL_TEST_DATA"]
    ts = load.timescale(builtin=True)
    site = wgs84.latlon(LATITUDE, -LONGITUDE_WEST, elevation_m=0)

    queries, expected, labels = [], [], []
    for name, line1, line2 in element_sets(os.path.join(data, "orbit_check.tle")):
        values = fields(line1, line2)
        satellite = EarthSatellite(line1, line2, name, ts)
        queries.append("set " + " ".join(repr(v) for v in values))
        epoch = epoch_of(values).replace(microsecond=0)
        for k in range(-STEPS // 2, STEPS // 2 + 1):
            moment = epoch + datetime.timedelta(days=k / STEPS)
            moment = moment.replace(microsecond=0)
            queries.append("at %r %r %d %d %d %d %d %d" % (
                LATITUDE, LONGITUDE_WEST, moment.year, moment.month, moment.day,
                moment.hour, moment.minute, moment.second))
            t = ts.utc(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                       moment.second)
            alt, az, distance = (satellite - site).at(t).altaz()
            expected.append((az.degrees, alt.degrees, distance.km))
            labels.append("%s at %s" % (name.split()[0], moment.isoformat()))

    answer = subprocess.run([probe], input="\n".join(queries) + "\n", capture_output=True,
                            text=True, check=True).stdout.split("\n")
    answer = [line for line in answer if line]
    assert len(answer) == len(expected), (len(answer), len(expected))

    d_az, d_el, d_range, d_rel, failures = [], [], [], [], []
    for label, line, (az, el, rng) in zip(labels, answer, expected):
        assert line != "none", label
        m_az, m_el, m_range = (float(x) for x in line.split())
        daz = abs((m_az - az + 180) % 360 - 180)
        if abs(el) < 60:
            d_az.append(daz)
        d_el.append(abs(m_el - el))
        d_range.append(abs(m_range - rng))
        d_rel.append(abs(m_range - rng) / rng)
        if (abs(el) < 60 and daz > TOLERANCE_AZIMUTH) or abs(m_el - el) > TOLERANCE_ELEVATION \
                or abs(m_range - rng) > TOLERANCE_RANGE \
                or abs(m_range - rng) / rng > TOLERANCE_RELATIVE_RANGE:
            failures.append("%s: model %.3f %.3f %.1f, skyfield %.3f %.3f %.1f" % (
                label, m_az, m_el, m_range, az, el, rng))

    for what, values in (("azimuth deg", d_az), ("elevation deg", d_el), ("range km", d_range),
                         ("range relative", d_rel)):
        print("%-15s median %.4g  largest %.4g  (%d points)" % (
            what, statistics.median(values), max(values), len(values)))
    for f in failures[:20]:
        print(f)
    if failures:
        print("%d of %d points outside the tolerances" % (len(failures), len(expected)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
