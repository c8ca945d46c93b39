"""What the tests against skyfield share: the epoch of a set, a satellite on
skyfield's own time scale (its built-in UT1-UTC and leap seconds from the
IERS), and a site's local axes."""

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


def satellite_from(line1, line2, start=None):
    """The time scale and the satellite of a set: UT1 from skyfield's own
    table of the IERS values. (`start` is kept for the callers' sake.)"""
    ts = load.timescale(builtin=True)
    return ts, EarthSatellite(line1, line2, None, ts)


def times_after(ts, start, seconds):
    """The moments `seconds` (one or many) after `start`, as an array, the
    seconds counted as korvel counts them: without the leap seconds, as
    the system clock does (skyfield's own seconds would count them)."""
    unix = start.timestamp() + np.atleast_1d(np.asarray(seconds, dtype=float))
    days = np.floor(unix / 86400)
    return ts.utc(1970, 1, 1 + days, 0, 0, unix - days * 86400)


def site_frame(latitude, longitude):
    """The local east, north and up unit vectors of a site (up the ellipsoid normal)."""
    phi, lam = math.radians(latitude), math.radians(longitude)
    east = np.array([-math.sin(lam), math.cos(lam), 0.0])
    north = np.array([-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)])
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    return east, north, up
