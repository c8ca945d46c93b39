"""Runs the korvel binary in a real pseudo-terminal and reads what it draws
through pyte, an independent terminal emulator."""

import os
import shutil
import tempfile
import time

import pexpect
import pyte

ROWS, COLUMNS = 25, 80

# How long a wait goes on before it gives up: far beyond what any step takes
# even on a loaded machine, so it only comes into play when something is wrong.
TIMEOUT = 60

# Every frame that korvel draws of its screen ends by showing the cursor; a
# screen is judged only once the frame being drawn is whole.
FRAME_END = b"\x1b[?25h"

# Runs korvel and keeps the terminal settings from before and after it, and
# its exit status, in files of the working directory.
WRAPPER = 'stty -g > stty.before; "$0" "$@"; echo $? > status; stty -g > stty.after'


def help_rows():
    """The 23 rows of the help screen, a line each in the test data."""
    with open(os.path.join(os.environ["KORVEL_TEST_DATA"], "help_screen.txt")) as f:
        return f.read().split("\n")[:-1]


HELP_FIRST_LINE = help_rows()[0]
FIRST_PROMPT = "Enter your LATITUDE in tenths of a degree or so? "
MENU_PROMPT = "Select output, SCREEN, FILE, NEXT, PLOT, or Quit [S]? "

# The International Space Station record of the sample element file.
ISS = (
    "Satellite:       ISS  \r\n"
    "Catalog number:  25544\r\n"
    "Epoch time:      08264.51782528\r\n"
    "Element set:     292\r\n"
    "Inclination:     51.6416 \r\n"
    "RA of node:      247.4627 \r\n"
    "Eccentricity:    .0006703 \r\n"
    "Arg of Perigee:  130.536 \r\n"
    "Mean Anomaly:    325.0288 \r\n"
    "Mean Motion:     15.72125391 \r\n"
    "Decay Rate:     -.00002182 \r\n"
    "Epoch Rev:       56353 \r\n"
    "Checksum:        0\r\n"
    "\r\n")


def korvel_bin():
    return os.environ["KORVEL_BIN"]


def working_directory():
    """A temporary directory holding a copy of the sample element file."""
    work = tempfile.mkdtemp(prefix="korvel-pty-")
    source = os.environ.get("KORVEL_SOURCE_DATA", "")
    orb = os.path.join(source, "KORVEL.ORB")
    if source and os.path.exists(orb):
        shutil.copy(orb, work)
    return work


class Session:
    """korvel under /bin/sh in a pty of ROWS x COLUMNS, its output fed to pyte."""

    def __init__(self, rows=ROWS, columns=COLUMNS, files=None, frozen_clock=None, env=None):
        """`files` maps names to bytes written into the working directory;
        `frozen_clock` ("2008-09-20 12:00:00") freezes the clock with faketime;
        `env` sets environment variables (None removes one)."""
        self.work = working_directory()
        for name, data in (files or {}).items():
            with open(os.path.join(self.work, name), "wb") as f:
                f.write(data)
        self.screen = pyte.HistoryScreen(columns, rows, history=2000)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = b""
        overrides = env or {}
        # A UTF-8 terminal in colour, whatever the caller's environment says.
        env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("NO_COLOR", None)
        # The terminal alone, even where a display is at hand.
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        for name, value in overrides.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        command = [korvel_bin()]
        if frozen_clock:
            env.setdefault("TZ", "UTC")
            command = ["faketime", "-f", frozen_clock] + command
        self.child = pexpect.spawn("/bin/sh", ["-c", WRAPPER] + command, cwd=self.work,
                                   env=env, dimensions=(rows, columns), timeout=TIMEOUT)

    def close(self):
        if self.child.isalive():
            self.child.terminate(force=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Output ---------------------------------------------------------------
    def pump(self, timeout=0.05):
        """Feeds whatever korvel has written to the emulator; False at EOF."""
        try:
            data = self.child.read_nonblocking(65536, timeout=timeout)
        except pexpect.TIMEOUT:
            return True
        except pexpect.EOF:
            return False
        self.raw += data
        self.stream.feed(data)
        return True

    def display(self):
        return [line.rstrip() for line in self.screen.display]

    def history(self):
        lines = []
        for line in self.screen.history.top:
            lines.append("".join(line[x].data for x in range(self.screen.columns)).rstrip())
        return lines

    def wait_for(self, predicate, what, timeout=TIMEOUT, whole_frames=True):
        """Waits until `predicate` holds for the screen. With `whole_frames` it
        is asked only when the output read so far ends with a whole frame, so
        that no state half drawn passes; without, for output that is no frame
        (the notice of a small terminal)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if (not whole_frames or self.raw.endswith(FRAME_END)) and predicate(self):
                return
            if not self.pump():
                if predicate(self):
                    return
                break
        raise AssertionError("gave up waiting for %s; screen:\n%s" % (what, "\n".join(self.display())))

    def wait_for_text(self, text, timeout=TIMEOUT):
        self.wait_for(lambda s: any(text in line for line in s.screen.display), repr(text), timeout)

    def cursor_line(self):
        """The text of the cursor's row up to the cursor."""
        return self.screen.display[self.screen.cursor.y][: self.screen.cursor.x]

    def wait_for_prompt(self, prompt, timeout=TIMEOUT):
        """Waits until the cursor stands right after the prompt."""
        self.wait_for(lambda s: s.cursor_line().endswith(prompt), repr(prompt), timeout)

    # Input ----------------------------------------------------------------
    def type(self, text):
        self.child.send(text)

    def answer(self, text=""):
        self.child.send(text + "\r")

    # The program ----------------------------------------------------------
    def korvel_pid(self, timeout=TIMEOUT):
        """The process id of korvel, the shell's child."""
        deadline = time.monotonic() + timeout
        path = "/proc/%d/task/%d/children" % (self.child.pid, self.child.pid)
        while time.monotonic() < deadline:
            with open(path) as f:
                children = f.read().split()
            if children:
                return int(children[0])
            time.sleep(0.02)
        raise AssertionError("korvel did not start")

    def finish(self, timeout=TIMEOUT):
        """Waits for the shell to end; korvel's exit status."""
        deadline = time.monotonic() + timeout
        while self.pump(timeout=0.2):
            if time.monotonic() > deadline:
                raise AssertionError("korvel did not end")
        self.child.wait()
        with open(os.path.join(self.work, "status")) as f:
            return int(f.read())

    def terminal_settings(self):
        def read(name):
            with open(os.path.join(self.work, name)) as f:
                return f.read().strip()
        return read("stty.before"), read("stty.after")

    def kill(self, signo):
        os.kill(self.korvel_pid(), signo)


def answer_dialog(session):
    """Enter at the five questions of the observer dialog."""
    session.wait_for_prompt(FIRST_PROMPT)
    for _ in range(5):
        session.answer()
    session.wait_for_prompt(MENU_PROMPT)
