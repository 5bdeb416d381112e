#!/usr/bin/env python3
"""Installs what a build makes into a program folder of the user's own, and nothing else.

    install_program.py BUILD_FOLDER PROGRAM_FOLDER [--program NAME]

The files installed are the build's own outputs in BUILD_FOLDER/bin, as the build graph
names them (`ninja -t targets all`), so a file that merely lies in bin (the settings or tests
of a program once run there) is never taken. Of the programs the build makes only NAME
(TavrixPro) is installed; the benchmarks and build tools stay in the build.

An update never replaces a file the program wrote or the user put in the folder:
- the program and its shared libraries are always brought up to date: old code beside new
  code does not run;
- every other file of the build (the default text table, the pictures, the demo call) is
  replaced only while it is as the last install left it; the program can rewrite the text
  table and a user can edit any of them, and a changed one is kept and named. The hidden
  record `.installed_files` holds what the last install wrote;
- a changed text table that does not read whole (cut short, damaged), as the build's own
  text-table tool judges it, is replaced all the same: the damaged one is kept beside it as
  `TVP_LOCAL.loc.damaged` (numbered when that name is taken) and named;
- files the build does not make (TVX.INI, SubDB.ALD, recordings, notes, printouts, ...)
  are never touched.

Each file is written to a temporary file in the folder and renamed over the old one, so a
half-done install never leaves half a file. The install holds the program's own lock
(TavrixPro.lock) while it works; when a program runs in the folder it installs nothing and
exits with 3.
"""
import argparse
import errno
import fcntl
import filecmp
import hashlib
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

LOCK_FILE = "TavrixPro.lock"
RECORD_FILE = ".installed_files"
EXIT_RUNNING = 3
SHARED_LIBRARY = re.compile(r"\.so(\.[0-9]+)*$")


class InstallError(Exception):
    pass


def ninja_program(build):
    """The build tool the build folder was configured with, else ninja from PATH."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as cache:
            for line in cache:
                if line.startswith("CMAKE_MAKE_PROGRAM:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "ninja"


def build_outputs(build):
    """The names of the files the build graph makes directly in bin/."""
    tool = ninja_program(build)
    try:
        listing = subprocess.run([tool, "-C", build, "-t", "targets", "all"], check=True,
                                 capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        detail = getattr(e, "stderr", None) or str(e)
        raise InstallError(f"the build's files cannot be listed by {tool} in {build}: {detail.strip()}")
    names = set()
    for line in listing.splitlines():
        path = line.rsplit(": ", 1)[0]
        if path.startswith("bin/") and "/" not in path[4:] and path[4:]:
            names.add(path[4:])
    return names


# Data files the build makes that the program cannot do without, each with the build's own
# tool that tells whether a file reads whole: exit 0 when it does, else the reason printed.
READ_CHECKS = {"TVP_LOCAL.loc": ["make_tvp_local", "--check"]}
DAMAGED_SUFFIX = ".damaged"


def why_unreadable(bin_folder, name, path):
    """None when the file reads whole (or no check is known for it), else the reason it does not."""
    check = READ_CHECKS.get(name)
    if check is None:
        return None
    tool = os.path.join(bin_folder, check[0])
    try:
        result = subprocess.run([tool, *check[1:], path], capture_output=True, text=True, errors="replace")
    except OSError as e:
        raise InstallError(f"{name} cannot be checked with {tool}: {e}")
    if result.returncode == 0:
        return None
    if result.returncode != 1:
        raise InstallError(f"{name} cannot be checked with {tool}: {(result.stderr or result.stdout).strip()}")
    return result.stdout.strip() or "it does not read whole"


def keep_aside(folder, name):
    """Gives the file in the folder a second name that says it is damaged, never replacing
    another file; returns that name."""
    target = os.path.join(folder, name)
    for n in range(1, 1000):
        aside = name + DAMAGED_SUFFIX + ("" if n == 1 else f".{n}")
        try:
            os.link(target, os.path.join(folder, aside))
            return aside
        except FileExistsError:
            continue
    raise InstallError(f"{name} is damaged, and no free name is left to keep it under in {folder}")


def is_program(path):
    return not SHARED_LIBRARY.search(os.path.basename(path)) and os.stat(path).st_mode & 0o111


def is_code(name, program):
    return name == program or bool(SHARED_LIBRARY.search(name))


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def read_record(folder):
    record = {}
    try:
        with open(os.path.join(folder, RECORD_FILE), encoding="utf-8") as f:
            for line in f:
                sha, sep, name = line.rstrip("\n").partition("\t")
                if sep and name:
                    record[name] = sha
    except FileNotFoundError:
        pass
    return record


def replace_atomically(folder, name, write, mode):
    """Writes a temporary file in folder with write(file), then renames it over name."""
    fd, temp = tempfile.mkstemp(dir=folder, prefix=f".{name}.", suffix=".install")
    try:
        with os.fdopen(fd, "wb") as f:
            write(f)
            f.flush()
            os.fchmod(f.fileno(), mode)
            os.fsync(f.fileno())
        os.replace(temp, os.path.join(folder, name))
    except BaseException:
        try:
            os.unlink(temp)
        except FileNotFoundError:
            pass
        raise


def copy_in(source, folder, name):
    mode = stat.S_IMODE(os.stat(source).st_mode)
    with open(source, "rb") as src:
        replace_atomically(folder, name, lambda f: shutil.copyfileobj(src, f, 1 << 20), mode)


def write_record(folder, record):
    text = "".join(f"{sha}\t{name}\n" for name, sha in sorted(record.items()))
    replace_atomically(folder, RECORD_FILE, lambda f: f.write(text.encode("utf-8")), 0o644)


def hold_lock(folder):
    """The program's own lock, taken as the program takes it; None while a program holds it."""
    fd = os.open(os.path.join(folder, LOCK_FILE), os.O_RDWR | os.O_CREAT | os.O_CLOEXEC | os.O_NOFOLLOW, 0o600)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError as e:
        os.close(fd)
        if e.errno in (errno.EWOULDBLOCK, errno.EAGAIN):
            return None
        raise
    return fd


def install(build, folder, program):
    bin_folder = os.path.join(build, "bin")
    names = sorted(build_outputs(build))
    missing = [n for n in names if not os.path.isfile(os.path.join(bin_folder, n))]
    if missing:
        raise InstallError(f"the build has not made {', '.join(missing)} in {bin_folder}")
    if program not in names:
        raise InstallError(f"the build does not make {program} in {bin_folder}")
    names = [n for n in names if n == program or not is_program(os.path.join(bin_folder, n))]

    os.makedirs(folder, exist_ok=True)
    lock = hold_lock(folder)
    if lock is None:
        print(f"TavrixPro is running in {folder}: nothing was installed. End it and start again to run the new build.")
        return EXIT_RUNNING
    try:
        record = read_record(folder)
        replaced, kept, mended = [], [], []
        for name in names:
            source = os.path.join(bin_folder, name)
            target = os.path.join(folder, name)
            code = is_code(name, program)
            plain = os.path.isfile(target) and not os.path.islink(target)
            if os.path.lexists(target) and not plain and (os.path.isdir(target) or not code):
                kept.append(f"{name}: not a plain file")
                continue
            if plain and filecmp.cmp(source, target, shallow=False):
                pass  # already the build's: left as it is, its time and inode with it
            elif plain and not code and record.get(name) != digest(target):
                why = why_unreadable(bin_folder, name, target)
                if why is None:
                    kept.append(f"{name}: changed in the folder since an install put it there")
                    continue
                aside = keep_aside(folder, name)
                copy_in(source, folder, name)
                replaced.append(name)
                mended.append(f"{name}: it does not read whole ({why}); the damaged one is kept as {aside}")
            else:
                copy_in(source, folder, name)
                replaced.append(name)
            if not code:
                record[name] = digest(target)
        write_record(folder, record)
        # The renames themselves last through a power cut only once the folder is on disk.
        directory = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
        try:
            os.fsync(directory)
        finally:
            os.close(directory)
    finally:
        os.close(lock)

    print(f"TavrixPro is installed in {folder}: {len(replaced)} of the build's {len(names)} files brought up to date.")
    for line in mended:
        print(f"  replaced {line}")
    for line in kept:
        print(f"  kept {line}")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description="Installs what the build makes into a program folder.")
    parser.add_argument("build", help="the build folder (its bin/ holds what the build makes)")
    parser.add_argument("folder", help="the program folder")
    parser.add_argument("--program", default="TavrixPro", help="the one program of the build that is installed")
    args = parser.parse_args(argv)
    try:
        return install(os.path.abspath(args.build), os.path.abspath(args.folder), args.program)
    except (InstallError, OSError) as e:
        print(f"install_program: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
