#!/usr/bin/env python3
"""The install list test's rule for the package a program comes with: the one
the install script names, or one that package brings along as apt installs it.

The machines differ in which package holds a program: on a fresh Debian 12,
/usr/bin/python3 comes with python3-minimal (which python3 pre-depends on)
and the PostgreSQL server with postgresql-15 (which postgresql depends on).
The rule must take those, and still refuse a program that comes with a
package the named one does not bring.

Usage: program_holders_test.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import script_packages_test as rule  # noqa: E402

# dpkg-query's lines on a fresh Debian 12 root (abridged), and a few of
# packages that are not installed or provide a virtual package.
STATUS = "\n".join("\t".join(fields) for fields in [
    ("installed", "python3", "python3-minimal (= 3.11.2-1+b1)",
     "python3.11 (>= 3.11.2-1~), libpython3-stdlib (= 3.11.2-1+b1)", "python3-profiler"),
    ("installed", "python3-minimal", "python3.11-minimal (>= 3.11.2-1~)", "dpkg (>= 1.13.20)", ""),
    ("installed", "python3.11-minimal", "libc6 (>= 2.35)", "libpython3.11-minimal (= 3.11.2-6)", ""),
    ("installed", "python3.11", "", "python3.11-minimal (= 3.11.2-6), media-types | mime-support", ""),
    ("installed", "postgresql", "", "postgresql-15", ""),
    ("installed", "postgresql-15", "", "postgresql-client-15, postgresql-common (>= 241~)", ""),
    ("installed", "wine", "", "wine64 (>= 8.0~repack-4) | wine32 (>= 8.0~repack-4)", ""),
    ("installed", "wine64", "", "libwine (= 8.0~repack-4)", ""),
    ("installed", "wine32", "", "libwine:i386 (= 8.0~repack-4)", ""),
    ("installed", "x11-utils", "", "x11-display-info", ""),
    ("installed", "xdpyinfo-build", "", "", "x11-display-info"),
    ("installed", "mime-support", "", "", ""),
    ("installed", "ghostscript", "", "libgs10 (= 10.0.0)", ""),
    ("not-installed", "iproute2", "", "ghostscript", ""),
    ("config-files", "cmake", "", "python3", ""),
])

# Program, the package it comes with here, whether the rule takes it.
CASES = [
    ("python3", "python3", True),
    ("python3", "python3-minimal", True),         # pre-dependency
    ("python3", "python3.11-minimal", True),      # a pre-dependency's pre-dependency
    ("python3", "python3.11", True),              # a dependency
    ("python3", "mime-support", False),           # a dependency's second alternative
    ("python3", "ghostscript", False),            # a package python3 does not bring
    ("postgres", "postgresql-15", True),
    ("psql", "postgresql-15", False),             # postgresql-client-common is named
    ("wine", "wine64", True),                     # the first alternative
    ("wine", "wine32", False),                    # the second one
    ("xdpyinfo", "xdpyinfo-build", True),         # the provider of a virtual package
    ("ss", "ghostscript", False),                 # through a package not installed
    ("cmake", "python3", False),                  # nor one of which only the settings are left
    ("npm", "nodejs", True),                      # a Node.js package's own npm
    ("npm", "python3", False),
]


def main():
    dependencies = rule.installed_dependencies(STATUS)
    failures = 0
    for program, holder, taken in CASES:
        faults = rule.holder_faults({program: holder}, dependencies)
        if bool(faults) == taken:
            failures += 1
            print(f"{program} from {holder}: expected {'no fault' if taken else 'a fault'}, got {faults or 'none'}")
    # A program not present on this machine is no fault.
    if rule.holder_faults({}, dependencies):
        failures += 1
        print("no program present: expected no fault")
    print(f"{failures} failure(s) in {len(CASES) + 1} cases")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
