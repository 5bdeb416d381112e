#!/usr/bin/env python3
"""Checks that every folder includes only itself and folders listed before it in the
top-level CMakeLists.txt (the build order), so no arrow of the build points up.
Prints each folder with the folders it includes, then each include that points up,
and exits 1 when there is any."""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
cmake = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
block = re.search(r"set\(QV_FOLDERS(.*?)\)", cmake, re.S).group(1)
order = [line.strip() for line in block.splitlines() if line.strip() and not line.strip().startswith("#")]
rank = {folder: i for i, folder in enumerate(order)}


def owner(path):
    """The listed folder a tree path belongs to: the longest listed prefix."""
    best = None
    for folder in order:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
uses = {folder: set() for folder in order}
upward = []
for folder in order:
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".cc", ".hpp")):
                continue
            path = os.path.join(dirpath, name)
            here = owner(os.path.relpath(path, root))
            if here != folder:
                continue  # a nested folder that is listed on its own
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = owner(m.group(1))
                    if target is None or target == folder:
                        continue
                    uses[folder].add(target)
                    if rank[target] > rank[folder]:
                        upward.append(f"{os.path.relpath(path, root)}:{number}: includes {m.group(1)} ({target} builds after {folder})")

for folder in order:
    below = sorted(uses[folder], key=rank.get)
    print(f"{folder}: {', '.join(below) if below else '-'}")
if upward:
    print("\nIncludes that point up the build order:")
    print("\n".join(upward))
    sys.exit(1)
print("\nNo folder includes one that builds after it.")
