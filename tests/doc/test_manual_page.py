"""The manual page doc/korvel.1: groff reads it without a warning, man
renders every section a user looks for, and it covers what the program's
own --help texts name: every option of `korvel passes` and `korvel identify`,
every column of their output, every file and every environment variable."""

import os
import re
import shutil
import subprocess
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.path.join(ROOT, "doc", "korvel.1")
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "FIRST RUN", "USAGE", "OUTPUT", "FILES",
            "ENVIRONMENT", "EXIT STATUS", "ACCURACY", "EXAMPLES", "SEE ALSO"]


def korvel(*args):
    done = subprocess.run([os.environ["KORVEL_BIN"]] + list(args), capture_output=True,
                          text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    return done.stdout


def rendered():
    done = subprocess.run(["man", "-l", PAGE], capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, MANWIDTH="80", MANPAGER="cat", PAGER="cat",
                                   LANG="C.UTF-8"))
    return done.returncode, done.stdout, done.stderr


def plain(text):
    """Rendered text without the hyphens of line breaks and with single blanks."""
    text = text.replace("\u2010\n", "").replace("-\n", "-")
    return re.sub(r"\s+", " ", text)


def names(pattern, text):
    """The names at the start of the indented lines of a help text's list
    ("  utc, local       the moment ...")."""
    found = []
    for line in re.findall(r"^  (%s(?:, %s)*)" % (pattern, pattern), text, re.M):
        found += line.split(", ")
    return found


@unittest.skipUnless(shutil.which("groff") and shutil.which("man"), "groff or man is missing")
class ManualPageTest(unittest.TestCase):
    def test_groff_reads_it_without_a_warning(self):
        done = subprocess.run(["groff", "-man", "-ww", "-z", PAGE], capture_output=True,
                              text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))

    def test_man_renders_every_section(self):
        status, out, err = rendered()
        self.assertEqual((status, err), (0, ""))
        headings = [line for line in out.split("\n") if re.match(r"^[A-Z][A-Z ]+$", line)]
        self.assertEqual([h for h in headings if h in SECTIONS], SECTIONS)
        # The measured figures are in, not only their place.
        self.assertRegex(out.split("\nACCURACY\n")[1], r"Low orbits +7 ")

    def test_it_covers_what_the_help_texts_name(self):
        page = plain(rendered()[1])
        passes_help = korvel("passes", "--help")
        options = re.findall(r"^  (--[a-z-]+)", passes_help, re.M)
        self.assertGreater(len(options), 5)
        columns = names(r"[a-z_]+", passes_help.split("Columns")[1])
        self.assertIn("rx_freq_hz", columns)
        identify_help = korvel("identify", "--help")
        identify_options = re.findall(r"^  (--[a-z-]+)", identify_help, re.M)
        self.assertIn("--dial", identify_options)
        options += identify_options
        for column in re.findall(r"[a-z]+_[a-z_]+|kind|catalog|name",
                                 identify_help.split("Columns: ")[1].split("A summary")[0]):
            columns.append(column)
        self.assertIn("freq_offset_hz", columns)
        main_help = korvel("--help")
        files = re.findall(r"^  ([A-Z]+\.[A-Z]+) ", main_help, re.M)
        variables = names(r"[A-Z_]+", main_help.split("Environment:")[1].split("Manual:")[0])
        self.assertIn("LC_CTYPE", variables)
        for word in options + columns + files + variables:
            with self.subTest(word=word):
                self.assertIn(word, page)


if __name__ == "__main__":
    unittest.main()
