"""`korvel passes` through pipes: CSV by default, the same crossings in all
three formats, the same bytes for any number of threads, the element files
it finds by itself, and the exit status and standard error of every way a
run can go wrong."""

import csv
import io
import json
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import (CSV_HEADER, SAMPLE_WINDOW, SITE, TEST_DATA, Scratch, passes, read_bytes,
                        run, sample)

VISUAL = ["--elements", sample("VISUAL.TXT")]


def csv_rows(text):
    return list(csv.DictReader(io.StringIO(text)))


class FormatsTest(unittest.TestCase):
    def test_csv_is_the_default_through_a_pipe(self):
        status, out, err = passes(SITE + VISUAL + SAMPLE_WINDOW)
        self.assertEqual(status, 0, err)
        lines = out.split("\n")
        self.assertEqual(lines[0], CSV_HEADER)
        rows = csv_rows(out)
        self.assertGreater(len(rows), 20)
        times = [r["utc"] for r in rows]
        self.assertEqual(times, sorted(times), "rows in time order")
        for r in rows:
            self.assertRegex(r["utc"], r"^2006-06-2[678]T\d\d:\d\d:\d\d\.\dZ$")
            self.assertRegex(r["local"], r"^2006-06-2[5678]T\d\d:\d\d:\d\d\.\d-04:00$")
            self.assertIn(r["beam"], ("91", "271"))
            self.assertEqual(r["fence_az"], "91.00" if r["beam"] == "91" else "271.00")
            self.assertGreater(float(r["fence_el"]), -8)
            self.assertGreater(float(r["obs_el"]), 0)
            self.assertEqual(int(r["rx_freq_hz"]), 216980000 + int(r["doppler_hz"]))
            self.assertLess(abs(int(r["doppler_hz"])), 20000)
            self.assertEqual(r["model"], "sgp4")
        # The sets' own names; the set of 25544 nearest the window (2013).
        self.assertIn("ISS (ZARYA)", {r["name"] for r in rows})

    def test_json_and_table_hold_the_same_crossings(self):
        _, out_csv, _ = passes(SITE + VISUAL + SAMPLE_WINDOW)
        status, out_json, err = passes(SITE + VISUAL + SAMPLE_WINDOW + ["--format", "json"])
        self.assertEqual(status, 0, err)
        rows = csv_rows(out_csv)
        objects = json.loads(out_json)
        self.assertEqual(len(objects), len(rows))
        for r, o in zip(rows, objects):
            self.assertEqual(list(o.keys()), list(r.keys()))
            for key, text in r.items():
                value = o[key]
                if key in ("utc", "local", "catalog", "name", "model"):
                    self.assertEqual(value, text, key)
                else:
                    self.assertIsInstance(value, (int, float), key)
                    self.assertEqual(float(text), value, key)
        status, table, err = passes(SITE + VISUAL + SAMPLE_WINDOW + ["--format", "table"])
        self.assertEqual(status, 0, err)
        lines = table.split("\n")
        self.assertTrue(lines[0].startswith("Visible fence crossings from 39.0000 N, 76.5000 W"))
        body = [l for l in lines if re.match(r"^2006-06-\d\d \d\d:\d\d:\d\d\.\d ", l)]
        self.assertEqual(len(body), len(rows))
        for line, r in zip(body, rows):
            # Local time without the offset, then the zone's abbreviation.
            self.assertTrue(line.startswith(r["local"][:21].replace("T", " ") + " EDT"), line)
            self.assertIn(" %s " % r["doppler_hz"], line)

    def test_the_same_bytes_for_any_number_of_threads(self):
        outputs = {passes(SITE + VISUAL + SAMPLE_WINDOW + ["--threads", n])[1] for n in ("1", "3", "16")}
        self.assertEqual(len(outputs), 1)

    def test_sat_and_model_and_elevation_cut(self):
        _, out, _ = passes(SITE + VISUAL + SAMPLE_WINDOW + ["--sat", "6251", "--sat", "cbers 2"])
        rows = csv_rows(out)
        self.assertEqual({r["catalog"] for r in rows}, {"06251", "28057"})
        _, out, _ = passes(SITE + VISUAL + SAMPLE_WINDOW + ["--sat", "28057", "--model", "korvel"])
        self.assertEqual({r["model"] for r in csv_rows(out)}, {"korvel"})
        _, out, _ = passes(SITE + VISUAL + SAMPLE_WINDOW + ["--min-elevation", "30"])
        rows = csv_rows(out)
        self.assertTrue(all(float(r["obs_el"]) > 30 for r in rows))


class ElementFilesTest(unittest.TestCase):
    def test_visual_txt_in_any_case_then_korvel_orb(self):
        visual = read_bytes(sample("VISUAL.TXT"))
        orb = read_bytes(sample("KORVEL.ORB"))
        with Scratch({"visual.txt": visual, "KORVEL.ORB": orb}) as d:
            status, out, err = passes(SITE + SAMPLE_WINDOW, cwd=d.path)
            self.assertEqual(status, 0, err)
            self.assertEqual({r["model"] for r in csv_rows(out)}, {"sgp4"})
        with Scratch({"KORVEL.ORB": orb}) as d:
            status, out, err = passes(SITE + SAMPLE_WINDOW, cwd=d.path)
            self.assertEqual(status, 0, err)
            rows = csv_rows(out)
            self.assertGreater(len(rows), 10)
            # Names as KORVEL.ORB holds them; its sets have no drag term.
            self.assertIn("DELTA", {r["name"] for r in rows})
            self.assertEqual({r["model"] for r in rows}, {"korvel"})
        with Scratch() as d:
            status, out, err = passes(SITE + SAMPLE_WINDOW, cwd=d.path)
            self.assertEqual(status, 1)
            self.assertEqual(out, "")
            self.assertEqual(len(err), 1)
            self.assertIn("neither VISUAL.TXT nor KORVEL.ORB", err[0])

    def test_a_broken_set_is_named_skipped_and_summarised(self):
        lines = read_bytes(sample("VISUAL.TXT")).decode().split("\r\n")
        # Line 11 is line 1 of VANGUARD 1: spoil its checksum.
        self.assertTrue(lines[10].startswith("1 00005"))
        lines[10] = lines[10][:68] + str((int(lines[10][68]) + 1) % 10)
        # And a line 2 with the wrong catalogue number for DELTA 1 DEB.
        self.assertTrue(lines[14].startswith("2 06251"))
        lines[14] = "2 06252" + lines[14][7:]
        with Scratch({"broken.txt": "\r\n".join(lines)}) as d:
            status, out, err = passes(SITE + ["--elements", "broken.txt"] + SAMPLE_WINDOW, cwd=d.path)
        self.assertEqual(status, 0, err)
        self.assertRegex(err[0], r"^korvel passes: broken\.txt:11: .*; set skipped$")
        self.assertRegex(err[1], r"^korvel passes: broken\.txt:14: .*; set skipped$")
        self.assertEqual(err[-1], "korvel passes: 2 element sets skipped (see the warnings above)")
        catalogs = {r["catalog"] for r in csv_rows(out)}
        self.assertNotIn("00005", catalogs)
        self.assertNotIn("06251", catalogs)
        self.assertIn("28057", catalogs)

    def test_a_decayed_object_ends_its_search_with_a_note(self):
        verification = read_bytes(os.path.join(TEST_DATA, "SGP4-VER.TLE")).decode()
        lines = [l for l in verification.split("\n") if l.startswith(("1 29141", "2 29141"))]
        with Scratch({"decay.txt": "".join(l[:69] + "\n" for l in lines)}) as d:
            status, out, err = passes(SITE + ["--elements", "decay.txt", "--from",
                                           "2006-06-19T06:00:00Z", "--days", "3"], cwd=d.path)
        self.assertEqual(status, 0, err)
        self.assertEqual(len(err), 1, err)
        self.assertRegex(err[0], r"^korvel passes: 29141 has decayed by 2006-06-19T\d\d:\d\d:\d\d\.\dZ; "
                                 r"its search ends there$")
        self.assertTrue(out.startswith(CSV_HEADER))

    def test_sets_out_of_date_for_the_time_range_are_counted(self):
        stale = " out of date for this time range"
        cases = [
            # The window of the sample sets of June 2006: the space station's
            # sets of 2013 and 2018 and the verification sets of other years.
            (SAMPLE_WINDOW, [], "korvel passes: 8 of the 24 element sets are" + stale),
            # The same sets seven years on: all of them.
            (["--from", "2013-11-26T12:00:00Z", "--days", "1"], ["--sat", "00005", "--sat", "28057"],
             "korvel passes: all 2 element sets are" + stale),
            # One of two, and one alone: the verb and its pronoun agree.
            (SAMPLE_WINDOW, ["--sat", "00005", "--sat", "28057"],
             "korvel passes: 1 of the 2 element sets is" + stale),
            (SAMPLE_WINDOW, ["--sat", "00005"], "korvel passes: the 1 element set is" + stale),
            # A set at its epoch: nothing.
            (SAMPLE_WINDOW, ["--sat", "28057"], None),
        ]
        for window, sats, note in cases:
            with self.subTest(window=window, sats=sats):
                status, _, err = passes(SITE + VISUAL + window + sats)
                self.assertEqual(status, 0, err)
                notes = [line for line in err if "out of date" in line]
                if note is None:
                    self.assertEqual(notes, [])
                else:
                    self.assertEqual(len(notes), 1, err)
                    self.assertTrue(notes[0].startswith(note), notes[0])
                    self.assertIn(" so %s times are far off" % ("its" if " is " in note else "their"),
                                  notes[0])
                    self.assertTrue(notes[0].endswith(": fetch fresh two-line elements, for example "
                                                      "from celestrak.org"), notes[0])


class FailuresTest(unittest.TestCase):
    def test_usage_errors_exit_2_with_one_line(self):
        cases = [
            (["passes"], "korvel passes: --site is required"),
            (["passes", "--site", "39N,76.5W", "--bogus"], "korvel passes: unknown option '--bogus'"),
            (["passes", "--site", "39N"], "korvel passes: --site '39N': give LAT,LON"),
            (["passes", "--site", "0,0", "--days", "400"], "korvel passes: --days '400' is not"),
            (["passes", "--site", "0,0", "--from", "2006-13-01"], "korvel passes: --from '2006-13-01'"),
            (["passes", "--site", "0,0", "--format", "xml"], "korvel passes: --format 'xml'"),
            (["passes", "--site", "0,0", "--threads"], "korvel passes: option '--threads' needs"),
            (["passes", "--site", "0,0", "VISUAL.TXT"], "korvel passes: unexpected argument"),
        ]
        for args, start in cases:
            with self.subTest(args=args):
                status, out, err = run(args)
                self.assertEqual(status, 2)
                self.assertEqual(out, "")
                self.assertEqual(len(err), 1, err)
                self.assertTrue(err[0].startswith(start), err[0])
                self.assertTrue(err[0].endswith("(see 'korvel passes --help')"), err[0])

    def test_a_file_that_cannot_be_read_exits_1_with_one_line(self):
        with Scratch({"good.txt": read_bytes(sample("VISUAL.TXT"))}) as d:
            status, out, err = passes(SITE + ["--elements", "good.txt", "--elements", "missing.txt"],
                                   cwd=d.path)
            self.assertEqual(status, 1)
            self.assertEqual(out, "")
            self.assertEqual(err, ["korvel passes: cannot read 'missing.txt': No such file or directory"])
            os.chmod(d.put("locked.txt", "x"), 0)
            if os.geteuid() != 0:  # root reads anything
                status, _, err = passes(SITE + ["--elements", "locked.txt"], cwd=d.path)
                self.assertEqual((status, len(err)), (1, 1))

    def test_the_propagator_path_from_the_environment(self):
        outputs = set()
        for path in ("batch", "scalar", ""):
            status, out, err = passes(SITE + VISUAL + SAMPLE_WINDOW, env={"KORVEL_PROPAGATOR": path})
            self.assertEqual(status, 0, err)
            outputs.add(out)
        self.assertEqual(len(outputs), 1)
        status, out, err = passes(SITE + VISUAL + SAMPLE_WINDOW, env={"KORVEL_PROPAGATOR": "simd"})
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, ["korvel passes: the environment variable KORVEL_PROPAGATOR 'simd' is "
                               "not a propagator: batch or scalar"])

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_a_full_disk_is_not_success(self):
        with open("/dev/full", "w") as full:
            status, _, err = passes(SITE + VISUAL + SAMPLE_WINDOW, stdout=full)
        self.assertEqual(status, 1)
        self.assertTrue(err[-1].startswith("korvel passes: cannot write the output: "), err)


if __name__ == "__main__":
    unittest.main()
