"""The installed program as a user meets it after `cmake --install`.

The test build is installed into a temporary prefix; the program there
runs from other directories, names its own sample directory, and carries
its version and manual page. Then whole sessions in a real pseudo-terminal
(pexpect, with pyte reading the screen), in scratch directories holding the
samples copied from PREFIX/share/korvel, under a frozen clock: a first
session (the dialog, a File run stopped with "q", a Plot run, a Next run,
quit), an import of a lower-case visual.txt with the save, and bad answers
at every prompt. Every session must end with the status it should and the
terminal settings as they were.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pty"))
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, Session, help_rows  # noqa: E402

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


def setUpModule():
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


def tearDownModule():
    shutil.rmtree(PREFIX, ignore_errors=True)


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


class InstalledFilesTest(unittest.TestCase):
    def test_program_runs_from_anywhere_and_names_its_samples(self):
        program = os.environ["KORVEL_BIN"]
        for where in ("/", tempfile.gettempdir()):
            with self.subTest(directory=where):
                done = subprocess.run([program, "--version"], cwd=where, capture_output=True,
                                      text=True, timeout=60)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (0, "korvel %s\n" % os.environ["KORVEL_VERSION"], ""))
                done = subprocess.run([program, "--help"], cwd=where, capture_output=True,
                                      text=True, timeout=60)
                self.assertEqual(done.returncode, 0)
                # The last line names this installation's samples, not the
                # prefix the build was configured with.
                self.assertEqual(done.stdout.rstrip("\n").split("\n")[-1].strip(),
                                 os.path.realpath(samples()))
                self.assertTrue(all(len(line) <= 79 for line in done.stdout.split("\n")))
        for name in ("KORVEL.ORB", "VISUAL.TXT", "README"):
            with self.subTest(sample=name), open(os.path.join(SOURCE_DATA, name), "rb") as f:
                self.assertEqual(installed(name), f.read())

    @unittest.skipUnless(shutil.which("man") and shutil.which("groff"), "man or groff missing")
    def test_manual_page_carries_the_version(self):
        page = os.path.join(PREFIX, "share", "man", "man1", "korvel.1")
        done = subprocess.run(["man", "-l", page], capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat",
                                       LANG="C.UTF-8"))
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertIn("korvel %s" % os.environ["KORVEL_VERSION"], done.stdout)
        self.assertNotIn("@KORVEL_VERSION@", done.stdout)
        done = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True,
                              text=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))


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


class FirstSessionTest(SessionCase):
    def test_first_session_on_the_samples(self):
        with session(FIRST_CLOCK) as s:
            s.wait_for_prompt(FIRST_PROMPT)
            self.assertEqual(s.display()[:23], help_rows())
            for a in ("", "", "", "Y", ""):
                s.answer(a)
            s.wait_for_prompt(MENU_PROMPT)

            # A File run of the space station, stopped by "q" typed right
            # after the choice: the report holds its header alone.
            s.answer("F")
            s.wait_for_prompt(SATELLITE_PROMPT)
            s.type("\rq")
            s.wait_for_prompt(MENU_PROMPT)
            self.assertEqual(read(s, "KORVEL.OUT"), REPORT_HEADER)
            self.assertIn(TABLE_HEADER, s.history())
            self.assertNotIn("Sorry", self.text(s))

            # A Plot run: the search goes on until the elements are too old
            # for the single-precision clock, and the picture is saved first.
            s.answer("P")
            s.wait_for_prompt(SATELLITE_PROMPT)
            s.answer()
            s.wait_for_prompt(CONTINUE_PROMPT)
            screen = "\n".join(s.display())
            for text in ("Observer 39 N", "Observer 76.5 W", "SIG fm Jordan Ala",
                         "Sorry, ISS   elements are too old to go on: load a FRESH NASA TLE file."):
                self.assertIn(text, screen)
            width, height, (x, y, metres), colours = png_colours(read(s, "KORVEL.PNG"))
            self.assertEqual((width, height), (640, 200))
            # Pixels 5 wide to 12 high, an aspect only.
            self.assertEqual((x * 5, metres), (y * 12, False))
            for name, rgb in (("red", (255, 85, 85)), ("green", (85, 255, 85)),
                              ("yellow", (255, 255, 85)), ("magenta", (255, 85, 255))):
                self.assertIn(rgb, colours, "no %s marks in KORVEL.PNG" % name)
            s.answer()
            s.wait_for_prompt(MENU_PROMPT)

            # A Next run: the next crossing of each set from the present
            # moment, until one has none within the step limit.
            s.answer("N")
            s.wait_for_prompt(CONTINUE_PROMPT)
            rows = s.display()
            self.assertIn("Warning, 23 of 24 element sets are out of date: load a FRESH NASA TLE "
                          "file.", rows)
            table = rows[rows.index(TABLE_HEADER) + 2:]
            self.assertEqual([r[:18] for r in table[:2]], ["ISS       20 18:52", "DELTA     20 09:09"])
            self.assertIn("Sorry, Your location and M2-14 have no mutual visibility to the fan "
                          "beam.", table)
            s.answer()
            s.wait_for_prompt(MENU_PROMPT)

            s.answer("q")
            self.assertEndsWell(s)
            self.assertEqual(read(s, "KORVEL.ORB"), installed("KORVEL.ORB"))
            self.assertEqual(read(s, "KORVEL.OUT"), REPORT_HEADER)

    def test_import_of_a_lower_case_visual_txt_with_the_save(self):
        with session(IMPORT_CLOCK, files={"visual.txt": installed("VISUAL.TXT")}) as s:
            self.answer_dialog(s, ("", "", "0", "", "Y"))
            s.answer("F")
            s.wait_for_prompt(SATELLITE_PROMPT)
            s.answer()
            s.wait_for_prompt(FILE_PROMPT)
            s.answer("VISUAL")
            s.wait_for_prompt(SAVE_PROMPT)
            screen = self.text(s)
            self.assertIn("Scanning the file VISUAL.TXT for these satellites...", screen)
            # The last of the three space-station sets is the one kept.
            self.assertIn("1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993",
                          screen)
            s.answer()
            s.wait_for_prompt(CONTINUE_PROMPT)
            self.assertNotIn("Warning", self.text(s))  # fresh elements
            s.answer()
            s.wait_for_prompt(MENU_PROMPT)
            s.answer("q")
            self.assertEndsWell(s)

            saved = read(s, "KORVEL.ORB").decode()
            self.assertEqual(saved.count("Satellite:"), 24)
            self.assertIn("Satellite:       ISS  \r\nCatalog number:  25544\r\n"
                          "Epoch time:      18184.80969102\r\n", saved)
            self.assertEqual(read(s, "visual.txt"), installed("VISUAL.TXT"))
            self.assertEqual(sorted(n for n in os.listdir(s.work) if "KORVEL" in n.upper()),
                             ["KORVEL.ORB", "KORVEL.OUT"])
            report = read(s, "KORVEL.OUT").split(b"\r\n")
            self.assertEqual(report[0] + b"\r\n", REPORT_HEADER)
            records = [r for r in report[1:] if r]
            self.assertGreater(len(records), 100)
            self.assertTrue(all(r.startswith(b'"ISS  ","') and r.count(b",") == 8 for r in records))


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
