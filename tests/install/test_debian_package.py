"""The Debian package: `cpack -G DEB` on the test build gives
korvel_VERSION_ARCH.deb with the program, the manual page, the samples in
/usr/share/korvel, a copyright file and the shared libraries it needs as
dependencies; lintian finds no error in it; unpacked with dpkg-deb -x, the
program there runs on the samples there and finds them as its own."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from installed_korvel import build_directory  # noqa: E402

TIMEOUT = 240
FENCE = ["passes", "--site", "39N,76.5W", "--from", "2006-06-26T00:00:00Z", "--days", "1",
         "--format", "csv"]


def lintian_or_reason():
    """The lintian program, installed here if it can be; else why not."""
    if shutil.which("lintian"):
        return "lintian", None
    if os.geteuid() != 0 or not shutil.which("apt-get"):
        return None, "lintian is not installed and cannot be installed here (not root)"
    done = subprocess.run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "lintian"],
                          capture_output=True, text=True, timeout=TIMEOUT,
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if done.returncode != 0 or not shutil.which("lintian"):
        return None, "lintian is not installed and apt-get cannot install it: " + \
            (done.stderr.strip().split("\n") or [""])[-1]
    return "lintian", None


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
            if not shutil.which(tool):
                raise unittest.SkipTest("%s is not installed" % tool)
        cls.work = tempfile.mkdtemp(prefix="korvel-deb-")
        build = build_directory()
        done = subprocess.run(["cpack", "-G", "DEB", "--config",
                               os.path.join(build, "CPackConfig.cmake"), "-B", cls.work],
                              capture_output=True, text=True, timeout=TIMEOUT)
        if done.returncode != 0:
            raise AssertionError("cpack failed:\n" + done.stdout + done.stderr)
        cls.debs = glob.glob(os.path.join(cls.work, "*.deb"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def deb(self):
        self.assertEqual(len(self.debs), 1, self.debs)
        return self.debs[0]

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb(), name], capture_output=True,
                              text=True, check=True).stdout.strip()

    def test_name_fields_and_contents(self):
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        version = os.environ["KORVEL_VERSION"]
        self.assertEqual(os.path.basename(self.deb()), "korvel_%s_%s.deb" % (version, arch))
        self.assertEqual(self.field("Package"), "korvel")
        self.assertEqual(self.field("Version"), version)
        depends = self.field("Depends")
        for library in ("libc6", "libstdc++6", "libpng16-16", "libtomlplusplus3"):
            self.assertIn(library, depends)
        listing = subprocess.run(["dpkg-deb", "-c", self.deb()], capture_output=True, text=True,
                                 check=True).stdout
        for path in ("./usr/bin/korvel", "./usr/share/man/man1/korvel.1.gz",
                     "./usr/share/korvel/KORVEL.ORB", "./usr/share/korvel/VISUAL.TXT",
                     "./usr/share/korvel/README", "./usr/share/doc/korvel/copyright",
                     "./usr/share/doc/korvel/changelog.gz"):
            self.assertIn(" " + path + "\n", listing)

    def test_lintian_finds_no_error(self):
        lintian, reason = lintian_or_reason()
        if not lintian:
            self.skipTest(reason)
        done = subprocess.run([lintian, "--fail-on", "error", self.deb()], capture_output=True,
                              text=True, timeout=TIMEOUT)
        errors = [l for l in done.stdout.split("\n") if l.startswith("E:")]
        self.assertEqual(errors, [])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_the_unpacked_program_runs_on_its_samples(self):
        root = os.path.join(self.work, "root")
        subprocess.run(["dpkg-deb", "-x", self.deb(), root], check=True, timeout=TIMEOUT)
        program = os.path.join(root, "usr", "bin", "korvel")
        samples = os.path.join(root, "usr", "share", "korvel")
        env = dict(os.environ, TZ="America/New_York", XDG_CONFIG_HOME=self.work)
        done = subprocess.run([program, "--version"], capture_output=True, text=True, env=env)
        self.assertEqual(done.stdout, "korvel %s\n" % os.environ["KORVEL_VERSION"])
        done = subprocess.run([program, "--help"], capture_output=True, text=True, env=env)
        self.assertEqual(done.stdout.rstrip("\n").split("\n")[-1].strip(),
                         os.path.realpath(samples))
        # The unpacked program on the unpacked samples gives what the build
        # gives on the source tree's.
        unpacked = subprocess.run([program] + FENCE + ["--elements",
                                                       os.path.join(samples, "VISUAL.TXT")],
                                  capture_output=True, text=True, env=env, timeout=TIMEOUT)
        self.assertEqual(unpacked.returncode, 0, unpacked.stderr)
        built = subprocess.run([os.environ["KORVEL_BIN"]] + FENCE + [
            "--elements", os.path.join(os.environ["KORVEL_SOURCE_DATA"], "VISUAL.TXT")],
            capture_output=True, text=True, env=env, timeout=TIMEOUT)
        self.assertEqual(unpacked.stdout, built.stdout)
        self.assertGreater(len(unpacked.stdout.split("\n")), 20)


if __name__ == "__main__":
    unittest.main()
