"""Every row a run printed can be scrolled back to: a whole File run of the
ISS sample in a real pseudo-terminal under a frozen clock; after Enter the
help screen has cleared the screen, and the terminal's scrollback holds
each record of KORVEL.OUT as a row of the table, in order."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import HELP_FIRST_LINE, MENU_PROMPT, Session, answer_dialog

CONTINUE_PROMPT = "Hit ENTER to continue? "


def record_key(fields):
    """What a table row shows of a KORVEL.OUT record: the name, the day and
    time, and the whole degrees of both azimuths."""
    name, day_time = fields[0].strip('"'), fields[1].strip('"')
    return name, day_time, int(float(fields[2])), int(float(fields[5]))


def row_key(line):
    """The same of a table row (name in columns 1-5, day and time 11-18,
    the azimuths at 22 and 40), or None for any other line."""
    line = line.ljust(80)
    try:
        return line[0:5], line[10:18], int(line[21:24]), int(line[39:42])
    except ValueError:
        return None


class ScrollbackTest(unittest.TestCase):
    def test_whole_file_run_in_the_scrollback(self):
        with Session(frozen_clock="2008-09-20 12:00:00") as s:
            answer_dialog(s)
            s.answer("f")
            s.wait_for_prompt("Select visible Satellite if not ISS? ")
            s.answer("")
            s.wait_for_prompt(CONTINUE_PROMPT, timeout=240)
            s.answer("")
            s.wait_for_prompt(MENU_PROMPT)
            self.assertEqual(s.display()[0], HELP_FIRST_LINE)

            with open(os.path.join(s.work, "KORVEL.OUT")) as f:
                records = [line.rstrip("\r\n").split(",") for line in f if line.strip()]
            wanted = [record_key(r) for r in records[1:]]
            self.assertGreater(len(wanted), 100)
            history = s.history()
            shown = [k for k in (row_key(line) for line in history) if k and k[0] == "ISS  "]
            self.assertEqual(shown, wanted)
            # The end of the run went along with the table: its notice, then
            # the prompt answered.
            end = history.index(CONTINUE_PROMPT.rstrip())
            self.assertTrue(history[end - 1].startswith("Sorry, ISS   elements are too old to go on"), history[end - 1])
            s.answer("q")
            self.assertEqual(s.finish(), 0)


if __name__ == "__main__":
    unittest.main()
