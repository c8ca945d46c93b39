"""The installed program given bad answers at every prompt: control keys,
answers that are refused and answers longer than a line, in a real
pseudo-terminal under a frozen clock. Every session must end with the
status it should and the terminal settings as they were.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import installed_korvel  # noqa: E402
from installed_korvel import (SATELLITE_PROMPT, FILE_PROMPT, SAVE_PROMPT, CONTINUE_PROMPT,
                             ERROR_KEY_PROMPT, FIRST_CLOCK, IMPORT_CLOCK, CONTROL_KEYS, LONG,
                             LINE_LIMIT, installed, session, read, SessionCase)  # noqa: E402
from korvel_pty import FIRST_PROMPT, MENU_PROMPT  # noqa: E402


def setUpModule():
    installed_korvel.install()


def tearDownModule():
    installed_korvel.remove()


class BadInputTest(SessionCase):
    def type_refused(self, s, prompt):
        """An answer with commas is refused and the prompt comes again."""
        def refusals(s):
            return (s.history() + s.display()).count("Redo from start")
        before = refusals(s)
        s.type("1,2,3\r")
        s.wait_for(lambda s: refusals(s) > before and s.cursor_line().endswith(prompt),
                   "the answer refused and %r again" % prompt)

    def type_long(self, s, prompt, next_prompt):
        """Control keys and 300 letters: the answer echoed holds 255 of them
        and none of the keys."""
        s.type(CONTROL_KEYS + LONG + "\r")
        s.wait_for_prompt(next_prompt)
        # The rows in full, so that an echo wrapped over rows reads as one.
        screen = "".join(s.screen.display)
        self.assertIn(prompt + LONG[:LINE_LIMIT] + " ", screen)

    def test_dialog_menu_and_satellite_prompts(self):
        with session(FIRST_CLOCK) as s:
            # Each question: commas refused, then control keys and 300
            # letters, which read as 0 (the daylight-saving and fresh-file
            # answers as no).
            prompts = [FIRST_PROMPT, "Enter your Longitude in tenths of a degree or so "
                       "(positive)? ", "Enter your UTC offset (Eastern time is -5)? ",
                       "IF this PC is on daylight savings time, enter Y? ",
                       "If you have loaded a FRESH NASA TLE file named VISUAL.TXT, hit Y? ",
                       MENU_PROMPT]
            s.wait_for_prompt(FIRST_PROMPT)
            for prompt, next_prompt in zip(prompts, prompts[1:]):
                self.type_refused(s, prompt)
                self.type_long(s, prompt, next_prompt)

            # The menu: a long answer, a path and a file name are Screen
            # runs; the satellite prompt: letters and a path read as 0.
            for menu_answer, satellite_answer in ((LONG, "/etc/passwd"), ("/etc/passwd", LONG),
                                                  ("NOSUCH.TXT", CONTROL_KEYS + "abc")):
                self.type_refused(s, MENU_PROMPT)
                s.answer(menu_answer)
                s.wait_for_prompt(SATELLITE_PROMPT)
                self.type_refused(s, SATELLITE_PROMPT)
                s.answer(satellite_answer)
                s.wait_for_prompt(CONTINUE_PROMPT)
                self.assertIn("Satellite 0 cannot be computed: no valid element set.", s.display())
                self.type_refused(s, CONTINUE_PROMPT)
                s.answer(LONG)
                s.wait_for_prompt(MENU_PROMPT)

            # The site came out as 0 N 0 W: a plot says so.
            s.answer("P")
            s.wait_for_prompt(SATELLITE_PROMPT)
            s.answer()
            s.wait_for_prompt(CONTINUE_PROMPT)
            screen = "\n".join(s.display())
            self.assertIn("Observer 0 N", screen)
            self.assertIn("Observer 0 W", screen)
            s.answer(CONTROL_KEYS)
            s.wait_for_prompt(MENU_PROMPT)
            s.answer("q")
            self.assertEndsWell(s)
            self.assertFalse(os.path.exists(os.path.join(s.work, "KORVEL.OUT")))

    def test_file_prompt(self):
        # (answer, the error that ends the program, the file it names); a
        # missing file or a directory ends the program with the error report.
        cases = [
            ("", "File not found", "AMATEUR.TXT"),
            (CONTROL_KEYS, "File not found", "AMATEUR.TXT"),
            ("abc", "File not found", "abc.TXT"),
            ("/etc/passwd", "File not found", "/etc/passwd.TXT"),
            ("NOSUCH.TXT", "File not found", "NOSUCH.TXT"),
            ("/tmp/.", "Path/File access error", "/tmp/. (a directory)"),
            (LONG, "Bad file name", LONG[:LINE_LIMIT] + ".TXT"),
        ]
        for answer, error, name in cases:
            with self.subTest(answer=answer[:20]), session(FIRST_CLOCK) as s:
                self.answer_dialog(s, ("", "", "", "Y", "Y"))
                s.answer("S")
                s.wait_for_prompt(SATELLITE_PROMPT)
                s.answer()
                s.wait_for_prompt(FILE_PROMPT)
                self.type_refused(s, FILE_PROMPT)
                s.answer(answer)
                s.wait_for_text(ERROR_KEY_PROMPT)
                self.assertTrue(any(line.startswith(error + " in module KORVEL   at address ")
                                    for line in s.display()), "\n".join(s.display()))
                s.type("x")
                self.assertEndsWell(s, status=1)
                self.assertTrue(s.raw.endswith(("korvel: %s: %s\r\n" % (error, name)).encode()),
                                s.raw[-300:])
                self.assertEqual(read(s, "KORVEL.ORB"), installed("KORVEL.ORB"))

    def test_save_prompt(self):
        # Every answer but N saves (the element file is replaced: a new
        # inode); N and n keep the file as it was.
        answers = [("", True), ("n", False), ("No", True), (CONTROL_KEYS, True), (LONG, True),
                   ("N", False), ("/etc/passwd", True)]
        with session(IMPORT_CLOCK, files={"visual.txt": installed("VISUAL.TXT")}) as s:
            self.answer_dialog(s, ("", "", "0", "", "Y"))
            orb = os.path.join(s.work, "KORVEL.ORB")
            for answer, saves in answers:
                with self.subTest(answer=answer[:20]):
                    before = os.stat(orb).st_ino
                    s.answer("S")
                    s.wait_for_prompt(SATELLITE_PROMPT)
                    s.answer()
                    s.wait_for_prompt(FILE_PROMPT)
                    s.answer("visual.txt")
                    s.wait_for_prompt(SAVE_PROMPT)
                    self.type_refused(s, SAVE_PROMPT)
                    # The run that follows is stopped at once by "q".
                    s.type(answer + "\rq")
                    s.wait_for_prompt(MENU_PROMPT)
                    self.assertEqual(os.stat(orb).st_ino != before, saves)
            s.answer("q")
            self.assertEndsWell(s)
            self.assertIn("Epoch time:      18184.80969102", read(s, "KORVEL.ORB").decode())


if __name__ == "__main__":
    unittest.main()
