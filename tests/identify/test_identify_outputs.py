"""`korvel identify`'s outputs on one generated recording: CSV, JSON with
the same keys and values, the table, the picture; and the recordings it
refuses: each ends with one line naming the file and status 1, with nothing
on standard output and no picture."""

import json
import os
import shutil
import struct
import sys
import unittest

import png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from identify_run import HEADER, ROOT, Workspace, rows_of


def wav_bytes(rate, frames, channels=1):
    data = bytes(2 * channels * frames)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * 2 * channels, 2 * channels, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" + b"fmt " +
            struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)


class Outputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Workspace()
        cls.manifest = cls.work.record("outputs", "--dial", "143045000", "--seed", "11")
        cls.files = cls.manifest["files"]

    @classmethod
    def tearDownClass(cls):
        cls.work.close()

    def test_csv_json_and_table_hold_the_same_rows(self):
        csv_run = self.work.identify(self.files, "--format", "csv")
        json_run = self.work.identify(self.files, "--format", "json")
        table_run = self.work.identify(self.files, "--format", "table")
        for run in (csv_run, json_run, table_run):
            self.assertEqual(run.returncode, 0, run.stderr)
        rows = rows_of(csv_run.stdout)
        items = json.loads(json_run.stdout)
        self.assertEqual(len(items), len(rows))
        for row, item in zip(rows, items):
            self.assertEqual(list(item), HEADER.split(","))
            for key, text in row.items():
                value = item[key]
                if text == "":
                    self.assertIn(value, (None, ""), key)
                elif isinstance(value, str):
                    self.assertEqual(value, text, key)
                else:
                    self.assertAlmostEqual(value, float(text), places=6, msg=key)
        echoed = {e["catalog"] for e in self.manifest["echoed"]}
        for catalog in echoed:
            line = next(l for l in table_run.stdout.splitlines() if " %s " % catalog in l)
            self.assertIn("object", line)
        self.assertIn("Kind", table_run.stdout)
        self.assertEqual(csv_run.stderr, json_run.stderr)

    def test_picture_of_the_recording(self):
        picture = os.path.join(self.work.path, "trace.png")
        run = self.work.identify(self.files, "--plot", picture)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(picture, "rb") as f:
            width, height, pixels, info = png.Reader(bytes=f.read()).read()
        self.assertGreater(height, 600)
        palette = info["palette"]
        greys = set()
        colours = set()
        for line in pixels:
            for index in line:
                r, g, b = palette[index][:3]
                (greys if r == g == b else colours).add(index)
        self.assertGreater(len(greys), 10, "the spectrogram in grey")
        self.assertGreater(len(colours), 3, "the curves in colour")


class ReadmePicture(unittest.TestCase):
    """The README's picture is the one its commands draw now."""

    def test_readme_picture_is_the_one_drawn(self):
        work = Workspace()
        try:
            made = work.record("readme", "--dial", "143045000", "--echoes", "6", "--meteors", "12",
                               "--seed", "4", start="2024-01-04T03:00:00Z", seconds=300)
            picture = os.path.join(work.path, "picture.png")
            run = work.identify(made["files"], "--plot", picture)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(picture, "rb") as drawn, open(os.path.join(ROOT, "doc", "korvel-identify.png"),
                                                    "rb") as published:
                self.assertTrue(drawn.read() == published.read(),
                                "redraw doc/korvel-identify.png with the README's commands")
        finally:
            work.close()


class Refused(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Workspace(count=20)

    @classmethod
    def tearDownClass(cls):
        cls.work.close()

    def put(self, name, data):
        path = os.path.join(self.work.path, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_bad_recordings(self):
        good = wav_bytes(48000, 48000 * 5)
        directory = os.path.join(self.work.path, "SDRSharp_20240104_010000Z_143049000Hz_AF")
        os.makedirs(directory, exist_ok=True)
        cases = [
            ("empty", self.put("SDRSharp_20240104_010000Z_143049000Hz_AF.wav", b""), "WAV"),
            ("truncated header", self.put("HDSDR_20240104_010000Z_143049kHz_AF.wav", good[:30]),
             "WAV"),
            ("unknown format", self.put("SDRSharp_20240104_010000Z_143049000Hz_AF.mp3", good),
             "not a recording"),
            ("wrong rate in the name",
             self.put("rec_20240104_010000Z_143049000Hz_96000sps.wav", good), "96000"),
            ("no samples", self.put("rtl_20240104_010000Z_143050000Hz_240000sps.cu8", b""),
             "no samples"),
            ("a directory", directory, "directory"),
            ("too short", self.put("HDSDR_20240104_010000Z_143049kHz_RF.wav",
                                   wav_bytes(48000, 2000, channels=2)), "too short"),
            ("no start", self.put("capture.wav", good), "--start"),
            ("no frequency", self.put("SDRSharp_20240104_010000Z_AF.wav", good), "--dial"),
            ("raw without a rate", self.put("rtl_20240104_010000Z_143050000Hz.cu8", bytes(1000)),
             "--sample-rate"),
        ]
        picture = os.path.join(self.work.path, "never.png")
        for name, path, words in cases:
            with self.subTest(name):
                run = self.work.identify([path], "--plot", picture)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertEqual(run.stdout, "")
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertTrue(lines[0].startswith("korvel identify: " + path), lines[0])
                self.assertIn(words, lines[0])
                self.assertFalse(os.path.exists(picture))

    def test_a_picture_where_none_can_go(self):
        made = self.work.record("short", "--dial", "143045000", "--seed", "2", seconds=30)
        run = self.work.identify(made["files"], "--plot", self.work.path)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertTrue(lines[0].startswith("korvel identify: cannot write '%s': " % self.work.path))
        self.assertIn("directory", lines[0])

    def test_an_element_file_that_cannot_be_read(self):
        made = self.work.record("elements", "--dial", "143045000", "--seed", "2", seconds=30)
        missing = os.path.join(self.work.path, "missing.tle")
        run = self.work.identify(made["files"], "--elements", missing)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertEqual(run.stdout, "")
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn(missing, lines[0])

    def test_usage_errors(self):
        for args in ([], ["x.wav", "--mode", "cw"], ["x.wav", "--dial", "-5"],
                     ["x.wav", "--start", "yesterday"], ["x.wav", "--format", "xml"]):
            with self.subTest(args):
                run = self.work.identify(args)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertTrue(run.stderr.startswith("korvel identify: "), run.stderr)
                self.assertEqual(run.stdout, "")


if __name__ == "__main__":
    unittest.main()
