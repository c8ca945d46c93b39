"""Nothing missed, nothing added: the catalogue search over 7 days, for the
fence and for graves, gives the same rows as a reference search with a
tenth of the step and bisection (tests/tools/reference_search.cpp). The
catalogue is made-up (tools/make_catalogue.py, seed 3): 3,000 sets for the
fence and 2,000 for graves, to keep the test near 20 s."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "tools")
START = 1704326400  # 2024-01-04T00:00:00Z, the catalogue's window
THREADS = str(max(1, min(8, os.cpu_count() or 1)))
SUMMARY = re.compile(r"^rows (\d+) reference (\d+) missed (\d+) extra (\d+)$")


def compare(catalogue, transmitter, latitude, longitude):
    out = subprocess.run([os.environ["KORVEL_TOOL_reference_search"], catalogue, str(START), "7",
                          transmitter, str(latitude), str(longitude), THREADS],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    match = SUMMARY.match(out[0])
    assert match, out[:5]
    return [int(x) for x in match.groups()], out[1:]


class CatalogueAgainstReference(unittest.TestCase):
    def test_the_same_rows_as_the_reference(self):
        with tempfile.TemporaryDirectory() as d:
            for transmitter, count, site, least in (("fence", 3000, (39, -76.5), 50000),
                                                    ("graves", 2000, (50.8, 4.4), 40000)):
                catalogue = os.path.join(d, "%d.tle" % count)
                if not os.path.exists(catalogue):
                    subprocess.run([sys.executable, os.path.join(TOOLS, "make_catalogue.py"),
                                    "--seed", "3", "--count", str(count), "--output", catalogue],
                                   check=True)
                with self.subTest(transmitter=transmitter):
                    (rows, reference, missed, extra), lines = compare(catalogue, transmitter,
                                                                      *site)
                    self.assertEqual((missed, extra), (0, 0), lines[:20])
                    self.assertGreater(rows, least)
                    # The reference may only miss windows shorter than its step.
                    self.assertLessEqual(reference, rows)
                    if transmitter == "fence":
                        self.assertEqual(rows, reference)


if __name__ == "__main__":
    unittest.main()
