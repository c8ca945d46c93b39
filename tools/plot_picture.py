#!/usr/bin/python3
"""Remakes doc/korvel-plot.png, the README's picture of the plot, from the
KORVEL.PNG of a real Plot run.

    tools/plot_picture.py [--build DIR] [--check]

Runs the program of a build (default build/test; KORVEL_BIN names another)
in a pseudo-terminal, in a scratch directory holding the sample KORVEL.ORB,
under a frozen clock near the sample space station's epoch
(20 September 2008, 08:00 on the US east coast): Enter at the five
questions but "Y" for daylight-saving time, then a Plot run of satellite 1.
The run's KORVEL.PNG (640x200, pixels 5:12) is stretched to 640x480, the
4:3 the screen had, by repeating rows. --check compares the picture made
with the committed one, pixel for pixel, instead of writing it (exit 1 when
they differ).
"""

import argparse
import os
import shutil
import sys
import tempfile

import png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE = os.path.join(ROOT, "doc", "korvel-plot.png")
WIDTH, HEIGHT = 640, 480
CLOCK = "2008-09-20 08:00:00"
ZONE = "America/New_York"


def plot_run(korvel):
    """The bytes of KORVEL.PNG after a Plot run of the sample space station."""
    os.environ["KORVEL_BIN"] = korvel
    os.environ.setdefault("KORVEL_TEST_DATA", os.path.join(ROOT, "tests", "data"))
    os.environ.setdefault("KORVEL_SOURCE_DATA", os.path.join(ROOT, "data"))
    sys.dont_write_bytecode = True  # leave the source tree as it is
    sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
    from korvel_pty import FIRST_PROMPT, MENU_PROMPT, Session

    with Session(frozen_clock=CLOCK, env={"TZ": ZONE}) as s:
        s.wait_for_prompt(FIRST_PROMPT)
        for answer in ("", "", "", "Y", ""):
            s.answer(answer)
        s.wait_for_prompt(MENU_PROMPT)
        s.answer("P")
        s.wait_for_prompt("Select visible Satellite if not ISS? ")
        s.answer("")
        s.wait_for_prompt("Hit ENTER to continue? ")
        with open(os.path.join(s.work, "KORVEL.PNG"), "rb") as f:
            picture = f.read()
        s.answer("")
        s.wait_for_prompt(MENU_PROMPT)
        s.answer("q")
        if s.finish() != 0:
            sys.exit("plot_picture.py: the program did not end cleanly")
    return picture


def stretched(picture):
    """(rows, palette) of the picture at WIDTH x HEIGHT: each row of the
    200 repeated two or three times, in order."""
    width, height, rows, info = png.Reader(bytes=picture).read()
    rows = [list(r) for r in rows]
    if width != WIDTH:
        sys.exit("plot_picture.py: KORVEL.PNG is %d pixels wide, not %d" % (width, WIDTH))
    out = [rows[y * height // HEIGHT] for y in range(HEIGHT)]
    return out, info


def pixels(rows, info):
    """The RGB values of every pixel, for the comparison."""
    palette = info.get("palette")
    if palette:
        return [tuple(palette[i][:3]) for row in rows for i in row]
    planes = info["planes"]
    return [tuple(row[x:x + 3]) for row in rows for x in range(0, len(row), planes)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    parser.add_argument("--check", action="store_true")
    options = parser.parse_args()
    korvel = os.environ.get("KORVEL_BIN") or os.path.join(options.build, "src", "korvel")
    if not shutil.which("faketime"):
        sys.exit("plot_picture.py: needs faketime (Debian package faketime)")
    rows, info = stretched(plot_run(korvel))

    if options.check:
        _, _, old_rows, old_info = png.Reader(filename=PICTURE).read()
        if pixels([list(r) for r in old_rows], old_info) != pixels(rows, info):
            print("plot_picture.py: %s is not the plot the program draws now; run "
                  "tools/plot_picture.py" % os.path.relpath(PICTURE, ROOT), file=sys.stderr)
            return 1
        return 0

    palette = info.get("palette")
    with tempfile.NamedTemporaryFile(dir=os.path.dirname(PICTURE), delete=False) as f:
        if palette:
            writer = png.Writer(WIDTH, HEIGHT, palette=palette, bitdepth=info["bitdepth"])
        else:
            writer = png.Writer(WIDTH, HEIGHT, greyscale=info["greyscale"],
                                alpha=info["alpha"], bitdepth=info["bitdepth"])
        writer.write(f, rows)
    os.chmod(f.name, 0o644)
    os.replace(f.name, PICTURE)
    print("wrote %s" % os.path.relpath(PICTURE, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
