"""The made-up catalogue of the benchmarks is in the standard two-line
layout: every line 69 columns with its checksum, and another reader of the
format (python3-sgp4) takes every set and propagates it over the window."""

import os
import subprocess
import sys
import unittest

from sgp4.api import Satrec, jday

TOOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "tools")


def catalogue(count, seed):
    return subprocess.run([sys.executable, os.path.join(TOOLS, "make_catalogue.py"), "--count",
                           str(count), "--seed", str(seed)], check=True, capture_output=True,
                          text=True).stdout.splitlines()


def checksum(line):
    return sum(int(c) if c.isdigit() else c == "-" for c in line[:68]) % 10


class MadeCatalogue(unittest.TestCase):
    def test_every_set_is_standard_and_read_by_another_reader(self):
        for seed in (1, 7):
            lines = catalogue(2000, seed)
            self.assertEqual(len(lines), 6000)
            for name, line1, line2 in zip(lines[0::3], lines[1::3], lines[2::3]):
                with self.subTest(seed=seed, set=name):
                    for n, line in ((1, line1), (2, line2)):
                        self.assertEqual(len(line), 69)
                        self.assertEqual(line[0], str(n))
                        self.assertEqual(int(line[68]), checksum(line))
                    # The drag fields in their columns: the second derivative
                    # 45-52, the drag term 54-61, each after a blank.
                    self.assertEqual(line1[43], " ")
                    self.assertEqual(line1[52], " ")
                    self.assertRegex(line1[44:52], r"^[ -]\d{5}[-+]\d$")
                    self.assertRegex(line1[53:61], r"^[ -]\d{5}[-+]\d$")
                    satellite = Satrec.twoline2rv(line1, line2)
                    self.assertEqual(satellite.error, 0)
                    # 2024-01-04, the start of the benchmark's window.
                    error, position, _ = satellite.sgp4(*jday(2024, 1, 4, 0, 0, 0))
                    self.assertEqual(error, 0, name)
                    self.assertGreater(sum(x * x for x in position) ** 0.5, 6378)


if __name__ == "__main__":
    unittest.main()
