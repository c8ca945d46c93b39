"""The installed program: the test build installed into a temporary prefix
with `cmake --install`, and sessions of it in a real pseudo-terminal under a
frozen clock, in scratch directories holding the installed samples."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import png

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, Session  # noqa: E402

SATELLITE_PROMPT = "Select visible Satellite if not ISS? "
FILE_PROMPT = "Enter name of NASA 2-line-element.TXT file to search? "
SAVE_PROMPT = "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? "
CONTINUE_PROMPT = "Hit ENTER to continue? "
ERROR_KEY_PROMPT = "Hit any key to return to system"
REPORT_HEADER = (b'"OBJECT","DAY/TIME","FENCE AZ","FENCE EL","FENCE Range","Your AZ",'
                 b'"Your EL","Your RANGE","SIGNAL(dB)"\r\n')
TABLE_HEADER = "OBJECT    DAY/TIME  FENCE AZ/EL/Range  Your AZ/EL/RANGE  SIGNAL(dB)"
# Near the epoch of the sample space-station set, on the US east coast,
# where the dialog's defaults and "Y" for daylight-saving time are right.
FIRST_CLOCK = ("2008-09-20 08:00:00", "America/New_York")
# The day after the epoch of the newest space-station set of VISUAL.TXT.
IMPORT_CLOCK = ("2018-07-04 12:00:00", "UTC")
# Keys the line editor takes no notice of: Ctrl-A, Ctrl-B, Ctrl-E, the
# arrows up and down, F1 and F5.
CONTROL_KEYS = "\x01\x02\x05\x1b[A\x1b[B\x1bOP\x1b[15~"
LONG = "x" * 300
LINE_LIMIT = 255

PREFIX = None
SOURCE_DATA = os.environ["KORVEL_SOURCE_DATA"]


def build_directory():
    """The build the tests run from: the directory above the program that
    holds CMakeCache.txt."""
    d = os.path.dirname(os.path.realpath(os.environ["KORVEL_BIN"]))
    while d != os.path.dirname(d):
        if os.path.exists(os.path.join(d, "CMakeCache.txt")):
            return d
        d = os.path.dirname(d)
    raise AssertionError("no build directory above %s" % os.environ["KORVEL_BIN"])


def install():
    """Installs the test build into a temporary prefix; every session from
    then on runs the installed program on the installed samples."""
    global PREFIX
    build = build_directory()
    PREFIX = tempfile.mkdtemp(prefix="korvel-prefix-")
    done = subprocess.run(["cmake", "--install", build, "--prefix", PREFIX],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
    # Every session below runs the installed program on the installed samples.
    os.environ["KORVEL_BIN"] = os.path.join(PREFIX, "bin", "korvel")
    os.environ["KORVEL_SOURCE_DATA"] = samples()


def remove():
    shutil.rmtree(PREFIX, ignore_errors=True)


def prefix():
    return PREFIX


def samples():
    return os.path.join(PREFIX, "share", "korvel")


def installed(*path):
    with open(os.path.join(samples(), *path), "rb") as f:
        return f.read()


def session(clock, files=None):
    """The installed program in a scratch directory holding the installed
    KORVEL.ORB (and `files`), under a frozen clock in a time zone."""
    moment, zone = clock
    return Session(frozen_clock=moment, env={"TZ": zone}, files=files)


def read(s, name):
    with open(os.path.join(s.work, name), "rb") as f:
        return f.read()


def png_colours(data):
    """The width, height, pixel aspect (x and y pixels per unit) and the set
    of colours of a picture."""
    width, height, rows, info = png.Reader(bytes=data).read()
    palette = info["palette"]
    colours = {tuple(palette[i][:3]) for row in rows for i in row}
    physical = info.get("physical")
    return width, height, (physical.x, physical.y, physical.unit_is_meter), colours


class SessionCase(unittest.TestCase):
    def setUp(self):
        if not shutil.which("faketime"):
            self.skipTest("faketime is not installed")

    def assertEndsWell(self, s, status=0):
        self.assertEqual(s.finish(), status)
        before, after = s.terminal_settings()
        self.assertEqual(before, after, "terminal settings not restored")

    def text(self, s):
        """The scrollback and the screen, one string."""
        return "\n".join(s.history() + s.display())

    def answer_dialog(self, s, answers):
        s.wait_for_prompt(FIRST_PROMPT)
        for a in answers:
            s.answer(a)
        s.wait_for_prompt(MENU_PROMPT)
