"""`korvel passes` on a real terminal as a listener uses it: names typed as
people say them, a table that fits 80 or 132 columns (or COLUMNS) with the
date only when it changes, --wide, one clock with --utc, and Maidenhead
locators for the site."""

import os
import re
import sys
import unittest

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import (CONFIG_HOME, SAMPLE_WINDOW, SITE, korvel_bin, sample, screen_lines,
                        terminal_output)

TIMEOUT = 120
ELEMENTS = ["--elements", sample("VISUAL.TXT")]
GRAVES = ["--transmitter", "graves"]
ROW = re.compile(r"^\d\d:\d\d:\d\d\.\d [A-Z]{3,4} +\S")
DATE = re.compile(r"^\d{4}-\d\d-\d\d$")


def on_terminal(args, columns=80, rows=25, zone="America/New_York", env=None):
    """(exit status, raw bytes, the lines an emulator of `columns` shows)."""
    base = {k: v for k, v in os.environ.items() if k not in ("COLUMNS", "LINES")}
    env = dict(base, TZ=zone, TERM="xterm", LANG="C.UTF-8", XDG_CONFIG_HOME=CONFIG_HOME,
               **(env or {}))
    child = pexpect.spawn(korvel_bin(), args, env=env, dimensions=(rows, columns), timeout=TIMEOUT)
    raw = terminal_output(child, TIMEOUT)
    fed = raw.replace(b"\n", b"\r\n").replace(b"\r\r\n", b"\r\n")
    return child.exitstatus, raw, screen_lines(fed, columns, rows, 10000)


def raw_lines(raw):
    """The lines of the table, without the notes of standard error."""
    return [l for l in raw.decode().replace("\r\n", "\n").split("\n")
            if l and not l.startswith("korvel passes: ")]


class FittedTableTest(unittest.TestCase):
    def check_fits(self, args, columns, env=None):
        status, raw, _ = on_terminal(["passes"] + args, columns=columns, env=env)
        self.assertEqual(status, 0, raw[-2000:])
        lines = raw_lines(raw)
        for l in lines:
            self.assertLessEqual(len(l), columns, l)
        return lines

    def test_fence_and_graves_fit_80_and_132_columns(self):
        for extra in ([], GRAVES):
            for columns in (80, 132):
                lines = self.check_fits(SITE + ELEMENTS + SAMPLE_WINDOW + extra, columns)
                head = next(i for i, l in enumerate(lines)
                            if l.startswith(("Local time", "Start")))
                heading = lines[head]
                for title in ("Name", "Your az", "Your el", "Signal", "Doppler"):
                    self.assertIn(title, heading, (extra, columns))
                body = lines[head + 2:]
                rows = [l for l in body if ROW.match(l)]
                self.assertGreater(len(rows), 5, (extra, columns))
                # Each row belongs to the date line above it; the dates run
                # in order, each once.
                dates = [l for l in body if DATE.match(l)]
                self.assertEqual(dates, sorted(set(dates)))
                self.assertTrue(DATE.match(body[0]), body[0])
                self.assertEqual(len(rows) + len(dates), len(body), body)
                if columns == 80:
                    note = " ".join(l for l in lines[:head] if not l.startswith(("Visible",
                                                                                 "Illumination")))
                    self.assertIn("Left out to fit the terminal:", note)
                    self.assertIn("Tune to", note)
                    self.assertIn("(--wide shows all)", note)
        # 132 columns hold the whole fence table.
        lines = self.check_fits(SITE + ELEMENTS + SAMPLE_WINDOW, 132)
        self.assertFalse(any("Left out" in l for l in lines))

    def test_columns_variable_overrides_the_terminal_size(self):
        status, raw, _ = on_terminal(["passes"] + SITE + ELEMENTS + SAMPLE_WINDOW + GRAVES,
                                     columns=200, env={"COLUMNS": "80"})
        self.assertEqual(status, 0)
        self.assertTrue(all(len(l) <= 80 for l in raw_lines(raw)))
        self.assertIn(b"Left out to fit", raw)

    def test_wide_shows_every_column_with_full_dates(self):
        status, raw, _ = on_terminal(["passes"] + SITE + ELEMENTS + SAMPLE_WINDOW + ["--wide"])
        self.assertEqual(status, 0)
        lines = raw_lines(raw)
        self.assertFalse(any("Left out" in l for l in lines))
        heading = next(l for l in lines if l.startswith("Local time"))
        for title in ("Catalog", "Beam", "Fence el", "Fence km", "Your km", "Tune to"):
            self.assertIn(title, heading)
        self.assertTrue(any(re.match(r"^2006-06-\d\d \d\d:\d\d:\d\d\.\d EDT", l) for l in lines))


class OneClockTest(unittest.TestCase):
    def test_utc_in_a_summer_zone(self):
        args = ["passes", "--site", "JN18du"] + ELEMENTS + SAMPLE_WINDOW
        status, raw, _ = on_terminal(args, columns=132, zone="Europe/Brussels")
        self.assertEqual(status, 0)
        local = raw_lines(raw)
        self.assertTrue(any(l.endswith("CEST") for l in local if "from 2006" in l))
        self.assertTrue(any(re.match(r"^\d\d:\d\d:\d\d\.\d CEST", l) for l in local))
        status, raw, _ = on_terminal(args + ["--utc"], columns=132, zone="Europe/Brussels")
        self.assertEqual(status, 0)
        lines = raw_lines(raw)
        self.assertIn("from 2006-06-26 00:00:00.0 UTC to 2006-06-28 00:00:00.0 UTC", lines)
        self.assertTrue(any(l.startswith("UTC ") for l in lines))
        rows = [l for l in lines if ROW.match(l)]
        self.assertGreater(len(rows), 5)
        self.assertTrue(all(" UTC " in r for r in rows), rows[:3])
        self.assertNotIn(b"CEST", raw)


class LocatorTest(unittest.TestCase):
    def test_four_locator_lengths_print_both_forms(self):
        cases = [
            ("jn18", "JN18 (48.5000 N, 3.0000 E, 0 m)"),
            ("JN18du,120", "JN18du (48.8542 N, 2.2917 E, 120 m)"),
            ("jn18DU45", "JN18du45 (48.8563 N, 2.2875 E, 0 m)"),
            ("JN18du45ab,35m", "JN18du45ab (48.8544 N, 2.2835 E, 35 m)"),
        ]
        for locator, shown in cases:
            status, raw, lines = on_terminal(["passes", "--site", locator] + ELEMENTS +
                                             SAMPLE_WINDOW, columns=132)
            self.assertEqual(status, 0, (locator, raw[-500:]))
            self.assertIn("from " + shown, " ".join(raw_lines(raw)[:2]), locator)

    def test_a_bad_locator_is_a_usage_error(self):
        status, raw, _ = on_terminal(["passes", "--site", "JN1"] + ELEMENTS + SAMPLE_WINDOW)
        self.assertEqual(status, 2)
        self.assertIn(b"Maidenhead locator", raw)


class NamesTest(unittest.TestCase):
    def test_names_as_people_type_them(self):
        for wanted in ("ISS", "iss", "zarya", "ISS (ZARYA)", "25544", "1998-067A"):
            status, raw, _ = on_terminal(["passes"] + SITE + ELEMENTS + SAMPLE_WINDOW +
                                         ["--sat", wanted], columns=132)
            self.assertEqual(status, 0, wanted)
            rows = [l for l in raw_lines(raw) if ROW.match(l)]
            self.assertGreater(len(rows), 0, wanted)
            self.assertTrue(all("ISS (ZARYA)" in r for r in rows), (wanted, rows))

    def test_no_match_names_the_nearest_and_fails(self):
        status, raw, lines = on_terminal(["passes"] + SITE + ELEMENTS + SAMPLE_WINDOW +
                                         ["--sat", "vangard"], columns=132)
        self.assertEqual(status, 1)
        text = raw.decode()
        self.assertIn("korvel passes: no element set matches --sat 'vangard'; the nearest names: ",
                      text)
        nearest = text.split("the nearest names: ")[1].split("\r\n")[0].split(", ")
        self.assertLessEqual(len(nearest), 5)
        self.assertNotIn("Visible fence crossings", text)


if __name__ == "__main__":
    unittest.main()
