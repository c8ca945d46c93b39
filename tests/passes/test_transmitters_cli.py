"""`korvel passes` with transmitters other than the fence, through pipes:
the graves windows of the sample file in every format, the Doppler track,
the picture and the list of transmitters."""

import datetime
import json
import os
import re
import sys
import unittest

import png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import Scratch, passes, sample  # noqa: E402
from transmitter_runs import WINDOW_HEADER, TRACK_HEADER, GRAVES, moment, rows  # noqa: E402


class GravesWindowsTest(unittest.TestCase):
    def test_windows_in_csv_json_and_table(self):
        status, out, err = passes(GRAVES + ["--format", "csv"])
        self.assertEqual(status, 0, err)
        self.assertEqual(out.split("\n")[0], WINDOW_HEADER)
        windows = rows(out)
        self.assertGreater(len(windows), 20)
        starts = [moment(r["start_utc"]) for r in windows]
        self.assertEqual(starts, sorted(starts), "rows in time order of start_utc")
        begin, end = moment("2006-06-25T19:46:44Z"), moment("2006-06-26T19:46:44Z")
        for r in windows:
            start, peak, stop = moment(r["start_utc"]), moment(r["peak_utc"]), moment(r["end_utc"])
            self.assertTrue(begin <= start <= peak <= stop <= end, r)
            self.assertEqual(r["transmitter"], "graves")
            # Seen from the transmitter at the peak, inside the sector.
            self.assertTrue(90 <= float(r["peak_tx_az"]) <= 270, r)
            self.assertTrue(15 <= float(r["peak_tx_el"]) <= 40, r)
            self.assertGreater(float(r["peak_obs_el"]), 0)
            self.assertEqual(int(r["rx_freq_peak_hz"]), 143050000 + int(r["doppler_peak_hz"]))
            self.assertIn(r["model"], ("sgp4", "korvel"))
        # Windows open at the range's start are cut there.
        self.assertIn("2006-06-25T19:46:44.0Z", {r["start_utc"] for r in windows})

        status, out_json, err = passes(GRAVES + ["--format", "json"])
        self.assertEqual(status, 0, err)
        objects = json.loads(out_json)
        self.assertEqual(len(objects), len(windows))
        for r, o in zip(windows, objects):
            self.assertEqual(",".join(o.keys()), WINDOW_HEADER)
            for key, text in r.items():
                if key in ("start_utc", "peak_utc", "end_utc", "catalog", "name", "transmitter",
                           "model"):
                    self.assertEqual(o[key], text, key)
                elif text == "":
                    self.assertIsNone(o[key], key)  # a value that does not apply
                else:
                    self.assertEqual(float(text), o[key], key)

        status, table, err = passes(GRAVES + ["--format", "table"])
        self.assertEqual(status, 0, err)
        lines = table.split("\n")
        self.assertTrue(lines[0].startswith(
            "Illumination windows of graves seen from 50.8000 N, 4.4000 E, 0 m"), lines[0])
        body = [l for l in lines if re.match(r"^2006-06-2\d \d\d:\d\d:\d\d\.\d ", l)]
        self.assertEqual(len(body), len(windows))
        for line, r in zip(body, windows):
            self.assertIn(" %s " % r["doppler_peak_hz"], line)
            self.assertIn(" %s " % r["peak_signal_db"], line)

    def test_the_fence_is_the_default_and_the_list_names_both(self):
        status, out, err = passes(["--list-transmitters"])
        self.assertEqual(status, 0, err)
        lines = out.split("\n")
        self.assertTrue(lines[0].startswith("fence"), lines)
        self.assertIn("216.980000 MHz, plane, azimuths 91 and 271", lines[0])
        self.assertTrue(lines[1].startswith("graves"), lines)
        self.assertIn("47.348 N 5.515 E, 143.050000 MHz, sector, azimuth 90 clockwise to 270, "
                      "elevation 15 to 40", lines[1])
        status, _, err = passes(GRAVES + ["--transmitter", "nowhere"])
        self.assertEqual(status, 2)
        self.assertTrue(err[0].startswith("korvel passes: --transmitter 'nowhere' is not a known"))


class TrackTest(unittest.TestCase):
    def test_every_window_as_a_series(self):
        _, out, _ = passes(GRAVES + ["--format", "csv", "--sat", "25544"])
        windows = rows(out)
        self.assertGreater(len(windows), 0)
        # Without a step, a tenth of graves' 0.8 s dwell, on a tenth of a second.
        for step, args in ((0.1, ["--track"]), (0.5, ["--track", "0.5"]), (2.0, ["--track=2"])):
            with self.subTest(step=step):
                status, out, err = passes(GRAVES + ["--format", "csv", "--sat", "25544"] + args)
                self.assertEqual(status, 0, err)
                self.assertEqual(out.split("\n")[0], TRACK_HEADER)
                track = rows(out)
                for w in windows:
                    inside = [r for r in track
                              if moment(w["start_utc"]) - datetime.timedelta(seconds=0.05) <=
                              moment(r["utc"]) <=
                              moment(w["end_utc"]) + datetime.timedelta(seconds=0.05)]
                    length = (moment(w["end_utc"]) - moment(w["start_utc"])).total_seconds()
                    self.assertLessEqual(abs(len(inside) - (length / step + 1)), 1.5)
                    times = [moment(r["utc"]) for r in inside]
                    gaps = {round((b - a).total_seconds(), 1) for a, b in zip(times, times[1:])}
                    self.assertLessEqual(gaps, {step})
                    # The series passes through the peak's Doppler.
                    nearest = min(inside, key=lambda r: abs(moment(r["utc"]) - moment(w["peak_utc"])))
                    self.assertLess(abs(int(nearest["doppler_hz"]) - int(w["doppler_peak_hz"])), 200)
                for r in track:
                    self.assertEqual(int(r["rx_freq_hz"]), 143050000 + int(r["doppler_hz"]))
        status, out, err = passes(GRAVES + ["--format", "json", "--sat", "25544", "--track"])
        self.assertEqual(status, 0, err)
        self.assertEqual(",".join(json.loads(out)[0].keys()), TRACK_HEADER)
        status, _, err = passes(GRAVES + ["--track", "0.05"])
        self.assertEqual(status, 2)
        self.assertTrue(err[0].startswith("korvel passes: --track '0.05' is not a step"), err)

    def test_a_plane_crossing_gives_its_one_moment(self):
        fence = ["--site", "39N,76.5W", "--elements", sample("VISUAL.TXT"), "--from",
                 "2006-06-26T00:00:00Z", "--days", "1", "--format", "csv"]
        _, crossings, _ = passes(fence)
        status, track, err = passes(fence + ["--track"])
        self.assertEqual(status, 0, err)
        self.assertEqual([(r["utc"], r["doppler_hz"]) for r in rows(track)],
                         [(r["utc"], r["doppler_hz"]) for r in rows(crossings)])


class PlotTest(unittest.TestCase):
    def test_the_picture_is_written_whole_and_replaced(self):
        with Scratch({"waterfall.png": "old"}) as d:
            status, out, err = passes(GRAVES + ["--days", "0.1", "--plot", "waterfall.png"],
                                      cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertTrue(out.startswith("start_utc,"))
            width, height, pixels, info = png.Reader(
                filename=os.path.join(d.path, "waterfall.png")).read()
            self.assertEqual(width, 1040)
            self.assertGreater(height, 1000)
            self.assertEqual(sorted(os.listdir(d.path)), ["waterfall.png"])
            # A picture that cannot be written: status 1, the reason, the run's rows still out.
            status, out, err = passes(GRAVES + ["--days", "0.1", "--plot", "no/such/dir/p.png"],
                                      cwd=d.path)
            self.assertEqual(status, 1)
            self.assertEqual(err[-1], "korvel passes: cannot write 'no/such/dir/p.png': "
                                      "No such file or directory")


if __name__ == "__main__":
    unittest.main()
