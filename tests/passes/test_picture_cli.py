"""The --plot picture as a user asks for it: split into numbered files when
the run is long, with a note naming them; on standard output with '-' in
place of the rows; a name that is not a PNG's refused before any work."""

import io
import os
import subprocess
import sys
import unittest

import png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import CONFIG_HOME, ZONE, Scratch, korvel_bin, passes  # noqa: E402
from transmitter_runs import GRAVES  # noqa: E402

SHORT = [a if a != "1" else "0.25" for a in GRAVES]  # six hours: one picture


class PictureFilesTest(unittest.TestCase):
    def test_a_long_run_is_split_into_numbered_files(self):
        with Scratch() as d:
            status, out, err = passes(GRAVES + ["--plot", "graves.png"], cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertTrue(out.startswith("start_utc,"))
            self.assertEqual(sorted(os.listdir(d.path)), ["graves-1.png", "graves-2.png"])
            self.assertIn("korvel passes: the picture is split into 2 files of 12 hours each, "
                          "graves-1.png to graves-2.png (3 s a row keeps a 2-minute window 40 rows "
                          "tall)", err)
            for name in ("graves-1.png", "graves-2.png"):
                width, height, _, _ = png.Reader(filename=os.path.join(d.path, name)).read()
                self.assertEqual(width, 1040)
                self.assertGreater(height, 14400)
                self.assertLess(height, 14600)

    def test_the_rows_are_the_same_with_or_without_the_picture(self):
        # A catalogue large enough that the search goes in parts shorter
        # than the run.
        tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
        with Scratch() as d:
            catalogue = os.path.join(d.path, "catalogue.tle")
            subprocess.run([sys.executable, os.path.join(tools, "make_catalogue.py"), "--count",
                            "2000", "--output", catalogue], check=True)
            run = ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements", catalogue,
                   "--from", "2024-01-04T00:00:00Z", "--days", "2", "--threads", "4"]
            status, without, err = passes(run, cwd=d.path)
            self.assertEqual(status, 0, err)
            status, drawn, err = passes(run + ["--plot", "p.png"], cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertGreater(len(without.split("\n")), 1000)
            self.assertEqual(drawn, without)
            self.assertEqual(len([n for n in os.listdir(d.path) if n.endswith(".png")]), 4)

    def test_a_short_run_keeps_its_one_name(self):
        with Scratch() as d:
            status, _, err = passes(SHORT + ["--plot", "w.PNG"], cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertEqual(os.listdir(d.path), ["w.PNG"])
            self.assertFalse(any("split" in l for l in err))

    def test_standard_output_takes_the_picture_in_place_of_the_rows(self):
        run = subprocess.run([korvel_bin(), "passes"] + GRAVES + ["--plot", "-"],
                             env=dict(os.environ, TZ=ZONE, XDG_CONFIG_HOME=CONFIG_HOME),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(run.stdout.startswith(b"\x89PNG\r\n\x1a\n"))
        width, height, _, _ = png.Reader(file=io.BytesIO(run.stdout)).read()
        self.assertEqual(width, 1040)
        self.assertLessEqual(height, 14400 + 200)
        self.assertNotIn(b"start_utc", run.stdout)

    def test_a_name_that_is_not_a_png_is_a_usage_error(self):
        with Scratch() as d:
            for name in ("out.jpg", "out", ".png"):
                status, out, err = passes(SHORT + ["--plot", name], cwd=d.path)
                self.assertEqual(status, 2, name)
                self.assertEqual(out, "")
                self.assertTrue(err[0].startswith("korvel passes: --plot '%s' does not end in .png"
                                                  % name), err)
            self.assertEqual(os.listdir(d.path), [])


if __name__ == "__main__":
    unittest.main()
