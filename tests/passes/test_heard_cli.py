"""What a GRAVES listener hears, through pipes: the beam steps (lit_s of
the windows, lit of the track, the station file changing or turning them
off), the tone through a dial in either sideband and the passband, and the
bistatic radar equation from a satellite catalogue file with --min-signal
and --sort."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import Scratch, passes  # noqa: E402
from transmitter_runs import GRAVES, moment, rows  # noqa: E402

DIAL = 143049000


def seconds(text):
    return moment(text).timestamp()


class BeamStepsTest(unittest.TestCase):
    def test_lit_seconds_of_the_windows_and_lit_moments_of_the_track(self):
        status, out, err = passes(GRAVES + ["--format", "csv"])
        self.assertEqual(status, 0, err)
        windows = rows(out)
        for w in windows:
            length = seconds(w["end_utc"]) - seconds(w["start_utc"])
            lit = float(w["lit_s"])
            self.assertLessEqual(lit, length + 0.05, w)
            if length > 60:  # one dwell in six, give or take two dwells
                self.assertLess(abs(lit - length / 6), 1.6, w)
        iss = [w for w in windows if w["catalog"] == "25544"]
        self.assertTrue(iss)
        status, out, err = passes(GRAVES + ["--format", "csv", "--sat", "25544", "--track"])
        self.assertEqual(status, 0, err)
        track = rows(out)
        for w in iss:
            inside = [r for r in track
                      if seconds(w["start_utc"]) - 0.05 <= seconds(r["utc"]) <= seconds(w["end_utc"]) + 0.05]
            # The default step, a tenth of the 0.8 s dwell on a tenth of a second.
            self.assertAlmostEqual(seconds(inside[1]["utc"]) - seconds(inside[0]["utc"]), 0.1, 3)
            lit = sum(int(r["lit"]) for r in inside) * 0.1
            self.assertLess(abs(lit - float(w["lit_s"])), 1.0, w)
            # Dashes: most lit runs last one dwell (a run may be cut where the
            # object crosses into another sub-sector).
            runs, length = [], 0
            for r in inside:
                if r["lit"] == "1":
                    length += 1
                elif length:
                    runs.append(length)
                    length = 0
            self.assertGreater(sum(1 for n in runs if 7 <= n <= 9), 0.7 * len(runs), runs)
        self.assertIn("1", {r["lit"] for r in track})
        self.assertIn("0", {r["lit"] for r in track})

    def test_the_station_file_changes_or_turns_off_the_steps(self):
        with Scratch() as d:
            os.makedirs(os.path.join(d.path, "korvel"))
            d.put("korvel/station.toml",
                  '[[beam_steps]]\ntransmitter = "graves"\nsub_sectors = 2\ndwell_s = 3.2\n')
            env = {"XDG_CONFIG_HOME": d.path}
            status, out, err = passes(["--list-transmitters"], env=env)
            self.assertIn("beam steps: 4 sectors 90-135 135-180 180-225 225-270, 2 sub-sectors, "
                          "dwell 3.2 s", out)
            status, out, err = passes(GRAVES + ["--format", "csv"], env=env)
            self.assertEqual(status, 0, err)
            for w in rows(out):
                length = seconds(w["end_utc"]) - seconds(w["start_utc"])
                if length > 120:
                    self.assertLess(abs(float(w["lit_s"]) - length / 2), 6.4, w)
            d.put("korvel/station.toml", '[[beam_steps]]\ntransmitter = "graves"\nstepping = false\n')
            status, out, err = passes(["--list-transmitters"], env=env)
            self.assertNotIn("beam steps", out)
            status, out, err = passes(GRAVES + ["--format", "csv", "--track", "10"], env=env)
            self.assertEqual({r["lit"] for r in rows(out)}, {""})
            status, out, err = passes(GRAVES + ["--format", "csv"], env=env)
            self.assertEqual({r["lit_s"] for r in rows(out)}, {""})


class AudioTest(unittest.TestCase):
    def test_the_tone_in_either_sideband_and_the_passband(self):
        _, plain, _ = passes(GRAVES + ["--format", "csv"])
        for r in rows(plain):
            self.assertEqual((r["audio_peak_hz"], r["audible"]), ("", ""))
        cases = [(["--dial", str(DIAL)], lambda rf: rf - DIAL, (300, 2700)),
                 (["--dial", "143051000", "--mode", "lsb", "--passband", "500-1500"],
                  lambda rf: 143051000 - rf, (500, 1500))]
        for args, tone, (lo, hi) in cases:
            with self.subTest(args=args):
                status, out, err = passes(GRAVES + ["--format", "csv"] + args)
                self.assertEqual(status, 0, err)
                heard = rows(out)
                self.assertEqual(len(heard), len(rows(plain)))
                for r in heard:
                    peak = int(r["audio_peak_hz"])
                    self.assertEqual(peak, tone(int(r["rx_freq_peak_hz"])))
                    self.assertEqual(int(r["audio_start_hz"]),
                                     tone(143050000 + int(r["doppler_start_hz"])))
                    self.assertEqual(r["audible"], "1" if lo <= peak <= hi else "0")
                self.assertEqual({r["audible"] for r in heard}, {"0", "1"})
        status, table, err = passes(GRAVES + ["--format", "table", "--dial", str(DIAL)])
        self.assertIn("Audio", table.split("\n")[3])
        self.assertNotIn("Tune to", table)
        # A fence crossing gains its tone with a dial.
        status, out, err = passes(GRAVES[2:] + ["--format", "csv", "--dial", "216979000"])
        fence = rows(out)
        self.assertTrue(fence)
        for r in fence:
            self.assertEqual(int(r["audio_hz"]), int(r["rx_freq_hz"]) - 216979000)

    def test_a_measured_carrier_tone_moves_every_tone(self):
        with Scratch() as d:
            os.makedirs(os.path.join(d.path, "korvel"))
            d.put("korvel/station.toml", "[receiver]\ndial_hz = %d\ncarrier_audio_hz = 1012\n" % DIAL)
            status, out, err = passes(GRAVES + ["--format", "csv"], env={"XDG_CONFIG_HOME": d.path})
            self.assertEqual(status, 0, err)
            for r in rows(out):
                self.assertEqual(int(r["audio_peak_hz"]), 1012 + int(r["doppler_peak_hz"]))


SATCAT = """OBJECT_NAME,OBJECT_ID,NORAD_CAT_ID,OBJECT_TYPE,RCS
ISS (ZARYA),1998-067A,25544,PAY,399.05
VANGUARD 1,1958-002B,5,PAY,0.122
CBERS 2,2003-049A,28057,PAY,
"""


class RadarEquationTest(unittest.TestCase):
    def test_the_catalogue_ranks_by_size_and_range(self):
        with Scratch() as d:
            d.put("satcat.csv", SATCAT)
            path = os.path.join(d.path, "satcat.csv")
            status, out, err = passes(GRAVES + ["--format", "csv", "--satcat", path])
            self.assertEqual(status, 0, err)
            windows = rows(out)
            sizes = {"25544": 399.05, "00005": 0.122}
            for w in windows:
                sigma = sizes.get(w["catalog"], 0.1)  # the stated default
                a, b = float(w["peak_tx_range_km"]) / 1000, float(w["peak_obs_range_km"]) / 1000
                expected = 10 * math.log10(sigma / (a * a * b * b))
                self.assertLess(abs(float(w["peak_signal_db"]) - expected), 0.11, w)
            status, out, err = passes(GRAVES + ["--format", "csv", "--satcat", path, "--sort",
                                                "signal", "--min-signal", "-30"])
            self.assertEqual(status, 0, err)
            strong = rows(out)
            signals = [float(w["peak_signal_db"]) for w in strong]
            self.assertEqual(signals, sorted(signals, reverse=True))
            self.assertTrue(all(s >= -30 for s in signals))
            self.assertEqual(len(strong), sum(1 for w in windows if float(w["peak_signal_db"]) >= -30))
            self.assertEqual(strong[0]["catalog"], "25544")
            # Bad catalogues and options: one line naming them.
            d.put("bad.csv", "NAME,RCS\nX,1\n")
            status, _, err = passes(GRAVES + ["--satcat", os.path.join(d.path, "bad.csv")])
            self.assertEqual(status, 1)
            self.assertIn("bad.csv:1: the header has no NORAD_CAT_ID or no RCS column", err[-1])
        for args, text in ((["--sort", "size"], "--sort 'size' is not time or signal"),
                           (["--min-signal", "loud"], "--min-signal 'loud' is not a number of dB"),
                           (["--mode", "am"], "--mode 'am' is not usb or lsb"),
                           (["--passband", "2700-300"], "--passband '2700-300' is not two tones"),
                           (["--dial", "-5"], "--dial '-5' is not a frequency")):
            status, _, err = passes(GRAVES + args)
            self.assertEqual(status, 2, args)
            self.assertIn(text, err[0])


if __name__ == "__main__":
    unittest.main()
