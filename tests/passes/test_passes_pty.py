"""`korvel passes` on a real terminal: the table by default with its header
and aligned columns, nothing in it that acts on the terminal, and a
progress bar on a long run that leaves no trace behind."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import pexpect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import (SAMPLE_WINDOW, SITE, ZONE, Scratch, korvel_bin, read_bytes, sample,
                        screen_lines, terminal_output)

ROWS, COLUMNS = 60, 160
TIMEOUT = 120
# On a terminal the rows show the time of day; a date line starts each day.
ROW = re.compile(r"^\d\d:\d\d:\d\d\.\d EDT +\d{5}  \S")


def on_terminal(args, cwd=None, wrapper='"$0" "$@"; echo "status $?"'):
    """Everything korvel writes to a terminal of ROWS x COLUMNS, as raw bytes
    and as the screen an independent emulator (pyte) shows."""
    env = dict(os.environ, TZ=ZONE, TERM="xterm", LANG="C.UTF-8")
    child = pexpect.spawn("/bin/sh", ["-c", wrapper, korvel_bin()] + args, cwd=cwd, env=env,
                          dimensions=(ROWS, COLUMNS), timeout=TIMEOUT)
    raw = terminal_output(child, TIMEOUT)
    return raw, screen_lines(raw, COLUMNS, ROWS, 5000)


class TableOnATerminalTest(unittest.TestCase):
    def test_table_with_header_and_aligned_columns(self):
        raw, lines = on_terminal(["passes"] + SITE + ["--elements", sample("VISUAL.TXT")] +
                                 SAMPLE_WINDOW)
        self.assertEqual(lines[-1], "status 0")
        self.assertTrue(lines[0].startswith("Visible fence crossings from 39.0000 N, 76.5000 W"))
        self.assertEqual(lines[1], "from 2006-06-25 20:00:00.0 EDT to 2006-06-27 20:00:00.0 EDT")
        head = next(i for i, l in enumerate(lines) if l.startswith("Local time"))
        rows = [l for l in lines[head + 2:] if ROW.match(l)]
        self.assertGreater(len(rows), 20)
        self.assertNotIn("utc,local", "\n".join(lines))
        # Each number column ends where its heading ends.
        heading = lines[head]
        for title in ("Beam", "Fence el", "Your az", "Signal", "Doppler", "Tune to"):
            end = heading.index(title) + len(title)
            for row in rows:
                self.assertNotEqual(row[end - 1], " ", (title, row))
                self.assertTrue(end == len(row) or row[end] == " ", (title, row))
        self.assertTrue(any("ISS (ZARYA)" in r for r in rows))

    def test_names_cannot_act_on_the_terminal(self):
        visual = read_bytes(sample("VISUAL.TXT"))
        evil = visual.replace(b"CBERS 2    ", b"\x1b[2J\x1b]0;x\x07")
        with Scratch({"evil.txt": evil}) as d:
            raw, lines = on_terminal(["passes"] + SITE + ["--elements", "evil.txt", "--sat", "28057"] +
                                     SAMPLE_WINDOW, cwd=d.path)
        self.assertEqual(lines[-1], "status 0")
        self.assertNotIn(b"\x1b[2J", raw)
        self.assertNotIn(b"\x07", raw)
        self.assertTrue(any("?[2J?]0;x?" in l for l in lines), lines)


class ProgressBarTest(unittest.TestCase):
    def test_a_long_run_shows_a_bar_that_leaves_no_trace(self):
        tools = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
        with Scratch() as d:
            catalogue = os.path.join(d.path, "catalogue.tle")
            subprocess.run([sys.executable, os.path.join(tools, "make_catalogue.py"), "--count",
                            "6000", "--output", catalogue], check=True)
            output = os.path.join(d.path, "out.csv")
            # Standard output to a file, standard error on the terminal.
            raw, lines = on_terminal(
                ["passes"] + SITE + ["--elements", catalogue, "--from", "2024-01-04T00:00:00Z",
                                     "--days", "15", "--threads", "1"],
                wrapper='"$0" "$@" > %s; echo "status $?"' % output)
            with open(output) as f:
                rows = f.read().split("\n")
        self.assertEqual(lines[-1], "status 0")
        self.assertGreater(len(rows), 1000)
        bars = re.findall(rb"\[[#.]+\] \d+/6000 objects, \d+ crossings, \d+\.\d s", raw)
        self.assertGreater(len(bars), 0, raw[-2000:])
        # The bar was wiped: nothing of it on the screen, notes start at column 1.
        self.assertFalse(any("objects," in l for l in lines), lines)
        for previous, l in zip([""] + lines, lines):
            # A note longer than the terminal goes on in the next row.
            wrapped = len(previous) >= COLUMNS - 1  # its last column may be a blank
            self.assertTrue(wrapped or l.startswith(("korvel passes: ", "status ")), l)


if __name__ == "__main__":
    unittest.main()
