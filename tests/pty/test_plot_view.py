"""A Plot run of the ISS in a real pseudo-terminal under a frozen clock: the
frame's labels in their cells, the plot as braille character graphics, and
the way back to the help screen and menu."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import HELP_FIRST_LINE, ISS, MENU_PROMPT, Session, answer_dialog

CONTINUE_PROMPT = "Hit ENTER to continue? "

# The frame's texts as (row, column, text) for observer 39 N 76.5 W.
FRAME_TEXTS = [
    (1, 1, "90"), (1, 5, "ELEVATION"), (1, 30, "NAVKORVEL ISS   INTERCEPTS"),
    (1, 74, "dB"), (1, 77, " 0"),
    (2, 35, "Tev Strimbek, QZ0VLT"),
    (20, 1, "000  025  050  075  100  125  150  175  200  225  250  275  300  325  350"),
    (22, 9, "KORVEL   EL"), (22, 39, "SIG fm KORVEL"), (22, 65, "Observer 39 N"),
    (23, 9, "Observer EL"), (23, 39, "SIG fm Jordan Ala"), (23, 65, "Observer 76.5 W"),
] + [(19 - 2 * i, 1, str(10 * i)) for i in range(9)] + [
    (19 - 2 * i, 77, db) for i, db in enumerate(
        ["-36", "-32", "-28", "-24", "-20", "-16", "-12", "-8", "-4"])]

# The notice at the end of the run scrolls rows 1 to 24 up twice: the line
# end that starts it and the one after its text line, both on row 24.
SCROLLED = 2


def is_braille(ch):
    return "\u2800" <= ch <= "\u28ff"


class PlotViewTest(unittest.TestCase):
    def test_frame_labels_and_braille_plot(self):
        with Session(files={"KORVEL.ORB": ISS.encode()}, frozen_clock="2008-09-20 12:00:00") as s:
            answer_dialog(s)
            s.answer("p")
            s.wait_for_prompt("Select visible Satellite if not ISS? ")
            s.answer("")
            # The ISS crossings are plotted until the time offset can go no
            # further; the run then waits at its notice, with the plot still on
            # the screen.
            s.wait_for_prompt(CONTINUE_PROMPT, timeout=120)
            shown = s.display()
            lines = s.history() + shown

            # Each frame row now stands SCROLLED rows higher; rows 1 and 2
            # went to the terminal's scrollback, as text.
            def frame_row(row):
                return lines[len(lines) - len(shown) + row - 1 - SCROLLED]

            text_cells = set()
            for row, column, text in FRAME_TEXTS:
                line = frame_row(row).ljust(80)
                for i, ch in enumerate(text):
                    text_cells.add((row, column + i))
                    # Blanks inside a text may show a mark drawn over them.
                    if ch != " ":
                        self.assertEqual(line[column - 1 + i], ch,
                                         "%r at row %d column %d:\n%s" % (text, row, column, line))
            self.assertEqual(frame_row(1)[29:55], "NAVKORVEL ISS   INTERCEPTS")
            self.assertEqual(frame_row(2).strip(), "Tev Strimbek, QZ0VLT")

            # The grid as character graphics: every cell on a row of the
            # horizontal lines (y = 16, 32, ... 144 start frame rows 3, 5, ...
            # 19) and every cell on a vertical line (columns 2, 7, ... 72).
            # Frame rows 3 to 19 are still on the screen.
            grid_cells = set()
            for row in range(3, 20):
                columns = range(3, 77) if row % 2 else range(2, 73, 5)
                grid_cells.update((row, c) for c in columns if (row, c) not in text_cells)
            for row, column in sorted(grid_cells):
                ch = frame_row(row).ljust(80)[column - 1]
                self.assertTrue(is_braille(ch), "row %d column %d holds %r:\n%s"
                                % (row, column, ch, frame_row(row)))
            # The crossings add dots between the grid lines.
            marks = [ch for row in range(3, 20)
                     for column, ch in enumerate(frame_row(row).ljust(80), 1)
                     if is_braille(ch) and (row, column) not in grid_cells]
            self.assertGreater(len(marks), 0)

            # Below the frame: the notice, and the stop hint still on row 25.
            self.assertEqual(shown[22], "Sorry, ISS   elements are too old to go on: "
                                        "load a FRESH NASA TLE file.")
            self.assertEqual(shown[24], "Hit 'Q' at any time to STOP...")

            s.answer("")
            s.wait_for_prompt(MENU_PROMPT)
            self.assertEqual(s.display()[0], HELP_FIRST_LINE)
            self.assertFalse(any(is_braille(ch) for line in s.display() for ch in line))
            # The help screen's clear put the plot screen's text into the
            # scrollback; the picture itself stays in the plot's PNG.
            history = s.history()
            self.assertIn(shown[22], history)
            self.assertFalse(any(is_braille(ch) for line in history for ch in line))
            s.answer("q")
            self.assertEqual(s.finish(), 0)


if __name__ == "__main__":
    unittest.main()
