"""`korvel passes` reads only regular files, of bounded size and shape: FIFOs,
sockets, directories and device nodes made in a scratch folder as element
and station files, an 8 GB sparse file, and station files built to
overflow the TOML library's stack."""

import os
import stat
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import Scratch  # noqa: E402
from special_files import IS_ROOT, RUN, passes_within, reason_of, special_files  # noqa: E402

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


if __name__ == "__main__":
    unittest.main()
