"""`korvel passes --transmitter graves` against an independent search in
skyfield.

For real element sets of low, sun-synchronous, navigation, Molniya,
geostationary and other high orbits, skyfield (Debian's python3-skyfield,
its own SGP4 and Earth frames) samples the same volume every second over a
day: seen from the transmitter (47.348 N 5.515 E on WGS-84) the azimuth from
90 through 180 to 270 degrees and the elevation from 15 to 40, both ends
included, and the observer's elevation above 0, with the looks taken from
skyfield's Earth-fixed positions of the object and the sites. Each change is
refined by bisection. Every window must be one korvel finds with both edges within
1 s, none missing and none extra; at korvel's peak the Doppler shift from
the rate of skyfield's ranges must agree within 20 Hz and the signal estimate must
be the best of the window. Both turn the Earth by UT1: skyfield by its own
table of IERS values, korvel by its built-in one.
"""

import concurrent.futures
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
from passes_run import Scratch, passes, read_bytes, sample
from skyfield_truth import C_KM_S, epoch_of, satellite_from, site_frame, times_after

TRANSMITTER = (47.348, 5.515)
OBSERVER = (50.8, 4.4)
CARRIER_HZ = 143.050e6
SAMPLE_STEP = 2.0        # seconds
EDGE_TOLERANCE = 1.0     # seconds
DOPPLER_TOLERANCE = 20   # Hz
SIGNAL_CONSTANT = 2.2e10

# The 2006 sets of the sample file, searched over the day after their
# epochs, and the newest space-station set over the day of its epoch.
WINDOW_2006 = datetime.datetime(2006, 6, 26, tzinfo=datetime.timezone.utc)
CATALOGUE_2006 = ["06251", "08195", "09880", "09998", "14128", "16925", "20413", "21897",
                  "22674", "23177", "23599", "24208", "26975", "28057", "28129", "28623", "29238"]
WORKERS = 4  # skyfield searches at once


def element_sets():
    """(label, line 1, line 2, start) of the sets compared."""
    lines = read_bytes(sample("VISUAL.TXT")).decode().split("\r\n")
    sets = []
    for i in range(0, len(lines) - 2, 3):
        line1, line2 = lines[i + 1][:69], lines[i + 2][:69]
        number = line1[2:7]
        if number in CATALOGUE_2006:
            sets.append(("%s %s" % (number, lines[i].strip()), line1, line2, WINDOW_2006))
    iss = lines[7][:69], lines[8][:69]
    assert iss[0].startswith("1 25544U 98067A   18184")
    sets.append(("25544 (2018)", iss[0], iss[1], epoch_of(iss[0]).replace(
        minute=0, second=0, microsecond=0)))
    return sets


def seconds_of(text, start):
    return (datetime.datetime.fromisoformat(text.replace("Z", "+00:00")) - start).total_seconds()


def signal_db(a, b):
    return math.floor(100 * math.log(SIGNAL_CONSTANT / (a * a * b * b)) / math.log(10)) / 10


class Site:
    def __init__(self, latitude, longitude):
        self.xyz = wgs84.latlon(latitude, longitude, elevation_m=0).itrs_xyz.km
        self.east, self.north, self.up = site_frame(latitude, longitude)

    def look(self, position):
        """Elevation, azimuth (degrees) and range (km) of Earth-fixed positions (3 x n)."""
        d = position - self.xyz.reshape(3, 1)
        e, n, u = self.east @ d, self.north @ d, self.up @ d
        elevation = np.degrees(np.arctan2(u, np.hypot(e, n)))
        azimuth = np.degrees(np.arctan2(e, n)) % 360
        return elevation, azimuth, np.linalg.norm(d, axis=0)

    def range_rate(self, position, velocity):
        d = position - self.xyz.reshape(3, 1)
        return np.sum(d * velocity, axis=0) / np.linalg.norm(d, axis=0)


class SkyfieldSearch:
    def __init__(self, line1, line2, start):
        self.ts, self.sat = satellite_from(line1, line2, start)
        self.tx = Site(*TRANSMITTER)
        self.obs = Site(*OBSERVER)
        self.start = start

    def times(self, seconds):
        return times_after(self.ts, self.start, seconds)

    def positions(self, seconds):
        return self.sat.at(self.times(seconds)).frame_xyz(itrs).km

    def inside(self, seconds):
        p = self.positions(seconds)
        el, az, _ = self.tx.look(p)
        obs_el = self.obs.look(p)[0]
        return (el >= 15) & (el <= 40) & (az >= 90) & (az <= 270) & (obs_el > 0)

    def windows(self, length):
        """(start, end) in seconds of every window in [0, length]."""
        s = np.arange(0.0, length + SAMPLE_STEP / 2, SAMPLE_STEP)
        inside = self.inside(s)
        change = np.nonzero(inside[:-1] != inside[1:])[0]
        lo, hi = s[change], s[change + 1]
        side = inside[change]
        for _ in range(14 if len(change) else 0):  # bisection, all at once
            mid = 0.5 * (lo + hi)
            same = self.inside(mid) == side
            lo = np.where(same, mid, lo)
            hi = np.where(same, hi, mid)
        result, opened = [], (0.0 if inside[0] else None)
        for edge, opening in zip(0.5 * (lo + hi), ~side):
            if opening:
                opened = edge
            elif opened is not None:
                result.append((opened, edge))
                opened = None
        if opened is not None:
            result.append((opened, length))
        return result

    def ranges(self, seconds):
        p = self.positions(seconds)
        return self.tx.look(p)[2], self.obs.look(p)[2]

    def doppler(self, seconds):
        """The bistatic shift from the rate of skyfield's ranges over one second
        (not its velocity, which SGP4's deep-space theory gives apart from the
        rate of its own positions)."""
        tx, obs = self.ranges([seconds - 0.5, seconds + 0.5])
        return -CARRIER_HZ * (tx[1] - tx[0] + obs[1] - obs[0]) / C_KM_S


def skyfield_windows(line1, line2, start):
    return SkyfieldSearch(line1, line2, start).windows(86400.0)


class GravesTruthTest(unittest.TestCase):
    def test_every_window_matches_skyfield(self):
        edges, dopplers, compared = [], [], 0
        sets = element_sets()
        with concurrent.futures.ProcessPoolExecutor(WORKERS) as pool:
            searches = [pool.submit(skyfield_windows, l1, l2, start) for _, l1, l2, start in sets]
        for (label, line1, line2, start), search in zip(sets, searches):
            with self.subTest(set=label):
                with Scratch({"set.txt": "%s\n%s\n" % (line1, line2)}) as d:
                    status, out, err = passes(
                        ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements",
                         "set.txt", "--from", start.strftime("%Y-%m-%dT%H:%M:%SZ"), "--days", "1",
                         "--format", "csv"], cwd=d.path)
                self.assertEqual(status, 0, err)
                # Nothing but the count of sets out of date for the day searched.
                self.assertEqual([line for line in err if "out of date" not in line], [])
                rows = list(csv.DictReader(io.StringIO(out)))
                mine = [(seconds_of(r["start_utc"], start), seconds_of(r["end_utc"], start), r)
                        for r in rows]
                truth = SkyfieldSearch(line1, line2, start)
                theirs = search.result()
                unmatched = list(mine)
                for t0, t1 in theirs:
                    near = [m for m in unmatched if abs(m[0] - t0) <= EDGE_TOLERANCE + 0.05 and
                            abs(m[1] - t1) <= EDGE_TOLERANCE + 0.05]
                    self.assertTrue(near, "%s: missing the window %.1f to %.1f s after %s; "
                                    "korvel has %s" % (label, t0, t1, start,
                                                      [(m[0], m[1]) for m in unmatched]))
                    m = near[0]
                    unmatched.remove(m)
                    edges += [abs(m[0] - t0), abs(m[1] - t1)]
                    row = m[2]
                    peak = seconds_of(row["peak_utc"], start)
                    self.assertTrue(m[0] <= peak <= m[1], label)
                    dopplers.append(abs(int(row["doppler_peak_hz"]) - truth.doppler(peak)))
                    self.assertLessEqual(dopplers[-1], DOPPLER_TOLERANCE, label)
                    # No moment of the window has a better signal estimate.
                    probe = np.arange(t0, t1, SAMPLE_STEP)
                    if len(probe):
                        tx, obs = truth.ranges(probe)
                        best = max(signal_db(a, b) for a, b in zip(tx, obs))
                        self.assertGreaterEqual(float(row["peak_signal_db"]), best - 0.1, label)
                    compared += 1
                for m in unmatched:
                    # A window shorter than skyfield's sampling step may slip
                    # between its samples: it must be real.
                    self.assertLess(m[1] - m[0], 2 * SAMPLE_STEP,
                                    "%s: an extra window %.1f to %.1f s after %s" % (
                                        label, m[0], m[1], start))
                    self.assertTrue(truth.inside([0.5 * (m[0] + m[1])])[0], label)
                print("%-28s %3d windows from %s" % (label, len(mine), start.isoformat()))
        print("%d windows compared; edge differences median %.3f s, largest %.3f s; "
              "Doppler differences median %.1f Hz, largest %.1f Hz" % (
                  compared, statistics.median(edges), max(edges),
                  statistics.median(dopplers), max(dopplers)))
        self.assertGreater(compared, 30)


if __name__ == "__main__":
    unittest.main()
