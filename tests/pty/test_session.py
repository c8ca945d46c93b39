"""korvel in a real pseudo-terminal: the dialog, the ways out, and the
terminal settings given back on each of them."""

import os
import shutil
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import (FIRST_PROMPT, MENU_PROMPT, TIMEOUT, Session, answer_dialog, korvel_bin,
                        working_directory)


class SessionTest(unittest.TestCase):
    def assertRestored(self, session):
        before, after = session.terminal_settings()
        self.assertEqual(before, after, "terminal settings not restored")
        # Colours reset and cursor shown after the last drawing.
        tail = session.raw[-64:]
        self.assertIn(b"\x1b[0m", tail)
        self.assertIn(b"\x1b[?25h", tail)

    def test_quit_at_the_menu(self):
        with Session() as s:
            answer_dialog(s)
            s.answer("q")
            self.assertEqual(s.finish(), 0)
            self.assertRestored(s)
            # What the shell prints next comes below the drawn area.
            self.assertEqual(s.screen.cursor.y, 24)
            self.assertIn(MENU_PROMPT + "q", "\n".join(s.display()))

    def test_answer_with_a_comma_is_asked_again(self):
        with Session() as s:
            s.wait_for_prompt(FIRST_PROMPT)
            s.answer("a,b")
            s.wait_for_text("Redo from start")
            s.wait_for_prompt(FIRST_PROMPT)
            rows = s.display()
            redo = next(i for i, line in enumerate(rows) if line == "Redo from start")
            self.assertIn(FIRST_PROMPT + "a,b", rows[:redo])
            self.assertEqual(rows[redo + 1], FIRST_PROMPT.rstrip())
            self.assertEqual(s.screen.cursor.y, redo + 1)

    def test_signals_restore_the_terminal(self):
        for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=signo.name), Session() as s:
                s.wait_for_prompt(FIRST_PROMPT)
                s.type("38")
                s.wait_for_prompt(FIRST_PROMPT + "38")
                s.kill(signo)
                self.assertEqual(s.finish(), 128 + signo)
                self.assertRestored(s)

    def test_ctrl_c_breaks_with_the_error_report(self):
        with Session() as s:
            s.wait_for_prompt(FIRST_PROMPT)
            s.type("\x03")
            s.wait_for_text("Hit any key to return to system")
            self.assertTrue(any(line.startswith("*Break* in module KORVEL   at address ")
                                for line in s.display()), "\n".join(s.display()))
            s.type("x")
            self.assertEqual(s.finish(), 130)  # as shells expect after Ctrl-C
            self.assertRestored(s)

    @unittest.skipUnless(shutil.which("faketime"), "faketime is not installed")
    def test_escape_ends_the_error_report_under_a_frozen_clock(self):
        # A lone Escape byte becomes the Escape key after a wait that the
        # view must notice even when the clock does not move.
        with Session(frozen_clock="2008-09-20 12:00:00") as s:
            os.remove(os.path.join(s.work, "KORVEL.ORB"))
            answer_dialog(s)
            s.answer()
            s.wait_for_text("Hit any key to return to system")
            self.assertTrue(any(line.startswith("File not found in module KORVEL   at address ")
                                for line in s.display()), "\n".join(s.display()))
            s.type("\x1b")
            self.assertEqual(s.finish(), 1)
            self.assertRestored(s)

    def test_standard_input_not_a_terminal(self):
        work = working_directory()
        result = subprocess.run([korvel_bin()], stdin=subprocess.DEVNULL, capture_output=True,
                                cwd=work, timeout=TIMEOUT)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1)
        self.assertIn("not a terminal", lines[0])


if __name__ == "__main__":
    unittest.main()
