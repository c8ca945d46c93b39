"""What korvel draws, as an independent terminal emulator shows it: the help
text in place, rows that scrolled off in the scrollback, code page 437
characters, and a terminal too small for the screen."""

import fcntl
import os
import struct
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import FIRST_PROMPT, HELP_FIRST_LINE, MENU_PROMPT, Session, answer_dialog, help_rows

# The help rows after the first, up to the address line (row 20), and from
# the row after it.
HELP_AFTER_FIRST = help_rows()[1:19]
HELP_LAST = help_rows()[20:]


def help_text_at(test, lines, start):
    """Checks the help text in `lines` from index `start`; the index after it.
    The address line may be wrapped over two rows."""
    test.assertEqual(lines[start], HELP_FIRST_LINE)
    i = start + 1
    test.assertEqual(lines[i:i + len(HELP_AFTER_FIRST)], HELP_AFTER_FIRST)
    i += len(HELP_AFTER_FIRST)
    address = lines[i]
    if not address.endswith(" in the same directory.  KORVEL"):
        i += 1
        address = address.ljust(80) + lines[i]
    test.assertTrue(address.startswith("is available from "), address)
    test.assertTrue(address.endswith(" in the same directory.  KORVEL"), address)
    i += 1
    test.assertEqual(lines[i:i + 3], HELP_LAST)
    return i + 3


class RenderingTest(unittest.TestCase):
    def test_help_screen_and_first_prompt(self):
        with Session() as s:
            s.wait_for_prompt(FIRST_PROMPT)
            lines = s.history() + s.display()
            start = lines.index(HELP_FIRST_LINE)
            after = help_text_at(self, lines, start)
            self.assertEqual(lines[after], FIRST_PROMPT.rstrip())
            # The prompt is on row 24 at the latest; the cursor waits after it.
            prompt_row = after - len(s.history())
            self.assertLessEqual(prompt_row, 23)
            self.assertEqual(s.screen.cursor.y, prompt_row)
            self.assertEqual(s.screen.cursor.x, len(FIRST_PROMPT))
            # Colour 7 is drawn as the terminal's white.
            self.assertEqual(s.screen.buffer[prompt_row][0].fg, "white")

    def test_rows_scrolled_off_reach_the_scrollback_once(self):
        with Session() as s:
            answer_dialog(s)
            history = s.history()
            self.assertEqual(history.count(HELP_FIRST_LINE), 1)
            lines = history + s.display()
            after = help_text_at(self, lines, lines.index(HELP_FIRST_LINE))
            # Then the five questions with their empty answers, an empty line
            # and the menu, which is where the cursor is.
            self.assertEqual(lines[after], FIRST_PROMPT.rstrip())
            menu = lines.index(MENU_PROMPT.rstrip(), after)
            self.assertEqual(menu - after, 6)
            self.assertEqual(menu - len(history), s.screen.cursor.y)

    def test_code_page_437_characters_typed_and_shown(self):
        with Session() as s:
            s.wait_for_prompt(FIRST_PROMPT)
            s.type("é°½")  # codes 130, 248 and 171 of code page 437
            s.wait_for_prompt(FIRST_PROMPT + "é°½")
            s.type("€")  # not in the code page: not a key
            s.type("x")
            s.wait_for_prompt(FIRST_PROMPT + "é°½x")
            self.assertIn("é".encode(), s.raw)

    def test_small_terminal_gets_a_notice_then_the_screen(self):
        with Session(rows=20, columns=60) as s:
            s.wait_for(lambda t: "80x25" in "\n".join(t.display()), "the notice", whole_frames=False)
            notice = [line for line in s.display() if line]
            self.assertEqual(len(notice), 1)
            self.assertLessEqual(len(notice[0]), 60)
            s.screen.resize(25, 80)
            s.child.setwinsize(25, 80)
            s.wait_for_prompt(FIRST_PROMPT)
            self.assertNotIn("80x25", "\n".join(s.display()))
            shown = s.display()
            self.assertIn(FIRST_PROMPT.rstrip(), shown)
            # A larger terminal shows the same rows at the top.
            s.screen.resize(30, 100)
            s.child.setwinsize(30, 100)
            s.type("5")
            s.wait_for_prompt(FIRST_PROMPT + "5")
            prompt_row = shown.index(FIRST_PROMPT.rstrip())
            shown[prompt_row] = FIRST_PROMPT + "5"
            self.assertEqual(s.display()[:25], shown)

    def test_keys_typed_into_a_tiny_terminal_change_nothing(self):
        notice = "Please enlarge the terminal to 80x25 for KORVEL (now 20x5)"
        with Session(rows=5, columns=20) as s:
            s.wait_for(lambda t: " ".join(l for l in t.display() if l) == notice, "the whole notice",
                       whole_frames=False)
            self.assertTrue(all(len(line) <= 20 for line in s.display()))
            # Typed blind, these would answer the dialog and quit.
            s.type("\r\r\r\r\rq\rx")
            wait_until_read(s)
            s.screen.resize(25, 80)
            s.child.setwinsize(25, 80)
            s.wait_for_prompt(FIRST_PROMPT)
            s.type("5")
            s.wait_for_prompt(FIRST_PROMPT + "5")
            s.answer()
            for _ in range(4):
                s.answer()
            s.wait_for_prompt(MENU_PROMPT)
            s.answer("q")
            self.assertEqual(s.finish(), 0)

    def test_break_still_ends_the_program_in_a_tiny_terminal(self):
        with Session(rows=5, columns=20) as s:
            s.wait_for(lambda t: "80x25" in "".join(t.display()), "the notice", whole_frames=False)
            s.type("\x03")  # the Break, then the key its report waits for
            wait_until_read(s)
            s.type("\x03")
            self.assertNotEqual(s.finish(), 0)


def wait_until_read(session, timeout=60):
    """Waits until korvel has read everything typed so far."""
    pid = session.korvel_pid()
    fd = os.open(os.readlink("/proc/%d/fd/0" % pid), os.O_RDWR | os.O_NOCTTY)
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            waiting = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
            if waiting == 0:
                return
            session.pump()
        raise AssertionError("korvel did not read its input")
    finally:
        os.close(fd)


if __name__ == "__main__":
    unittest.main()
