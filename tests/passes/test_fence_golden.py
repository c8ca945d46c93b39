"""The fence run of `korvel passes` prints, byte for byte, what it printed
before transmitters other than the fence were known: one day of the sample
file in every format (with the note on the set that cannot be propagated),
the model of the program's own, and an empty run.

The files in golden/ were written by the fence-only program, and written
again when the Earth came to be turned by UT1 (UT1-UTC was +0.2 s then:
times moved by up to 0.3 s, ranges by 0.1 km, a few Doppler shifts by
1 Hz), and once more when the Doppler of deep-space objects came to be
the rate of their positions (SL-6 R/B(2), 26 days old, by 70 to 204 Hz).
Rewrite them
only on purpose: KORVEL_WRITE_GOLDEN=1 writes what the program prints now."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import passes, sample

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
DAY = ["--site", "39N,76.5W,120", "--elements", sample("VISUAL.TXT"),
       "--from", "2006-06-26T00:00:00Z", "--days", "1"]

CASES = [
    ("fence_day.csv", DAY + ["--format", "csv"]),
    ("fence_day.json", DAY + ["--format", "json"]),
    ("fence_day.table", DAY + ["--format", "table"]),
    ("fence_korvel_model.csv", DAY + ["--format", "csv", "--model", "korvel", "--sat", "25544",
                                      "--sat", "VANGUARD 1"]),
    ("fence_none.table", DAY + ["--format", "table", "--sat", "00005", "--min-elevation", "89"]),
    ("fence_none.json", DAY + ["--format", "json", "--sat", "00005", "--min-elevation", "89"]),
]


def golden_path(name):
    return os.path.join(GOLDEN, name)


class FenceGoldenTest(unittest.TestCase):
    def test_fence_output_is_unchanged(self):
        for name, args in CASES:
            with self.subTest(case=name):
                status, out, err = passes(args)
                self.assertEqual(status, 0, err)
                printed = out + "".join("stderr: %s\n" % line for line in err)
                if os.environ.get("KORVEL_WRITE_GOLDEN"):
                    with open(golden_path(name), "w", newline="") as f:
                        f.write(printed)
                with open(golden_path(name), newline="") as f:
                    self.assertEqual(printed, f.read())


if __name__ == "__main__":
    unittest.main()
