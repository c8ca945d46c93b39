"""What the tests against skyfield share: the epoch of a set, a satellite on
a time scale that takes UTC for UT1 as korvel does, and a site's local axes."""

import datetime
import math

import numpy as np
from skyfield.api import EarthSatellite, load

C_KM_S = 299792.458


def epoch_of(line1):
    year = int(line1[18:20])
    year += 2000 if year < 57 else 1900
    start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    return start + datetime.timedelta(days=float(line1[20:32]) - 1)


def satellite_from(line1, line2, start):
    """The time scale and the satellite of a set, UT1 taken for UTC: a fixed
    Delta T of 32.184 s plus the leap seconds of the day of `start`."""
    builtin = load.timescale(builtin=True)
    t = builtin.from_datetime(start)
    utc_jd = 2440587.5 + start.timestamp() / 86400
    leap = round((t.tai - utc_jd) * 86400)
    ts = load.timescale(builtin=True, delta_t=32.184 + leap)
    return ts, EarthSatellite(line1, line2, None, ts)


def times_after(ts, start, seconds):
    """The moments `seconds` (one or many) after `start`, as an array."""
    return ts.utc(start.year, start.month, start.day, start.hour, start.minute,
                  start.second + np.atleast_1d(np.asarray(seconds, dtype=float)))


def site_frame(latitude, longitude):
    """The local east, north and up unit vectors of a site (up the ellipsoid normal)."""
    phi, lam = math.radians(latitude), math.radians(longitude)
    east = np.array([-math.sin(lam), math.cos(lam), 0.0])
    north = np.array([-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)])
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    return east, north, up
