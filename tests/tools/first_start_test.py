#!/usr/bin/env python3
"""A first start on a fresh machine: tools/install-packages.sh waits while
another install holds the package manager's lock and says so, gives up after
its time with the holder named, and names apt-get's own error when apt-get
fails; tools/run.sh refuses a start without a display that answers before
it installs or builds anything.

The package manager is a real apt-get and dpkg working on a root of the
test's own (APT_CONFIG and DPKG_ADMINDIR), with a local repository of one
stand-in package: the machine's own lock and packages are never touched.
Another install is a process that holds the root's lock until a few
seconds after the script says it waits.

Usage: first_start_test.py <source tree>
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from script_packages_test import install_list  # noqa: E402

# The package the repository holds and the fake root lacks.
STAND_IN = "ccache"
# A package nobody installs here and the repository does not hold.
UNKNOWN = "cmake"
# The locks of the root: install's and update's.
FRONTEND_LOCK = "var/lib/dpkg/lock-frontend"
LISTS_LOCK = "var/lib/apt/lists/lock"


class FakeRoot:
    """A root that apt-get and dpkg-query work on: every package of the
    install script installed but `missing`, and a local repository that
    holds the stand-in package (and, with `offline`, an unreachable one)."""

    def __init__(self, folder, source_tree, missing, offline=False):
        self.root = os.path.join(folder, "root")
        for path in ["etc/apt/apt.conf.d", "etc/apt/preferences.d", "etc/apt/sources.list.d",
                     "var/lib/apt/lists/partial", "var/cache/apt/archives/partial",
                     "var/lib/dpkg/info", "var/lib/dpkg/updates", "var/log/apt"]:
            os.makedirs(os.path.join(self.root, path))
        listed = install_list(os.path.join(source_tree, "tools", "install-packages.sh")) | {"npm"}
        with open(os.path.join(self.root, "var/lib/dpkg/status"), "w") as status:
            for package in sorted(listed - set(missing)):
                status.write(f"Package: {package}\nStatus: install ok installed\nVersion: 1\n"
                             "Architecture: all\nMaintainer: t <t@example.org>\nDescription: t\n\n")
        repository = os.path.join(folder, "repository")
        package = os.path.join(folder, "package")
        os.makedirs(os.path.join(package, "DEBIAN"))
        os.makedirs(repository)
        with open(os.path.join(package, "DEBIAN", "control"), "w") as control:
            control.write(f"Package: {STAND_IN}\nVersion: 1.0\nArchitecture: all\n"
                          "Maintainer: t <t@example.org>\nDescription: stand-in\n")
        deb = os.path.join(repository, f"{STAND_IN}.deb")
        subprocess.run(["dpkg-deb", "-b", package, deb], check=True, capture_output=True)
        data = open(deb, "rb").read()
        with open(os.path.join(repository, "Packages"), "w") as packages:
            packages.write(open(os.path.join(package, "DEBIAN", "control")).read() +
                           f"Filename: ./{STAND_IN}.deb\nSize: {len(data)}\n"
                           f"SHA256: {hashlib.sha256(data).hexdigest()}\n\n")
        with open(os.path.join(self.root, "etc/apt/sources.list"), "w") as sources:
            # Port 9 of this machine refuses the connection at once.
            sources.write("deb http://127.0.0.1:9/debian bookworm main\n" if offline else
                          f"deb [trusted=yes] file:{repository} ./\n")
        self.config = os.path.join(folder, "apt.conf")
        with open(self.config, "w") as config:
            config.write(f'Dir "{self.root}/";\n'
                         f'DPkg::Options {{ "--root={self.root}"; "--admindir={self.root}/var/lib/dpkg"; '
                         '"--force-script-chrootless"; "--force-not-root"; };\n')

    def environment(self, **more):
        env = dict(os.environ, APT_CONFIG=self.config,
                   DPKG_ADMINDIR=os.path.join(self.root, "var/lib/dpkg"))
        env.update(more)
        return env

    def installed(self, package):
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True,
                                text=True, env=self.environment()).stdout
        return status == "install ok installed"


class LockHolder:
    """Another process that holds a lock of the root (as apt and dpkg take
    it) until it is ended."""

    def __init__(self, root, lock):
        self.process = subprocess.Popen(
            [sys.executable, "-c",
             "import fcntl, sys, time\n"
             "f = open(sys.argv[1], 'w'); fcntl.lockf(f, fcntl.LOCK_EX)\n"
             "print('held', flush=True); time.sleep(3600)",
             os.path.join(root.root, lock)],
            stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "held"

    def end(self):
        self.process.kill()
        self.process.wait()


def run(command, env, limit=120):
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=limit)
    return done.returncode, done.stderr + done.stdout, time.monotonic() - start


def run_beside(command, env, holder, held, limit=120):
    """Runs `command` while `holder` holds its lock, and ends the holder
    `held` seconds after the command says the package manager is busy: on a
    busy machine the script may take longer than any fixed time to reach
    apt-get, and the lock must still be held when it does."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=env)
    release = threading.Timer(limit, process.kill)
    release.start()
    lines = []
    holder_timer = None
    try:
        for line in process.stdout:
            lines.append(line)
            if holder_timer is None and "the package manager is busy" in line:
                holder_timer = threading.Timer(held, holder.end)
                holder_timer.start()
        process.wait()
    finally:
        release.cancel()
        if holder_timer:
            holder_timer.cancel()
            holder_timer.join()
    return process.returncode, "".join(lines), time.monotonic() - start


# What: packages missing, the lock held and for how long once the script
# says it waits, the script's
# time, whether it ends well, what it must say and what it must not,
# the most seconds it may take, the least.
INSTALL_CASES = [
    ("install waits for another install", [STAND_IN], FRONTEND_LOCK, 4, "60", True,
     ["the package manager is busy (Could not get lock", "It is held by process", "at most 60 seconds"],
     ["failed"], 40, 4),
    ("update waits for another update", [STAND_IN], LISTS_LOCK, 4, "60", True,
     ["the package manager is busy (Could not get lock", LISTS_LOCK, "at most 60 seconds"],
     ["failed"], 40, 4),
    ("gives up after its time, naming the holder", [STAND_IN], FRONTEND_LOCK, 60, "3", False,
     ["still busy after 3 seconds", "It is held by process", "try again when it is done"],
     ["check the network"], 30, 3),
    ("names apt-get's own error", [STAND_IN, UNKNOWN], None, 0, "60", False,
     [f"apt-get install failed: Unable to locate package {UNKNOWN}"],
     ["busy", "check the network"], 40, 0),
]


def check_install(source_tree, folder, case):
    what, missing, lock, held, limit, succeeds, said, unsaid, most, least = case
    root = FakeRoot(folder, source_tree, missing)
    command = ["bash", os.path.join(source_tree, "tools", "install-packages.sh")]
    env = root.environment(SHEETDESK_APT_WAIT=limit)
    if lock:
        holder = LockHolder(root, lock)
        try:
            status, output, seconds = run_beside(command, env, holder, held)
        finally:
            holder.end()
    else:
        status, output, seconds = run(command, env)
    faults = []
    if (status == 0) != succeeds:
        faults.append(f"ended with {status}")
    if succeeds and not root.installed(STAND_IN):
        faults.append(f"{STAND_IN} was not installed")
    faults += [f"does not say \"{text}\"" for text in said if text not in output]
    faults += [f"says \"{text}\"" for text in unsaid if text in output]
    if not least <= seconds <= most:
        faults.append(f"took {seconds:.1f} s, not {least} to {most}")
    return faults, output


def check_offline(source_tree, folder):
    """Without the network the update goes on with warnings and the install
    fails: apt-get's error, and then what to check."""
    root = FakeRoot(folder, source_tree, [STAND_IN], offline=True)
    status, output, _ = run(["bash", os.path.join(source_tree, "tools", "install-packages.sh")],
                            root.environment())
    faults = [] if status != 0 else ["ended well"]
    faults += [f"does not say \"{text}\"" for text in
               [f"apt-get install failed: Unable to locate package {STAND_IN}", "check the network"]
               if text not in output]
    return faults, output


def free_display():
    """A display number that no server takes, on its socket or its port."""
    import socket
    for number in range(4700, 4800):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", 6000 + number)) != 0:
                return number
    raise RuntimeError("no free display number")


class Display:
    """An Xvfb of its own, on the first free display number."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp"],
                                        pass_fds=[write], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.name = ":" + numbers.readline().strip()

    def end(self):
        self.process.terminate()
        self.process.wait()


def check_run_starts(source_tree, folder):
    """run.sh with no display, displays that do not answer and one that does.
    The root lacks a package the repository does not hold, so the install
    says "installing:" and fails at once: a start that installs shows it."""
    free = free_display()
    display = Display()
    faults = []
    try:
        # DISPLAY (None: unset), what run.sh must say, whether it installs.
        cases = [
            (None, "run.sh: DISPLAY is not set", False),
            ("", "run.sh: DISPLAY is not set", False),
            (f":{free}", f"run.sh: the display :{free} does not answer", False),
            (f":{free}.0", f"run.sh: the display :{free}.0 does not answer", False),
            (f"127.0.0.1:{free}", f"run.sh: the display 127.0.0.1:{free} does not answer", False),
            (display.name, f"apt-get install failed: Unable to locate package {UNKNOWN}", True),
        ]
        for number, (name, said, installs) in enumerate(cases):
            root = FakeRoot(os.path.join(folder, str(number)), source_tree, [UNKNOWN])
            env = root.environment(BUILD_ROOT=os.path.join(folder, str(number), "build"))
            env.pop("DISPLAY", None)
            if name is not None:
                env["DISPLAY"] = name
            status, output, seconds = run(["bash", os.path.join(source_tree, "tools", "run.sh")], env)
            where = f"DISPLAY={name}" if name is not None else "no DISPLAY"
            if status == 0:
                faults.append(f"{where}: run.sh ended well")
            if said not in output:
                faults.append(f"{where}: does not say \"{said}\"")
            if ("installing:" in output) != installs:
                faults.append(f"{where}: {'did not install' if installs else 'installed'} before it refused")
            if not installs and seconds > 10:
                faults.append(f"{where}: took {seconds:.1f} s to refuse")
            if faults and faults[-1].startswith(where):
                faults.append(output)
    finally:
        display.end()
    return faults


def main():
    source_tree = os.path.abspath(sys.argv[1])
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        checks = [(case[0], lambda sub, case=case: check_install(source_tree, sub, case))
                  for case in INSTALL_CASES]
        checks.append(("offline", lambda sub: check_offline(source_tree, sub)))
        for number, (what, check) in enumerate(checks):
            faults, output = check(os.path.join(folder, str(number)))
            if faults:
                failed += 1
                print(f"FAIL install-packages, {what}: {'; '.join(faults)}\n{output}")
        faults = check_run_starts(source_tree, os.path.join(folder, "run"))
        if faults:
            failed += 1
            print("FAIL run.sh:\n" + "\n".join(faults))
    print(f"{failed} check(s) failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
