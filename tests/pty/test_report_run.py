"""A Screen run in a real pseudo-terminal under a frozen clock: the report
header, rows in their columns, and the way back to the help screen and menu."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import HELP_FIRST_LINE, ISS, MENU_PROMPT, Session, answer_dialog

# A geostationary object on the far side of the Earth from the fence: it
# never rises near the beam, so its search runs until "q".
FAR_SIDE = (ISS.replace("ISS  ", "FAR  ").replace("25544", "99999")
            .replace("08264.51782528", "001").replace("51.6416 ", "0 ")
            .replace("247.4627 ", "0 ").replace(".0006703 ", "0 ")
            .replace("130.536 ", "0 ").replace("325.0288 ", "180 ")
            .replace("15.72125391 ", "1.0027 ").replace("-.00002182 ", " 0 ")
            .replace("56353 ", "0 "))

HEADER = [
    "KORVEL.EXE by Tev Strimbek, QZ0VLT",
    "OBJECT    DAY/TIME  FENCE AZ/EL/Range  Your AZ/EL/RANGE  SIGNAL(dB)",
    "--------  --------  -----------------  ----------------  ----------",
]

# Columns 1-5 name, 11-18 day and time, 22-24 and 40-42 azimuths, 27-30 and
# 45-48 elevations, 33-36 and 51-54 ranges, the signal from column 62.
ROW = re.compile(r"^ISS {7}\d\d \d\d:\d\d {3}\d{3} {2}[ \-.\d]{4} {2}[ \d]{4} {3}\d{3} {2}"
                 r"[ \-.\d]{4} {2}[ \d]{4} {7}[ -][.\d]")


class ReportRunTest(unittest.TestCase):
    def start(self):
        s = Session(files={"KORVEL.ORB": (ISS + FAR_SIDE).encode()},
                    frozen_clock="2008-09-20 12:00:00")
        answer_dialog(s)
        return s

    def lines(self, s):
        return s.history() + s.display()

    def test_rows_stand_in_their_columns(self):
        with self.start() as s:
            s.answer("s")
            s.wait_for_prompt("Select visible Satellite if not ISS? ")
            s.answer("")
            # The ISS run lists its crossings until the time offset can go no
            # further.
            s.wait_for_text("Hit ENTER to continue")
            lines = self.lines(s)
            start = lines.index(HEADER[0])
            self.assertEqual(lines[start:start + 3], HEADER)
            rows = [line for line in lines[start + 3:] if line.startswith("ISS")]
            self.assertGreaterEqual(len(rows), 2)
            for row in rows:
                self.assertRegex(row, ROW)
            self.assertIn("Sorry, ISS   elements are too old to go on: load a FRESH NASA TLE file.",
                          lines)
            s.answer("")
            s.wait_for_prompt(MENU_PROMPT)
            self.assertEqual(s.display()[0], HELP_FIRST_LINE)
            s.answer("q")
            self.assertEqual(s.finish(), 0)

    def test_q_during_the_search_returns_to_the_menu(self):
        with self.start() as s:
            s.answer("")
            s.wait_for_prompt("Select visible Satellite if not ISS? ")
            s.answer("2")
            s.wait_for_text("Hit 'Q' at any time to STOP...")
            s.wait_for_text(HEADER[2])
            s.type("q")
            s.wait_for_prompt(MENU_PROMPT)
            self.assertEqual(s.display()[0], HELP_FIRST_LINE)
            s.answer("q")
            self.assertEqual(s.finish(), 0)


if __name__ == "__main__":
    unittest.main()
