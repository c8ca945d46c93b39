"""korvel in a real pseudo-terminal with files that fail: the error named on
standard error, the exit status after a Break, files that are no regular
files, Ctrl-C during a long scan, and signals in the middle of a save."""

import contextlib
import os
import shutil
import signal
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, Session, korvel_bin

REPORT_END = "Hit any key to return to system"
SATELLITE_PROMPT = "Select visible Satellite if not ISS? "
FILE_PROMPT = "Enter name of NASA 2-line-element.TXT file to search? "
SAVE_PROMPT = "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? "

# Memory a session may hold at most, whatever file it was given: the
# program is a few MB, a file is read a chunk at a time.
MEMORY_LIMIT_KB = 64 * 1024

ISS_1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927"
ISS_2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"


@contextlib.contextmanager
def wrapped_korvel(preload=None, extra_env=None):
    """Makes Session run korvel through a script that sends its standard
    error to stderr.txt in the working directory (and preloads `preload`)."""
    directory = tempfile.mkdtemp(prefix="korvel-wrap-")
    script = os.path.join(directory, "korvel")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nexec env LD_PRELOAD="$KORVEL_PRELOAD" "$KORVEL_REAL_BIN" "$@" 2>stderr.txt\n')
    os.chmod(script, 0o755)
    saved = dict(os.environ)
    os.environ.update({"KORVEL_REAL_BIN": korvel_bin(), "KORVEL_BIN": script,
                       "KORVEL_PRELOAD": preload or ""})
    os.environ.update(extra_env or {})
    try:
        yield
    finally:
        os.environ.clear()
        os.environ.update(saved)
        shutil.rmtree(directory, ignore_errors=True)


def standard_error(session):
    with open(os.path.join(session.work, "stderr.txt")) as f:
        return f.read()


def peak_memory_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM")


def dialog(session, fresh=""):
    """The five questions of the observer dialog; `fresh` answers the last."""
    session.wait_for_prompt(FIRST_PROMPT)
    for _ in range(4):
        session.answer()
    session.answer(fresh)
    session.wait_for_prompt(MENU_PROMPT)


def start_import(session, name):
    """A Screen run with a fresh two-line file named `name`."""
    dialog(session, "Y")
    session.answer()
    session.wait_for_prompt(SATELLITE_PROMPT)
    session.answer()
    session.wait_for_prompt(FILE_PROMPT)
    session.answer(name)


def error_line(session):
    return next((line for line in session.display() if " in module KORVEL   at address " in line), "")


class ErrorsOnStandardError(unittest.TestCase):
    def test_missing_file_is_named_after_the_terminal_is_back(self):
        with wrapped_korvel(), Session() as s:
            os.remove(os.path.join(s.work, "KORVEL.ORB"))
            dialog(s)
            s.answer()
            s.wait_for_text(REPORT_END)
            self.assertTrue(error_line(s).startswith("File not found in module"), error_line(s))
            s.type("x")
            self.assertEqual(s.finish(), 1)
            self.assertEqual(standard_error(s), "korvel: File not found: KORVEL.ORB\n")

    def test_break_ends_with_status_130(self):
        with wrapped_korvel(), Session() as s:
            s.wait_for_prompt(FIRST_PROMPT)
            s.type("\x03")
            s.wait_for_text(REPORT_END)
            self.assertTrue(error_line(s).startswith("*Break* in module"), error_line(s))
            s.type("x")
            self.assertEqual(s.finish(), 130)
            self.assertEqual(standard_error(s), "korvel: *Break*\n")


class OnlyRegularFilesAreRead(unittest.TestCase):
    """A FIFO or a link to /dev/zero as the element file or as the two-line
    file: a clear error at once, with the memory of a small program."""

    @staticmethod
    def make(path, kind):
        if kind == "FIFO":
            os.mkfifo(path)
        else:
            os.symlink("/dev/zero", path)

    def check_error(self, s, name):
        s.wait_for_text(REPORT_END, timeout=10)
        self.assertTrue(error_line(s).startswith("Path/File access error in module"), error_line(s))
        self.assertLess(peak_memory_kb(s.korvel_pid()), MEMORY_LIMIT_KB)
        s.type("x")
        self.assertEqual(s.finish(), 1)
        self.assertEqual(standard_error(s),
                         "korvel: Path/File access error: %s (not a regular file)\n" % name)

    def test_element_file(self):
        for kind in ("FIFO", "/dev/zero link"):
            with self.subTest(kind=kind), wrapped_korvel(), Session() as s:
                os.remove(os.path.join(s.work, "KORVEL.ORB"))
                self.make(os.path.join(s.work, "KORVEL.ORB"), kind)
                dialog(s)
                s.answer()
                self.check_error(s, "KORVEL.ORB")

    def test_two_line_file(self):
        for kind in ("FIFO", "/dev/zero link"):
            with self.subTest(kind=kind), wrapped_korvel(), Session() as s:
                self.make(os.path.join(s.work, "VISUAL.TXT"), kind)
                start_import(s, "VISUAL")
                self.check_error(s, "VISUAL.TXT")


class BreakDuringAScan(unittest.TestCase):
    def test_ctrl_c_stops_a_long_scan(self):
        # A large two-line file in which every set refreshes the ISS, so the
        # scan shows three lines a set; the last set is never reached.
        with wrapped_korvel(), Session() as s:
            path = os.path.join(s.work, "VISUAL.TXT")
            block = ("ISS (ZARYA)\r\n" + ISS_1 + "\r\n" + ISS_2 + "\r\n").encode() * 10000
            with open(path, "wb") as f:
                for _ in range(60):
                    f.write(block)
                f.write(("LAST SET\r\n" + ISS_1 + "\r\n" + ISS_2 + "\r\n").encode())
            with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                before = f.read()
            start_import(s, "VISUAL")
            # The scan is showing the sets it found: the bytes tell at once,
            # while the emulator, slower than the scan, is still reading.
            s.wait_for(lambda s: b"ISS (ZARYA" in s.raw, "the scan's rows", whole_frames=False)
            s.type("\x03")
            s.wait_for_text(REPORT_END)
            self.assertTrue(error_line(s).startswith("*Break* in module"), error_line(s))
            shown = "\n".join(s.history() + s.display())
            self.assertNotIn("LAST SET", shown)
            self.assertNotIn(SAVE_PROMPT.rstrip(), shown)
            self.assertLess(peak_memory_kb(s.korvel_pid()), MEMORY_LIMIT_KB)
            s.type("x")
            self.assertEqual(s.finish(), 130)
            with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                self.assertEqual(f.read(), before)


@unittest.skipUnless(os.environ.get("KORVEL_SHIM_signal_on_fsync"), "the fsync shim is not built")
class SignalDuringASave(unittest.TestCase):
    """The signal arrives while the new element file is being made durable,
    before it takes the old one's place: the old file stays and the
    temporary file is gone."""

    def test_signals_leave_the_old_file_and_no_temporary(self):
        for signo in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            env = {"KORVEL_SIGNAL_ON_FSYNC": str(int(signo))}
            with self.subTest(signal=signo.name), \
                    wrapped_korvel(os.environ["KORVEL_SHIM_signal_on_fsync"], env), Session() as s:
                with open(os.path.join(s.work, "VISUAL.TXT"), "w") as f:
                    f.write("ISS (ZARYA)\r\n" + ISS_1.replace("08264", "08265")[:68] + "\r\n"
                            + ISS_2 + "\r\n")
                with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                    before = f.read()
                start_import(s, "VISUAL")
                s.wait_for_prompt(SAVE_PROMPT)
                s.answer()
                self.assertEqual(s.finish(), 128 + signo)
                with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                    self.assertEqual(f.read(), before)
                left = sorted(os.listdir(s.work))
                self.assertEqual([n for n in left if n.endswith(".tmp")], [], left)
                settings_before, settings_after = s.terminal_settings()
                self.assertEqual(settings_before, settings_after)


if __name__ == "__main__":
    unittest.main()
