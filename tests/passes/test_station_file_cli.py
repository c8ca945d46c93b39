"""`korvel passes` with the station file, through pipes: its own
transmitters, its overrides, its save and its faults."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import Scratch, passes, read_bytes, sample  # noqa: E402
from transmitter_runs import STATION_SECTOR, rows  # noqa: E402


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
            # After the built-in ones (graves with a second line, its steps).
            self.assertTrue(out.split("\n")[3].startswith("south"), out)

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
