"""The installed program as a user meets it after `cmake --install`.

The test build is installed into a temporary prefix; the program there
runs from other directories, names its own sample directory, and carries
its version and manual page. Then whole sessions in a real pseudo-terminal
(pexpect, with pyte reading the screen), in scratch directories holding the
samples copied from PREFIX/share/korvel, under a frozen clock: a first
session (the dialog, a File run stopped with "q", a Plot run, a Next run,
quit) and an import of a lower-case visual.txt with the save. Every session
must end with the status it should and the terminal settings as they were.
"""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import installed_korvel  # noqa: E402
from installed_korvel import (SATELLITE_PROMPT, FILE_PROMPT, SAVE_PROMPT, CONTINUE_PROMPT,
                             REPORT_HEADER, TABLE_HEADER, FIRST_CLOCK, IMPORT_CLOCK, SOURCE_DATA,
                             samples, installed, session, read, png_colours, SessionCase)  # noqa: E402
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, help_rows  # noqa: E402


def setUpModule():
    installed_korvel.install()


def tearDownModule():
    installed_korvel.remove()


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
        page = os.path.join(installed_korvel.prefix(), "share", "man", "man1", "korvel.1.gz")
        done = subprocess.run(["man", "-l", page], capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat",
                                       LANG="C.UTF-8"))
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertIn("korvel %s" % os.environ["KORVEL_VERSION"], done.stdout)
        self.assertNotIn("@KORVEL_VERSION@", done.stdout)
        # Installed compressed, as Debian keeps manual pages.
        with gzip.open(page, "rt") as f:
            source = f.read()
        done = subprocess.run(["groff", "-man", "-ww", "-z"], input=source, capture_output=True,
                              text=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, ""))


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


class EmptyDirectoryTest(unittest.TestCase):
    def test_the_first_start_says_where_the_samples_are(self):
        # The installed program started where there is no element file: the
        # screen as always, and the line on standard error names the samples
        # and the command that copies them.
        work = tempfile.mkdtemp(prefix="korvel-empty-")
        try:
            script = os.path.join(work, "run.sh")
            with open(script, "w") as f:
                f.write('#!/bin/sh\nexec "%s" 2>stderr.txt\n' % os.environ["KORVEL_BIN"])
            os.chmod(script, 0o755)
            import pexpect
            child = pexpect.spawn(script, cwd=work, env=dict(os.environ, TERM="xterm", TZ="UTC"),
                                  dimensions=(25, 80), timeout=60)
            child.expect_exact(FIRST_PROMPT)
            for _ in range(5):
                child.send("\r")
            child.expect_exact(MENU_PROMPT)
            child.send("\r")
            child.expect_exact("Hit any key to return to system")
            child.send("x")
            child.expect(pexpect.EOF)
            child.wait()
            self.assertEqual(child.exitstatus, 1)
            with open(os.path.join(work, "stderr.txt")) as f:
                err = f.read()
            where = os.path.realpath(samples())
            self.assertEqual(err, "korvel: File not found: KORVEL.ORB; the sample files are in %s, "
                                  "copy them here with: cp %s/KORVEL.ORB %s/VISUAL.TXT .\n"
                             % (where, where, where))
            # The command does what it says.
            subprocess.run("cp %s/KORVEL.ORB %s/VISUAL.TXT ." % (where, where), shell=True,
                           cwd=work, check=True)
            self.assertTrue(os.path.isfile(os.path.join(work, "KORVEL.ORB")))
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
