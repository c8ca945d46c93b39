"""The plot in a real window: the real binary in a pseudo-terminal with an
X display (Xvfb). A Plot run opens a window; its screenshot, scaled back to
640x200, must show exactly the pixels of the KORVEL.PNG that the run writes,
and keys typed into the window must reach the program."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pexpect
import png
import pyte

BIN = os.environ.get("KORVEL_BIN", "")
DATA_DIRS = [os.environ.get("KORVEL_SOURCE_DATA", ""), os.environ.get("KORVEL_TEST_DATA", "")]
TOOLS = ["Xvfb", "xdotool", "xwd", "convert"]


def element_file():
    for d in DATA_DIRS:
        path = os.path.join(d, "KORVEL.ORB")
        if d and os.path.isfile(path):
            return path
    return None


def start_xvfb():
    """An X server on a free display; returns (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as r:
        while not number.endswith(b"\n"):
            chunk = r.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


def read_png(path):
    """(width, height, rows of RGB triples) of a PNG, any colour type."""
    with open(path, "rb") as f:
        width, height, rows, info = png.Reader(file=f).asRGB8()
        out = []
        for row in rows:
            row = list(row)
            out.append([tuple(row[i:i + 3]) for i in range(0, len(row), 3)])
    return width, height, out


def read_palette_png(path):
    """(palette, rows of indices) of a palette PNG."""
    with open(path, "rb") as f:
        width, height, rows, info = png.Reader(file=f).read()
        indices = [list(r) for r in rows]
    assert info.get("palette"), "not a palette picture"
    return [tuple(c[:3]) for c in info["palette"]], indices, (width, height, info)


class Session:
    """The program in a pty, its terminal output read into a pyte screen."""

    def __init__(self, directory, display):
        env = dict(os.environ, DISPLAY=display, TERM="xterm")
        env.pop("WAYLAND_DISPLAY", None)
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.child = pexpect.spawn(BIN, cwd=directory, env=env, dimensions=(25, 80), timeout=20)

    def pump(self):
        try:
            while True:
                self.stream.feed(self.child.read_nonblocking(65536, timeout=0.05))
        except (pexpect.TIMEOUT, pexpect.EOF):
            pass

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.pump()
            if text in self.text():
                return
        raise AssertionError("no %r on the terminal:\n%s" % (text, self.text()))

    def answer(self, prompt, text):
        self.wait_for(prompt)
        self.child.send(text + "\r")
        self.pump()


def x(display, *args, check=True):
    return subprocess.run(list(args), env=dict(os.environ, DISPLAY=display), check=check,
                          capture_output=True, timeout=30)


@unittest.skipUnless(BIN and os.path.exists(BIN), "no program to run")
@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "needs Xvfb, xdotool, xwd and convert")
@unittest.skipUnless(element_file(), "no KORVEL.ORB in the data directories")
class WindowTest(unittest.TestCase):
    def setUp(self):
        self.server, self.display = start_xvfb()
        self.directory = tempfile.mkdtemp(prefix="korvel-window-")
        shutil.copy(element_file(), os.path.join(self.directory, "KORVEL.ORB"))
        self.session = None

    def tearDown(self):
        if self.session and self.session.child.isalive():
            self.session.child.terminate(force=True)
        self.server.terminate()
        self.server.wait(timeout=10)
        shutil.rmtree(self.directory, ignore_errors=True)

    def find_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.session.pump()
            found = x(self.display, "xdotool", "search", "--name", "^KORVEL$", check=False)
            ids = found.stdout.split()
            if ids:
                return ids[0].decode()
            time.sleep(0.1)
        raise AssertionError("no KORVEL window appeared")

    def screenshot(self, window, name):
        path = os.path.join(self.directory, name)
        dump = x(self.display, "xwd", "-id", window, "-silent").stdout
        subprocess.run(["convert", "xwd:-", "png:" + path], input=dump, check=True, timeout=30)
        return read_png(path)

    def test_plot_window_shows_the_model(self):
        s = self.session = Session(self.directory, self.display)
        s.answer("Enter your LATITUDE", "39")
        s.answer("Enter your Longitude", "76.5")
        s.answer("Enter your UTC offset", "-5")
        s.answer("IF this PC is on daylight savings time", "")
        s.answer("FRESH NASA TLE", "")
        # No window while the program is in text mode.
        s.wait_for("Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]")
        self.assertEqual(x(self.display, "xdotool", "search", "--name", "^KORVEL$", check=False).stdout, b"")
        s.answer("Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]", "P")
        s.answer("Select visible Satellite if not ISS", "1")
        window = self.find_window()
        s.wait_for("Observer EL")
        # The search lists the crossings it finds until the time offset can
        # go no further: the notice waits for Enter with the plot complete.
        s.wait_for("Hit ENTER", timeout=120)
        # The window shows the same frame once two screenshots agree.
        previous = None
        deadline = time.time() + 60
        while time.time() < deadline:
            current = self.screenshot(window, "window.png")
            if current == previous:
                break
            previous = current
        width, height, shot = self.screenshot(window, "window.png")
        self.assertEqual(width * 3, height * 4, "the window keeps the 4:3 picture")

        # End the run with a key typed into the window: Enter after the
        # notice.
        x(self.display, "xdotool", "windowfocus", "--sync", window)
        x(self.display, "xdotool", "key", "--clearmodifiers", "Return")
        picture = os.path.join(self.directory, "KORVEL.PNG")
        deadline = time.time() + 20
        while not os.path.exists(picture) and time.time() < deadline:
            s.pump()
            time.sleep(0.1)
        self.assertTrue(os.path.exists(picture), "the run wrote no KORVEL.PNG")
        keep = os.environ.get("KORVEL_WINDOW_SHOTS")  # a directory to keep both pictures in
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(os.path.join(self.directory, "window.png"), keep)
            shutil.copy(picture, keep)
        s.wait_for("Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]")

        palette, indices, (pw, ph, info) = read_palette_png(picture)
        self.assertEqual((pw, ph, info["bitdepth"], len(palette)), (640, 200, 8, 16))
        def mismatches():
            """Window pixels that differ from the model pixel they show. The
            picture was saved when the search ended, before its notice; the
            notice's two line ends on row 24 then moved rows 1 to 24 up by two
            rows, so the window's rows 1 to 22 show the picture's rows 3 to
            24, and its rows 23 and 24 the notice and its prompt."""
            found = []
            for y in range(200):
                if 176 <= y < 192:
                    continue  # the notice and its prompt
                source = y + 16 if y < 176 else y
                sy = int((y + 0.5) * height / 200)
                for x_ in range(640):
                    sx = int((x_ + 0.5) * width / 640)
                    want = indices[source][x_]
                    if shot[sy][sx] != palette[want]:
                        found.append((x_, y, want, shot[sy][sx]))
            return found

        self.assertEqual(mismatches()[:10], [])
        frame_pixels = sum(1 for row in indices for i in row if i != 0)
        self.assertGreater(frame_pixels, 5000, "the picture holds the plot frame")

        # The window still shows the screen (now the help text and menu).
        s.answer("Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]", "Q")
        s.child.expect(pexpect.EOF, timeout=20)


@unittest.skipUnless(BIN and os.path.exists(BIN), "no program to run")
class NoDisplayTest(unittest.TestCase):
    def test_display_that_cannot_be_opened_leaves_the_terminal_alone(self):
        directory = tempfile.mkdtemp(prefix="korvel-nodisplay-")
        try:
            s = Session(directory, ":7391")  # no X server there
            s.answer("Enter your LATITUDE", "")
            s.answer("Enter your Longitude", "")
            s.answer("Enter your UTC offset", "")
            s.answer("IF this PC is on daylight savings time", "")
            s.answer("FRESH NASA TLE", "")
            s.answer("Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]", "Q")
            s.child.expect(pexpect.EOF, timeout=20)
            s.child.close()
            self.assertEqual(s.child.exitstatus, 0)
        finally:
            shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
