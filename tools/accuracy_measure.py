"""The measurements behind tools/accuracy.py: the element sets, the runs of
`korvel passes`, of the interactive search (tests/tools/interactive_crossings)
and of both models' states (tests/tools/model_positions), and what is
measured of each set."""

import csv
import datetime
import io
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VISUAL = os.path.join(ROOT, "data", "VISUAL.TXT")
ORBIT_CHECK = os.path.join(ROOT, "tests", "data", "orbit_check.tle")

DAYS = 7
SITE = (39.0, -76.5)            # the dialog's default: 39 N 76.5 W
FENCE_SITE = (33.54, -98.76)    # a listener beside the transmitter
EARTH_ROTATION = 7.292115e-5    # rad/s
ONE_MINUTE = 0.0006944          # day, the interactive program's minute
# Degrees from the observer's horizon or from the transmitter's -8 degree
# floor within which the two programs' different Earth models may decide
# differently whether a crossing counts; such crossings are left out of the
# stepped-over count and counted apart.
BORDER = 0.5
HIGH_PASS = 45                  # degrees above the transmitter: a high pass

# (class, label, file, catalogue number, which set of that number in the file)
SETS = [
    ("low", "ISS 2008", ORBIT_CHECK, "25544", 0),
    ("low", "ISS 2013", VISUAL, "25544", 0),
    ("low", "ISS 2018 May", VISUAL, "25544", 1),
    ("low", "ISS 2018 July", VISUAL, "25544", 2),
    ("low", "Delta 1 debris", VISUAL, "06251", 0),
    ("low", "CBERS 2", VISUAL, "28057", 0),
    ("low", "SL-12 debris", VISUAL, "29238", 0),
    ("eccentric", "Vanguard 1", VISUAL, "00005", 0),
    ("gps", "Navstar 53", VISUAL, "28129", 0),
    ("molniya", "Molniya 2-14", VISUAL, "08195", 0),
    ("molniya", "Molniya 1-36", VISUAL, "09880", 0),
    ("molniya", "Molniya 1-83", VISUAL, "21897", 0),
    ("molniya", "SL-6 R/B(2)", VISUAL, "22674", 0),
]
# ---- element sets -------------------------------------------------------

def two_line_sets(path):
    """(line 1, line 2) of every set of a two-line file, in file order."""
    lines = open(path, "rb").read().decode().replace("\r", "").split("\n")
    return [(line[:69], lines[i + 1][:69]) for i, line in enumerate(lines[:-1])
            if line.startswith("1 ") and lines[i + 1].startswith("2 ")]


def find_set(path, catalog, which):
    found = [s for s in two_line_sets(path) if s[0][2:7] == catalog]
    return found[which]


def epoch_of(line1):
    year = int(line1[18:20])
    year += 2000 if year < 57 else 1900
    start = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    return start + datetime.timedelta(days=float(line1[20:32]) - 1)


def period_seconds(line2):
    return 86400 / float(line2[52:63])


# ---- the programs -------------------------------------------------------

class Programs:
    def __init__(self, build):
        def program(variable, path):
            return os.environ.get(variable) or os.path.join(build, path)
        self.korvel = program("KORVEL_BIN", "src/korvel")
        self.crossings = program("KORVEL_TOOL_interactive_crossings",
                                 "tests/interactive_crossings")
        self.positions = program("KORVEL_TOOL_model_positions", "tests/model_positions")
        for p in (self.korvel, self.crossings, self.positions):
            if not os.access(p, os.X_OK):
                sys.exit("accuracy.py: no program %s (build first, or name --build)" % p)


def unix_seconds(utc_text):
    return datetime.datetime.fromisoformat(utc_text.replace("Z", "+00:00")).timestamp()


def passes(programs, set_file, model, start, site, min_elevation):
    """The crossings `korvel passes` lists: dicts of time (s from 1970), beam,
    fence_el, obs_el."""
    args = [programs.korvel, "passes", "--site", "%g,%g" % site, "--elements", set_file,
            "--from", start.strftime("%Y-%m-%dT%H:%M:%SZ"), "--days", str(DAYS),
            "--model", model, "--format", "csv", "--min-elevation", str(min_elevation),
            "--threads", "1"]  # one object: more threads only load the machine
    done = subprocess.run(args, capture_output=True, text=True, check=True,
                          env=dict(os.environ, TZ="UTC", LANG="C.UTF-8"))
    return [{"time": unix_seconds(r["utc"]), "beam": int(r["beam"]),
             "fence_el": float(r["fence_el"]), "obs_el": float(r["obs_el"])}
            for r in csv.DictReader(io.StringIO(done.stdout))]


def model_positions(programs, set_file, moments):
    """(SGP4 state, own model's state) at each moment, Earth-fixed."""
    done = subprocess.run([programs.positions, set_file], check=True, capture_output=True,
                          text=True, input="".join("%.3f\n" % t for t in moments))
    states = []
    for line in done.stdout.split("\n")[:len(moments)]:
        v = [float(x) for x in line.split()] if line != "none" else None
        states.append((v[0:6], v[6:12]) if v else None)
    return states


def interactive(programs, set_file, start, site):
    """The rows the interactive search reports (dicts of offset, time, the
    printed day and time, fence az and el, observer el), and the time
    offset (days) it ended at."""
    args = [programs.crossings, set_file, start.strftime("%Y-%m-%dT%H:%M:%S"), str(DAYS),
            repr(site[0]), repr(-site[1])]
    done = subprocess.run(args, capture_output=True, text=True, check=True)
    rows, end = [], DAYS
    for line in done.stdout.split("\n"):
        f = line.split()
        if not f:
            continue
        if f[0] == "end":
            end = float(f[3])
            continue
        rows.append({"offset": float(f[0]), "time": float(f[1]), "printed": (f[2] + " " + f[3]).strip('"'),
                     "fence_az": float(f[4]), "fence_el": float(f[5]), "obs_el": float(f[8])})
    return rows, end


# ---- measures -----------------------------------------------------------

def nearest(crossing, candidates, window):
    same = [c for c in candidates if c["beam"] == crossing["beam"] and
            abs(c["time"] - crossing["time"]) < window]
    return min(same, key=lambda c: abs(c["time"] - crossing["time"])) if same else None


def beam_of_row(row):
    return 91 if row["fence_az"] < 180 else 271


def split_difference(sgp4, own):
    """The distance between the two positions, and its parts along the
    track, across it and up (km), in SGP4's orbit frame."""
    r, v = sgp4[0:3], sgp4[3:6]
    # The velocity in a non-rotating frame: the Earth-fixed one plus the
    # Earth's turning.
    v = [v[0] - EARTH_ROTATION * r[1], v[1] + EARTH_ROTATION * r[0], v[2]]
    d = [b - a for a, b in zip(r, own[0:3])]

    def unit(x):
        n = math.sqrt(sum(c * c for c in x))
        return [c / n for c in x]

    def dot(a, b):
        return sum(p * q for p, q in zip(a, b))

    up = unit(r)
    across = unit([r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]])
    along = [across[1] * up[2] - across[2] * up[1], across[2] * up[0] - across[0] * up[2],
             across[0] * up[1] - across[1] * up[0]]
    return math.sqrt(dot(d, d)), abs(dot(d, along)), abs(dot(d, across)), abs(dot(d, up))


def printed_moment(start, printed):
    """The moment a printed "DD HH:MM" stands for: the day of the clock's
    month, run on past its end, in the clock's zone (UTC here)."""
    day, clock = printed.split()
    hours, minutes = clock.split(":")
    first = start.replace(day=1, hour=0, minute=0, second=0, microsecond=0)
    return (first + datetime.timedelta(days=int(day) - 1, hours=int(hours),
                                       minutes=int(minutes))).timestamp()


class SetResult:
    def __init__(self, kind, label):
        self.kind, self.label = kind, label
        self.time_apart = []        # own model minus SGP4, s
        self.apart = []             # (total, along, across, up) km
        self.unmatched = 0          # crossings only one model finds (at the -8 floor)
        self.visible = {91: 0, 271: 0}
        self.stepped_over = {91: 0, 271: 0}
        self.border = 0
        self.printed_minus_sgp4 = []
        self.fence_site = {91: [0, 0], 271: [0, 0]}   # visible, stepped over
        self.missed_elevations = []  # at the transmitter, of the crossings stepped over


def stepped_over(model_rows, rows, end_offset, start, window, result_visible, result_over,
                 missed_elevations):
    """Counts the visible crossings of the exact list that the interactive
    rows miss; returns the crossings found with their nearest row, and the
    number left out at a border."""
    found, border = [], 0
    end = start.timestamp() + end_offset * 86400
    for c in model_rows:
        if c["time"] > end - window:
            continue  # the interactive search had ended (a decayed orbit)
        near = [r for r in rows if beam_of_row(r) == c["beam"] and abs(r["time"] - c["time"]) < window]
        if abs(c["obs_el"]) < BORDER or abs(c["fence_el"] + 8) < BORDER:
            border += 1
            continue
        result_visible[c["beam"]] += 1
        if not near:
            result_over[c["beam"]] += 1
            missed_elevations.append(c["fence_el"])
        else:
            found.append((c, min(near, key=lambda r: abs(r["time"] - c["time"]))))
    return found, border


def measure_set(programs, kind, label, line1, line2, scratch):
    result = SetResult(kind, label)
    set_file = os.path.join(scratch, "set.txt")
    with open(set_file, "w") as f:
        f.write("%s\n%s\n%s\n" % (label, line1, line2))
    start = epoch_of(line1).replace(microsecond=0)
    window = period_seconds(line2) / 8

    # 1. Every crossing above the transmitter's floor, by both models.
    sgp4 = passes(programs, set_file, "sgp4", start, SITE, -90)
    own = passes(programs, set_file, "korvel", start, SITE, -90)
    pairs = []
    for c in sgp4:
        m = nearest(c, own, window)
        if m:
            pairs.append((c, m))
    result.unmatched = len(sgp4) + len(own) - 2 * len(pairs)
    result.time_apart = [m["time"] - c["time"] for c, m in pairs]
    states = model_positions(programs, set_file, [c["time"] for c, _ in pairs])
    result.apart = [split_difference(*s) for s in states if s]

    # 3. The interactive search against the exact visible crossings.
    model_visible = passes(programs, set_file, "korvel", start, SITE, 0)
    rows, end_offset = interactive(programs, set_file, start, SITE)
    found, result.border = stepped_over(model_visible, rows, end_offset, start, window,
                                        result.visible, result.stepped_over,
                                        result.missed_elevations)
    for c, row in found:
        truth = nearest(c, sgp4, window)
        if truth:
            result.printed_minus_sgp4.append(printed_moment(start, row["printed"]) - truth["time"])
    fence_visible = passes(programs, set_file, "korvel", start, FENCE_SITE, 0)
    fence_rows, fence_end = interactive(programs, set_file, start, FENCE_SITE)
    visible, over = {91: 0, 271: 0}, {91: 0, 271: 0}
    stepped_over(fence_visible, fence_rows, fence_end, start, window, visible, over,
                 result.missed_elevations)
    result.fence_site = {b: [visible[b], over[b]] for b in (91, 271)}
    return result


def skyfield_check(line1, line2):
    """|SGP4 of korvel passes - skyfield| of every crossing of the week, s."""
    sys.dont_write_bytecode = True  # leave the source tree as it is
    sys.path.insert(0, os.path.join(ROOT, "tests", "passes"))
    import test_truth_skyfield as truth
    truth.DAYS = DAYS
    # Samples 20 s apart still bracket every crossing of these orbits one by
    # one (a low orbit's crossings are most of an hour apart), at a quarter
    # of the cost.
    truth.SAMPLE_STEP = 20.0
    start = epoch_of(line1).replace(microsecond=0)
    return start, truth.SkyfieldSearch(line1, line2, start).crossings()


# ---- report -------------------------------------------------------------


def skyfield_differences(programs, sets):
    """(label, |SGP4 of korvel passes - skyfield|) of every crossing above the
    transmitter's floor in the week after each set's epoch, s."""
    differences = []
    for kind, label, path, catalog, which in sets:
        line1, line2 = find_set(path, catalog, which)
        with tempfile.TemporaryDirectory(prefix="korvel-accuracy-") as scratch:
            set_file = os.path.join(scratch, "set.txt")
            with open(set_file, "w") as f:
                f.write("%s\n%s\n" % (line1, line2))
            start, theirs = skyfield_check(line1, line2)
            mine = passes(programs, set_file, "sgp4", start, SITE, -90)
        for t, beam, elevation in theirs:
            if elevation <= -8 + 0.02:
                continue
            m = nearest({"time": start.timestamp() + t, "beam": int(beam)}, mine, 10)
            if m:
                differences.append((label, abs(m["time"] - start.timestamp() - t)))
    return differences
