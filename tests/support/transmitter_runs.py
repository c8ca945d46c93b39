"""What the tests of `korvel passes` with transmitters share: the headers of
the window and track CSV, the graves run of the sample file, a station file
with a sector transmitter of its own, and readers of the output."""

import csv
import datetime
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from passes_run import sample  # noqa: E402

WINDOW_HEADER = ("start_utc,peak_utc,end_utc,catalog,name,transmitter,peak_tx_az,peak_tx_el,"
                 "peak_tx_range_km,peak_obs_az,peak_obs_el,peak_obs_range_km,peak_signal_db,"
                 "doppler_start_hz,doppler_peak_hz,doppler_end_hz,rx_freq_peak_hz,model,lit_s,"
                 "audio_start_hz,audio_peak_hz,audio_end_hz,audible,delay_s")
TRACK_HEADER = ("utc,catalog,name,transmitter,doppler_hz,rx_freq_hz,signal_db,obs_az,obs_el,lit,"
                "audio_hz,audible,delay_s")
# The Done-when run: from the epoch of the sample file's DELTA 1 DEB set.
GRAVES = ["--transmitter", "graves", "--site", "50.8N,4.4E", "--elements", sample("VISUAL.TXT"),
          "--from", "2006-06-25T19:46:44Z", "--days", "1"]
STATION_SECTOR = """
[observer]
name = "Brussels"
latitude = 50.8
longitude = 4.4

[[transmitter]]
name = "south"
latitude = 47.348
longitude = 5.515
frequency_hz = 143050000
kind = "sector"
azimuth_from = 150
azimuth_to = 210
elevation_from = 10
elevation_to = 60
"""


def moment(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))
