#!/usr/bin/env python3
"""The package install (scripts/install-deps.sh) while another package install holds the
package manager's locks: it waits for them, saying so, and goes on once they are free.

Driven on a copy of the script with a package list of its own and an apt-get that behaves as
apt-get does with the locks (it was checked by hand against the real one on a copy of the
package state): `update` fails at once with "Could not get lock" while the lists' lock is held;
`install` with -o DPkg::Lock::Timeout=N waits up to N seconds for the dpkg lock, saying
"Waiting for cache lock", and fails at once without it. The locks are files of the test's own,
held with flock. Nothing is installed."""
import fcntl
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install-deps.sh")

FAKE_APT_GET = r"""#!/usr/bin/env bash
# apt-get as far as its locks go; records each call.
echo "$*" >> "$FAKE_APT_CALLS"
timeout=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o) case "$2" in DPkg::Lock::Timeout=*) timeout="${2#*=}";; esac; shift 2;;
    *) args+=("$1"); shift;;
  esac
done
case "${args[0]}" in
  update)
    exec 9>"$FAKE_LISTS_LOCK"
    flock -n 9 || { echo "E: Could not get lock $FAKE_LISTS_LOCK. It is held by process 1 (apt-get)"; exit 100; }
    echo "Reading package lists... Done";;
  install)
    exec 9>"$FAKE_DPKG_LOCK"
    if ! flock -n 9; then
      [ -n "$timeout" ] || { echo "E: Could not get lock $FAKE_DPKG_LOCK. It is held by process 1 (apt-get)"; exit 100; }
      echo "Waiting for cache lock: Could not get lock $FAKE_DPKG_LOCK. It is held by process 1 (apt-get)..."
      flock -w "$timeout" 9 || { echo "E: Unable to acquire the dpkg frontend lock ($FAKE_DPKG_LOCK)"; exit 100; }
    fi
    echo "Setting up ${args[*]:1}";;
esac
"""


class Held:
    """A lock file held with flock until released."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o644)
        fcntl.flock(self.fd, fcntl.LOCK_EX)

    def release(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


class InstallDepsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="install_deps_test.")
        root = self.tmp.name
        os.makedirs(os.path.join(root, "scripts"))
        os.makedirs(os.path.join(root, "deps"))
        os.makedirs(os.path.join(root, "fakebin"))
        shutil.copy(SCRIPT, os.path.join(root, "scripts", "install-deps.sh"))
        with open(os.path.join(root, "deps", "debian-packages.txt"), "w") as f:
            f.write("# a package no machine has\ntavrixpro-no-such-package\n")
        for name, text in (("apt-get", FAKE_APT_GET), ("sudo", '#!/bin/sh\nexec "$@"\n')):
            path = os.path.join(root, "fakebin", name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.script = os.path.join(root, "scripts", "install-deps.sh")
        self.calls = os.path.join(root, "calls")
        self.lists_lock = os.path.join(root, "lists.lock")
        self.dpkg_lock = os.path.join(root, "lock-frontend")
        self.env = dict(os.environ, PATH=os.path.join(root, "fakebin") + os.pathsep + os.environ["PATH"],
                        FAKE_APT_CALLS=self.calls, FAKE_LISTS_LOCK=self.lists_lock, FAKE_DPKG_LOCK=self.dpkg_lock)

    def tearDown(self):
        self.tmp.cleanup()

    def start(self):
        return subprocess.Popen(["bash", self.script], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)

    def test_it_waits_for_both_locks_and_then_installs(self):
        lists, dpkg = Held(self.lists_lock), Held(self.dpkg_lock)
        self.addCleanup(lists.release)
        self.addCleanup(dpkg.release)
        run = self.start()
        self.addCleanup(run.stdout.close)
        self.addCleanup(run.kill)
        said = []
        # Each lock is let go only once the script has said that it waits for it.
        for line in run.stdout:
            said.append(line)
            if line.startswith("Another package install holds the package manager's lock: waiting"):
                lists.release()
            if line.startswith("Waiting for cache lock"):
                dpkg.release()
        self.assertEqual(run.wait(), 0, "".join(said))
        self.assertIn("Setting up -y --no-install-recommends tavrixpro-no-such-package\n", said)
        with open(self.calls) as f:
            calls = f.read().splitlines()
        self.assertTrue(all("-o DPkg::Lock::Timeout=1800" in c for c in calls), calls)
        self.assertGreaterEqual(sum(" update" in c for c in calls), 2, calls)

    def test_it_gives_up_once_the_wait_is_over(self):
        lists = Held(self.lists_lock)
        self.addCleanup(lists.release)
        self.env["TAVRIXPRO_APT_LOCK_WAIT"] = "0"
        result = subprocess.run(["bash", self.script], env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 100, result.stdout)
        self.assertIn("Could not get lock", result.stdout)
        with open(self.calls) as f:
            self.assertNotIn("install", f.read())


if __name__ == "__main__":
    unittest.main()
