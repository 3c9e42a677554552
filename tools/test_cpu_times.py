#!/usr/bin/env python3
"""Runs the tests of a build folder one at a time and prints the processor
time each took (user and system time of every process that worked for it,
which is what it needs of an idle core however busy the machine is), its
time on the clock, its timeout and how many times the processor time fits in
the timeout. A test whose timeout is less than three times its processor
time is marked "<3x".

Usage: test_cpu_times.py [-j N] <build folder> [regular expression of test names]

With -j N, N tests run at a time (their processor times stay their own; the
clock times then show the machine's load). Each test runs through ctest
(-R '^name$'), so it gets its working folder and environment as in the
suite.

What a test's processes start is counted too, though Wine starts a Windows
program's children detached from it (its programs, the host's commands): a
reaper adopts them and waits for them. For the Windows build, start the
services first (tools/services.sh, with SHEETDESK_LANES lanes): each test
then has a lane to itself, at most one test a lane, and what the lane's
wineserver, Wine processes, display, PostgreSQL and printer (with its
filters) spend while the test runs is the test's too, shown apart as
"lane s". Exits 1 when a test failed or is marked.
"""
import argparse
import concurrent.futures
import json
import os
import queue
import re
import shlex
import subprocess
import sys
import tempfile
import time

CTEST_DEFAULT_TIMEOUT = 1500.0
TICKS = os.sysconf("SC_CLK_TCK")

# Run as "python3 -c REAPER command...": runs the command as a subreaper of
# every process below it, waits for each of them (so that its own waiting
# parent is given their processor time) and exits as the command did. Those
# still running 10 s after the command ended are left running.
REAPER = """
import ctypes, os, sys, time
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
command = os.spawnvp(os.P_NOWAIT, sys.argv[1], sys.argv[1:])
status, until = None, None
while True:
    try:
        pid, how = os.waitpid(-1, os.WNOHANG if until else 0)
    except ChildProcessError:
        break
    if pid == command:
        status, until = how, time.monotonic() + 10
    elif pid == 0:
        if time.monotonic() > until:
            break
        time.sleep(0.1)
sys.exit(os.waitstatus_to_exitcode(status))
"""


def listed_tests(build):
    """[(name, timeout in seconds)] of the build folder's tests, in order."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    tests = []
    for test in json.loads(listing.stdout).get("tests", []):
        timeout = CTEST_DEFAULT_TIMEOUT
        for prop in test.get("properties", []):
            if prop.get("name") == "TIMEOUT":
                timeout = float(prop["value"])
        tests.append((test["name"], timeout))
    return tests


def lanes_of(build, folder):
    """The lanes services.sh started for the build: [(id, environment, CTest's
    resource file naming that lane alone)]."""
    lanes = []
    for lane in sorted(os.listdir(os.path.join(build, "lanes"))):
        env_file = os.path.join(build, "lanes", lane, "env")
        if not os.path.isfile(env_file):
            continue
        env = {}
        with open(env_file) as lines:
            for line in lines:
                name, _, value = line.removeprefix("export ").partition("=")
                env[name] = shlex.split(value)[0] if value.strip() else ""
        # Tests that run outside the lanes take the lane's prefix too.
        env["SHEETDESK_WINEPREFIX"] = env["WINEPREFIX"]
        spec = os.path.join(folder, f"lane-{lane}.json")
        with open(spec, "w") as out:
            json.dump({"version": {"major": 1, "minor": 0},
                       "local": [{"lanes": [{"id": lane, "slots": 1}]}]}, out)
        lanes.append((lane, env, spec))
    return lanes


def stat_table():
    """{pid: (parent, start, seconds of it and its waited-for children)}."""
    table = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rpartition(")")[2].split()
        except OSError:
            continue
        seconds = sum(int(value) for value in fields[11:15]) / TICKS
        table[int(pid)] = (int(fields[1]), fields[19], seconds)
    return table


def read_or_empty(path, mode="r"):
    try:
        with open(path, mode) as file:
            return file.read()
    except OSError:
        return "" if mode == "r" else b""


def lane_seconds(env):
    """{(pid, start): seconds} of the processes that serve a lane: its
    display, printer and database servers and its Wine processes, with what
    runs below them."""
    state = os.path.dirname(os.path.dirname(env["CUPS_SERVER"]))
    roots = set()
    for pid_file in ("xvfb.pid", "cupsd.pid", "pgdata/postmaster.pid"):
        first = read_or_empty(os.path.join(state, pid_file)).split("\n")[0].strip()
        if first.isdigit():
            roots.add(int(first))
    table = stat_table()
    prefix = b"WINEPREFIX=" + env["WINEPREFIX"].encode() + b"\0"
    for pid in table:
        try:
            wine = os.readlink(f"/proc/{pid}/exe").startswith("/usr/lib/wine/")
        except OSError:
            continue
        if wine and prefix in read_or_empty(f"/proc/{pid}/environ", "rb"):
            roots.add(pid)
    children = {}
    for pid, (parent, _, _) in table.items():
        children.setdefault(parent, []).append(pid)
    found, todo = {}, [pid for pid in roots if pid in table]
    while todo:
        pid = todo.pop()
        if (pid, table[pid][1]) not in found:
            found[(pid, table[pid][1])] = table[pid][2]
            todo += children.get(pid, [])
    return found


def run_one(build, name, lanes):
    """(passed, processor seconds, of them the lane's, clock seconds) of one
    run of the test."""
    lane = lanes.get() if lanes else None
    try:
        env = dict(os.environ)
        spec = []
        if lane:
            env.update(lane[1])
            spec = ["--resource-spec-file", lane[2]]
            before = lane_seconds(lane[1])
        start = time.monotonic()
        with tempfile.TemporaryFile() as output:
            child = subprocess.Popen([sys.executable, "-c", REAPER, "ctest", "--test-dir", build,
                                      "-R", f"^{re.escape(name)}$", "--output-on-failure"] + spec,
                                     stdout=output, stderr=subprocess.STDOUT, env=env)
            # wait4 reports the reaper and every process it waited for,
            # which is every process the test started.
            _, status, usage = os.wait4(child.pid, 0)
            clock = time.monotonic() - start
            served = 0.0
            if lane:
                after = lane_seconds(lane[1])
                served = sum(seconds - before.get(key, 0.0) for key, seconds in after.items())
            output.seek(0)
            said = output.read().decode(errors="replace")
            # The clock until ctest's end, not the reaper's wait for what
            # the test left running.
            total = re.search(r"Total Test time \(real\) = *([0-9.]+) sec", said)
            clock = float(total.group(1)) if total else clock
            passed = os.waitstatus_to_exitcode(status) == 0
            if not passed:
                sys.stderr.write(said)
    finally:
        if lane:
            lanes.put(lane)
    return passed, usage.ru_utime + usage.ru_stime + served, served, clock


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("-j", type=int, default=1)
    parser.add_argument("build")
    parser.add_argument("pattern", nargs="?", default="")
    args = parser.parse_args()
    pattern = re.compile(args.pattern)
    tests = [(name, timeout) for name, timeout in listed_tests(args.build) if pattern.search(name)]
    bad = 0
    with tempfile.TemporaryDirectory() as folder:
        lanes = None
        if os.path.isdir(os.path.join(args.build, "lanes")):
            found = lanes_of(args.build, folder)
            if len(found) < args.j:
                sys.exit(f"{len(found)} lanes running for {args.j} tests at a time: start the "
                         f"services with SHEETDESK_LANES={args.j}")
            lanes = queue.Queue()
            for lane in found:
                lanes.put(lane)
        print(f"{'test':<44} {'cpu s':>8} {'lane s':>7} {'clock s':>8} {'timeout':>8} {'ratio':>6}",
              flush=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
            runs = [pool.submit(run_one, args.build, name, lanes) for name, _ in tests]
            for (name, timeout), run in zip(tests, runs):
                passed, cpu, served, clock = run.result()
                ratio = timeout / cpu if cpu > 0 else float("inf")
                mark = "" if passed else " FAILED"
                if ratio < 3:
                    mark += " <3x"
                bad += bool(mark)
                print(f"{name:<44} {cpu:8.1f} {served:7.1f} {clock:8.1f} {timeout:8.0f} {ratio:6.1f}{mark}",
                      flush=True)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
