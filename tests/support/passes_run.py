"""Runs `korvel passes` as a user's script would: through pipes, in a
scratch directory, with the time zone of the US east coast."""

import atexit
import os
import shutil
import subprocess
import tempfile

SOURCE_DATA = os.environ.get("KORVEL_SOURCE_DATA", "")
TEST_DATA = os.environ.get("KORVEL_TEST_DATA", "")
ZONE = "America/New_York"

# The window of the Done-when example: the sample sets' epochs lie on
# 25 and 26 June 2006.
SAMPLE_WINDOW = ["--from", "2006-06-26T00:00:00Z", "--days", "2"]
SITE = ["--site", "39N,76.5W"]

CSV_HEADER = ("utc,local,catalog,name,beam,fence_az,fence_el,fence_range_km,obs_az,obs_el,"
              "obs_range_km,signal_db,doppler_hz,rx_freq_hz,model")


def korvel_bin():
    return os.environ["KORVEL_BIN"]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def sample(name):
    return os.path.join(SOURCE_DATA, name)


class Scratch:
    """A temporary working directory, removed afterwards."""

    def __init__(self, files=None):
        self.path = tempfile.mkdtemp(prefix="korvel-passes-")
        for name, data in (files or {}).items():
            self.put(name, data)

    def put(self, name, data):
        path = os.path.join(self.path, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


# A configuration directory of its own, empty unless a test puts a station
# file there: a user's own settings never reach the tests.
CONFIG_HOME = tempfile.mkdtemp(prefix="korvel-config-")
atexit.register(shutil.rmtree, CONFIG_HOME, True)


def run(args, cwd=None, zone=ZONE, stdout=subprocess.PIPE, env=None):
    """(status, standard output, standard error lines) of korvel with args;
    `env` adds to (or, with None values, takes from) the environment."""
    env = dict(dict(os.environ, TZ=zone, LANG="C.UTF-8", XDG_CONFIG_HOME=CONFIG_HOME), **(env or {}))
    env = {k: v for k, v in env.items() if v is not None}
    done = subprocess.run([korvel_bin()] + args, cwd=cwd, env=env, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=300)
    err = done.stderr.decode()
    out = done.stdout.decode() if done.stdout is not None else ""
    return done.returncode, out, [l for l in err.split("\n") if l]


def passes(args, **kwargs):
    return run(["passes"] + args, **kwargs)


def terminal_output(child, timeout):
    """Everything a spawned program writes to its terminal until it ends,
    as raw bytes."""
    import pexpect

    raw = b""
    while True:
        try:
            raw += child.read_nonblocking(65536, timeout=timeout)
        except pexpect.EOF:
            break
    child.wait()
    return raw


def screen_lines(raw, columns, rows, history):
    """The lines an independent emulator (pyte) shows for `raw`, scrolled-off
    lines first, blank lines left out."""
    import pyte

    screen = pyte.HistoryScreen(columns, rows, history=history)
    pyte.ByteStream(screen).feed(raw)
    lines = ["".join(l[x].data for x in range(columns)).rstrip() for l in screen.history.top]
    lines += [l.rstrip() for l in screen.display]
    return [l for l in lines if l]
