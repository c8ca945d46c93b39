"""`korvel passes` writes only where it may: special files and symlinks at
the picture's path, a picture over an input of the run, a read-only file
system mounted in the scratch folder, two saves of the station at once, and
a long track under a memory cap."""

import fcntl
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import CONFIG_HOME, Scratch, korvel_bin, read_bytes, sample  # noqa: E402
from special_files import GRAVES, IS_ROOT, RUN, passes_within, reason_of, special_files  # noqa: E402


class WritesTest(unittest.TestCase):
    def test_the_picture_never_goes_over_a_special_file(self):
        with Scratch() as d:
            # Named as pictures are: a name that is not a PNG's is refused first.
            made = {}
            for kind, path in special_files(d).items():
                os.rename(path, path + ".png")
                made[kind] = path + ".png"
            for kind, path in made.items():
                with self.subTest(kind=kind):
                    before = os.lstat(path)
                    status, out, err = passes_within(GRAVES + ["--plot", path])
                    self.assertEqual(status, 1, err)
                    self.assertEqual(out, "")  # refused before the run
                    self.assertEqual(err, ["korvel passes: cannot write '%s': %s"
                                           % (path, reason_of(kind))])
                    after = os.lstat(path)
                    self.assertEqual((after.st_ino, after.st_mode, after.st_rdev),
                                     (before.st_ino, before.st_mode, before.st_rdev))
            # No temporary file is left beside them.
            self.assertEqual(sorted(os.listdir(d.path)),
                             sorted(os.path.basename(p) for p in made.values()))

    def test_the_picture_replaces_what_a_symlink_names(self):
        with Scratch() as d:
            os.mkdir(os.path.join(d.path, "pictures"))
            target = d.put("pictures/old.png", b"old")
            link = os.path.join(d.path, "latest.png")
            os.symlink("pictures/old.png", link)
            status, _, err = passes_within(GRAVES + ["--plot", link])
            self.assertEqual(status, 0, err)
            self.assertTrue(os.path.islink(link))
            self.assertEqual(os.readlink(link), "pictures/old.png")
            self.assertTrue(read_bytes(target).startswith(b"\x89PNG"))
            self.assertEqual(sorted(os.listdir(os.path.join(d.path, "pictures"))), ["old.png"])
            # A symlink to nothing yet: the picture appears where it points.
            os.symlink("pictures/new.png", os.path.join(d.path, "next.png"))
            status, _, err = passes_within(GRAVES + ["--plot", os.path.join(d.path, "next.png")])
            self.assertEqual(status, 0, err)
            self.assertTrue(read_bytes(os.path.join(d.path, "pictures/new.png"))
                            .startswith(b"\x89PNG"))

    def test_the_picture_over_an_input_of_the_run_is_a_usage_error(self):
        with Scratch() as d:
            elements = d.put("VISUAL.TXT", read_bytes(sample("VISUAL.TXT")))
            os.link(elements, os.path.join(d.path, "hard.png"))
            os.symlink("VISUAL.TXT", os.path.join(d.path, "soft.png"))
            os.makedirs(os.path.join(d.path, "korvel"))
            station = d.put("korvel/station.toml", "[observer]\nlatitude = 50\nlongitude = 4\n")
            window = ["--transmitter", "graves", "--from", "2006-06-26T00:00:00Z", "--days", "0.05"]
            hard = os.path.join(d.path, "hard.png")
            os.symlink(station, os.path.join(d.path, "station.png"))
            cases = [
                (["--elements", hard, "--plot", hard],
                 "--plot '%s' is the element file '%s' of this run" % (hard, hard)),
                (["--plot", "hard.png"],  # the default element file of the directory
                 "--plot 'hard.png' is the element file 'VISUAL.TXT' of this run"),
                (["--elements", "VISUAL.TXT", "--plot", "soft.png"],
                 "--plot 'soft.png' is the element file 'VISUAL.TXT' of this run"),
                (["--plot", "station.png"],
                 "--plot 'station.png' is the station file '%s'" % station),
            ]
            for args, error in cases:
                with self.subTest(args=args):
                    status, out, err = passes_within(window + args, cwd=d.path,
                                                     env={"XDG_CONFIG_HOME": d.path})
                    self.assertEqual(status, 2, err)
                    self.assertEqual(out, "")
                    self.assertEqual(err, ["korvel passes: %s (see 'korvel passes --help')" % error])
            self.assertEqual(read_bytes(elements), read_bytes(sample("VISUAL.TXT")))
            self.assertTrue(os.path.islink(os.path.join(d.path, "soft.png")))

    def test_a_symlinked_station_file_stays_a_symlink(self):
        with Scratch() as d:
            os.makedirs(os.path.join(d.path, "korvel"))
            os.makedirs(os.path.join(d.path, "dotfiles"))
            real = d.put("dotfiles/station.toml", "min_elevation = 3\n")
            link = os.path.join(d.path, "korvel", "station.toml")
            os.symlink(real, link)
            status, _, err = passes_within(["--site", "50N,4E", "--save-station"],
                                           env={"XDG_CONFIG_HOME": d.path})
            self.assertEqual(status, 0, err)
            self.assertTrue(os.path.islink(link))
            text = read_bytes(real).decode()
            self.assertIn("min_elevation = 3\n", text)
            self.assertIn("latitude = 50\n", text)
            self.assertEqual(os.listdir(os.path.join(d.path, "korvel")), ["station.toml"])
            self.assertEqual(os.listdir(os.path.join(d.path, "dotfiles")), ["station.toml"])

    def test_errors_name_the_system_cause(self):
        with Scratch() as d:
            plain = d.put("plain", "x")
            loop = os.path.join(d.path, "loop.png")
            os.symlink("loop.png", loop)
            cases = [
                (GRAVES + ["--plot", loop], 1,
                 "korvel passes: cannot write '%s': Too many levels of symbolic links" % loop),
                (GRAVES + ["--plot", os.path.join(plain, "p.png")], 1,
                 "korvel passes: cannot write '%s/p.png': Not a directory" % plain),
                (RUN + ["--track", "-1"], 2,
                 "korvel passes: --track '-1' is not a step of 0.1 to 86400 seconds "
                 "(see 'korvel passes --help')"),
                (RUN + ["--track", "-.5"], 2,
                 "korvel passes: --track '-.5' is not a step of 0.1 to 86400 seconds "
                 "(see 'korvel passes --help')"),
            ]
            for args, code, error in cases:
                with self.subTest(args=args[-2:]):
                    status, _, err = passes_within(args)
                    self.assertEqual(status, code, err)
                    self.assertEqual(err[-1], error)

    @unittest.skipUnless(IS_ROOT, "mounting a read-only file system needs root")
    def test_a_read_only_file_system_is_named(self):
        with Scratch() as d:
            mount = os.path.join(d.path, "ro")
            os.mkdir(mount)
            if subprocess.run(["mount", "-t", "tmpfs", "tmpfs", mount],
                              capture_output=True).returncode != 0:
                self.skipTest("cannot mount here")
            try:
                os.makedirs(os.path.join(mount, "korvel"))
                with open(os.path.join(mount, "korvel", "station.toml"), "w") as f:
                    f.write("min_elevation = 3\n")
                subprocess.run(["mount", "-o", "remount,ro", mount], check=True)
                status, _, err = passes_within(GRAVES + ["--plot", os.path.join(mount, "p.png")])
                self.assertEqual(status, 1, err)
                self.assertEqual(err[-1], "korvel passes: cannot write '%s/p.png': "
                                          "Read-only file system" % mount)
                status, _, err = passes_within(["--site", "1,1", "--save-station"],
                                               env={"XDG_CONFIG_HOME": mount})
                self.assertEqual(status, 1, err)
                self.assertEqual(err, ["korvel passes: cannot write %s/korvel/station.toml: "
                                       "Read-only file system" % mount])
            finally:
                subprocess.run(["umount", mount], check=True)


class StationSaveTest(unittest.TestCase):
    def test_two_saves_at_once_keep_both_changes(self):
        with Scratch() as d:
            env = dict(os.environ, XDG_CONFIG_HOME=d.path)
            path = os.path.join(d.path, "korvel", "station.toml")
            for round in range(40):
                elevation = str(round % 7)
                model = ("sgp4", "korvel")[round % 2]
                runs = [subprocess.Popen([korvel_bin(), "passes", "--save-station"] + args, env=env,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                        for args in (["--min-elevation", elevation], ["--model", model])]
                for r in runs:
                    _, err = r.communicate(timeout=30)
                    self.assertEqual(r.returncode, 0, err)
                text = read_bytes(path).decode()
                self.assertIn("min_elevation = %s\n" % elevation, text, round)
                self.assertIn('model = "%s"\n' % model, text, round)
            self.assertEqual(os.listdir(os.path.dirname(path)), ["station.toml"])

    def test_a_save_that_waits_too_long_gives_up(self):
        with Scratch() as d:
            os.makedirs(os.path.join(d.path, "korvel"))
            path = d.put("korvel/station.toml", "min_elevation = 3\n")
            held = os.open(os.path.join(d.path, "korvel"), os.O_RDONLY)
            try:
                fcntl.flock(held, fcntl.LOCK_EX)
                began = time.monotonic()
                status, out, err = passes_within(["--min-elevation", "9", "--save-station"],
                                                 env={"XDG_CONFIG_HOME": d.path})
                waited = time.monotonic() - began
            finally:
                os.close(held)
            self.assertEqual(status, 1, err)
            self.assertEqual(out, "")
            self.assertEqual(err, ["korvel passes: another run is saving the station in %s/korvel;"
                                   " gave up after 5 seconds, nothing saved" % d.path])
            self.assertGreater(waited, 4)
            self.assertEqual(read_bytes(path), b"min_elevation = 3\n")

    def test_what_a_save_writes_and_what_it_cannot_keep(self):
        with Scratch() as d:
            os.makedirs(os.path.join(d.path, "korvel"))
            path = d.put("korvel/station.toml", "min_elevation = -0.0\n[observer]\n"
                                                "latitude = -0.0\nlongitude = 4\nheight = -0\n")
            status, out, err = passes_within(["--days", "3", "--model", "sgp4", "--format", "json",
                                              "--days", "4", "--save-station"],
                                             env={"XDG_CONFIG_HOME": d.path})
            self.assertEqual(status, 0, err)
            self.assertEqual(err, ["korvel passes: note: the station file has no place for --days"
                                   " and --format; they are not saved"])
            text = read_bytes(path).decode()
            for line in ("min_elevation = 0", "latitude = 0", "height = 0", 'model = "sgp4"'):
                self.assertIn(line + "\n", text)
            self.assertNotIn("-0", text)


class MemoryTest(unittest.TestCase):
    def test_a_long_track_runs_under_a_memory_cap(self):
        # 1,500 sets of the made-up catalogue with the GRAVES track every
        # half second for three hours: about 2.5 million rows, which took
        # over 500 MB when they were kept until the end.
        with tempfile.TemporaryDirectory(prefix="korvel-passes-") as d:
            catalogue = os.path.join(d, "catalogue.tle")
            tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "make_catalogue.py")
            subprocess.run([sys.executable, tool, "--seed", "1", "--count", "1500", "--output",
                            catalogue], check=True)
            with open(os.path.join(d, "track.csv"), "wb") as out:
                env = dict(os.environ, TZ="UTC", XDG_CONFIG_HOME=CONFIG_HOME)
                done = subprocess.run(
                    ["prlimit", "--data=%d" % (150 << 20), korvel_bin(), "passes", "--site",
                     "50.8N,4.4E", "--transmitter", "graves", "--elements", catalogue, "--from",
                     "2024-01-04T00:00:00Z", "--days", "0.125", "--track", "0.5", "--threads",
                     "4"], env=env, stdout=out, stderr=subprocess.PIPE, timeout=240)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            with open(os.path.join(d, "track.csv")) as f:
                rows = sum(1 for _ in f) - 1
            self.assertGreater(rows, 1_000_000)


if __name__ == "__main__":
    unittest.main()
