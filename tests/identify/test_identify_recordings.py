"""`korvel identify` on recordings of every kind the generator writes: the
readers (WAV audio in both sidebands, WAV IQ, cu8, cs8, cs16, cf32), the
file names of the SDR programs (with and without a zone), SDR#'s metadata
chunk, and a recording split over two files. Every echoed window must be
named, none left out of the recording, no meteor named as an object, the
carrier's offset measured within 2 Hz and the meteors found; also when the
echoes are heard a dwell at a time, as from a stepping beam."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from identify_run import HEADER, Workspace, rows_of, utc_seconds

# name, generator options, seconds
CASES = [
    ("sdrsharp-af-usb", ["--names", "sdrsharp", "--dial", "143045000"], 600),
    ("hdsdr-af-lsb-float", ["--names", "hdsdr", "--mode", "lsb", "--dial", "143055000",
                            "--bits", "32", "--rate", "22050", "--carrier-offset", "-23"], 300),
    ("sdrsharp-iq-wav", ["--names", "sdrsharp", "--kind", "iq", "--rate", "48000",
                         "--dial", "143049000"], 300),
    ("hdsdr-rf-wav", ["--names", "hdsdr", "--kind", "iq", "--rate", "32000",
                      "--dial", "143051000", "--carrier-offset", "11"], 300),
    ("gqrx-cf32-local", ["--names", "gqrx", "--kind", "iq", "--format", "cf32", "--rate", "48000",
                         "--dial", "143048000"], 300),
    ("gqrx-af-local", ["--names", "gqrx", "--dial", "143046000", "--rate", "24000"], 300),
    ("rtl-cu8", ["--names", "rtl", "--kind", "iq", "--format", "cu8", "--rate", "96000",
                 "--dial", "143040000", "--carrier-offset", "-61"], 300),
    ("rtl-cs8", ["--names", "rtl", "--kind", "iq", "--format", "cs8", "--rate", "48000",
                 "--dial", "143052000"], 300),
    ("rtl-cs16", ["--names", "rtl", "--kind", "iq", "--format", "cs16", "--rate", "48000",
                  "--dial", "143050500"], 300),
    ("sdrpp-audio-local", ["--names", "sdrpp", "--dial", "143046000"], 300),
    ("sdrpp-baseband", ["--names", "sdrpp", "--kind", "iq", "--rate", "40000",
                        "--dial", "143049500"], 300),
    ("plain-auxi", ["--names", "plain", "--kind", "iq", "--rate", "48000",
                    "--dial", "143049000"], 300),
    ("split-two", ["--names", "sdrsharp", "--dial", "143045000", "--split", "2"], 600),
    ("stepping-beam", ["--names", "sdrsharp", "--dial", "143045000", "--steps"], 300),
]


class RecordingsIdentified(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Workspace()

    @classmethod
    def tearDownClass(cls):
        cls.work.close()

    def check(self, manifest, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(HEADER + "\n"), result.stdout[:200])
        rows = rows_of(result.stdout)
        times = [utc_seconds(r["start_utc"]) for r in rows]
        self.assertEqual(times, sorted(times), "rows in time order")
        named = {r["catalog"] for r in rows if r["kind"] == "object"}
        echoed = {e["catalog"] for e in manifest["echoed"]}
        self.assertTrue(echoed, "the recording holds echoes")
        self.assertEqual(named, echoed, result.stdout)
        if manifest["carrier_offset_hz"] is None:
            self.assertIn("no carrier line found (the nominal frequency used)", result.stderr)
            carrier = next(r for r in rows if r["kind"] == "carrier")
            self.assertEqual((carrier["snr_db"], carrier["freq_offset_hz"]), ("", ""))
        else:
            carriers = [r for r in rows if r["kind"] == "carrier" and r["freq_offset_hz"]]
            self.assertAlmostEqual(float(carriers[0]["freq_offset_hz"]),
                                   manifest["carrier_offset_hz"], delta=2)
        meteors = [utc_seconds(r["start_utc"]) for r in rows if r["kind"] == "meteor"]
        found = [m for m in manifest["meteors"]
                 if any(abs(t - m["start"]) < 0.6 for t in meteors)]
        self.assertGreaterEqual(len(found), 0.8 * len(manifest["meteors"]), result.stdout)
        for r in rows:
            if r["kind"] == "object":
                start = utc_seconds(r["start_utc"])
                for m in manifest["meteors"]:
                    self.assertFalse(abs(start - m["start"]) < 0.3 and
                                     utc_seconds(r["end_utc"]) - start < 2, r)
        self.assertIn("heard %d of" % len(echoed), result.stderr)
        return rows

    def test_every_kind_of_recording(self):
        for name, options, seconds in CASES:
            with self.subTest(name):
                manifest = self.work.record(name, *options, "--seed", "7", seconds=seconds)
                self.assertEqual(len(manifest["files"]), 2 if "--split" in options else 1)
                mode = ["--mode", "lsb"] if "lsb" in options else []
                result = self.work.identify(manifest["files"], "--format", "csv", *mode)
                rows = self.check(manifest, result)
                local = "local" in name or "gqrx" in name or "sdrpp" in name
                self.assertEqual("no zone; taken as local time" in result.stderr, local,
                                 result.stderr)
                if manifest["aircraft"]:
                    a = manifest["aircraft"]
                    unknown = [r for r in rows if r["kind"] == "unknown"
                               and a["start"] - 1 <= utc_seconds(r["start_utc"]) <= a["end"]]
                    self.assertTrue(unknown, "the aircraft's trace is an unknown trace")

    def test_without_a_carrier_the_nominal_frequency(self):
        manifest = self.work.record("no-carrier", "--dial", "143045000", "--no-carrier",
                                    "--carrier-offset", "0", "--seed", "5", seconds=300)
        self.check(manifest, self.work.identify(manifest["files"], "--format", "csv"))

    def test_split_files_in_any_order(self):
        manifest = self.work.record("split-order", "--names", "hdsdr", "--dial", "143045000",
                                    "--split", "2", "--seed", "3", seconds=400)
        result = self.work.identify(list(reversed(manifest["files"])), "--format", "csv")
        self.check(manifest, result)


if __name__ == "__main__":
    unittest.main()
