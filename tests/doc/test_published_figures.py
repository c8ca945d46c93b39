"""What README.md and the manual page publish is what the program does now:
the accuracy tables are those tools/accuracy.py measures on this build, and
the picture of the plot is the one a Plot run on the samples draws. Both
are made deterministic by the sample sets and a frozen clock, so a change
of the model, the search or the drawing shows here until the figures are
made again (tools/accuracy.py --update, tools/plot_picture.py)."""

import os
import shutil
import subprocess
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run_tool(name, *args):
    done = subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", name)] + list(args),
                          capture_output=True, text=True, timeout=280)
    return done.returncode, done.stdout, done.stderr


class PublishedFiguresTest(unittest.TestCase):
    def test_accuracy_tables_are_those_measured(self):
        status, out, err = run_tool("accuracy.py", "--check")
        self.assertEqual(status, 0, err + out[-2000:])

    @unittest.skipUnless(shutil.which("faketime"), "faketime is not installed")
    def test_plot_picture_is_the_one_drawn(self):
        status, out, err = run_tool("plot_picture.py", "--check")
        self.assertEqual(status, 0, err + out)


if __name__ == "__main__":
    unittest.main()
