#!/usr/bin/env python3
"""The install of a build into a program folder (scripts/install_program.py), driven on a
build folder of its own whose build graph names the files the build makes."""
import fcntl
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install_program.py")

# What the fake build's graph makes in bin/, and whether it is a program.
BUILD_FILES = {
    "TavrixPro": True,
    "libplatform_basic.so": True,
    "libqv_online.so": True,
    "TVP_LOCAL.loc": False,
    "demo_call.wav": False,
    "mic.xpm": False,
    "bench_live": True,
    "make_tvp_local": True,
}
NOT_INSTALLED = {"bench_live", "make_tvp_local"}
# The build's text-table tool as the install asks it: a table reads whole unless it says "cut".
FAKE_TABLE_TOOL = b"""#!/bin/sh
[ "$1" = --check ] || exit 2
case "$(cat "$2")" in *cut*) echo "$2 is short or damaged"; exit 1;; esac
exit 0
"""
# The real tool and table of a build, when the test runs in one (ctest sets them).
REAL_TABLE_TOOL = os.environ.get("QV_TEXT_TABLE_TOOL")
REAL_TABLE = os.environ.get("QV_TEXT_TABLE")
# What a program that ran writes into its folder.
PROGRAM_WRITES = {
    "TVX.INI": b"settings record",
    "TVXthr.ini": b"thresholds",
    "TavrixPro.ini": b"sound card=sim\n",
    "SubDB.ALD": b"the test database",
    "components.reg": b"DUOWAV.DuoWavCtrl.1=/somewhere/libduowav.so\n",
    "Temp.wav": b"RIFF a recording",
    "Case 1.RTF": b"notes",
    "MixerRestore.txt": b"restore",
}


class InstallProgramTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="install_program_test.")
        self.root = self.tmp.name
        self.folder = os.path.join(self.root, "TavrixPro home")
        self.builds = 0

    def tearDown(self):
        self.tmp.cleanup()

    def make_build(self, version, leave_out=()):
        """A fresh build folder, as after rm -rf build: every file's content names its version."""
        self.builds += 1
        build = os.path.join(self.root, f"build{self.builds}")
        os.makedirs(os.path.join(build, "bin"))
        lines = ["rule make\n  command = true\n"]
        for name, program in BUILD_FILES.items():
            lines.append(f"build bin/{name}: make\n")
            if name in leave_out:
                continue
            path = os.path.join(build, "bin", name)
            with open(path, "wb") as f:
                f.write(FAKE_TABLE_TOOL if name == "make_tvp_local" else f"{name} {version}".encode())
            os.chmod(path, 0o755 if program else 0o644)
        lines.append("build obj/main.o: make\n")
        with open(os.path.join(build, "build.ninja"), "w") as f:
            f.writelines(lines)
        # Lies in bin without being made there: a program once run in the build's folder.
        with open(os.path.join(build, "bin", "TVX.INI"), "wb") as f:
            f.write(b"an old run's settings")
        return build

    def install(self, build):
        return subprocess.run([sys.executable, SCRIPT, build, self.folder], capture_output=True, text=True)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def assert_installed(self, version, but=()):
        for name in BUILD_FILES:
            if name in NOT_INSTALLED or name in but:
                continue
            self.assertEqual(self.read(name), f"{name} {version}".encode(), name)

    def test_first_install_takes_the_programs_files_and_nothing_else(self):
        result = self.install(self.make_build("v1"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_installed("v1")
        self.assertTrue(os.access(os.path.join(self.folder, "TavrixPro"), os.X_OK))
        self.assertTrue(os.access(os.path.join(self.folder, "libqv_online.so"), os.X_OK))
        present = set(os.listdir(self.folder))
        expected = {n for n in BUILD_FILES if n not in NOT_INSTALLED} | {".installed_files", "TavrixPro.lock"}
        # No benchmark, no build tool, no stray file of the bin folder, no temporary file.
        self.assertEqual(present, expected)

    def test_update_replaces_the_builds_files_and_keeps_the_programs(self):
        self.assertEqual(self.install(self.make_build("v1")).returncode, 0)
        for name, content in PROGRAM_WRITES.items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(content)
        before = {n: os.stat(os.path.join(self.folder, n)) for n in PROGRAM_WRITES}
        picture = os.stat(os.path.join(self.folder, "mic.xpm"))
        # A running program keeps reading the executable it started from.
        running = open(os.path.join(self.folder, "TavrixPro"), "rb")
        self.addCleanup(running.close)

        build = self.make_build("v2")
        with open(os.path.join(build, "bin", "mic.xpm"), "wb") as f:
            f.write(b"mic.xpm v1")  # a picture this update leaves as it was
        result = self.install(build)

        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_installed("v2", but={"mic.xpm"})
        self.assertEqual(running.read(), b"TavrixPro v1")
        for name, content in PROGRAM_WRITES.items():
            after = os.stat(os.path.join(self.folder, name))
            self.assertEqual(self.read(name), content, name)
            self.assertEqual((after.st_ino, after.st_mtime_ns), (before[name].st_ino, before[name].st_mtime_ns), name)
        unchanged = os.stat(os.path.join(self.folder, "mic.xpm"))
        self.assertEqual((unchanged.st_ino, unchanged.st_mtime_ns), (picture.st_ino, picture.st_mtime_ns))
        self.assertEqual({n for n in os.listdir(self.folder) if n.endswith(".install")}, set())

    def test_a_text_table_changed_in_the_folder_is_kept_through_updates(self):
        self.assertEqual(self.install(self.make_build("v1")).returncode, 0)
        with open(os.path.join(self.folder, "TVP_LOCAL.loc"), "wb") as f:
            f.write(b"the table as the localisation window saved it")
        for version in ("v2", "v3"):
            result = self.install(self.make_build(version))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("kept TVP_LOCAL.loc", result.stdout)
            self.assertEqual(self.read("TVP_LOCAL.loc"), b"the table as the localisation window saved it")
            self.assert_installed(version, but={"TVP_LOCAL.loc"})

    def test_a_text_table_that_does_not_read_whole_is_replaced_and_kept_aside(self):
        self.assertEqual(self.install(self.make_build("v1")).returncode, 0)
        for version, aside in (("v2", "TVP_LOCAL.loc.damaged"), ("v3", "TVP_LOCAL.loc.damaged.2")):
            with open(os.path.join(self.folder, "TVP_LOCAL.loc"), "wb") as f:
                f.write(f"a table cut short before {version}".encode())
            result = self.install(self.make_build(version))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assert_installed(version)
            self.assertEqual(self.read(aside), f"a table cut short before {version}".encode())
            self.assertIn(f"replaced TVP_LOCAL.loc: it does not read whole", result.stdout)
            self.assertIn(f"kept as {aside}", result.stdout)
            self.assertNotIn("kept TVP_LOCAL.loc", result.stdout)
        # The first one kept aside stays as it was.
        self.assertEqual(self.read("TVP_LOCAL.loc.damaged"), b"a table cut short before v2")

        # One that was in the folder before any install is mended the same way.
        other = os.path.join(self.root, "other home")
        os.makedirs(other)
        with open(os.path.join(other, "TVP_LOCAL.loc"), "wb") as f:
            f.write(b"cut")
        result = subprocess.run([sys.executable, SCRIPT, self.make_build("v4"), other], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(other, "TVP_LOCAL.loc"), "rb") as f:
            self.assertEqual(f.read(), b"TVP_LOCAL.loc v4")
        with open(os.path.join(other, "TVP_LOCAL.loc.damaged"), "rb") as f:
            self.assertEqual(f.read(), b"cut")

    @unittest.skipUnless(REAL_TABLE_TOOL and REAL_TABLE, "needs a build's text-table tool and table")
    def test_the_builds_own_tool_judges_the_table(self):
        """The real table and tool: a table cut short is mended, one with bytes after its last
        block (which the program ignores) reads whole and is kept."""
        build = self.make_build("v1")
        os.unlink(os.path.join(build, "bin", "make_tvp_local"))
        os.symlink(REAL_TABLE_TOOL, os.path.join(build, "bin", "make_tvp_local"))
        with open(REAL_TABLE, "rb") as f:
            table = f.read()
        with open(os.path.join(build, "bin", "TVP_LOCAL.loc"), "wb") as f:
            f.write(table)
        self.assertEqual(self.install(build).returncode, 0)

        os.truncate(os.path.join(self.folder, "TVP_LOCAL.loc"), 2000)
        result = self.install(build)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("replaced TVP_LOCAL.loc", result.stdout)
        self.assertEqual(self.read("TVP_LOCAL.loc"), table)
        self.assertEqual(len(self.read("TVP_LOCAL.loc.damaged")), 2000)

        with open(os.path.join(self.folder, "TVP_LOCAL.loc"), "ab") as f:
            f.write(b"an old tail")
        result = self.install(build)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("kept TVP_LOCAL.loc", result.stdout)
        self.assertEqual(self.read("TVP_LOCAL.loc"), table + b"an old tail")

    def test_files_in_the_folder_before_any_install_are_kept(self):
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "TVP_LOCAL.loc"), "wb") as f:
            f.write(b"a table of the user's own")
        elsewhere = os.path.join(self.root, "my call.wav")
        with open(elsewhere, "wb") as f:
            f.write(b"the user's call")
        os.symlink(elsewhere, os.path.join(self.folder, "demo_call.wav"))
        # Code in the folder is the build's to replace, even where a link stood.
        os.symlink(elsewhere, os.path.join(self.folder, "libqv_online.so"))

        result = self.install(self.make_build("v1"))

        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("TVP_LOCAL.loc"), b"a table of the user's own")
        self.assertTrue(os.path.islink(os.path.join(self.folder, "demo_call.wav")))
        with open(elsewhere, "rb") as f:
            self.assertEqual(f.read(), b"the user's call")
        self.assertFalse(os.path.islink(os.path.join(self.folder, "libqv_online.so")))
        self.assert_installed("v1", but={"TVP_LOCAL.loc", "demo_call.wav"})

    def test_a_running_program_holds_off_the_install(self):
        self.assertEqual(self.install(self.make_build("v1")).returncode, 0)
        # The lock as the running program holds it.
        fd = os.open(os.path.join(self.folder, "TavrixPro.lock"), os.O_RDWR)
        self.addCleanup(os.close, fd)
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        build = self.make_build("v2")

        result = self.install(build)
        self.assertEqual(result.returncode, 3)
        self.assertIn("running", result.stdout)
        self.assert_installed("v1")

        fcntl.flock(fd, fcntl.LOCK_UN)
        self.assertEqual(self.install(build).returncode, 0)
        self.assert_installed("v2")

    def test_an_unfinished_build_installs_nothing(self):
        self.assertEqual(self.install(self.make_build("v1")).returncode, 0)
        result = self.install(self.make_build("v2", leave_out={"libqv_online.so"}))
        self.assertEqual(result.returncode, 1)
        self.assertIn("libqv_online.so", result.stderr)
        self.assert_installed("v1")


if __name__ == "__main__":
    unittest.main()
