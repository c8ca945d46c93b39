"""`korvel passes` against the faults of the machine around it: special files
where it reads and writes (FIFOs, device nodes and sockets made in a scratch
folder, never the system's), symlinks, oversized and hostile files, two
saves at once, a read-only file system and a memory cap."""

import fcntl
import os
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import CONFIG_HOME, Scratch, korvel_bin, passes, read_bytes, sample  # noqa: E402

SAMPLE = ["--elements", sample("VISUAL.TXT"), "--from", "2006-06-26T00:00:00Z"]
RUN = ["--site", "39N,76.5W"] + SAMPLE + ["--days", "0.05"]
GRAVES = ["--transmitter", "graves", "--site", "50.8N,4.4E"] + SAMPLE + ["--days", "0.05"]
IS_ROOT = os.geteuid() == 0


def passes_within(args, seconds=30, env=None, cwd=None):
    """Like passes(), but a hang fails the test instead of holding it."""
    env = dict(dict(os.environ, TZ="UTC", LANG="C.UTF-8", XDG_CONFIG_HOME=CONFIG_HOME), **(env or {}))
    done = subprocess.run([korvel_bin(), "passes"] + args, env=env, cwd=cwd, capture_output=True,
                          timeout=seconds)
    return done.returncode, done.stdout.decode(), [l for l in done.stderr.decode().split("\n") if l]


def special_files(d):
    """Name -> path of a FIFO, a socket, a directory and (as root) a copy of
    /dev/null's device numbers, all inside the scratch folder `d`."""
    made = {}
    made["fifo"] = os.path.join(d.path, "fifo")
    os.mkfifo(made["fifo"])
    made["directory"] = os.path.join(d.path, "directory")
    os.mkdir(made["directory"])
    made["socket"] = os.path.join(d.path, "socket")
    with socket.socket(socket.AF_UNIX) as s:
        s.bind(made["socket"])  # the socket file stays after the close
    if IS_ROOT:
        made["device"] = os.path.join(d.path, "null")
        os.mknod(made["device"], 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    return made


def reason_of(kind):
    return "Is a directory" if kind == "directory" else "not a regular file"


class ReadsTest(unittest.TestCase):
    def test_an_element_file_that_is_no_regular_file_is_refused_at_once(self):
        with Scratch() as d:
            for kind, path in special_files(d).items():
                with self.subTest(kind=kind):
                    status, out, err = passes_within(["--site", "39N,76.5W", "--elements", path])
                    self.assertEqual(status, 1, err)
                    self.assertEqual(out, "")
                    self.assertEqual(err, ["korvel passes: cannot read '%s': %s"
                                           % (path, reason_of(kind))])

    def test_an_element_file_far_larger_than_any_catalogue_is_refused(self):
        with Scratch() as d:
            path = os.path.join(d.path, "sparse.tle")
            with open(path, "wb") as f:
                f.truncate(8 << 30)  # 8 GB of nothing, taking no disk
            status, out, err = passes_within(["--site", "39N,76.5W", "--elements", path])
            self.assertEqual(status, 1, err)
            self.assertEqual(err, ["korvel passes: cannot read '%s': over 256 MB" % path])

    def test_a_station_file_that_is_no_regular_file_is_refused(self):
        with Scratch() as d:
            specials = special_files(d)
            os.makedirs(os.path.join(d.path, "korvel"))
            station = os.path.join(d.path, "korvel", "station.toml")
            cases = dict(specials)
            if IS_ROOT:
                zero = os.path.join(d.path, "zero")
                os.mknod(zero, 0o666 | stat.S_IFCHR, os.makedev(1, 5))
                cases["link to a copy of /dev/zero"] = zero
            for kind, target in cases.items():
                with self.subTest(kind=kind):
                    if os.path.lexists(station):
                        os.unlink(station)
                    os.symlink(target, station)
                    for args in (RUN, ["--site", "1,1", "--save-station"]):
                        status, _, err = passes_within(args, env={"XDG_CONFIG_HOME": d.path})
                        self.assertEqual(status, 1, err)
                        self.assertEqual(err, ["korvel passes: %s: cannot be read: %s"
                                               % (station, reason_of(kind))])
                    self.assertTrue(os.path.islink(station))

    def test_a_hostile_station_file_is_refused_before_it_is_parsed(self):
        transmitter = ('[[transmitter]]\nname = "t%d"\nlatitude = 1\nlongitude = 1\n'
                       'frequency_hz = 1e8\nkind = "sector"\nazimuth_from = 0\nazimuth_to = 90\n'
                       'elevation_from = 0\nelevation_to = 90\n')
        cases = [
            ("a = 1\n" + ".".join(["k"] * 50000) + " = 1\n",
             ":2: a key of more than 8 dotted parts"),
            ("x = " + "[" * 5000 + "]" * 5000 + "\n", ":1: nested deeper than 8 levels"),
            ("x = " + "{a=" * 5000 + "1" + "}" * 5000 + "\n", ":1: nested deeper than 8 levels"),
            ("# " + "x" * (1 << 20) + "\n", ": cannot be read: over 1 MB"),
            # Dots and brackets in strings and comments are text.
            ('[observer]\nname = "a.b.c.d.e.f.g.h.i.j [[[[[[[[[["\nlatitude = 1\n'
             "longitude = 1 # .........[[[[[[[[[[\n", None),
            ("[observer]\nname = '''\n" + "." * 20 + "\n'''\nlatitude = 1\nlongitude = 1\n", None),
            # Thousands of transmitters, as many as the size allows, are read.
            ("".join(transmitter % i for i in range(5000)) + "[observer]\nlatitude = 1\n"
             "longitude = 1\n", None),
        ]
        for text, error in cases:
            with self.subTest(text=text[:60]), Scratch() as d:
                os.makedirs(os.path.join(d.path, "korvel"))
                path = d.put("korvel/station.toml", text)
                status, out, err = passes_within(["--list-transmitters"],
                                                 env={"XDG_CONFIG_HOME": d.path})
                if error is None:
                    self.assertEqual(status, 0, err)
                else:
                    self.assertEqual(status, 1, err)
                    self.assertEqual(err, ["korvel passes: " + path + error])


class WritesTest(unittest.TestCase):
    def test_the_picture_never_goes_over_a_special_file(self):
        with Scratch() as d:
            made = special_files(d)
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
            cases = [
                (["--elements", elements, "--plot", elements],
                 "--plot '%s' is the element file '%s' of this run" % (elements, elements)),
                (["--plot", "hard.png"],  # the default element file of the directory
                 "--plot 'hard.png' is the element file 'VISUAL.TXT' of this run"),
                (["--elements", "VISUAL.TXT", "--plot", "soft.png"],
                 "--plot 'soft.png' is the element file 'VISUAL.TXT' of this run"),
                (["--plot", station], "--plot '%s' is the station file '%s'" % (station, station)),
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
            cases = [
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
