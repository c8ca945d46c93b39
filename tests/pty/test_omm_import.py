"""The interactive import of an OMM file in a real pseudo-terminal: a CSV
file written by python3-sgp4's exporter refreshes KORVEL.ORB exactly as the
two-line file it was made from does, an object above 99999 kept as Alpha-5
in the element file, and the scan shows each record as its two lines."""

import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
from korvel_pty import FIRST_PROMPT, MENU_PROMPT, Session  # noqa: E402

import make_omm  # noqa: E402

SATELLITE_PROMPT = "Select visible Satellite if not ISS? "
FILE_PROMPT = "Enter name of NASA 2-line-element.TXT file to search? "
SAVE_PROMPT = "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? "

# Fresh sets for two slots of the sample element file: the space station,
# and the Delta debris renumbered 115544 (B5544 in a two-line set).
FRESH = ("ISS (ZARYA)\r\n"
         "1 25544U 98067A   18184.80969102  .00001614  00000-0  31745-4 0  9993\r\n"
         "2 25544  51.6414 295.8524 0003435 262.6267 204.2868 15.54005638121106\r\n"
         "DELTA 1 DEB\r\n"
         "1 B5544U 62025E   06177.82412014  .00008885  00000-0  12808-3 0  3980\r\n"
         "2 B5544  58.0579  55.0425 0030035 139.1568 221.1854 15.56387291  6780\r\n")


def sample_orb_with_alpha5():
    with open(os.path.join(os.environ["KORVEL_SOURCE_DATA"], "KORVEL.ORB"), "rb") as f:
        orb = f.read()
    return orb.replace(b"Catalog number:  06251", b"Catalog number:  B5544")


def imported(file_name, data):
    """KORVEL.ORB after an import of `data` as `file_name`, and the screen
    lines shown during the scan."""
    with Session(files={"KORVEL.ORB": sample_orb_with_alpha5(), file_name: data}) as s:
        orb = os.path.join(s.work, "KORVEL.ORB")
        before = os.stat(orb).st_mtime_ns
        s.wait_for_prompt(FIRST_PROMPT)
        for _ in range(4):
            s.answer()
        s.answer("Y")
        s.wait_for_prompt(MENU_PROMPT)
        s.answer()
        s.wait_for_prompt(SATELLITE_PROMPT)
        s.answer()
        s.wait_for_prompt(FILE_PROMPT)
        s.answer(file_name)
        s.wait_for_prompt(SAVE_PROMPT)
        shown = [line.rstrip() for line in s.history() + s.display()]
        s.answer()
        deadline = time.time() + 10
        while os.stat(orb).st_mtime_ns == before and time.time() < deadline:
            s.pump()
        with open(orb, "rb") as f:
            return f.read(), shown


class OmmImport(unittest.TestCase):
    def test_csv_refreshes_the_element_file_as_the_two_line_file_does(self):
        with open(os.path.join(os.environ.get("TMPDIR", "/tmp"), "korvel-omm-%d.tle" % os.getpid()),
                  "w", newline="") as f:
            f.write(FRESH)
            tle_path = f.name
        try:
            csv = make_omm.csv_text(make_omm.records(tle_path)).encode()
        finally:
            os.remove(tle_path)
        from_tle, tle_screen = imported("FRESH.TXT", FRESH.encode())
        from_csv, csv_screen = imported("fresh.csv", csv)
        self.assertEqual(from_csv, from_tle)
        self.assertNotEqual(from_tle, sample_orb_with_alpha5())
        text = from_csv.decode()
        self.assertIn("Catalog number:  B5544\r\nEpoch time:      06177.82412014\r\n", text)
        self.assertIn("Catalog number:  25544\r\nEpoch time:      18184.80969102\r\n", text)
        # The scan shows the records as the two-line sets they would be.
        for line in FRESH.split("\r\n")[:6]:
            if line.startswith(("1 ", "2 ")):
                self.assertIn(line[:68], "\n".join(csv_screen))
                self.assertIn(line[:68], "\n".join(tle_screen))


if __name__ == "__main__":
    unittest.main()
