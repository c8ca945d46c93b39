#!/usr/bin/python3
"""How close KORVEL's crossing times come to SGP4's, measured.

    tools/accuracy.py [--build DIR] [--check | --update]

Runs against a build (default build/test; KORVEL_BIN,
KORVEL_TOOL_interactive_crossings and KORVEL_TOOL_model_positions name the
programs instead, as the tests set them) and prints what it measured, then
the tables of README.md and doc/korvel.1. --update writes the tables into
both files (between their "accuracy" marker lines); --check exits 1 when
either file does not hold the tables just measured.

What is measured, for the element sets of SETS, each over the week after
its epoch (sets under a week old), seen from the dialog's default site
39 N 76.5 W:

1. The program's own model (`korvel passes --model korvel`: the
   interactive program's propagation, in double-precision time) against
   SGP4 (`--model sgp4`, the same sets): the time between the two
   crossings of every crossing of the fence plane above the transmitter's
   -8 degrees, and how far apart the two models put the object at SGP4's
   crossing (tests/tools/model_positions), along the track, across it and
   up.
2. SGP4 of `korvel passes` against an independent search in skyfield
   (tests/passes/test_truth_skyfield.py) for a few of the sets.
3. The interactive search, run headless over the same weeks
   (tests/tools/interactive_crossings), against the exact list of visible
   crossings of `korvel passes --model korvel`: the crossings it steps
   over, by beam, also for a listener beside the transmitter; and the
   minute it prints against SGP4's crossing.
4. The printed clock: the one-minute constant 0.0006944 day.
"""

import argparse
import csv
import datetime
import io
import math
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VISUAL = os.path.join(ROOT, "data", "VISUAL.TXT")
ORBIT_CHECK = os.path.join(ROOT, "tests", "data", "orbit_check.tle")
README = os.path.join(ROOT, "README.md")
MANUAL = os.path.join(ROOT, "doc", "korvel.1")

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
CLASSES = [
    ("low", "Low orbits"),
    ("eccentric", "Vanguard 1"),
    ("gps", "GPS"),
    ("molniya", "Molniya"),
]
CLASS_NOTES = {
    "low": "ISS (4 sets), Delta 1 debris, CBERS 2, SL-12 debris: 90-100 min",
    "eccentric": "134 min, perigee 650 km, apogee 3,800 km",
    "gps": "Navstar 53: 12 h, circular, 20,200 km",
    "molniya": "Molniya 2-14, 1-36, 1-83, SL-6 R/B(2): 12 h, apogee 40,000 km",
}
SKYFIELD_SETS = ["ISS 2008", "Navstar 53", "Molniya 2-14"]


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
            "--model", model, "--format", "csv", "--min-elevation", str(min_elevation)]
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

def median(values):
    return statistics.median(values) if values else float("nan")


def km(x):
    return ("%.0f km" % x) if x >= 10 else ("%.1f km" % x)


def class_rows(results):
    """One dict of figures per orbit class."""
    rows = []
    for kind, name in CLASSES:
        rs = [r for r in results if r.kind == kind]
        worst = max(rs, key=lambda r: max(abs(x) for x in r.time_apart))
        apart = [a for r in rs for a in r.apart]
        rows.append({
            "name": name,
            "sets": len(rs),
            "crossings": sum(len(r.time_apart) for r in rs),
            "median": median([abs(x) for r in rs for x in r.time_apart]),
            "worst": max(abs(x) for x in worst.time_apart),
            "worst_set": worst.label,
            "apart": median([a[0] for a in apart]),
            "along": median([a[1] for a in apart]),
            "visible": {b: sum(r.visible[b] for r in rs) for b in (91, 271)},
            "missed": {b: sum(r.stepped_over[b] for r in rs) for b in (91, 271)},
            "printed": [x for r in rs for x in r.printed_minus_sgp4],
        })
    return rows


def missed_text(row, beam):
    whole = row["visible"][beam]
    if not whole:
        return "none visible"
    return "%d of %d (%.0f %%)" % (row["missed"][beam], whole, 100.0 * row["missed"][beam] / whole)


def printed_text(values):
    return "%+.0f s (%+.0f to %+.0f s)" % (median(values), min(values), max(values))


def facts(results, sky):
    """The lines under the tables, the same in both files."""
    total = {b: sum(r.visible[b] for r in results) for b in (91, 271)}
    over = {b: sum(r.stepped_over[b] for r in results) for b in (91, 271)}
    fence_total = {b: sum(r.fence_site[b][0] for r in results) for b in (91, 271)}
    fence_over = {b: sum(r.fence_site[b][1] for r in results) for b in (91, 271)}
    missed = [e for r in results for e in r.missed_elevations]
    high = sum(1 for e in missed if e > HIGH_PASS)
    sky_all = [d for _, d in sky]

    def share(part, whole):
        return "%d of %d (%.0f %%)" % (part, whole, 100.0 * part / whole)

    return [
        "SGP4 as `korvel passes` computes it against skyfield, %d crossings of %s: "
        "median %.2f s apart, worst %.2f s." % (
            len(sky_all), ", ".join(dict.fromkeys(n for n, _ in sky)), median(sky_all),
            max(sky_all)),
        "Not reported by the interactive search, all sets: %s of the visible crossings of "
        "beam 271 and %s of beam 91; for a listener beside the transmitter %s and %s. "
        "%d of these %d pass more than %d degrees above the transmitter, where the object "
        "sweeps through the beam's degree of azimuth within one step." % (
            share(over[271], total[271]), share(over[91], total[91]),
            share(fence_over[271], fence_total[271]), share(fence_over[91], fence_total[91]),
            high, len(missed), HIGH_PASS),
        "The printed clock gains %.2f s a day: a time offset of one day prints as "
        "60 / %s = %.2f s." % (60 / ONE_MINUTE - 86400, ONE_MINUTE, 60 / ONE_MINUTE),
    ]


def readme_lines(rows, notes):
    out = ["| Orbits | Sets | Crossings | Own model - SGP4, median | Worst | "
           "Apart at the crossing, median (along the track) |",
           "|---|---|---|---|---|---|"]
    for r in rows:
        worst = "%.1f s" % r["worst"]
        if r["sets"] > 1:
            worst += " (%s)" % r["worst_set"]
        out.append("| %s | %d | %d | %.1f s | %s | %s (%s) |" % (
            r["name"], r["sets"], r["crossings"], r["median"], worst, km(r["apart"]),
            km(r["along"])))
    out += ["", "| Orbits | Visible crossings, beam 91 / 271 | Not reported, beam 91 | "
            "Not reported, beam 271 | Printed DAY/TIME - SGP4, median (range) |",
            "|---|---|---|---|---|"]
    for r in rows:
        out.append("| %s | %d / %d | %s | %s | %s |" % (
            r["name"], r["visible"][91], r["visible"][271], missed_text(r, 91),
            missed_text(r, 271), printed_text(r["printed"])))
    out += [""] + ["- " + n for n in notes]
    return out


def roff(text):
    return text.replace("\\", "\\\\").replace("-", "\\-").replace("`", "")


def aligned(table):
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    return ["  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip() for row in table]


def manual_lines(rows, notes):
    model = [["Orbits", "Sets", "Crossings", "Median", "Worst", "Apart (along)"]]
    for r in rows:
        model.append([r["name"], str(r["sets"]), str(r["crossings"]), "%.1f s" % r["median"],
                      "%.1f s" % r["worst"], "%s (%s)" % (km(r["apart"]), km(r["along"]))])
    search = [["Orbits", "Not reported, 91", "Not reported, 271", "Printed - SGP4"]]
    for r in rows:
        search.append([r["name"], missed_text(r, 91), missed_text(r, 271),
                       printed_text(r["printed"])])
    out = [".PP", "The program's own model against SGP4: crossings of the week after each",
           "set's epoch, the median and worst time between the two models' crossings, and",
           "how far apart they put the object at the crossing (of it, along the track):",
           ".PP", ".RS", ".EX"]
    out += [roff(l) for l in aligned(model)]
    out += [".EE", ".RE", ".PP",
            "The interactive search from 39\\(deN 76.5\\(deW: the visible crossings it does",
            "not report, and the printed DAY/TIME minus the SGP4 crossing:",
            ".PP", ".RS", ".EX"]
    out += [roff(l) for l in aligned(search)]
    out += [".EE", ".RE"]
    for n in notes:
        out += [".PP", roff(n)]
    return out


README_BEGIN = "<!-- accuracy: made by tools/accuracy.py -->"
README_END = "<!-- end of accuracy -->"
MANUAL_BEGIN = '.\\" accuracy: made by tools/accuracy.py'
MANUAL_END = '.\\" end of accuracy'


def between(text, begin, end):
    a = text.find(begin)
    b = text.find(end, a + 1)
    if a < 0 or b < 0:
        return None
    return text[a + len(begin):b].strip("\n").split("\n")


def replace_between(text, begin, end, lines):
    a = text.index(begin) + len(begin)
    b = text.index(end, a)
    return text[:a] + "\n" + "\n".join(lines) + "\n" + text[b:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    what = parser.add_mutually_exclusive_group()
    what.add_argument("--check", action="store_true")
    what.add_argument("--update", action="store_true")
    options = parser.parse_args()
    programs = Programs(options.build)

    results = []
    with tempfile.TemporaryDirectory(prefix="korvel-accuracy-") as scratch:
        for kind, label, path, catalog, which in SETS:
            line1, line2 = find_set(path, catalog, which)
            r = measure_set(programs, kind, label, line1, line2, scratch)
            results.append(r)
            dt = [abs(x) for x in r.time_apart]
            print("%-14s %-9s %3d crossings, own model - SGP4 median %5.1f s worst %5.1f s, "
                  "apart %6.1f km (along %6.1f, across %5.1f, up %5.1f); visible 91: %d/%d "
                  "stepped over, 271: %d/%d, %d at a border; at the fence 91: %d/%d, 271: %d/%d"
                  % (r.label, r.kind, len(dt), median(dt), max(dt),
                     *(median([a[i] for a in r.apart]) for i in range(4)),
                     r.stepped_over[91], r.visible[91], r.stepped_over[271], r.visible[271],
                     r.border, r.fence_site[91][1], r.fence_site[91][0],
                     r.fence_site[271][1], r.fence_site[271][0]))

    sky = []
    for kind, label, path, catalog, which in SETS:
        if label not in SKYFIELD_SETS:
            continue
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
                sky.append((label, abs(m["time"] - start.timestamp() - t)))
    rows = class_rows(results)
    notes = facts(results, sky)
    md = readme_lines(rows, notes)
    man = manual_lines(rows, notes)
    print()
    print("\n".join(md))
    print()
    print("\n".join(man))

    readme, manual = open(README).read(), open(MANUAL).read()
    if options.update:
        open(README, "w").write(replace_between(readme, README_BEGIN, README_END, md))
        open(MANUAL, "w").write(replace_between(manual, MANUAL_BEGIN, MANUAL_END, man))
    elif options.check:
        stale = [name for name, text, begin, end, lines in (
            ("README.md", readme, README_BEGIN, README_END, md),
            ("doc/korvel.1", manual, MANUAL_BEGIN, MANUAL_END, man))
            if between(text, begin, end) != lines]
        if stale:
            print("accuracy.py: the figures in %s differ from those measured; "
                  "run tools/accuracy.py --update" % " and ".join(stale), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
