"""`korvel passes` against an independent search in skyfield.

For real element sets of low, sun-synchronous, navigation, Molniya and
geostationary orbits, skyfield (Debian's python3-skyfield, its own SGP4 and
Earth frames) samples the same fence plane every few seconds over two days
and refines each sign change of the object's distance to it. Every crossing
above the transmitter's -8 degrees must be one korvel finds within 0.2 s on
the same beam, none missing and none extra, and the Doppler shift from
skyfield's range rates must agree within 20 Hz.

The plane: the vertical plane through the transmitter (33.54 N 98.76 W on
WGS-84) that holds the azimuths 91 and 271; its normal is the horizontal at
azimuth 1. Both turn the Earth by UT1: skyfield by its own table of IERS
values, korvel by its built-in one.
"""

import csv
import datetime
import io
import math
import os
import statistics
import sys
import unittest

import numpy as np
from skyfield.api import wgs84
from skyfield.framelib import itrs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import TEST_DATA, Scratch, passes, read_bytes, sample
from skyfield_truth import C_KM_S, epoch_of, satellite_from, site_frame, times_after

TRANSMITTER = (33.54, -98.76)
OBSERVER = (39.0, -76.5)
CARRIER_HZ = 216.980e6
DAYS = 2
SAMPLE_STEP = 5.0        # seconds
TIME_TOLERANCE = 0.2     # seconds
DOPPLER_TOLERANCE = 20   # Hz
BORDERLINE = 0.02        # degrees of elevation from -8, where either answer is right


def element_sets():
    """(label, line 1, line 2) of the sets compared."""
    wanted = {"25544": None, "06251": None, "28057": None, "28129": None, "24208": None,
              "08195": None}
    sets = []
    for path in (os.path.join(TEST_DATA, "orbit_check.tle"), os.path.join(TEST_DATA, "SGP4-VER.TLE")):
        lines = read_bytes(path).decode().replace("\r", "").split("\n")
        for i, line in enumerate(lines[:-1]):
            number = line[2:7]
            if line.startswith("1 ") and number in wanted and wanted[number] is None:
                wanted[number] = (number, line[:69], lines[i + 1][:69])
    sets = [v for v in wanted.values() if v]
    # And the newest space-station set of the sample file.
    lines = read_bytes(sample("VISUAL.TXT")).decode().split("\r\n")
    sets.append(("25544 (2018)", lines[7][:69], lines[8][:69]))
    return sets


def horizontal(latitude, longitude, azimuth):
    """The horizontal unit vector at an azimuth, Earth-fixed."""
    east, north, _ = site_frame(latitude, longitude)
    a = math.radians(azimuth)
    return math.cos(a) * north + math.sin(a) * east


class SkyfieldSearch:
    def __init__(self, line1, line2, start):
        self.ts, self.sat = satellite_from(line1, line2, start)
        self.tx = wgs84.latlon(*TRANSMITTER, elevation_m=0)
        self.obs = wgs84.latlon(*OBSERVER, elevation_m=0)
        self.tx_xyz = self.tx.itrs_xyz.km
        self.normal = horizontal(*TRANSMITTER, 1.0)
        self.axis = horizontal(*TRANSMITTER, 91.0)
        self.start = start

    def times(self, seconds):
        return times_after(self.ts, self.start, seconds)

    def relative(self, seconds):
        xyz = self.sat.at(self.times(seconds)).frame_xyz(itrs).km
        return xyz - self.tx_xyz.reshape(3, 1) if xyz.ndim == 2 else xyz - self.tx_xyz

    def distance(self, seconds):
        return self.normal @ self.relative(seconds)

    def crossings(self):
        """Times (s from start), beams and transmitter elevations of every crossing."""
        s = np.arange(0.0, DAYS * 86400 + SAMPLE_STEP / 2, SAMPLE_STEP)
        d = self.distance(s)
        change = np.nonzero((d[:-1] >= 0) != (d[1:] >= 0))[0]
        if len(change) == 0:
            return []
        lo, hi = s[change], s[change + 1]
        d_lo = d[change]
        for _ in range(26):  # bisection, all at once: 5 s / 2^26
            mid = 0.5 * (lo + hi)
            d_mid = self.distance(mid)
            same = (d_mid >= 0) == (d_lo >= 0)
            lo = np.where(same, mid, lo)
            d_lo = np.where(same, d_mid, d_lo)
            hi = np.where(same, hi, mid)
        roots = 0.5 * (lo + hi)
        t = self.times(roots)
        elevation = (self.sat - self.tx).at(t).altaz()[0].degrees
        beam = np.where(self.axis @ self.relative(roots) >= 0, 91, 271)
        return list(zip(roots, beam, elevation))

    def doppler(self, seconds):
        """The bistatic shift from the range rates of a one-second difference."""
        t = self.times([seconds - 0.5, seconds + 0.5])
        rate = 0.0
        for site in (self.tx, self.obs):
            r = (self.sat - site).at(t).distance().km
            rate += r[1] - r[0]
        return -CARRIER_HZ * rate / C_KM_S


class TruthTest(unittest.TestCase):
    def test_every_crossing_matches_skyfield(self):
        time_differences, doppler_differences, compared = [], [], 0
        for label, line1, line2 in element_sets():
            with self.subTest(set=label):
                start = epoch_of(line1).replace(second=0, microsecond=0)
                with Scratch({"set.txt": "%s\n%s\n" % (line1, line2)}) as d:
                    # Every crossing, whoever can see it: the observer's cut at -90.
                    status, out, err = passes(
                        ["--site", "39N,76.5W", "--elements", "set.txt", "--from",
                         start.strftime("%Y-%m-%dT%H:%M:%SZ"), "--days", str(DAYS),
                         "--min-elevation", "-90"], cwd=d.path)
                self.assertEqual(status, 0, err)
                self.assertEqual(err, [])
                rows = list(csv.DictReader(io.StringIO(out)))
                self.assertTrue(all(r["model"] == "sgp4" for r in rows))
                mine = [((datetime.datetime.fromisoformat(r["utc"].replace("Z", "+00:00")) -
                          start).total_seconds(), int(r["beam"]), int(r["doppler_hz"]),
                         float(r["fence_el"])) for r in rows]
                truth = SkyfieldSearch(line1, line2, start)
                theirs = truth.crossings()
                unmatched = list(mine)
                for t, beam, elevation in theirs:
                    borderline = abs(elevation + 8) < BORDERLINE
                    if elevation <= -8 and not borderline:
                        continue
                    near = [m for m in unmatched if abs(m[0] - t) <= TIME_TOLERANCE + 0.05]
                    if not near:
                        self.assertTrue(borderline, "%s: missing the crossing %.2f s after %s "
                                        "(beam %d, elevation %.3f)" % (label, t, start, beam, elevation))
                        continue
                    m = near[0]
                    unmatched.remove(m)
                    # korvel's time is rounded to 0.1 s.
                    time_differences.append(abs(m[0] - t))
                    self.assertLessEqual(abs(m[0] - t), TIME_TOLERANCE + 0.05, label)
                    self.assertEqual(m[1], beam, label)
                    doppler_differences.append(abs(m[2] - truth.doppler(t)))
                    self.assertLessEqual(doppler_differences[-1], DOPPLER_TOLERANCE, label)
                    compared += 1
                for m in unmatched:
                    self.assertLess(abs(m[3] + 8), BORDERLINE,
                                    "%s: an extra crossing %.1f s after %s" % (label, m[0], start))
                print("%-13s %3d crossings from %s" % (label, len(mine), start.isoformat()))
        print("%d crossings compared; time differences median %.3f s, largest %.3f s; "
              "Doppler differences median %.1f Hz, largest %.1f Hz" % (
                  compared, statistics.median(time_differences), max(time_differences),
                  statistics.median(doppler_differences), max(doppler_differences)))
        self.assertGreater(compared, 50)


if __name__ == "__main__":
    unittest.main()
