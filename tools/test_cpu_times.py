#!/usr/bin/env python3
"""Runs the tests of a build folder one at a time and prints the processor
time each took (user and system time of its whole process tree, which is
what it needs of an idle core however busy the machine is), its time on the
clock, its timeout and how many times the processor time fits in the
timeout. A test whose timeout is less than three times its processor time is
marked "<3x".

Usage: test_cpu_times.py [-j N] <build folder> [regular expression of test names]

With -j N, N tests run at a time (their processor times stay their own; the
clock times then show the machine's load). Windows tests take their lanes
from ctest, so run them with the services started (tools/services.sh).

Each test runs through ctest (-R '^name$'), so it gets its working folder,
environment and, for the Windows tests, its lane as in the suite; what the
test hands to services running beside it (wineserver, Xvfb, PostgreSQL,
cupsd) is not counted. Exits 1 when a test failed or is marked.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

CTEST_DEFAULT_TIMEOUT = 1500.0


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


def run_one(build, name):
    """(passed, processor seconds, clock seconds) of one run of the test."""
    start = time.monotonic()
    child = subprocess.Popen(["ctest", "--test-dir", build, "-R", f"^{re.escape(name)}$",
                              "--output-on-failure"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = child.stdout.read()
    # wait4 reports the child and every descendant it waited for, which is
    # every process of the test.
    _, status, usage = os.wait4(child.pid, 0)
    clock = time.monotonic() - start
    passed = os.waitstatus_to_exitcode(status) == 0
    if not passed:
        sys.stderr.write(output.decode(errors="replace"))
    return passed, usage.ru_utime + usage.ru_stime, clock


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("-j", type=int, default=1)
    parser.add_argument("build")
    parser.add_argument("pattern", nargs="?", default="")
    args = parser.parse_args()
    pattern = re.compile(args.pattern)
    tests = [(name, timeout) for name, timeout in listed_tests(args.build) if pattern.search(name)]
    bad = 0
    print(f"{'test':<44} {'cpu s':>8} {'clock s':>8} {'timeout':>8} {'ratio':>6}", flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        runs = [pool.submit(run_one, args.build, name) for name, _ in tests]
        for (name, timeout), run in zip(tests, runs):
            passed, cpu, clock = run.result()
            ratio = timeout / cpu if cpu > 0 else float("inf")
            mark = "" if passed else " FAILED"
            if ratio < 3:
                mark += " <3x"
            bad += bool(mark)
            print(f"{name:<44} {cpu:8.1f} {clock:8.1f} {timeout:8.0f} {ratio:6.1f}{mark}", flush=True)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
