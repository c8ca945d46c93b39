"""Runs `korvel identify` on recordings made by tools/make_recording.py,
with a made-up catalogue of its own, as a user's script would."""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PYTHON = "/usr/bin/python3"
SITE = "50.8,4.4"
START = "2024-01-04T01:00:00Z"   # the catalogue's sets are of the days before
ZONE = "Europe/Paris"
HEADER = ("start_utc,end_utc,kind,catalog,name,snr_db,doppler_start_hz,doppler_end_hz,"
          "time_offset_s,freq_offset_hz")


def korvel_bin():
    return os.environ["KORVEL_BIN"]


def environment():
    env = dict(os.environ, TZ=ZONE, KORVEL_BIN=korvel_bin())
    env["XDG_CONFIG_HOME"] = tempfile.mkdtemp(prefix="korvel-config-")
    return env


class Workspace:
    """A scratch directory with the catalogue; recordings made into it."""

    def __init__(self, count=300):
        self.path = tempfile.mkdtemp(prefix="korvel-identify-")
        self.env = environment()
        self.elements = os.path.join(self.path, "catalogue.txt")
        subprocess.run([PYTHON, os.path.join(ROOT, "tools", "make_catalogue.py"), "--seed", "1",
                        "--count", str(count), "--output", self.elements], check=True)

    def record(self, name, *options, seconds=600, start=START):
        out = os.path.join(self.path, name)
        made = subprocess.run(
            [PYTHON, os.path.join(ROOT, "tools", "make_recording.py"), "--elements", self.elements,
             "--site", SITE, "--start", start, "--seconds", str(seconds), "--out", out] +
            list(options), check=True, capture_output=True, text=True, env=self.env)
        return json.loads(made.stdout)

    def identify(self, files, *options):
        return subprocess.run(
            [korvel_bin(), "identify"] + list(files) +
            ["--site", SITE, "--elements", self.elements, "--threads", "4"] + list(options),
            capture_output=True, text=True, env=self.env, cwd=self.path)

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)
        shutil.rmtree(self.env["XDG_CONFIG_HOME"], ignore_errors=True)


def rows_of(csv_text):
    return list(csv.DictReader(io.StringIO(csv_text)))


def utc_seconds(text):
    import datetime
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()
