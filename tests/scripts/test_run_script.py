"""scripts/run in a scratch directory that already holds the user's own files:
the sample data is copied only where no file of the same name, in any case,
is there. The script runs from a copy of the repository's scripts with the
build steps stubbed, so the program it starts is the one already built; with
standard input not a terminal that program ends at once."""

import os
import shutil
import subprocess
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLES = ("KORVEL.ORB", "VISUAL.TXT")


def sample(name):
    with open(os.path.join(REPOSITORY, "data", name), "rb") as f:
        return f.read()


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="korvel-run-")
        self.addCleanup(shutil.rmtree, self.top, ignore_errors=True)
        # A repository of the real script, the sample data, a stub of the
        # package check and the program already built.
        self.root = os.path.join(self.top, "root")
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(REPOSITORY, "scripts", "run"), os.path.join(self.root, "scripts"))
        with open(os.path.join(self.root, "scripts", "deps"), "w") as f:
            f.write("korvel_install() { :; }\nKORVEL_BUILD_PACKAGES=()\n")
        shutil.copytree(os.path.join(REPOSITORY, "data"), os.path.join(self.root, "data"))
        os.makedirs(os.path.join(self.root, "build", "release", "src"))
        os.symlink(os.environ["KORVEL_BIN"],
                   os.path.join(self.root, "build", "release", "src", "korvel"))
        # cmake does nothing: the build is reused.
        tools = os.path.join(self.top, "bin")
        os.makedirs(tools)
        with open(os.path.join(tools, "cmake"), "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(os.path.join(tools, "cmake"), 0o755)
        self.env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])

    def run_script(self, workdir=None):
        env = dict(self.env)
        env.pop("KORVEL_WORKDIR", None)
        if workdir is not None:
            env["KORVEL_WORKDIR"] = workdir
        result = subprocess.run([os.path.join(self.root, "scripts", "run")], env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        # The program started, and ended at once: no terminal.
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(b"standard input is not a terminal", result.stderr)

    def contents(self, directory):
        files = {}
        for name in os.listdir(directory):
            path = os.path.join(directory, name)
            if os.path.islink(path):
                files[name] = ("link", os.readlink(path))
            else:
                with open(path, "rb") as f:
                    files[name] = f.read()
        return files

    def test_samples_fill_only_the_names_the_directory_lacks(self):
        saved = b"Satellite:       MINE \r\n"
        fresh = b"ISS (ZARYA)\r\n1 25544U ...\r\n"
        cases = [
            ("empty directory", {}, {"KORVEL.ORB": sample("KORVEL.ORB"),
                                     "VISUAL.TXT": sample("VISUAL.TXT")}),
            ("the user's saved element file and fresh two-line file",
             {"KORVEL.ORB": saved, "VISUAL.TXT": fresh},
             {"KORVEL.ORB": saved, "VISUAL.TXT": fresh}),
            ("a two-line file downloaded under a lower-case name",
             {"visual.txt": fresh},
             {"visual.txt": fresh, "KORVEL.ORB": sample("KORVEL.ORB")}),
            ("an element file in mixed case",
             {"Korvel.Orb": saved},
             {"Korvel.Orb": saved, "VISUAL.TXT": sample("VISUAL.TXT")}),
            ("other files are left alone",
             {"KORVEL.OUT": b"report", "AMATEUR.TXT": fresh},
             {"KORVEL.OUT": b"report", "AMATEUR.TXT": fresh,
              "KORVEL.ORB": sample("KORVEL.ORB"), "VISUAL.TXT": sample("VISUAL.TXT")}),
        ]
        for what, before, after in cases:
            with self.subTest(what):
                work = tempfile.mkdtemp(dir=self.top)
                for name, data in before.items():
                    with open(os.path.join(work, name), "wb") as f:
                        f.write(data)
                self.run_script(work)
                self.assertEqual(self.contents(work), after)
                # A second start changes nothing either.
                self.run_script(work)
                self.assertEqual(self.contents(work), after)

    def test_links_are_not_written_through(self):
        # A link named like a sample (even one that points nowhere) is the
        # user's file: neither it nor what it points to is replaced.
        work = tempfile.mkdtemp(dir=self.top)
        target = os.path.join(self.top, "elsewhere.orb")
        with open(target, "wb") as f:
            f.write(b"kept")
        os.symlink(target, os.path.join(work, "KORVEL.ORB"))
        os.symlink(os.path.join(self.top, "missing.txt"), os.path.join(work, "visual.txt"))
        self.run_script(work)
        self.assertEqual(self.contents(work), {"KORVEL.ORB": ("link", target),
                                               "visual.txt": ("link", os.path.join(self.top, "missing.txt"))})
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"kept")

    def test_default_directory_is_build_scratch(self):
        scratch = os.path.join(self.root, "build", "scratch")
        os.makedirs(scratch)
        with open(os.path.join(scratch, "KORVEL.ORB"), "wb") as f:
            f.write(b"saved")
        self.run_script()
        self.assertEqual(self.contents(scratch), {"KORVEL.ORB": b"saved",
                                                  "VISUAL.TXT": sample("VISUAL.TXT")})


if __name__ == "__main__":
    unittest.main()
