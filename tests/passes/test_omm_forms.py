"""`korvel passes` over one set of objects given as two-line text and as
OMM in CSV, JSON, XML and KVN, written with python3-sgp4's exporter from
the verification sets and from python3-sgp4's own OMM samples: the same
rows, six-digit catalogue numbers (Alpha-5 in the two-line file) included;
and the exit status of files that hold no usable set."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "tools"))
from passes_run import SITE, TEST_DATA, Scratch, passes  # noqa: E402

import make_omm  # noqa: E402
import sgp4  # noqa: E402
from sgp4 import exporter, omm  # noqa: E402
from sgp4.api import Satrec  # noqa: E402
from sgp4.io import compute_checksum  # noqa: E402

SAMPLES = os.path.dirname(sgp4.__file__)
# Sets given numbers above 99999: the two-line file writes them as Alpha-5.
SIX_DIGITS = {6251: 115544, 8195: 339999, 9880: 100000}
ALPHA5 = "ABCDEFGHJKLMNPQRSTUVWXYZ"


def alpha5(number):
    if number < 100000:
        return "%05d" % number
    return ALPHA5[number // 10000 - 10] + "%04d" % (number % 10000)


def with_number(line, number):
    line = line[:2] + alpha5(number) + line[7:68]
    return line + str(compute_checksum(line))


def verification_sets():
    """(name, line 1, line 2) of the verification sets python3-sgp4 can
    export, renumbered as SIX_DIGITS says."""
    out = []
    for name, line1, line2 in make_omm.two_line_sets(os.path.join(TEST_DATA, "SGP4-VER.TLE")):
        line1, line2 = line1[:69], line2[:69]
        if any(l[68:69] != str(compute_checksum(l[:68])) for l in (line1, line2)):
            continue  # the two-line file's warning would be the only difference
        satrec = Satrec.twoline2rv(line1, line2)
        try:
            exporter.export_omm(satrec, "x")
            exporter.export_tle(satrec)
        except (ValueError, IndexError):
            continue
        if satrec.satnum in SIX_DIGITS:
            line1 = with_number(line1, SIX_DIGITS[satrec.satnum])
            line2 = with_number(line2, SIX_DIGITS[satrec.satnum])
        out.append(("SET %d" % len(out), line1, line2))
    return out


def sample_sets():
    """The sets of python3-sgp4's sample_omm.csv and .xml as two lines."""
    out = []
    with open(os.path.join(SAMPLES, "sample_omm.csv")) as f:
        fields = list(omm.parse_csv(f))
    with open(os.path.join(SAMPLES, "sample_omm.xml")) as f:
        fields += list(omm.parse_xml(f))
    for i, record in enumerate(fields):
        satrec = Satrec()
        omm.initialize(satrec, record)
        line1, line2 = exporter.export_tle(satrec)
        out.append((record["OBJECT_NAME"] + " %d" % i, line1, line2))
    return out


class OmmFormsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Scratch()
        sets = verification_sets() + sample_sets()
        text = "".join("%s\r\n%s\r\n%s\r\n" % s for s in sets)
        cls.files = {"tle": cls.scratch.put("sets.tle", text)}
        records = make_omm.records(cls.files["tle"])
        for form, writer in make_omm.WRITERS.items():
            cls.files[form] = cls.scratch.put("sets." + form, writer(records))
        cls.count = len(sets)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.__exit__(None, None, None)

    def run_forms(self, window, extra=()):
        """Standard output and error of each form, file names taken out."""
        results = {}
        for form, path in self.files.items():
            status, out, err = passes(SITE + window + ["--format", "csv", "--threads", "2",
                                                       "--elements", path] + list(extra))
            self.assertEqual(status, 0, (form, err))
            results[form] = (out, [l.replace(path, "FILE") for l in err])
        return results

    def test_every_form_gives_the_same_rows(self):
        self.assertGreater(self.count, 25)
        for window in (["--from", "2006-06-25T00:00:00Z", "--days", "1"],
                       ["--from", "2020-10-13T00:00:00Z", "--days", "2"]):
            results = self.run_forms(window)
            out, err = results["tle"]
            self.assertGreater(out.count("\n"), 20)
            for form, result in results.items():
                self.assertEqual(result, (out, err), form)
        # The six-digit numbers are printed whole, never as Alpha-5.
        out = self.run_forms(["--from", "2006-06-25T00:00:00Z", "--days", "1"])["csv"][0]
        self.assertIn(",115544,", out)
        self.assertNotIn(",B5544,", out)

    def test_a_number_in_any_form_names_the_object(self):
        window = ["--from", "2006-06-25T00:00:00Z", "--days", "1"]
        by_number = self.run_forms(window, ["--sat", "115544"])
        self.assertIn(",115544,", by_number["tle"][0])
        self.assertEqual(self.run_forms(window, ["--sat", "B5544"]), by_number)
        for form in self.files:
            self.assertEqual(by_number[form][0], by_number["tle"][0], form)

    def test_sets_of_another_propagator_and_files_without_sets(self):
        records = make_omm.records(self.files["tle"])[:3]
        records[1]["EPHEMERIS_TYPE"] = 4
        records[2]["MEAN_ELEMENT_THEORY"] = "DSST"
        with Scratch() as s:
            mixed = s.put("mixed.json", make_omm.json_text(records))
            status, out, err = passes(SITE + ["--from", "2006-06-25T00:00:00Z", "--elements", mixed])
            self.assertEqual(status, 0, err)
            self.assertRegex(err[0], r"mixed\.json:\d+: object 2, NORAD_CAT_ID \d+: EPHEMERIS_TYPE 4 "
                             "is an element set of another propagator, not SGP4; set skipped$")
            self.assertRegex(err[1], r"mixed\.json:\d+: object 3, NORAD_CAT_ID \d+: "
                             "MEAN_ELEMENT_THEORY \"DSST\" is not SGP4; set skipped$")
            self.assertEqual(err[-1], "korvel passes: 2 element sets skipped (see the warnings above)")
            for name, data, holds in (
                    ("page.txt", "<html><head><title>Not found</title></head></html>\n",
                     "the first line looks like HTML (a web page, not element sets)"),
                    ("empty.csv", "", "the file is empty"),
                    ("broken.xml", "<ndm><omm>", None)):
                path = s.put(name, data)
                status, out, err = passes(SITE + ["--elements", path])
                self.assertEqual(status, 1, (name, err))
                self.assertEqual(out, "")
                if holds:
                    self.assertEqual(err, ["korvel passes: '%s': no element set: %s" % (path, holds)])
                else:
                    self.assertIn("no element set", err[-1])
            status, out, err = passes(SITE + ["--elements", mixed, "--sat", "99"])
            self.assertEqual((status, out), (1, ""))
            self.assertTrue(err[-1].startswith("korvel passes: no element set matches --sat '99'; "
                                           "the nearest names: "), err[-1])


if __name__ == "__main__":
    unittest.main()
