#!/usr/bin/env python3
"""Writes a made-up listener's recording of the GRAVES band, for the tests
and benchmarks of `korvel identify`.

The same seed always gives the same files. The recording holds white noise,
the transmitter's direct signal shifted by the receiver's error, echoes of
chosen predicted windows following their Doppler curves (taken from
`korvel passes --track` on the same elements and site), meteor pings (short
lines near the carrier that fade), and a slow aircraft-like trace. It is
written as receiver audio (WAV, upper or lower sideband) or IQ (stereo WAV,
cu8, cs8, cs16, cf32) under the file names SDR programs give, optionally
split into consecutive files. A JSON manifest of what was put in goes to
standard output.

    make_recording.py --elements FILE --site LAT,LON --start 2024-01-04T01:00:00Z
        --seconds 600 --out DIR [--kind audio|iq] [--format wav|cu8|cs8|cs16|cf32]
        [--rate HZ] [--dial HZ] [--mode usb|lsb] [--names sdrsharp|hdsdr|gqrx|sdrpp|rtl|plain]
        [--split N] [--carrier-offset HZ] [--echo CATALOG]... [--echoes N]
        [--meteors N] [--no-aircraft] [--no-carrier] [--steps] [--seed N]

KORVEL_BIN names the korvel program (default: korvel on the PATH).
"""

import argparse
import csv
import datetime
import io
import json
import os
import struct
import subprocess
import sys
import time

import numpy as np

CARRIER_HZ = 143.050e6
BAND_HZ = 8000          # echoes kept within this of the carrier
CARRIER_CLEAR_HZ = 80   # echoes kept this far from the carrier most of the time
CHUNK_SECONDS = 1.0
DC_OFFSET = 0.03 + 0.02j   # of an IQ receiver, well above the noise in its bin
# With --steps the beam steps through STEPS sub-sectors, DWELL_SECONDS each,
# in phase with Unix time: an echo is heard one dwell in STEPS.
STEPS = 6
DWELL_SECONDS = 0.8


def utc(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()


def predicted_tracks(args):
    """{catalog: (name, times, doppler)} of every window over the span."""
    start = datetime.datetime.fromtimestamp(args.start, datetime.timezone.utc)
    command = [os.environ.get("KORVEL_BIN", "korvel"), "passes", "--no-station", "--transmitter",
               "graves", "--site", args.site, "--elements", args.elements, "--from",
               start.strftime("%Y-%m-%dT%H:%M:%SZ"), "--days", repr(args.seconds / 86400),
               "--track", "0.5", "--format", "csv", "--threads", "4"]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    tracks = {}
    for row in csv.DictReader(io.StringIO(out)):
        entry = tracks.setdefault(row["catalog"], (row["name"], [], []))
        entry[1].append(utc(row["utc"]))
        entry[2].append(float(row["doppler_hz"]))
    # A catalogue number may have several windows: split them at gaps.
    windows = []
    for catalog, (name, times, doppler) in tracks.items():
        times, doppler = np.array(times), np.array(doppler)
        cuts = np.flatnonzero(np.diff(times) > 1.0) + 1
        for t, d in zip(np.split(times, cuts), np.split(doppler, cuts)):
            windows.append({"catalog": catalog, "name": name, "times": t, "doppler": d})
    return windows


def eligible(window, low, high):
    """Echoes a listener can tell apart: in the band, mostly clear of the carrier."""
    d = window["doppler"]
    inside = (d > low + 50) & (d < high - 50) & (np.abs(d) > CARRIER_CLEAR_HZ)
    return len(d) >= 40 and inside.mean() > 0.9


def band_of(args):
    """The Doppler range the recording holds."""
    if args.kind == "iq":
        half = 0.45 * args.rate
        offset = CARRIER_HZ - args.dial
        return max(-BAND_HZ, -half - offset), min(BAND_HZ, half - offset)
    audio = CARRIER_HZ - args.dial if args.mode == "usb" else args.dial - CARRIER_HZ
    low, high = 150 - audio, 0.5 * args.rate - 150 - audio
    if args.mode == "lsb":
        low, high = -high, -low
    return max(-BAND_HZ, low), min(BAND_HZ, high)


class Tone:
    """A line whose frequency (offset from the carrier) follows a curve;
    `lit` the sub-sector of a stepping beam in which it is heard, if any."""

    def __init__(self, times, offsets, snr_db, fade=None, lit=None):
        self.times, self.offsets = np.asarray(times, float), np.asarray(offsets, float)
        self.snr_db, self.fade, self.phase, self.lit = snr_db, fade, 0.0, lit


def make_tones(args, rng, windows):
    low, high = band_of(args)
    start, end = args.start, args.start + args.seconds
    manifest = {"echoed": [], "left_out": [], "meteors": [], "aircraft": None}
    carrier = [] if args.no_carrier else [Tone([start, end], [args.carrier_offset] * 2, 25.0)]
    tones = list(carrier)
    usable = [w for w in windows if eligible(w, low, high)]
    if args.echo:
        chosen = [w for w in usable if w["catalog"] in args.echo]
    else:
        picks = rng.permutation(len(usable))[: args.echoes]
        chosen = [usable[i] for i in sorted(picks)]
    for w in windows:
        record = {"catalog": w["catalog"], "name": w["name"], "start": float(w["times"][0]),
                  "end": float(w["times"][-1])}
        if any(w is c for c in chosen):
            snr = float(rng.uniform(9, 15))
            lit = int(rng.integers(0, STEPS)) if args.steps else None
            tones.append(Tone(w["times"], w["doppler"] + args.carrier_offset, snr, lit=lit))
            manifest["echoed"].append(dict(record, snr_db=snr))
        else:
            manifest["left_out"].append(record)
    # Meteors apart from the echoes' lines, so that each stays a ping of its own.
    lines = tones[len(carrier):]
    while len(manifest["meteors"]) < args.meteors:
        t0 = float(rng.uniform(start + 5, end - 5))
        length = float(rng.uniform(0.3, 1.5))
        offset = float(rng.choice([-1, 1]) * rng.uniform(60, 400))
        if any(tone.times[0] - 2 <= t0 <= tone.times[-1] + 2 and
               abs(np.interp(t0, tone.times, tone.offsets) - args.carrier_offset - offset) < 80
               for tone in lines):
            continue
        tones.append(Tone([t0, t0 + length], [offset + args.carrier_offset] * 2,
                          float(rng.uniform(24, 30)), fade=(t0, length)))
        manifest["meteors"].append({"start": t0, "end": t0 + length, "offset_hz": offset})
    if args.aircraft and args.seconds >= 120:
        t0 = start + 0.3 * args.seconds
        length = min(240.0, 0.4 * args.seconds)
        a, b = float(rng.uniform(200, 600)), float(rng.uniform(-600, -200))
        tones.append(Tone([t0, t0 + length], [a + args.carrier_offset, b + args.carrier_offset], 17.0))
        manifest["aircraft"] = {"start": t0, "end": t0 + length, "from_hz": a, "to_hz": b}
    return tones, manifest


def render(args, tones, rng, first, count):
    """`count` samples from sample `first`: float audio, or complex IQ."""
    rate = args.rate
    t = args.start + (first + np.arange(count)) / rate
    iq = args.kind == "iq"
    sigma = 0.05
    noise = (rng.normal(0, sigma / np.sqrt(2), count) + 1j * rng.normal(0, sigma / np.sqrt(2), count)
             if iq else rng.normal(0, sigma, count))
    out = noise.astype(np.complex128 if iq else np.float64)
    if iq:
        out += DC_OFFSET  # the receiver's own line at its centre
    # The receiver's own frequency of the carrier.
    if iq:
        base = CARRIER_HZ - args.dial
    else:
        base = CARRIER_HZ - args.dial if args.mode == "usb" else args.dial - CARRIER_HZ
    sign = 1 if iq or args.mode == "usb" else -1
    noise_per_hz = sigma ** 2 / (rate if iq else rate / 2)
    for tone in tones:
        inside = (t >= tone.times[0]) & (t <= tone.times[-1])
        if not inside.any():
            continue
        power = 10 ** (tone.snr_db / 10) * noise_per_hz * 6.0
        amp = np.sqrt(power) if iq else np.sqrt(2 * power)
        freq = base + sign * np.interp(t, tone.times, tone.offsets)
        phase = tone.phase + 2 * np.pi * np.cumsum(freq) / rate
        tone.phase = float(phase[-1] % (2 * np.pi))
        envelope = inside.astype(float)
        if tone.lit is not None:
            envelope *= (np.floor(t / DWELL_SECONDS) % STEPS) == tone.lit
        if tone.fade:
            t0, length = tone.fade
            envelope *= np.exp(-3 * np.clip(t - t0, 0, None) / length)
        out += amp * envelope * (np.exp(1j * phase) if iq else np.cos(phase))
    return out


def stamp(seconds, local):
    return time.localtime(seconds) if local else time.gmtime(seconds)


def file_name(args, part_start):
    f, rate = int(round(args.dial)), int(round(args.rate))
    iq = args.kind == "iq"
    z = stamp(part_start, False)
    day, clock = time.strftime("%Y%m%d", z), time.strftime("%H%M%S", z)
    if args.names == "sdrsharp":
        return "SDRSharp_%s_%sZ_%dHz_%s.wav" % (day, clock, f, "IQ" if iq else "AF")
    if args.names == "hdsdr":
        return "HDSDR_%s_%sZ_%dkHz_%s.wav" % (day, clock, f // 1000, "RF" if iq else "AF")
    l = stamp(part_start, True)
    if args.names == "gqrx":
        local = time.strftime("%Y%m%d_%H%M%S", l)
        return "gqrx_%s_%d_%d_fc.raw" % (local, f, rate) if iq else "gqrx_%s_%d.wav" % (local, f)
    if args.names == "sdrpp":
        return "%s_%dHz_%s.wav" % ("baseband" if iq else "audio", f,
                                   time.strftime("%H-%M-%S_%d-%m-%Y", l))
    if args.names == "rtl":
        return "rtlsdr_%s_%sZ_%dHz_%dsps.%s" % (day, clock, f, rate, args.format)
    return "recording%s.%s" % ("" if part_start == args.start else "_%d" % int(part_start - args.start),
                               "wav" if args.format == "wav" else args.format)


def wav_header(args, frames, part_start):
    channels = 2 if args.kind == "iq" else 1
    width = 4 if args.bits == 32 else 2
    fmt = struct.pack("<HHIIHH", 3 if args.bits == 32 else 1, channels, int(args.rate),
                      int(args.rate) * channels * width, channels * width, args.bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if args.names == "plain":
        # SDR#'s auxi chunk: start and stop SYSTEMTIME, then the centre in Hz.
        g = stamp(part_start, False)
        when = struct.pack("<8H", g.tm_year, g.tm_mon, (g.tm_wday + 1) % 7, g.tm_mday, g.tm_hour,
                           g.tm_min, g.tm_sec, 0)
        aux = when + when + struct.pack("<I", int(round(args.dial))) + bytes(4)
        chunks += b"auxi" + struct.pack("<I", len(aux)) + aux
    data = frames * channels * width
    return b"RIFF" + struct.pack("<I", 4 + len(chunks) + 8 + data) + b"WAVE" + chunks + \
        b"data" + struct.pack("<I", data)


def encode(args, samples):
    if args.kind == "iq":
        pairs = np.empty(2 * len(samples))
        pairs[0::2], pairs[1::2] = samples.real, samples.imag
    else:
        pairs = samples
    pairs = np.clip(pairs, -1, 1 - 1 / 32768)
    if args.format == "wav":
        return pairs.astype("<f4").tobytes() if args.bits == 32 else \
            np.round(pairs * 32767).astype("<i2").tobytes()
    if args.format == "cu8":
        return np.clip(np.round(pairs * 127.5 + 127.5), 0, 255).astype(np.uint8).tobytes()
    if args.format == "cs8":
        return np.clip(np.round(pairs * 127), -127, 127).astype(np.int8).tobytes()
    if args.format == "cs16":
        return np.round(pairs * 32767).astype("<i2").tobytes()
    return pairs.astype("<f4").tobytes()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--elements", required=True)
    p.add_argument("--site", required=True)
    p.add_argument("--start", required=True, type=utc)
    p.add_argument("--seconds", type=float, default=600)
    p.add_argument("--out", required=True)
    p.add_argument("--kind", choices=["audio", "iq"], default="audio")
    p.add_argument("--format", choices=["wav", "cu8", "cs8", "cs16", "cf32"], default="wav")
    p.add_argument("--bits", type=int, choices=[16, 32], default=16)
    p.add_argument("--rate", type=float, default=48000)
    p.add_argument("--dial", type=float, default=143.049e6)
    p.add_argument("--mode", choices=["usb", "lsb"], default="usb")
    p.add_argument("--names", choices=["sdrsharp", "hdsdr", "gqrx", "sdrpp", "rtl", "plain"],
                   default="sdrsharp")
    p.add_argument("--split", type=int, default=1)
    p.add_argument("--carrier-offset", type=float, default=37.0)
    p.add_argument("--echo", action="append", default=[])
    p.add_argument("--echoes", type=int, default=4)
    p.add_argument("--meteors", type=int, default=10)
    p.add_argument("--no-aircraft", dest="aircraft", action="store_false")
    p.add_argument("--no-carrier", action="store_true",
                   help="leave out the direct signal (echoes keep the offset)")
    p.add_argument("--steps", action="store_true",
                   help="echoes lit one dwell in six, as by a stepping beam")
    p.add_argument("--seed", type=int, default=1)
    args = p.parse_args()
    if args.format != "wav" and args.kind != "iq":
        p.error("raw formats hold IQ: give --kind iq")
    rng = np.random.default_rng(args.seed)
    tones, manifest = make_tones(args, rng, predicted_tracks(args))
    os.makedirs(args.out, exist_ok=True)
    total = int(round(args.seconds * args.rate))
    part_seconds = int(args.seconds // args.split)
    files = []
    for part in range(args.split):
        part_start = args.start + part * part_seconds
        first = int(round(part * part_seconds * args.rate))
        last = total if part == args.split - 1 else int(round((part + 1) * part_seconds * args.rate))
        path = os.path.join(args.out, file_name(args, part_start))
        with open(path, "wb") as f:
            if args.format == "wav":
                f.write(wav_header(args, last - first, part_start))
            chunk = int(CHUNK_SECONDS * args.rate)
            for at in range(first, last, chunk):
                f.write(encode(args, render(args, tones, rng, at, min(chunk, last - at))))
        files.append(path)
    manifest["files"] = files
    manifest["carrier_offset_hz"] = None if args.no_carrier else args.carrier_offset
    json.dump(manifest, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
