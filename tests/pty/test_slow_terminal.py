"""A terminal that reads korvel's output more slowly than korvel writes it
(a slow link, a slow emulator): a large two-line scan echoed into a
pseudo-terminal drained at about 1 MB/s still stops at once for Ctrl-C,
with the memory of a small program, and the rows that could not be shown
are counted in the scrollback rather than lost without a word."""

import os
import re
import sys
import time
import unittest

import pexpect
import pyte

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from korvel_pty import COLUMNS, FIRST_PROMPT, FRAME_END, MENU_PROMPT, ROWS, Session

REPORT_END = "Hit any key to return to system"
SATELLITE_PROMPT = "Select visible Satellite if not ISS? "
FILE_PROMPT = "Enter name of NASA 2-line-element.TXT file to search? "
SAVE_PROMPT = "Save these new KEPS to KORVEL.ORB (Y/N) [Y]? "

ISS_1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927"
ISS_2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"

# The terminal takes this many bytes a second, in reads of READ_SIZE.
DRAIN_RATE = 1_000_000
READ_SIZE = 1024
# How long after the scan's first rows Ctrl-C is typed: the terminal is far
# behind by then, and the scan, some 1.5 s of work, is not over.
TYPE_AFTER = 0.2
# The Break report may take at most this long from Ctrl-C to reach the
# terminal: far beyond what it takes, so that only a view that waits for
# the terminal fails it.
BREAK_WITHIN = 2.0
# Memory the program may hold at most while the terminal is behind.
MEMORY_LIMIT_KB = 64 * 1024
SKIPPED = re.compile(r"^\.\.\. (\d+) rows not shown: the terminal fell behind \.\.\.$")
HISTORY_ROWS = 50000
BREAK_LINE = "*Break* in module KORVEL   at address "


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


class SlowReader:
    """Takes the session's output at DRAIN_RATE, keeping the bytes and when
    each was read, and notes the program's resident memory as it goes. The
    emulator reads them afterwards, as it is slower than the rate."""

    def __init__(self, session, pid):
        self.session = session
        self.pid = pid
        self.started = time.monotonic()
        self.data = bytearray()
        self.reads = []  # (bytes read so far, when)
        self.peak_kb = 0
        self.next_sample = 0.0

    def step(self):
        """One read; False when nothing came for a while or at the end."""
        now = time.monotonic()
        if now >= self.next_sample:
            self.peak_kb = max(self.peak_kb, resident_kb(self.pid))
            self.next_sample = now + 0.05
        due = self.started + len(self.data) / DRAIN_RATE
        if due > now:
            time.sleep(due - now)
        try:
            chunk = self.session.child.read_nonblocking(READ_SIZE, timeout=1.0)
        except (pexpect.TIMEOUT, pexpect.EOF):
            return False
        self.data += chunk
        self.reads.append((len(self.data), time.monotonic()))
        return True

    def read_until(self, found, timeout):
        """Reads until `found(data)` holds; False if it did not in time or
        the output stopped first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if found(self.data):
                return True
            if not self.step():
                break
        return False

    def rate(self):
        return len(self.data) / (self.reads[-1][1] - self.started)

    def read_at(self, offset):
        """When the byte at `offset` was read."""
        return next(t for end, t in self.reads if end > offset)

    def replay(self, predicate):
        """Feeds everything read to the emulator a whole frame at a time;
        the offset of the first frame end at which `predicate` held. The
        emulator starts afresh with a scrollback that holds every row."""
        s, at, first = self.session, 0, None
        s.screen = pyte.HistoryScreen(COLUMNS, ROWS, history=HISTORY_ROWS)
        s.stream = pyte.ByteStream(s.screen)
        s.stream.feed(s.raw)
        while at < len(self.data):
            end = self.data.find(FRAME_END, at)
            end = len(self.data) if end < 0 else end + len(FRAME_END)
            s.stream.feed(bytes(self.data[at:end]))
            at = end
            if first is None and predicate():
                first = end - 1
        s.raw += bytes(self.data[-256:])
        return first


class SlowTerminal(unittest.TestCase):
    def test_ctrl_c_stops_a_scan_echoed_into_a_slow_terminal(self):
        with Session() as s:
            # 100 MB of sets that all refresh the ISS: the scan shows three
            # rows a set, far more than the terminal can take.
            path = os.path.join(s.work, "VISUAL.TXT")
            block = ("ISS (ZARYA)\r\n" + ISS_1 + "\r\n" + ISS_2 + "\r\n").encode() * 10000
            with open(path, "wb") as f:
                for _ in range(65):
                    f.write(block)
                f.write(("LAST SET\r\n" + ISS_1 + "\r\n" + ISS_2 + "\r\n").encode())
            with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                before = f.read()
            s.wait_for_prompt(FIRST_PROMPT)
            for answer in ("", "", "", "", "Y"):
                s.answer(answer)
            s.wait_for_prompt(MENU_PROMPT)
            s.answer()
            s.wait_for_prompt(SATELLITE_PROMPT)
            s.answer()
            s.wait_for_prompt(FILE_PROMPT)
            s.answer("VISUAL")

            reader = SlowReader(s, s.korvel_pid())
            self.assertTrue(reader.read_until(lambda d: b"ISS (ZARYA" in d, timeout=30),
                            "the scan shows no rows")
            reader.read_until(lambda d: False, timeout=TYPE_AFTER)
            s.type("\x03")
            typed = time.monotonic()
            # The report, then the rows still bound for the scrollback, until
            # the program waits for a key.
            reader.read_until(lambda d: False, timeout=30)
            shown_at = reader.replay(
                lambda: any(line.startswith(BREAK_LINE) for line in s.display()))
            self.assertIsNotNone(shown_at, "no Break report:\n" + "\n".join(s.display()))
            took = reader.read_at(shown_at) - typed
            print("\nBreak report read %.3f s after Ctrl-C; the terminal read %.2f MB/s; "
                  "peak resident memory %d kB" % (took, reader.rate() / 1e6, reader.peak_kb),
                  file=sys.stderr)
            self.assertLess(took, BREAK_WITHIN)
            self.assertLess(reader.rate(), 1.1 * DRAIN_RATE)
            self.assertLess(reader.peak_kb, MEMORY_LIMIT_KB)

            # The scan was stopped before its end and nothing was saved.
            history = s.history()
            shown = history + s.display()
            self.assertFalse([line for line in shown if "LAST SET" in line or
                              line.startswith(SAVE_PROMPT.rstrip())], "the scan went to its end")
            # The rows the terminal could not take are counted where they
            # would have been, among the rows it did take.
            skipped = [int(m.group(1)) for m in map(SKIPPED.match, history) if m]
            self.assertGreater(sum(skipped), 10000)
            scan = next(i for i, line in enumerate(history) if line.startswith("Scanning the file"))
            others = [line for line in history[scan + 1:] if line and
                      not line.startswith(("ISS (ZARYA", "1 25544U", "2 25544")) and
                      not SKIPPED.match(line)]
            self.assertEqual(others, [])
            s.type("x")
            self.assertEqual(s.finish(), 130)
            with open(os.path.join(s.work, "KORVEL.ORB"), "rb") as f:
                self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main()
