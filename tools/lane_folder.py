#!/usr/bin/env python3
"""Makes a test lane's program folder the image of the build's program
folder (bin/), so that the Windows tests of one lane write their settings,
databases and work folders beside programs of their own while the tests of
the other lanes run.

Programs, libraries and dictionaries are linked (large, only read, and
rebuilt in place by the build); every other file is copied when it is
missing or differs in size or time from the build's, so a setting a test
changed is the shipped one again for the next test. Files the build no
longer has (a feeder set aside, a data file renamed) go from the lane too,
and so do settings files beside the programs that the build does not
ship (a feeder's "SCANFEED.INI" left by a test stopped at its time
limit); the rest of what the tests made stays, as in the build's folder.

Usage: lane_folder.py <program folder> <lane's program folder>
"""
import os
import shutil
import sys

LINKED = (".exe", ".dll", ".ds", ".dic")
# The files that came from the program folder at the last call.
MANIFEST = ".from-program-folder"


def sync(source, target):
    os.makedirs(target, exist_ok=True)
    manifest = os.path.join(target, MANIFEST)
    try:
        with open(manifest, encoding="utf-8", errors="surrogateescape") as f:
            earlier = set(f.read().splitlines())
    except FileNotFoundError:
        earlier = set()
    present = set()
    for folder, subfolders, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        to = os.path.normpath(os.path.join(target, relative))
        os.makedirs(to, exist_ok=True)
        for name in files:
            path = os.path.normpath(os.path.join(relative, name))
            try:
                copy_one(os.path.join(folder, name), os.path.join(to, name))
            except FileNotFoundError:
                # A test running in the build folder removed its scratch
                # file while we walked it: nothing of it to copy.
                continue
            present.add(path)
    left_settings = {name for name in os.listdir(target)
                     if name.upper().endswith(".INI") and os.path.isfile(os.path.join(target, name))}
    for path in sorted((earlier | left_settings) - present):
        try:
            os.remove(os.path.join(target, path))
        except FileNotFoundError:
            pass
    with open(manifest + ".new", "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("".join(p + "\n" for p in sorted(present)))
    os.replace(manifest + ".new", manifest)


def copy_one(source, target):
    if source.lower().endswith(LINKED):
        if os.path.islink(target) and os.readlink(target) == source:
            return
        remove(target)
        os.symlink(source, target)
        return
    if not os.path.islink(target) and os.path.isfile(target):
        have, want = os.stat(target), os.stat(source)
        if have.st_size == want.st_size and int(have.st_mtime) == int(want.st_mtime):
            return
    remove(target)
    shutil.copy2(source, target)


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sync(os.path.realpath(sys.argv[1]), sys.argv[2])
