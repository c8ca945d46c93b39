#!/usr/bin/env python3
"""Times `korvel identify` on the two recordings of its speed goals and
reports the peak memory of each run:

  one hour of 48 kHz mono audio (16-bit WAV, SDR# name)    goal: 5 s
  ten minutes of 2.4 Msps cu8 IQ (rtl_sdr)                goal: 15 s on 15 cores
  memory of either                                        goal: under 300 MB

The recordings are made once by tools/make_recording.py (seeded) into the
cache directory and kept. Each run is repeated and the quickest taken.

    bench_identify.py KORVEL_BINARY [--cache DIR] [--threads N] [--runs N]
"""

import argparse
import os
import resource
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = "/usr/bin/python3"
SITE = "50.8,4.4"
START = "2024-01-04T01:00:00Z"

RECORDINGS = [
    ("audio-1h-48k", 3600, ["--rate", "48000", "--dial", "143045000", "--meteors", "60",
                            "--echoes", "8"]),
    ("iq-10min-2.4M-cu8", 600, ["--kind", "iq", "--format", "cu8", "--rate", "2400000",
                                "--dial", "143049000", "--names", "rtl", "--meteors", "10",
                                "--echoes", "4", "--no-aircraft"]),
]


def make(cache, korvel, name, seconds, options):
    out = os.path.join(cache, name)
    elements = os.path.join(cache, "catalogue_300.tle")
    if not os.path.exists(elements):
        subprocess.run([PYTHON, os.path.join(ROOT, "tools", "make_catalogue.py"), "--seed", "1",
                        "--count", "300", "--output", elements], check=True)
    done = os.path.join(out, "done")
    if not os.path.exists(done):
        subprocess.run([PYTHON, os.path.join(ROOT, "tools", "make_recording.py"), "--elements",
                        elements, "--site", SITE, "--start", START, "--seconds", str(seconds),
                        "--out", out] + options, check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, KORVEL_BIN=korvel))
        open(done, "w").close()
    files = sorted(os.path.join(out, f) for f in os.listdir(out) if f != "done")
    return elements, files


def run(korvel, elements, files, threads):
    """Seconds and peak memory (MB) of one run in a child of its own."""
    script = ("import resource,subprocess,sys,time\n"
              "t=time.perf_counter()\n"
              "r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.PIPE)\n"
              "t=time.perf_counter()-t\n"
              "m=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss/1024\n"
              "print(r.returncode,t,m);sys.stderr.write(r.stderr.decode())\n")
    command = [korvel, "identify"] + files + ["--site", SITE, "--elements", elements,
                                              "--no-station", "--threads", str(threads),
                                              "--format", "csv"]
    out = subprocess.run([PYTHON, "-c", script] + command, capture_output=True, text=True,
                         check=True)
    code, seconds, megabytes = out.stdout.split()
    if code != "0":
        sys.exit(out.stderr)
    return float(seconds), float(megabytes), out.stderr.strip().splitlines()[-1]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("korvel")
    p.add_argument("--cache", default=os.path.join(ROOT, "build", "bench-recordings"))
    p.add_argument("--threads", type=int, default=15)
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    os.makedirs(args.cache, exist_ok=True)
    for name, seconds, options in RECORDINGS:
        elements, files = make(args.cache, args.korvel, name, seconds, options)
        results = [run(args.korvel, elements, files, args.threads) for _ in range(args.runs)]
        best = min(results)
        print("%-20s %6.2f s  %6.1f MB  (%d threads)  %s" % (name, best[0], max(r[1] for r in results),
                                                         args.threads, best[2]))


if __name__ == "__main__":
    main()
