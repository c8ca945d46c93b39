#!/usr/bin/env python3
"""Writes the element sets of a two-line file as OMM (orbit mean-elements
messages) in CSV, JSON, XML or KVN, with python3-sgp4's exporter, for the
tests and benchmarks of the OMM readers.

    make_omm.py --form csv|json|xml|kvn [--number OLD=NEW ...] TLE OUTPUT

--number gives a set another catalogue number (six digits, say), as the
element services now publish for new objects.
"""

import argparse
import json
import sys
from xml.sax.saxutils import escape

from sgp4 import exporter
from sgp4.api import Satrec

# The columns of the usual CSV layout, in its order.
CSV_KEYS = ["OBJECT_NAME", "OBJECT_ID", "EPOCH", "MEAN_MOTION", "ECCENTRICITY", "INCLINATION",
            "RA_OF_ASC_NODE", "ARG_OF_PERICENTER", "MEAN_ANOMALY", "EPHEMERIS_TYPE",
            "CLASSIFICATION_TYPE", "NORAD_CAT_ID", "ELEMENT_SET_NO", "REV_AT_EPOCH", "BSTAR",
            "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"]
METADATA = ["OBJECT_NAME", "OBJECT_ID", "CENTER_NAME", "REF_FRAME", "TIME_SYSTEM",
            "MEAN_ELEMENT_THEORY"]
MEAN_ELEMENTS = ["EPOCH", "MEAN_MOTION", "ECCENTRICITY", "INCLINATION", "RA_OF_ASC_NODE",
                 "ARG_OF_PERICENTER", "MEAN_ANOMALY"]
TLE_PARAMETERS = ["EPHEMERIS_TYPE", "CLASSIFICATION_TYPE", "NORAD_CAT_ID", "ELEMENT_SET_NO",
                  "REV_AT_EPOCH", "BSTAR", "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"]


def two_line_sets(path):
    """(name, line 1, line 2) of each set of a two-line file."""
    with open(path, encoding="ascii", errors="replace") as f:
        lines = [l.rstrip("\r\n") for l in f]
    lines = [l for l in lines if l.strip() and not l.startswith("#")]
    name = ""
    i = 0
    while i < len(lines):
        if lines[i].startswith("1 ") and i + 1 < len(lines) and lines[i + 1].startswith("2 "):
            yield name, lines[i], lines[i + 1]
            name = ""
            i += 2
        else:
            name = lines[i].strip()
            i += 1


def strict_line1(line1):
    """Line 1 with its fields put back in their columns, for the exporter's
    strict reader (the made-up catalogue's second derivative stands one
    column early)."""
    epoch, ndot, nddot, bstar, ephtype, tail = line1[18:].split()
    line = "%s%s %10s %8s %8s %s %4s" % (line1[:18], epoch, ndot, nddot, bstar, ephtype, tail[:-1])
    return line + tail[-1]


def records(path, numbers=None):
    """The OMM of every set of a two-line file, as export_omm writes it."""
    out = []
    for name, line1, line2 in two_line_sets(path):
        try:
            satrec = Satrec.twoline2rv(line1, line2)
        except ValueError:
            satrec = Satrec.twoline2rv(strict_line1(line1), line2)
        record = exporter.export_omm(satrec, name or str(satrec.satnum))
        record["NORAD_CAT_ID"] = (numbers or {}).get(record["NORAD_CAT_ID"],
                                                     record["NORAD_CAT_ID"])
        out.append(record)
    return out


def text(value):
    return repr(value) if isinstance(value, float) else str(value)


def csv_text(recs):
    def field(v):
        v = text(v)
        return '"' + v.replace('"', '""') + '"' if "," in v or '"' in v else v
    rows = [",".join(CSV_KEYS)]
    rows += [",".join(field(r[k]) for k in CSV_KEYS) for r in recs]
    return "\r\n".join(rows) + "\r\n"


def json_text(recs):
    return json.dumps(recs, indent=1) + "\n"


def xml_text(recs):
    def block(tag, r, keys):
        return "<%s>%s</%s>" % (tag, "".join("<%s>%s</%s>" % (k, escape(text(r[k])), k)
                                             for k in keys), tag)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ndm>']
    for r in recs:
        out.append('<omm id="CCSDS_OMM_VERS" version="2.0"><header><CREATION_DATE/>'
                   '<ORIGINATOR/></header><body><segment>' + block("metadata", r, METADATA) +
                   "<data>" + block("meanElements", r, MEAN_ELEMENTS) +
                   block("tleParameters", r, TLE_PARAMETERS) + "</data></segment></body></omm>")
    out.append("</ndm>")
    return "\n".join(out) + "\n"


def kvn_text(recs):
    out = []
    for r in recs:
        out += ["CCSDS_OMM_VERS = 2.0", "COMMENT made by make_omm.py", "CREATION_DATE = " +
                r["EPOCH"], "ORIGINATOR = KORVEL"]
        out += ["%s = %s" % (k, text(r[k])) for k in METADATA + MEAN_ELEMENTS + TLE_PARAMETERS]
        out.append("")
    return "\n".join(out)


WRITERS = {"csv": csv_text, "json": json_text, "xml": xml_text, "kvn": kvn_text}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--form", choices=sorted(WRITERS), required=True)
    parser.add_argument("--number", action="append", default=[], metavar="OLD=NEW")
    parser.add_argument("tle")
    parser.add_argument("output")
    args = parser.parse_args()
    numbers = {int(a): int(b) for a, b in (n.split("=") for n in args.number)}
    with open(args.output, "w", encoding="utf-8", newline="") as f:
        f.write(WRITERS[args.form](records(args.tle, numbers)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
