#!/usr/bin/python3
"""How close KORVEL's crossing times come to SGP4's, measured.

    tools/accuracy.py [--build DIR] [--check | --update]

Runs against a build (default build/test; KORVEL_BIN,
KORVEL_TOOL_interactive_crossings and KORVEL_TOOL_model_positions name the
programs instead, as the tests set them) and prints what it measured, then
the tables of README.md and doc/korvel.1. --update writes the tables into
both files (between their "accuracy" marker lines); --check exits 1 when
either file does not hold the tables just measured.

What is measured, for the element sets of SETS (tools/accuracy_measure.py,
which makes the measurements), each over the week after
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
import os
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # leave the source tree as it is
from accuracy_measure import (HIGH_PASS, ONE_MINUTE, ROOT, SETS, Programs, find_set, measure_set,
                              skyfield_differences)

README = os.path.join(ROOT, "README.md")
MANUAL = os.path.join(ROOT, "doc", "korvel.1")
CLASSES = [
    ("low", "Low orbits"),
    ("eccentric", "Vanguard 1"),
    ("gps", "GPS"),
    ("molniya", "Molniya"),
]
SKYFIELD_SETS = ["ISS 2008", "Navstar 53", "Molniya 2-14"]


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

    sky = skyfield_differences(programs, [s for s in SETS if s[1] in SKYFIELD_SETS])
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
