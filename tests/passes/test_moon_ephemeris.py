"""The Moon of `korvel passes --moon` against an independent ephemeris
(PyEphem, Debian python3-ephem): over a month of graves windows seen from
Brussels, the direction from the transmitter and from the listener within
30 arc seconds, the ranges within 5 km, the bistatic Doppler within 2 Hz,
and every window edge within 2 s of where the ephemeris puts it."""

import datetime
import math
import os
import subprocess
import sys
import unittest

import ephem

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import passes  # noqa: E402
from transmitter_runs import moment, rows  # noqa: E402

GRAVES = (47.348, 5.515, 0.0)
BRUSSELS = (50.8, 4.4, 0.0)
CARRIER = 143.050e6
C = 299792.458
KM_PER_AU = 149597870.7
START = "2026-01-01T00:00:00Z"
DAYS = 30


def unix(dt):
    return dt.timestamp()


def ephem_look(site, t):
    """(azimuth, elevation, range km) of the Moon's centre seen from a site by
    PyEphem, without refraction (its distance is topocentric with a site)."""
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(site[0]), str(site[1]), site[2], 0
    o.date = datetime.datetime.fromtimestamp(t, datetime.timezone.utc).replace(tzinfo=None)
    m = ephem.Moon(o)
    return math.degrees(float(m.az)), math.degrees(float(m.alt)), m.earth_distance * KM_PER_AU


def ephem_doppler(t):
    # PyEphem keeps the distance in single precision (tens of metres): the
    # rate over a minute, where the range's curvature is still negligible.
    rate = 0
    for site in (GRAVES, BRUSSELS):
        rate += (ephem_look(site, t + 30)[2] - ephem_look(site, t - 30)[2]) / 60
    return -CARRIER * rate / C


def separation(a, b):
    """Arc seconds between two (azimuth, elevation) directions in degrees."""
    az1, el1, az2, el2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    c = (math.sin(el1) * math.sin(el2) + math.cos(el1) * math.cos(el2) * math.cos(az1 - az2))
    return math.degrees(math.acos(min(1.0, c))) * 3600


def korvel_looks(times):
    tool = os.environ["KORVEL_TOOL_moon_look"]
    args = [tool] + ["%r" % v for v in GRAVES + BRUSSELS]
    out = subprocess.run(args, input="\n".join("%.3f" % t for t in times), text=True,
                         capture_output=True, check=True).stdout
    looks = []
    for line in out.strip().split("\n"):
        v = [float(x) for x in line.split()]
        looks.append((v[0:4], v[4:8]))
    return looks


class MoonEphemerisTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        status, out, err = passes(["--transmitter", "graves", "--site", "50.8N,4.4E", "--sat",
                                   "moon", "--from", START, "--days", str(DAYS), "--format",
                                   "csv"])
        assert status == 0, err
        cls.windows = rows(out)
        cls.start = unix(moment(START))
        cls.end = cls.start + DAYS * 86400

    def test_a_month_of_windows(self):
        self.assertGreater(len(self.windows), 40)
        for w in self.windows:
            self.assertEqual((w["catalog"], w["name"], w["model"]), ("MOON", "Moon", "erfa"))
            delay = (float(w["peak_tx_range_km"]) + float(w["peak_obs_range_km"])) / C
            self.assertAlmostEqual(float(w["delay_s"]), delay, places=5)
            self.assertTrue(2.3 < delay < 2.8, delay)
            self.assertEqual(w["lit_s"] != "", True)

    def test_direction_range_and_doppler(self):
        times = []
        for w in self.windows:
            a, b = unix(moment(w["start_utc"])), unix(moment(w["end_utc"]))
            times += [a + (b - a) * k / 4 for k in range(5)]
        worst = [0, 0, 0]
        for t, (tx, rx) in zip(times, korvel_looks(times)):
            for site, ours in ((GRAVES, tx), (BRUSSELS, rx)):
                theirs = ephem_look(site, t)
                worst[0] = max(worst[0], separation(ours[:2], theirs[:2]))
                worst[1] = max(worst[1], abs(ours[2] - theirs[2]))
            doppler = -CARRIER * (tx[3] + rx[3]) / C
            worst[2] = max(worst[2], abs(doppler - ephem_doppler(t)))
        print("worst: %.1f arc seconds, %.2f km, %.2f Hz" % tuple(worst), file=sys.stderr)
        self.assertLess(worst[0], 30, "arc seconds")
        self.assertLess(worst[1], 5, "km")
        self.assertLess(worst[2], 2, "Hz")
        # The printed Doppler at the peak, to the hertz.
        for w in self.windows:
            t = unix(moment(w["peak_utc"]))
            self.assertLess(abs(int(w["doppler_peak_hz"]) - ephem_doppler(t)), 2.5, w["peak_utc"])

    def test_window_edges(self):
        def bounds(t):
            """How far the Moon stands inside each bound of the window, degrees."""
            az, el, _ = ephem_look(GRAVES, t)
            return [el - 15, 40 - el, az - 90, 270 - az, ephem_look(BRUSSELS, t)[1]]

        checked = 0
        for w in self.windows:
            for edge in (unix(moment(w["start_utc"])), unix(moment(w["end_utc"]))):
                if abs(edge - self.start) < 0.2 or abs(edge - self.end) < 0.2:
                    continue  # the run's own start or end
                k = min(range(5), key=lambda i: abs(bounds(edge)[i]))
                f = lambda t: bounds(t)[k]
                lo, hi = edge - 10, edge + 10
                self.assertLess(f(lo) * f(hi), 0, "no edge of bound %d near %s" % (k, edge))
                for _ in range(40):
                    mid = 0.5 * (lo + hi)
                    if f(lo) * f(mid) <= 0:
                        hi = mid
                    else:
                        lo = mid
                self.assertLess(abs(0.5 * (lo + hi) - edge), 2, "edge at %s" % edge)
                checked += 1
        self.assertGreater(checked, 60)


if __name__ == "__main__":
    unittest.main()
