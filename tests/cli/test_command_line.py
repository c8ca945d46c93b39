"""The command line of korvel as a shell user meets it: --help and -h,
--version from the build's project version, `passes --help`, and one line
with a hint for anything unknown. Without arguments korvel stays the
interactive program."""

import os
import subprocess
import unittest


def korvel(*args, stdin=subprocess.DEVNULL):
    done = subprocess.run([os.environ["KORVEL_BIN"]] + list(args), stdin=stdin,
                          capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


class HelpAndVersionTest(unittest.TestCase):
    def test_help_says_what_a_new_user_needs(self):
        status, out, err = korvel("--help")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(korvel("-h"), (0, out, ""))
        self.assertTrue(out.startswith("Usage: korvel "))
        for text in ("216.980 MHz", "33.54 N 98.76 W", "passes", "KORVEL.ORB", "VISUAL.TXT",
                     "KORVEL.OUT", "KORVEL.PNG", "NO_COLOR", "DISPLAY", "LANG", "TZ",
                     "man korvel", os.environ["KORVEL_SAMPLE_DIRECTORY"]):
            self.assertIn(text, out)
        self.assertTrue(all(len(line) <= 79 for line in out.split("\n")))

    def test_passes_help(self):
        status, out, err = korvel("passes", "--help")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("Usage: korvel passes --site LAT,LON"))
        for option in ("--site", "--elements", "--sat", "--from", "--days", "--format", "--model",
                       "--threads", "--min-elevation"):
            self.assertIn("  " + option, out)
        self.assertIn("utc, local", out)
        for option in ("--transmitter", "--list-transmitters", "--track", "--plot", "--no-station",
                       "--save-station"):
            self.assertIn("  " + option, out)
        for text in ("station.toml", "[[transmitter]]", "start_utc, peak_utc, end_utc"):
            self.assertIn(text, out)
        self.assertEqual(korvel("passes", "-h")[1], out)
        self.assertTrue(all(len(line) <= 79 for line in out.split("\n")))

    def test_version_is_the_projects(self):
        self.assertEqual(korvel("--version"), (0, "korvel %s\n" % os.environ["KORVEL_VERSION"], ""))


class UsageErrorTest(unittest.TestCase):
    def test_unknown_words_give_one_line_and_status_2(self):
        cases = [
            (["--bogus"], "korvel: unknown option '--bogus' (see 'korvel --help')\n"),
            (["-x"], "korvel: unknown option '-x' (see 'korvel --help')\n"),
            (["--version=2"], "korvel: option '--version' takes no value (see 'korvel --help')\n"),
            (["frobnicate"], "korvel: unknown command 'frobnicate' (see 'korvel --help')\n"),
            (["--"], "korvel: no command given (see 'korvel --help')\n"),
            (["\x1b[2J"], "korvel: unknown command '?[2J' (see 'korvel --help')\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertEqual(korvel(*args), (2, "", message))

    def test_without_arguments_it_is_the_interactive_program(self):
        status, out, err = korvel()
        self.assertEqual(status, 2)
        self.assertIn("KORVEL is an interactive program", err)


if __name__ == "__main__":
    unittest.main()
