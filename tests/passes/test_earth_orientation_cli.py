"""`korvel passes --earth-orientation FILE` and the station file's
earth_orientation: an IERS file of the built-in values gives the same rows
as the built-in table, other values other rows; outside the table one line
on standard error says how far and what to download; a file that cannot be
used is named and the run stops."""

import datetime
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import SOURCE_DATA, Scratch, passes, sample

# A drifting geostationary object, whose GRAVES windows move with UT1.
RUN = ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements", sample("VISUAL.TXT"),
       "--sat", "14128", "--from", "2006-07-05T00:00:00Z", "--days", "2", "--format", "csv"]
FIRST_MJD, LAST_MJD = 53900, 53940  # 2006-06-14 to 2006-07-24


def built_in_values():
    """{MJD: UT1-UTC} of the table the program is built with."""
    values = {}
    with open(os.path.join(SOURCE_DATA, "earth_orientation.txt")) as f:
        for line in f:
            if line.startswith("day "):
                fields = line.split()
                for k, v in enumerate(fields[2:]):
                    values[int(fields[1]) + k] = int(v) * 1e-4
    return values


def finals_text(shift=0.0, first=FIRST_MJD, last=LAST_MJD):
    """Bulletin A lines (finals2000A.all columns) of the built-in values."""
    values = built_in_values()
    lines = []
    for mjd in range(first, last + 1):
        lines.append("06 1 1 %8.2f I %9.6f%9.6f %9.6f%9.6f  I%10.7f%10.7f" % (
            mjd, 0.05, 0.0001, 0.38, 0.0001, values[mjd] + shift, 0.00001))
    return "\n".join(lines) + "\n"


def c04_text(first=FIRST_MJD, last=LAST_MJD):
    """EOP 14 C04 lines of the built-in values."""
    values = built_in_values()
    lines = []
    for m in range(first, last + 1):
        d = datetime.date(1858, 11, 17) + datetime.timedelta(days=m)
        lines.append("%4d %3d %3d %6d   0.050000   0.380000  %10.7f   0.0008\n" % (
            d.year, d.month, d.day, m, values[m]))
    return "".join(lines)


class EarthOrientationFileTest(unittest.TestCase):
    def test_a_file_of_the_built_in_values_gives_the_same_rows(self):
        status, built_in, err = passes(RUN)
        self.assertEqual(status, 0, err)
        self.assertGreaterEqual(built_in.count("\n"), 3)
        with Scratch({"finals2000A.all": finals_text(), "eopc04.1962-now": c04_text(),
                      "later.all": finals_text(0.5)}) as d:
            for name in ("finals2000A.all", "eopc04.1962-now"):
                with self.subTest(file=name):
                    status, out, err = passes(RUN + ["--earth-orientation", name], cwd=d.path)
                    self.assertEqual(status, 0, err)
                    self.assertEqual(out, built_in)
                    self.assertEqual([l for l in err if "out of date" not in l], [])
            # Half a second more of UT1: the windows move.
            status, out, err = passes(RUN + ["--earth-orientation", "later.all"], cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertNotEqual(out, built_in)
            # The station file's key does what the option does.
            os.makedirs(os.path.join(d.path, "config", "korvel"))
            with open(os.path.join(d.path, "config", "korvel", "station.toml"), "w") as f:
                f.write('earth_orientation = "later.all"\n')
            status, from_station, err = passes(
                RUN, cwd=d.path, env={"XDG_CONFIG_HOME": os.path.join(d.path, "config")})
            self.assertEqual(status, 0, err)
            self.assertEqual(from_station, out)
            # --save-station keeps the file wherever the next run starts.
            env = {"XDG_CONFIG_HOME": os.path.join(d.path, "saved")}
            status, _, err = passes(["--site", "50.8N,4.4E", "--earth-orientation", "later.all",
                                     "--save-station"], cwd=d.path, env=env)
            self.assertEqual(status, 0, err)
            with open(os.path.join(d.path, "saved", "korvel", "station.toml")) as f:
                self.assertIn('earth_orientation = "%s/later.all"\n' % d.path, f.read())
            status, from_saved, err = passes(RUN, cwd="/", env=env)
            self.assertEqual((status, from_saved), (0, out), err)

    def test_outside_the_table_one_line_says_how_far_and_what_to_download(self):
        with Scratch({"short.all": finals_text(first=53900, last=53920)}) as d:
            cases = [
                ([], "2024-01-01T00:00:00Z", "the time range reaches 109 days past the end of the "
                 "built-in Earth orientation table (2023-09-16), where UT1-UTC is taken as its "
                 "nearest value, +0.1064 s,"),
                (["--earth-orientation", "short.all"], "2006-07-05T00:00:00Z",
                 "the time range reaches 3 days past the end of 'short.all' (2006-07-04), where "
                 "UT1-UTC is taken as its nearest value,"),
                ([], "1971-12-30T00:00:00Z", "the time range reaches 2 days before the start of "
                 "the built-in Earth orientation table (1972-01-01)"),
            ]
            for extra, start, notice in cases:
                with self.subTest(start=start, extra=extra):
                    args = RUN[:RUN.index("--from")] + ["--from", start, "--days", "2"] + extra
                    status, _, err = passes(args, cwd=d.path)
                    self.assertEqual(status, 0, err)
                    lines = [l for l in err if "Earth orientation" in l or "UT1" in l]
                    self.assertEqual(len(lines), 1, err)
                    self.assertTrue(lines[0].startswith("korvel passes: " + notice), lines[0])
                    self.assertIn("download finals2000A.all (https://datacenter.iers.org/data/9/"
                                  "finals2000A.all) and give it with --earth-orientation",
                                  lines[0])
            # Inside the table: no such line.
            status, _, err = passes(RUN, cwd=d.path)
            self.assertEqual([l for l in err if "UT1" in l], [])

    def test_a_file_that_cannot_be_used_is_named(self):
        gap = finals_text(first=53900, last=53910) + finals_text(first=53912, last=53920)
        with Scratch({"gap.all": gap, "elements.all": open(sample("VISUAL.TXT")).read()}) as d:
            os.mkdir(os.path.join(d.path, "folder"))
            cases = [
                ("missing.all", "cannot read 'missing.all': No such file or directory"),
                ("folder", "cannot read 'folder': it is a directory"),
                ("elements.all", "cannot read 'elements.all': no daily UT1-UTC values in it (an "
                 "IERS finals2000A.all, finals.all or EOP C04 file is expected)"),
                ("gap.all", "cannot read 'gap.all': line 12 gives 2006-06-26 where the days "
                 "before it lead to 2006-06-25"),
            ]
            for name, problem in cases:
                with self.subTest(file=name):
                    status, out, err = passes(RUN + ["--earth-orientation", name], cwd=d.path)
                    self.assertEqual(status, 1)
                    self.assertEqual(out, "")
                    self.assertEqual(err, ["korvel passes: " + problem])
            status, _, err = passes(RUN + ["--earth-orientation", ""], cwd=d.path)
            self.assertEqual(status, 2)
            self.assertIn("--earth-orientation needs a file name", err[0])


if __name__ == "__main__":
    unittest.main()
