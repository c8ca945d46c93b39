"""`korvel passes` with transmitters other than the fence, through pipes:
the graves windows of the sample file in every format, the Doppler track,
the picture, the list of transmitters, and the station file with its own
transmitters, its overrides, its save and its faults."""

import csv
import datetime
import io
import json
import os
import re
import sys
import unittest

import png

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from passes_run import Scratch, passes, read_bytes, sample

WINDOW_HEADER = ("start_utc,peak_utc,end_utc,catalog,name,transmitter,peak_tx_az,peak_tx_el,"
                 "peak_tx_range_km,peak_obs_az,peak_obs_el,peak_obs_range_km,peak_signal_db,"
                 "doppler_start_hz,doppler_peak_hz,doppler_end_hz,rx_freq_peak_hz,model")
TRACK_HEADER = "utc,catalog,name,transmitter,doppler_hz,rx_freq_hz,signal_db,obs_az,obs_el"
# The Done-when run: from the epoch of the sample file's DELTA 1 DEB set.
GRAVES = ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements", sample("VISUAL.TXT"),
          "--from", "2006-06-25T19:46:44Z", "--days", "1"]
STATION_SECTOR = """
[observer]
name = "Brussels"
latitude = 50.8
longitude = 4.4

[[transmitter]]
name = "south"
latitude = 47.348
longitude = 5.515
frequency_hz = 143050000
kind = "sector"
azimuth_from = 150
azimuth_to = 210
elevation_from = 10
elevation_to = 60
"""


def moment(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))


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
        for step, args in ((1.0, ["--track"]), (0.5, ["--track", "0.5"]), (2.0, ["--track=2"])):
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
                                      "Path not found")


class StationFileTest(unittest.TestCase):
    def station(self, d, text):
        os.makedirs(os.path.join(d.path, "korvel"), exist_ok=True)
        d.put("korvel/station.toml", text)
        return {"XDG_CONFIG_HOME": d.path}

    def test_an_own_sector_transmitter_from_the_station_file(self):
        with Scratch() as d:
            env = self.station(d, STATION_SECTOR)
            args = ["--elements", sample("VISUAL.TXT"), "--from", "2006-06-26T00:00:00Z",
                    "--days", "0.5", "--format", "csv"]
            status, out, err = passes(["--transmitter", "south"] + args, env=env)
            self.assertEqual(status, 0, err)
            windows = rows(out)
            self.assertGreater(len(windows), 3)
            for r in windows:
                self.assertEqual(r["transmitter"], "south")
                self.assertTrue(150 <= float(r["peak_tx_az"]) <= 210, r)
                self.assertTrue(10 <= float(r["peak_tx_el"]) <= 60, r)
            # The observer came from the file; a --site overrides it.
            status, table, _ = passes(["--transmitter", "south", "--format", "table"] + args[:-2],
                                      env=env)
            self.assertIn("seen from Brussels, 50.8000 N, 4.4000 E", table.split("\n")[0])
            status, table, _ = passes(["--transmitter", "south", "--site", "48N,2E", "--format",
                                       "table"] + args[:-2], env=env)
            self.assertIn("seen from 48.0000 N, 2.0000 E", table.split("\n")[0])
            # --no-station: neither its observer nor its transmitters.
            status, _, err = passes(["--no-station", "--transmitter", "south"] + args, env=env)
            self.assertEqual(status, 2)
            status, _, err = passes(["--no-station"] + args, env=env)
            self.assertEqual(status, 2)
            self.assertTrue(err[0].startswith("korvel passes: --site is required"), err)
            status, out, _ = passes(["--list-transmitters"], env=env)
            self.assertTrue(out.split("\n")[2].startswith("south"), out)

    def test_an_own_plane_transmitter_prints_the_rows_of_the_fence(self):
        # The fence's own plane under another name and a shifted azimuth pair.
        own = ("[[transmitter]]\nname = \"myfence\"\nlatitude = 33.54\nlongitude = -98.76\n"
               "frequency_hz = 216980000\nkind = \"plane\"\nazimuths = [%s]\n"
               "min_elevation = -8\n")
        args = ["--site", "39N,76.5W", "--elements", sample("VISUAL.TXT"), "--from",
                "2006-06-26T00:00:00Z", "--days", "1", "--format", "csv"]
        _, fence, _ = passes(args)
        with Scratch() as d:
            env = self.station(d, own % "271, 91")
            status, out, err = passes(args + ["--transmitter", "myfence"], env=env)
            self.assertEqual(status, 0, err)
            self.assertEqual(out, fence)
            env = self.station(d, own % "100.5, 280.5")
            status, out, err = passes(args + ["--transmitter", "myfence"], env=env)
            self.assertEqual(status, 0, err)
            self.assertEqual(out.split("\n")[0], fence.split("\n")[0])
            beams = {r["beam"] for r in rows(out)}
            self.assertEqual(beams, {"100.50", "280.50"})
            for r in rows(out):
                self.assertEqual(r["fence_az"], r["beam"])
            status, table, err = passes(args[:-2] + ["--transmitter", "myfence", "--format",
                                                     "table"], env=env)
            self.assertTrue(table.startswith("Visible crossings of the myfence beams from"), table)

    def test_save_station_writes_what_was_given(self):
        with Scratch() as d:
            env = {"XDG_CONFIG_HOME": os.path.join(d.path, "new", "config")}
            status, out, err = passes(["--site", "50.8N,4.4E,80", "--transmitter", "graves",
                                       "--min-elevation", "5", "--elements", "tle/visual.txt",
                                       "--save-station"], cwd=d.path, env=env)
            self.assertEqual(status, 0, err)
            path = os.path.join(d.path, "new", "config", "korvel", "station.toml")
            self.assertEqual(out, "Saved the station in %s\n" % path)
            text = read_bytes(path).decode()
            for line in ('default_transmitter = "graves"', "min_elevation = 5", "latitude = 50.8",
                         "longitude = 4.4", "height = 80",
                         'elements = ["%s/tle/visual.txt"]' % d.path):
                self.assertIn(line + "\n", text)
            # The next run needs no options but the window: the file gives the rest.
            os.makedirs(os.path.join(d.path, "tle"))
            d.put("tle/visual.txt", read_bytes(sample("VISUAL.TXT")))
            status, out, err = passes(["--from", "2006-06-26T00:00:00Z", "--days", "0.3"],
                                      cwd="/", env=env)
            self.assertEqual(status, 0, err)
            self.assertTrue(out.startswith("start_utc,"))
            self.assertTrue(all(float(r["peak_obs_el"]) > 5 for r in rows(out)))
            # A second save keeps what it is not given, and the user's own transmitters.
            with open(path, "a") as f:
                f.write(STATION_SECTOR.split("[observer]")[1].split("\n\n", 1)[1])
            status, _, err = passes(["--site", "51N,4E", "--save-station"], env=env)
            self.assertEqual(status, 0, err)
            text = read_bytes(path).decode()
            self.assertIn('default_transmitter = "graves"\n', text)
            self.assertIn('name = "south"\n', text)
            self.assertIn("latitude = 51\n", text)
            self.assertEqual(os.listdir(os.path.dirname(path)), ["station.toml"])

    def test_a_broken_station_file_is_one_line_and_status_1(self):
        cases = [
            ("[observer]\nlatitude = 50\nlongitude = 4\nhieght = 3\n",
             ":4: unknown key 'hieght' in [observer]"),
            ("[observer]\nlatitude = 50\nlongitude = 4\n[[transmitter]]\nname = \"x\"\n"
             "latitude = 1\nlongitude = 1\nfrequency_hz = 1e8\nkind = \"sector\"\n"
             "azimuth_from = 0\nazimuth_to = 90\nelevation_from = 0\nelevation_to = 90\n"
             "beam = 3\n", ":14: unknown key 'beam' in [[transmitter]]"),
            ("[observer\n", ":1: "),
        ]
        for text, error in cases:
            with self.subTest(text=text), Scratch() as d:
                env = self.station(d, text)
                path = os.path.join(d.path, "korvel", "station.toml")
                status, out, err = passes(["--site", "1,1", "--elements", sample("VISUAL.TXT")],
                                          env=env)
                self.assertEqual(status, 1)
                self.assertEqual(out, "")
                self.assertEqual(len(err), 1, err)
                self.assertTrue(err[0].startswith("korvel passes: " + path + error), err[0])
                # Also for a save, which leaves the file as it was.
                status, _, err = passes(["--site", "1,1", "--save-station"], env=env)
                self.assertEqual(status, 1)
                self.assertEqual(read_bytes(path).decode(), text)
                # --no-station runs without it.
                status, _, err = passes(["--no-station", "--site", "1,1", "--elements",
                                         sample("VISUAL.TXT"), "--days", "0.01"], env=env)
                self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
