"""The orbit model bit for bit against a second, literal implementation.

Each step below is one formula evaluated in double (Python floats, with the
same C library functions), its result stored in the quantity's own width:
the time, the elapsed time, the current mean motion, the revolution count,
the sidereal angle at the start of the year, the day numbers, the epoch day,
mean motion and decay rate are doubles; every other quantity, function
results included, is rounded to binary32. The look angles printed by the
orbit_probe tool must be exactly the same floats, so a step kept in the
wrong width, a constant written differently or formulas in another order
all show as a mismatch.
"""

import math
import os
import random
import struct
import subprocess
import sys

DEG = 0.0174532925199433
RAD = 57.2957795130823
PI = 3.1415926535
TWO_PI = 6.283185307


def single(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def julian_day_number(month, day, year):
    if month > 2:
        month -= 3
    else:
        month += 9
        year -= 1
    c, r = int(year / 100), int(math.fmod(year, 100))
    return int(146097 * c / 4) + int(1461 * r / 4) + (153 * month + 2) // 5 + day + 1721119


def polar_angle(x, y):
    if x < 0:
        angle = math.atan(y / x) + PI
    elif x > 0:
        angle = math.atan(y / x) + TWO_PI if y < 0 else math.atan(y / x)
    else:
        angle = 3 * PI / 2 if y < 0 else PI / 2
    return single(angle)


def look_angles(elements, latitude, longitude, clock):
    year, t0, i0, node0, e, perigee0, m0, n0, d, k0 = elements
    year, i0, node0, e, perigee0, m0, k0 = map(single, (year, i0, node0, e, perigee0, m0, k0))
    clock_year, month, day, hh, mm, ss = clock

    # Site.
    phi, lam = single(latitude * DEG), single(longitude * DEG)
    s_lam, c_lam = single(math.sin(-lam)), single(math.cos(lam))
    s_phi, c_phi = single(math.sin(phi)), single(math.cos(phi))
    rho = single(6367.464287819656 + 10.69586843034375 * math.cos(2 * phi))
    if c_phi >= 0:
        psi = single(math.atan(0.9933034406720411 * s_phi / c_phi))
    else:
        c_phi, psi = 0.0, phi
    sx = single(rho * math.cos(psi) * c_lam)
    sy = single(rho * math.cos(psi) * s_lam)
    sz = single(rho * math.sin(psi))

    # Time base.
    t = float(julian_day_number(month, day, clock_year) - (julian_day_number(1, 1, int(year)) - 1))
    t = t + (hh - 0.0) / 24 + mm / 1440 + ss / 86400
    t = t + 0.0
    n_day = math.floor(365.25 * year - 722099.25) - 366

    # Propagation.
    dt = t - t0
    n = n0 + 2 * d * dt
    a = single((7.5369793E13 / (n * n)) ** 0.3333333333333333)
    beta = single(1 - e * e)
    root_beta = single(math.sqrt(beta))
    k = single(9.95 * (6378.16 / a) ** 3.5 / (beta * beta))
    si, ci = single(math.sin(i0 * DEG)), single(math.cos(i0 * DEG))
    node = single(node0 - k * ci * dt)
    perigee = single(perigee0 + k * (2.5 * (ci * ci) - 0.5) * dt)
    s_node, c_node = single(math.sin(node * DEG)), single(math.cos(node * DEG))
    s_per, c_per = single(math.sin(perigee * DEG)), single(math.cos(perigee * DEG))
    px = single(c_per * c_node - s_per * s_node * ci)
    py = single(c_per * s_node + s_per * c_node * ci)
    pz = single(s_per * si)
    qx = single(-s_per * c_node - c_per * s_node * ci)
    qy = single(-s_per * s_node + c_per * c_node * ci)
    qz = single(c_per * si)
    revolutions = (d * dt + n0) * dt + (m0 / 360 + k0)
    m = single((revolutions - math.floor(revolutions)) * TWO_PI)
    ea = single(m + e * math.sin(m) + 0.5 * (e * e) * math.sin(2 * m))
    while True:
        s, c = single(math.sin(ea)), single(math.cos(ea))
        den = single(1 - e * c)
        f = single((ea - e * s) - m)
        ea = single(ea - f / den)
        if abs(f) < single(1E-6):
            break
    big_x = single(a * (c - e))
    big_y = single(a * root_beta * s)
    x = single(px * big_x + qx * big_y)
    y = single(py * big_x + qy * big_y)
    z = single(pz * big_x + qz * big_y)

    # Sidereal angle and the Earth-fixed frame.
    g0 = 0.278586056 + 0.00273790931 * n_day + 8.05975E-16 * (n_day * n_day)
    g0 = g0 - math.floor(g0)
    g = single(1.0027379093 * t + g0)
    big_g = single((g - math.floor(g)) * TWO_PI)
    xe = single(x * math.cos(big_g) + y * math.sin(big_g))
    ye = single(-x * math.sin(big_g) + y * math.cos(big_g))

    # From the site.
    dx, dy, dz = single(xe - sx), single(ye - sy), single(z - sz)
    rng = single(math.sqrt(dx * dx + dy * dy + dz * dz))
    up = single(dx * c_phi * c_lam + dy * c_phi * s_lam + dz * s_phi)
    north = single(-dx * s_phi * c_lam - dy * s_phi * s_lam + dz * c_phi)
    east = single(dy * c_lam - dx * s_lam)
    s_el = single(up / rng)
    c_el = single(math.sqrt(1 - s_el * s_el))
    elevation = 90.0 if c_el == 0 else single(math.atan(s_el / c_el) * RAD)
    azimuth = single(polar_angle(north, east) * RAD)
    if azimuth == 360:
        azimuth = 0.0
    return azimuth, elevation, rng


# epoch year, epoch day, inclination, node, eccentricity, perigee, mean
# anomaly, mean motion, decay rate, epoch revolution
ELEMENT_SETS = [
    (2008, 264.51782528, 51.6416, 247.4627, .0006703, 130.536, 325.0288, 15.72125391,
     -.00002182, 56353),
    (2000, 1.0, 0, 0, 0, 0, 0, 1.0027, 0, 0),
    (2000, 179.78495062, 34.2682, 348.7242, .1846, 331.7, 21.8, 10.82, 1e-6, 12345),
    (2021, 100.5, 63.4, 20.0, .72, 270.0, 1.0, 2.006, 0, 100),
    (1999, 360.25, 98.2, 10.0, .0012, 80.0, 200.0, 14.2, .00001, 9000),
]


def main():
    probe = os.environ["KORVEL_TOOL_orbit_probe"]
    rand = random.Random(1978)
    queries, expected = [], []
    for elements in ELEMENT_SETS:
        queries.append("set " + " ".join(repr(float(v)) for v in elements))
        for _ in range(60):
            latitude = single(rand.uniform(-90, 90))
            longitude = single(rand.uniform(-180, 180))
            # Within the epoch year and the next: before and after the epoch.
            clock = (int(elements[0]) + rand.randint(0, 1), rand.randint(1, 12),
                     rand.randint(1, 28), rand.randint(0, 23), rand.randint(0, 59),
                     rand.randint(0, 59))
            queries.append("at %r %r %d %d %d %d %d %d" % (latitude, longitude, *clock))
            expected.append((elements, latitude, longitude, clock))

    answer = subprocess.run([probe], input="\n".join(queries) + "\n", capture_output=True,
                            text=True, check=True).stdout.split("\n")
    answer = [line for line in answer if line]
    assert len(answer) == len(expected), (len(answer), len(expected))

    mismatches = []
    for (elements, latitude, longitude, clock), line in zip(expected, answer):
        want = look_angles(elements, latitude, longitude, clock)
        got = tuple(single(float(v)) for v in line.split()) if line != "none" else None
        if got != want:
            mismatches.append("%s from %r %r at %r: model %r, literal %r" % (
                elements[:2], latitude, longitude, clock, got, want))
    for m in mismatches[:20]:
        print(m)
    print("%d of %d look angles differ" % (len(mismatches), len(expected)))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
