#!/usr/bin/env python3
"""Prints the slowest tests of one ctest run: their time in that run and their
timeout, one line each, slowest first.

Usage: slowest_tests.py <build folder> <JUnit file of the run> [count]

The times come from the run's JUnit file (ctest --output-junit), the timeouts
from the tests' TIMEOUT property (ctest --show-only=json-v1); a test without
one has ctest's default of 1500 s. Prints nothing when the run left no file
(no tests, or a run that never started).
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

CTEST_DEFAULT_TIMEOUT = 1500.0


def run_times(junit_path):
    """{test name: seconds} of the run, or {} when its file is missing or cut."""
    try:
        root = ElementTree.parse(junit_path).getroot()
    except (OSError, ElementTree.ParseError):
        return {}
    return {case.get("name"): float(case.get("time") or 0) for case in root.iter("testcase")}


def timeouts(build):
    """{test name: timeout in seconds} of the build folder's tests."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=False)
    try:
        tests = json.loads(listing.stdout).get("tests", [])
    except json.JSONDecodeError:
        return {}
    found = {}
    for test in tests:
        found[test["name"]] = CTEST_DEFAULT_TIMEOUT
        for prop in test.get("properties", []):
            if prop.get("name") == "TIMEOUT":
                found[test["name"]] = float(prop["value"])
    return found


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, junit_path = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    times = run_times(junit_path)
    if not times:
        return
    limits = timeouts(build)
    slowest = sorted(times.items(), key=lambda item: item[1], reverse=True)[:count]
    width = max(len(name) for name, _ in slowest)
    for name, seconds in slowest:
        limit = limits.get(name)
        shown = f"timeout {limit:6.0f} s ({100 * seconds / limit:3.0f} %)" if limit else "timeout ?"
        print(f"  {name:<{width}}  {seconds:8.1f} s  {shown}")


if __name__ == "__main__":
    main()
