"""What the fault tests of `korvel passes` share: runs that fail instead of
hanging, and special files (FIFOs, sockets, directories, device nodes) made
in a scratch folder, never the system's."""

import os
import socket
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from passes_run import CONFIG_HOME, korvel_bin, sample  # noqa: E402

SAMPLE = ["--elements", sample("VISUAL.TXT"), "--from", "2006-06-26T00:00:00Z"]
RUN = ["--site", "39N,76.5W"] + SAMPLE + ["--days", "0.05"]
GRAVES = ["--transmitter", "graves", "--site", "50.8N,4.4E"] + SAMPLE + ["--days", "0.05"]
IS_ROOT = os.geteuid() == 0


def passes_within(args, seconds=30, env=None, cwd=None):
    """Like passes(), but a hang fails the test instead of holding it."""
    env = dict(dict(os.environ, TZ="UTC", LANG="C.UTF-8", XDG_CONFIG_HOME=CONFIG_HOME), **(env or {}))
    done = subprocess.run([korvel_bin(), "passes"] + args, env=env, cwd=cwd, capture_output=True,
                          timeout=seconds)
    return done.returncode, done.stdout.decode(), [l for l in done.stderr.decode().split("\n") if l]


def special_files(d):
    """Name -> path of a FIFO, a socket, a directory and (as root) a copy of
    /dev/null's device numbers, all inside the scratch folder `d`."""
    made = {}
    made["fifo"] = os.path.join(d.path, "fifo")
    os.mkfifo(made["fifo"])
    made["directory"] = os.path.join(d.path, "directory")
    os.mkdir(made["directory"])
    made["socket"] = os.path.join(d.path, "socket")
    with socket.socket(socket.AF_UNIX) as s:
        s.bind(made["socket"])  # the socket file stays after the close
    if IS_ROOT:
        made["device"] = os.path.join(d.path, "null")
        os.mknod(made["device"], 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    return made


def reason_of(kind):
    return "Is a directory" if kind == "directory" else "not a regular file"


