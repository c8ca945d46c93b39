"""The screen on terminals of every kind, as an independent terminal
emulator shows it: every cell on black, as the PC draws it; no colour at all
under NO_COLOR; plain ASCII in a locale that is not UTF-8; and nothing on the
terminal but the screen when a display names a dead X server."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, ROWS, COLUMNS, Session, answer_dialog

CONTINUE_PROMPT = "Hit ENTER to continue? "
SGR = re.compile(rb"\x1b\[([0-9;]*)m")


def cells(s):
    return [s.screen.buffer[y][x] for y in range(ROWS) for x in range(COLUMNS)]


def quit_from_menu(test, s):
    s.answer("q")
    test.assertEqual(s.finish(), 0)


class TerminalKindsTest(unittest.TestCase):
    def test_every_cell_on_black(self):
        with Session() as s:
            answer_dialog(s)
            # The help text and the dialog have scrolled; rows that came in
            # at the bottom are black too, blanks included.
            self.assertEqual({c.bg for c in cells(s)}, {"black"})
            self.assertEqual(s.screen.buffer[0][0].fg, "white")
            quit_from_menu(self, s)

    def test_no_color_means_no_colour_sequences(self):
        for value, coloured in (("1", False), ("", True)):
            with self.subTest(NO_COLOR=value), Session(env={"NO_COLOR": value}) as s:
                answer_dialog(s)
                codes = set(SGR.findall(s.raw))
                if coloured:
                    self.assertIn(b"40", codes)
                else:
                    # At most a plain reset, which sets no colour.
                    self.assertLessEqual(codes, {b"0"}, codes)
                    self.assertEqual({(c.fg, c.bg) for c in cells(s)}, {("default", "default")})
                quit_from_menu(self, s)

    def test_ascii_locale_gets_ascii_stand_ins(self):
        with Session(env={"LANG": "C", "LC_ALL": "C"}, frozen_clock="2008-09-20 12:00:00") as s:
            s.wait_for_prompt(FIRST_PROMPT)
            s.type("\u00e9\u00b0\u00bd")  # codes 130, 248 and 171 of code page 437
            s.wait_for_prompt(FIRST_PROMPT + "eo/")
            s.type("\b\b\b\r")
            for _ in range(4):
                s.answer()
            s.wait_for_prompt(MENU_PROMPT)
            s.answer("p")
            s.wait_for_prompt("Select visible Satellite if not ISS? ")
            s.answer("")
            s.wait_for_prompt(CONTINUE_PROMPT, timeout=120)
            # The plot's grid as strokes and crossings of plain characters.
            plot = "".join(s.display()[1:18])
            for stroke in "-|+":
                self.assertIn(stroke, plot)
            s.answer("")
            s.wait_for_prompt(MENU_PROMPT)
            quit_from_menu(self, s)
            self.assertEqual([b for b in s.raw if b > 127], [])

    def test_dead_display_leaves_the_terminal_to_the_screen(self):
        with Session(env={"DISPLAY": ":7391", "XDG_RUNTIME_DIR": None}) as s:
            answer_dialog(s)
            # The first bytes on the terminal are the view's own.
            self.assertTrue(s.raw.startswith(b"\x1b["), s.raw[:120])
            self.assertNotIn(b"XDG_RUNTIME_DIR", s.raw)
            quit_from_menu(self, s)


if __name__ == "__main__":
    unittest.main()
