"""`korvel flag` on a synthetic meteor detector log, through pipes: an event
at a lit moment of the space station's echo, one on the Moon's echo, meteors
at moments nothing is lit or at another frequency; every line written back
with the three columns added, and the faults of a log named."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from passes_run import Scratch, passes, run, sample  # noqa: E402
from transmitter_runs import GRAVES, rows  # noqa: E402

SITE = ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements", sample("VISUAL.TXT")]


def lit_row(args):
    """The first lit moment of a track."""
    status, out, err = passes(args + ["--format", "csv", "--track"])
    assert status == 0, err
    return next(r for r in rows(out) if r["lit"] == "1")


class FlagTest(unittest.TestCase):
    def test_satellite_moon_and_meteor_events(self):
        iss = lit_row(GRAVES + ["--sat", "25544"])
        moon = lit_row(GRAVES[:4] + ["--sat", "moon", "--from", "2006-06-26T16:30:00Z",
                                     "--days", "0.01"])
        iss_rf = 143050000 + int(iss["doppler_hz"])
        moon_tone = 1000 + int(moon["doppler_hz"])  # USB, dial 1 kHz below the carrier
        log = ("# Meteor detector, Brussels\r\n"
               "Date,Time,Peak Freq,SNR\r\n"
               "%s,%s,%d,21\r\n" % (iss["utc"][:10], iss["utc"][11:-1], iss_rf) +
               "%s,%s,%d,9\r\n" % (moon["utc"][:10], moon["utc"][11:-1], moon_tone) +
               "2006-06-26,03:00:00.0,1200,6\r\n"      # a meteor: nothing lit then
               "%s,%s,%d,7\r\n" % (iss["utc"][:10], iss["utc"][11:-1], iss_rf + 900) +
               "\r\n")
        with Scratch() as d:
            d.put("events.csv", log)
            args = ["flag", os.path.join(d.path, "events.csv")] + SITE + [
                "--moon", "--dial", "143049000", "--no-station"]
            status, out, err = run(args, zone="UTC")
            self.assertEqual(status, 0, err)
            lines = out.split("\r\n")
            self.assertEqual(lines[0], "# Meteor detector, Brussels")
            self.assertEqual(lines[1], "Date,Time,Peak Freq,SNR,korvel_source,korvel_name,"
                                       "korvel_doppler_hz")
            self.assertEqual(lines[2], log.split("\r\n")[2] + ",25544,ISS (ZARYA),%s" % iss["doppler_hz"])
            self.assertEqual(lines[3], log.split("\r\n")[3] + ",MOON,Moon,%s" % moon["doppler_hz"])
            self.assertTrue(lines[4].endswith(",6,,,"), lines[4])
            # The station's echo at that moment, but 900 Hz off: a meteor.
            self.assertTrue(lines[5].endswith(",7,,,"), lines[5])
            self.assertEqual(lines[6:], ["", ""])

            # Without a frequency column, the moment alone decides; a named
            # column of Unix seconds.
            t = (int(iss["utc"][11:13]) * 3600 + int(iss["utc"][14:16]) * 60 +
                 float(iss["utc"][17:-1]) + 1151280000)
            quiet = 1151301600  # 06:00 UTC, between the windows
            d.put("plain.csv", "unix,count\n%.1f,1\n%.1f,1\n" % (t, quiet))
            status, out, err = run(["flag", os.path.join(d.path, "plain.csv"), "--time-column",
                                    "unix", "--time-tolerance", "0.2"] + SITE + ["--no-station"])
            self.assertEqual(status, 0, err)
            flagged = out.split("\n")
            self.assertTrue(flagged[1].endswith(",1,25544,ISS (ZARYA),%s" % iss["doppler_hz"]), flagged)
            self.assertTrue(flagged[2].endswith(",1,,,"), flagged)

            # Faults of the log and of the options.
            d.put("bad.csv", "utc,freq\n2006-06-26T03:00:00Z,loud\n")
            status, _, err = run(["flag", os.path.join(d.path, "bad.csv")] + SITE)
            self.assertEqual(status, 1)
            self.assertTrue(err[-1].startswith("korvel flag: ") and
                            err[-1].endswith("bad.csv:2: 'loud' is not a frequency in Hz"), err)
        for args, text in (([], "no event log given"),
                           (["x.csv", "--track"], "--track does not belong to korvel flag"),
                           (["x.csv", "--time-tolerance", "-1"], "--time-tolerance '-1' is not")):
            status, _, err = run(["flag"] + args + SITE)
            self.assertEqual(status, 2, args)
            self.assertIn(text, err[0])
        status, out, _ = run(["flag", "--help"])
        self.assertEqual(status, 0)
        self.assertIn("korvel_source", out)


if __name__ == "__main__":
    unittest.main()
