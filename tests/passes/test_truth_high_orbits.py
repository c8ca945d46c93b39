"""`korvel passes` against skyfield for high orbits, whose motion seen from
the ground is mostly the Earth's own turning, so that UT1 moves their
events by the whole of UT1-UTC or more.

Five objects over 14 days each: a drifting and a station-kept geostationary
object, a transfer orbit, a highly eccentric object across the leap second
at the end of 2005 (UT1-UTC -0.66 s before it, +0.34 s after) and a Molniya
orbit; each with the fence (every crossing above the transmitter's -8
degrees, whoever sees it) and GRAVES (from Brussels), the station-kept one
also with a plane transmitter of its own on the meridian it keeps to, whose
crossings are shallow. skyfield (its own SGP4, Earth frames and UT1)
samples every 10 s and refines each change by bisection. Every event must
be one korvel finds within 0.2 s, none missing and none extra, and the
Doppler shift from the rate of skyfield's ranges (a 1 s difference) must
agree within 20 Hz.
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
from skyfield.framelib import itrs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import TEST_DATA, Scratch, passes, read_bytes
from skyfield_truth import C_KM_S, satellite_from, site_frame, times_after
from skyfield.api import wgs84

DAYS = 14
STEP = 10.0              # seconds between skyfield's samples
TOLERANCE = 0.2 + 0.05   # seconds; korvel's times are rounded to 0.1 s
DOPPLER_TOLERANCE = 20   # Hz
BORDERLINE = 0.02        # degrees from an elevation cut, where either answer is right
CHUNK = 20000            # samples at once

FENCE = dict(site=(33.54, -98.76), azimuth=91.0, cut=-8.0, carrier=216.980e6,
             observer=(39.0, -76.5), args=["--site", "39N,76.5W", "--min-elevation", "-90"])
# A plane transmitter of the station file on the meridian of 62.1 E, where
# INTELSAT 902 keeps station.
MERIDIAN_STATION = """
[[transmitter]]
name = "meridian"
latitude = 30
longitude = 62.1
frequency_hz = 143050000
kind = "plane"
azimuths = [0, 180]
min_elevation = -8
"""
MERIDIAN = dict(site=(30.0, 62.1), azimuth=0.0, cut=-8.0, carrier=143.050e6,
                observer=(39.0, -76.5),
                args=["--transmitter", "meridian", "--site", "39N,76.5W", "--min-elevation", "-90"])
GRAVES_ARGS = ["--transmitter", "graves", "--site", "50.8N,4.4E"]

# (label, catalogue number, first moment, the epoch to move the set to or None, planes)
CASES = [
    ("drifting geostationary", "14128", "2006-07-01T00:00:00Z", None, [FENCE]),
    ("station-kept geostationary", "26900", "2006-04-17T00:00:00Z", None, [FENCE, MERIDIAN]),
    # ARIANE 44L+ R/B's geostationary transfer orbit, its set moved to March 2018.
    ("transfer orbit", "23177", "2018-03-10T00:00:00Z", "18069.00000000", [FENCE]),
    ("highly eccentric, 2005 leap second", "20413", "2005-12-25T00:00:00Z", None, [FENCE]),
    ("Molniya", "08195", "2006-06-26T00:00:00Z", None, [FENCE]),
]


def checksum(line):
    return sum(int(c) if c.isdigit() else c == "-" for c in line[:68]) % 10


def element_set(number, epoch):
    lines = read_bytes(os.path.join(TEST_DATA, "SGP4-VER.TLE")).decode().replace("\r", "").split("\n")
    i = next(k for k, line in enumerate(lines) if line.startswith("1 " + number))
    line1, line2 = lines[i][:69], lines[i + 1][:69]
    if epoch:
        line1 = line1[:18] + epoch + line1[32:68]
        line1 += str(checksum(line1))
    return line1, line2


def moment(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


class Site:
    def __init__(self, latitude, longitude):
        self.xyz = wgs84.latlon(latitude, longitude, elevation_m=0).itrs_xyz.km.reshape(3, 1)
        self.east, self.north, self.up = site_frame(latitude, longitude)

    def look(self, p):
        """Elevation, azimuth (degrees) and range (km) of Earth-fixed positions (3 x n)."""
        d = p - self.xyz
        e, n, u = self.east @ d, self.north @ d, self.up @ d
        return (np.degrees(np.arctan2(u, np.hypot(e, n))), np.degrees(np.arctan2(e, n)) % 360,
                np.linalg.norm(d, axis=0))

    def horizontal(self, azimuth):
        a = math.radians(azimuth)
        return math.cos(a) * self.north + math.sin(a) * self.east


class Truth:
    def __init__(self, line1, line2, start):
        self.ts, self.sat = satellite_from(line1, line2)
        self.start = start
        self.s = np.arange(0.0, DAYS * 86400 + STEP / 2, STEP)

    def positions(self, seconds):
        seconds = np.atleast_1d(seconds)
        return np.hstack([self.sat.at(times_after(self.ts, self.start, seconds[i:i + CHUNK]))
                          .frame_xyz(itrs).km for i in range(0, len(seconds), CHUNK)])

    def doppler(self, seconds, carrier, sites):
        """The bistatic shift from the rate of the ranges over one second."""
        p = self.positions([seconds - 0.5, seconds + 0.5])
        rate = sum(np.diff(site.look(p)[2])[0] for site in sites)
        return -carrier * rate / C_KM_S

    def roots(self, f, rounds):
        """The moments where the boolean or sign function f changes."""
        v = f(self.s)
        change = np.nonzero(v[:-1] != v[1:])[0]
        lo, hi, side = self.s[change], self.s[change + 1], v[change]
        for _ in range(rounds if len(change) else 0):
            mid = 0.5 * (lo + hi)
            same = f(mid) == side
            lo, hi = np.where(same, mid, lo), np.where(same, hi, mid)
        return 0.5 * (lo + hi), side

    def crossings(self, plane):
        tx = Site(*plane["site"])
        normal = tx.horizontal(plane["azimuth"] + 90)
        axis = tx.horizontal(plane["azimuth"])
        roots, _ = self.roots(lambda s: normal @ (self.positions(s) - tx.xyz) >= 0, 30)
        if len(roots) == 0:
            return []
        p = self.positions(roots)
        beams = np.where(axis @ (p - tx.xyz) >= 0, plane["azimuth"], (plane["azimuth"] + 180) % 360)
        return list(zip(roots, beams, tx.look(p)[0]))

    def windows(self, tx, obs):
        def inside(s):
            p = self.positions(s)
            el, az, _ = tx.look(p)
            return (el >= 15) & (el <= 40) & (az >= 90) & (az <= 270) & (obs.look(p)[0] > 0)
        edges, opening = self.roots(inside, 24)
        result, opened = [], (0.0 if inside([0.0])[0] else None)
        for edge, closed_before in zip(edges, opening):
            if not closed_before:
                opened = edge
            elif opened is not None:
                result.append((opened, edge))
                opened = None
        if opened is not None:
            result.append((opened, self.s[-1]))
        return result


def korvel_rows(line1, line2, start, args, station=None):
    files = {"set.txt": "%s\n%s\n" % (line1, line2)}
    with Scratch(files) as d:
        env = None
        if station:
            os.makedirs(os.path.join(d.path, "config", "korvel"))
            with open(os.path.join(d.path, "config", "korvel", "station.toml"), "w") as f:
                f.write(station)
            env = {"XDG_CONFIG_HOME": os.path.join(d.path, "config")}
        status, out, err = passes(args + ["--elements", "set.txt", "--from", start, "--days",
                                          str(DAYS), "--format", "csv"], cwd=d.path, env=env)
    assert status == 0, err
    assert [line for line in err if "out of date" not in line] == [], err
    return list(csv.DictReader(io.StringIO(out)))


class HighOrbitTruthTest(unittest.TestCase):
    def test_every_event_of_high_orbits_matches_skyfield(self):
        times, dopplers = {}, {}
        for label, number, start_text, epoch, planes in CASES:
            line1, line2 = element_set(number, epoch)
            start = moment(start_text)
            truth = Truth(line1, line2, start)
            for plane in planes:
                with self.subTest(case=label, transmitter=plane["carrier"]):
                    station = MERIDIAN_STATION if plane is MERIDIAN else None
                    rows = korvel_rows(line1, line2, start_text, plane["args"], station)
                    mine = [((moment(r["utc"]) - start).total_seconds(), float(r["beam"]),
                             int(r["doppler_hz"]), float(r["fence_el"])) for r in rows]
                    sites = [Site(*plane["site"]), Site(*plane["observer"])]
                    self.compare_crossings(label, truth, plane, mine, sites, times, dopplers)
            with self.subTest(case=label, transmitter="graves"):
                rows = korvel_rows(line1, line2, start_text, GRAVES_ARGS)
                self.compare_windows(label, truth, rows, start, times, dopplers)
        for key in sorted(times):
            if times[key]:
                print("%-45s %3d events: times within %.3f s (median %.3f s), Doppler within "
                      "%.1f Hz" % (key, len(times[key]), max(times[key]),
                                   statistics.median(times[key]), max(dopplers[key])))
            else:
                print("%-45s   0 events" % key)
        self.assertGreater(sum(len(t) for t in times.values()), 40)

    def compare_crossings(self, label, truth, plane, mine, sites, times, dopplers):
        key = "%s, %s" % (label, "fence" if plane is FENCE else "meridian plane")
        times.setdefault(key, [])
        dopplers.setdefault(key, [])
        unmatched = list(mine)
        for t, beam, elevation in truth.crossings(plane):
            borderline = abs(elevation - plane["cut"]) < BORDERLINE
            if elevation <= plane["cut"] and not borderline:
                continue
            near = [m for m in unmatched if abs(m[0] - t) <= TOLERANCE and m[1] == beam]
            if not near:
                self.assertTrue(borderline, "%s: missing the crossing %.2f s after the start "
                                "(beam %d, elevation %.3f)" % (key, t, beam, elevation))
                continue
            unmatched.remove(near[0])
            times[key].append(abs(near[0][0] - t))
            dopplers[key].append(abs(near[0][2] - truth.doppler(t, plane["carrier"], sites)))
            self.assertLessEqual(dopplers[key][-1], DOPPLER_TOLERANCE, key)
        for m in unmatched:
            self.assertLess(abs(m[3] - plane["cut"]), BORDERLINE,
                            "%s: an extra crossing %.1f s after the start" % (key, m[0]))

    def compare_windows(self, label, truth, rows, start, times, dopplers):
        key = "%s, graves" % label
        times.setdefault(key, [])
        dopplers.setdefault(key, [])
        tx, obs = Site(47.348, 5.515), Site(50.8, 4.4)
        mine = [((moment(r["start_utc"]) - start).total_seconds(),
                 (moment(r["end_utc"]) - start).total_seconds(), r) for r in rows]
        unmatched = list(mine)
        for t0, t1 in truth.windows(tx, obs):
            near = [m for m in unmatched if abs(m[0] - t0) <= TOLERANCE and
                    abs(m[1] - t1) <= TOLERANCE]
            self.assertTrue(near, "%s: missing the window %.1f to %.1f s after the start; korvel "
                            "has %s" % (key, t0, t1, [(m[0], m[1]) for m in unmatched]))
            m = near[0]
            unmatched.remove(m)
            times[key] += [abs(m[0] - t0), abs(m[1] - t1)]
            peak = (moment(m[2]["peak_utc"]) - start).total_seconds()
            dopplers[key].append(abs(int(m[2]["doppler_peak_hz"]) -
                                     truth.doppler(peak, 143.050e6, [tx, obs])))
            self.assertLessEqual(dopplers[key][-1], DOPPLER_TOLERANCE, key)
        for m in unmatched:
            # Shorter than skyfield's step, it may slip between its samples.
            self.assertLess(m[1] - m[0], 2 * STEP, "%s: an extra window %.1f to %.1f s" % (
                key, m[0], m[1]))


if __name__ == "__main__":
    unittest.main()
