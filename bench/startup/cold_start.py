#!/usr/bin/env python3
"""Cold start of the release app to its first drawn map frame, measured from outside the process.

Starts the sample backend on loopback and one virtual X display, stores what a returning guest has
stored (walkthrough seen, a guest) so that the first screen is the map, then launches the app nine times
(after one launch that is not counted, so that every counted one finds its files in the page cache).
Each launch runs with LUMRA_PRINT_FIRST_MAP_FRAME set: the time is taken from just before the launch
to the moment the app's "first map frame" line arrives, with the CPU time the process (and its main
thread) has used by then, which a busy machine disturbs less. Resident memory is read five seconds
after that, and again once the map has settled, 30 s after the first frame (--settled-after). Prints
each run, then the medians beside their budgets with the ratio of each figure to its budget, and the
settled map's memory beside the lightest comparable app's (ktrip, where it is installed: read as long after
its own launch) with where each one's memory is. A figure over its budget is reported, never failed (a busy machine makes its figures its own):
the script fails only when it cannot measure.

    bench/startup/cold_start.py [--build build/release] [--runs 9] [--software] [--port N]
        [--keyring default|none|silent|late --secret-service PATH]

--keyring says what the app finds of a desktop keyring. default: the session bus of the environment the
script runs in, whatever it holds (or none). none, silent and late: a private session bus of the
script's own, that starts no service on demand, with no secret service on it (none), one that takes
every call and never answers (silent), or one that answers each call after --late-ms (late). The
secret service is the tests' silent_secret_service, whose path --secret-service gives. The app must
not wait on any of them before its first frame: the same budget holds for all.

--software draws with Qt Quick's software renderer instead of the default (OpenGL on the display's
Mesa). The app reads the backend at the address it was built with, a loopback port that the build's
LUMRA_API_BASE names; the sample backend is started there (a build of ./run's, while ./run is closed,
or one of its own):
    cmake --preset release -DLUMRA_API_BASE=http://127.0.0.1:8479/api \
      -DLUMRA_IDENTITY_BASE=http://127.0.0.1:8479/identity/v1
    cmake --build --preset release --target lumra lumra-sample-backend
"""

import argparse
import os
import re
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time


# Under heavy load the first measurements were 0.8 to 1.3 s to the first frame (0.35 s quiet): about twice
# those, so that a start that takes several times as long shows at once.
COLD_START_BUDGET_MS = 2500
# What the app may hold once its start has settled, before any web page opens (5 s after the first frame,
# and again 30 s after it, when the settled map is set beside the reference app): first measured at 165 MB,
# 167 MB later (the GL driver's code 66 MB; the heaps 40 MB, of which the driver's shaders, textures and
# contexts are about 29 MB and the app's own objects under 1 MB; Qt's and the other libraries 46 MB; the
# executable 12 MB), with about 20 MB to spare, so that a start that holds memory for later, or a heap
# more, shows at once. Drawn by Qt Quick's software renderer it holds 134 MB (77 MB without the OpenGL
# context made at start for the web engine, which loads the GL driver all the same).
RESIDENT_BUDGET_MB = 185
# Where it is to go: below the lightest comparable app measured alike (ktrip, 147 MB 30 s after its launch
# on this machine's Xvfb and llvmpipe, its caches filled; 157 MB for the app once its executable's
# start-only pages went back, 167 MB before).
RESIDENT_GOAL_MB = 147


def built_port(build):
    """The loopback port of the API base the build was configured with; none for another address."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as cache:
            for line in cache:
                match = re.match(r"LUMRA_API_BASE:\w+=http://127\.0\.0\.1:(\d+)/", line)
                if match:
                    return int(match.group(1))
    except OSError:
        pass
    return None


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    sys.exit("cold_start: no free X display number")


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


# The kinds of resident memory, in the order they are printed: what each mapping's path says it is.
RESIDENT_KINDS = ("GL driver libraries", "main heap", "thread heaps and large blocks", "executable",
                  "Qt libraries", "other libraries", "other")


def linked_libraries(path):
    """The file names of the shared libraries a program or library loads (ldd)."""
    try:
        out = subprocess.run(["ldd", path], capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        return set()
    return {line.split()[0] for line in out.splitlines() if line.strip()}


def resident_kind(path, app, driver_libraries):
    if not path:
        return "thread heaps and large blocks"
    if path == "[heap]":
        return "main heap"
    if path == app:
        return "executable"
    name = os.path.basename(path)
    # The driver and what it alone loads (LLVM and its own libraries).
    if "/dri/" in path or name in driver_libraries or name.startswith(("libGLX_mesa", "libglapi")):
        return "GL driver libraries"
    if name.startswith("libQt"):
        return "Qt libraries"
    if ".so" in name:
        return "other libraries"
    return "other"


def resident_by_kind(pid, app):
    """Resident MB of each kind of mapping (smaps), so that a figure says where it is."""
    mappings = []
    try:
        with open(f"/proc/{pid}/smaps") as smaps:
            for line in smaps:
                fields = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+$", fields[0]):
                    mappings.append([fields[5] if len(fields) > 5 else "", 0])
                elif fields[0] == "Rss:" and mappings:
                    mappings[-1][1] += int(fields[1])
    except OSError:
        pass
    drivers = {path for path, _ in mappings if "/dri/" in path}
    driver_libraries = set().union(*(linked_libraries(path) for path in drivers)) - linked_libraries(app)
    kinds = dict.fromkeys(RESIDENT_KINDS, 0.0)
    for path, kb in mappings:
        kinds[resident_kind(path, app, driver_libraries)] += kb / 1024
    return kinds


def cpu_ms(stat_path):
    """User and system time of a process or one of its threads, from its stat file."""
    with open(stat_path) as stat:
        line = stat.read()
    # The command name may hold spaces: the fields are counted after its closing parenthesis.
    fields = line[line.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


# A session bus that listens in a folder of its own and starts nothing on demand: a secret service on it
# is only ever the one this script starts.
PRIVATE_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def keyring_case(keyring, late_ms):
    return {
        "default": None,
        "none": "a session bus with no secret service",
        "silent": "a secret service that never answers",
        "late": f"a secret service that answers after {late_ms} ms",
    }[keyring]


def first_line(proc, timeout, what):
    """The first line a starting helper prints, or an exit when it prints none in time."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], 0.1)
        if ready:
            line = proc.stdout.readline()
            if line:
                return line.strip()
        if proc.poll() is not None:
            break
    sys.exit(f"cold_start: {what} did not start")


def start_keyring(keyring, service_path, late_ms, folder, started):
    """The private session bus (and secret service) of a keyring case; its address."""
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as conf:
        conf.write(PRIVATE_BUS_CONFIG.format(folder=folder))
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    started.append(bus)
    address = first_line(bus, 10, "the private session bus")
    print(f"private session bus: {address}", flush=True)
    if keyring in ("silent", "late"):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
        command = [service_path] + (["--answer-after-ms", str(late_ms)] if keyring == "late" else [])
        service = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   stderr=open(os.path.join(folder, "secret-service.log"), "w"), text=True)
        started.append(service)
        # It says "ready" once it owns the secret service's name: no launch finds the name free.
        if first_line(service, 10, "the secret service") != "ready":
            sys.exit("cold_start: the secret service did not take its name")
    return address


def prepare_returning_guest(config_home):
    """What a guest who has seen the walkthrough has stored, so that the first screen is the map."""
    folder = os.path.join(config_home, "Lumra", "Lumra")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "UserDefaults.ini"), "w") as defaults:
        defaults.write("[General]\nAppContainer_HasSeenWalkthroughKey=true\nUserStore_GuestUserKey=true\n")


def launch(app, env, timeout, settle, settled_after=0):
    start = time.monotonic()
    proc = subprocess.Popen([app], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        deadline = start + timeout
        while time.monotonic() < deadline:
            line = proc.stdout.readline()
            if not line:
                raise RuntimeError(f"the app ended (status {proc.wait()}) before its first map frame")
            if line.startswith("first map frame"):
                elapsed = time.monotonic() - start
                inside_ms = int(line.split()[3])
                # CPU time says what a start costs where the wall clock also counts a busy machine.
                cpu = (cpu_ms(f"/proc/{proc.pid}/stat"), cpu_ms(f"/proc/{proc.pid}/task/{proc.pid}/stat"))
                time.sleep(settle)
                early = (resident_mb(proc.pid), resident_by_kind(proc.pid, os.path.realpath(app)))
                late = None
                if settled_after > settle:
                    time.sleep(settled_after - settle)
                    late = (resident_mb(proc.pid), resident_by_kind(proc.pid, os.path.realpath(app)))
                return elapsed, inside_ms, cpu, early[0], early[1], late
        raise RuntimeError("no first map frame in time")
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# The lightest comparable app measured alike, where it is installed: a desktop public-transport app on the
# same Qt Quick and GL driver (Debian's package ktrip). Its figure is the reference the settled map is set
# beside; without it, RESIDENT_GOAL_MB, the figure it gave when first measured so.
REFERENCE_APP = "ktrip"


def reference_resident(env, after, runs):
    """Resident MB of the reference app `after` seconds after each of its launches, with the breakdown of
    the median run; none where it is not installed."""
    path = shutil.which(REFERENCE_APP)
    if not path:
        return None
    measured = []
    # One home for all its launches, as the app has: the first, not counted, fills its caches (compiled
    # QML, the GL driver's shaders), without which it holds about 25 MB more.
    home = tempfile.mkdtemp(prefix="lumra-reference-")
    own = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
    try:
        for _ in range(runs + 1):
            proc = subprocess.Popen([path], env=own, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(after)
                if proc.poll() is not None:
                    sys.exit(f"cold_start: {REFERENCE_APP} ended (status {proc.returncode}) before it was "
                             "measured")
                measured.append((resident_mb(proc.pid), resident_by_kind(proc.pid, os.path.realpath(path))))
            finally:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
    finally:
        shutil.rmtree(home, ignore_errors=True)
    # The first fills the page cache, as the app's first launch does.
    measured = sorted(measured[1:], key=lambda m: m[0])
    return measured[(len(measured) - 1) // 2], measured[0][0], measured[-1][0]


def breakdown(kinds):
    return ", ".join(f"{kind} {mb:.1f}" for kind, mb in kinds.items()) + " MB"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--port", type=int, help="the loopback port the app was built for (default: read "
                        "from the build's LUMRA_API_BASE)")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--software", action="store_true")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--settle", type=float, default=5, help="seconds after the first frame before "
                        "resident memory is read")
    parser.add_argument("--settled-after", type=float, default=30, help="seconds after the first frame "
                        "when the settled map's memory is read, and set beside the reference app's as long "
                        "after its launch (0: not read)")
    parser.add_argument("--keyring", choices=("default", "none", "silent", "late"), default="default")
    parser.add_argument("--secret-service", help="the path of silent_secret_service (for --keyring silent "
                        "or late)")
    parser.add_argument("--late-ms", type=int, default=10000, help="how long the late secret service "
                        "takes to answer each call")
    args = parser.parse_args()
    case = keyring_case(args.keyring, args.late_ms)

    app = os.path.join(args.build, "src/app/lumra")
    backend = os.path.join(args.build, "tools/sample-backend/lumra-sample-backend")
    for path in (app, backend):
        if not os.access(path, os.X_OK):
            sys.exit(f"cold_start: {path} is missing; build the release app and sample backend first")
    if not shutil.which("Xvfb"):
        sys.exit("cold_start: Xvfb is missing (scripts/install-deps)")
    if args.keyring != "default" and not shutil.which("dbus-daemon"):
        sys.exit("cold_start: dbus-daemon is missing (scripts/install-deps)")
    service_built = args.secret_service and os.access(args.secret_service, os.X_OK)
    if args.keyring in ("silent", "late") and not service_built:
        sys.exit(f"cold_start: --keyring {args.keyring} needs --secret-service, the path of a built "
                 "silent_secret_service")

    port = args.port or built_port(args.build)
    if not port:
        sys.exit(f"cold_start: {args.build} was not built against a loopback backend; build it as this "
                 "script's help says, or give --port")
    if listening(port):
        sys.exit(f"cold_start: port {port} is taken (is ./run open?); close it first")
    home = tempfile.mkdtemp(prefix="lumra-cold-start-")
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = subprocess.Popen([backend, "--port", str(port)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    keyring_helpers = []
    try:
        bus_address = None
        if args.keyring != "default":
            bus_folder = os.path.join(home, "bus")
            os.makedirs(bus_folder, mode=0o700)
            bus_address = start_keyring(args.keyring, args.secret_service, args.late_ms, bus_folder,
                                        keyring_helpers)
        # Its console is buffered when it is not a terminal: the port answering says it listens.
        while not listening(port):
            if server.poll() is not None:
                sys.exit("cold_start: the sample backend did not start")
            time.sleep(0.05)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)

        env = dict(os.environ)
        env.update({
            "DISPLAY": f":{display}",
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "LUMRA_PRINT_FIRST_MAP_FRAME": "1",
        })
        env.pop("WAYLAND_DISPLAY", None)
        if bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
        prepare_returning_guest(env["XDG_CONFIG_HOME"])
        if args.software:
            env["QT_QUICK_BACKEND"] = "software"
        else:
            env.pop("QT_QUICK_BACKEND", None)

        # Not counted: fills the page cache, and the GL driver's shader caches, which it writes behind
        # after the first frame (a launch ended at once leaves them part written, and the next launch
        # compiles again, ~10 MB more).
        launch(app, env, args.timeout, args.settle)
        runs = []
        for i in range(args.runs):
            elapsed, inside_ms, cpu, rss, kinds, late = launch(app, env, args.timeout, args.settle,
                                                               args.settled_after)
            runs.append((elapsed, inside_ms, rss, cpu, kinds, late))
            print(f"run {i + 1}: {elapsed * 1000:.0f} ms to the first map frame "
                  f"(the app's own count {inside_ms} ms; CPU {cpu[0]:.0f} ms, {cpu[1]:.0f} ms of it on the "
                  f"main thread), {rss:.1f} MB resident {args.settle:g} s later"
                  + (f", {late[0]:.1f} MB {args.settled_after:g} s later" if late else ""), flush=True)
        load = " ".join(f"{figure:.2f}" for figure in os.getloadavg())
        renderer = "software" if args.software else "default"
        named = f" ({case})" if case else ""
        setting = f"{renderer} renderer" + (f", {case}" if case else "")
        start_ms = statistics.median(r[0] for r in runs) * 1000
        resident = statistics.median(r[2] for r in runs)
        print(f"median of {args.runs} ({setting}): "
              f"{start_ms:.0f} ms to the first map frame ("
              f"{min(r[0] for r in runs) * 1000:.0f}-{max(r[0] for r in runs) * 1000:.0f} ms), "
              f"{resident:.1f} MB resident "
              f"({min(r[2] for r in runs):.1f}-{max(r[2] for r in runs):.1f}), "
              f"CPU {statistics.median(r[3][0] for r in runs):.0f} ms "
              f"(main thread {statistics.median(r[3][1] for r in runs):.0f} ms); load average {load}")
        print(f"cold start to the first map frame{named}: {start_ms:.0f} ms, "
              f"budget {COLD_START_BUDGET_MS} ms, ratio {start_ms / COLD_START_BUDGET_MS:.2f}")
        print(f"resident memory after the first map frame{named}: {resident:.1f} MB, "
              f"budget {RESIDENT_BUDGET_MB} MB, ratio {resident / RESIDENT_BUDGET_MB:.2f}; "
              f"goal {RESIDENT_GOAL_MB} MB, ratio {resident / RESIDENT_GOAL_MB:.2f}", flush=True)
        # Where the median run's memory is: the GL driver's code is the same for every app drawing with
        # OpenGL on this machine; the heaps hold the driver's compiled shaders and textures as well as
        # the app's own objects.
        middle = sorted(runs, key=lambda r: r[2])[(len(runs) - 1) // 2]
        print(f"where the memory of the median run ({middle[2]:.1f} MB) is: " + breakdown(middle[4]), flush=True)
        if args.settled_after > args.settle:
            settled_runs = sorted((r[5] for r in runs), key=lambda late: late[0])
            settled, settled_kinds = settled_runs[(len(settled_runs) - 1) // 2]
            # Launched as the app is, on the same display, read as long after its launch as the app's
            # figure is after its first frame (the app's own start comes to well under a second of it).
            reference = reference_resident(env, args.settled_after, min(args.runs, 3))
            if reference:
                (goal, goal_kinds), low, high = reference
                against = f"{REFERENCE_APP} {goal:.1f} MB ({low:.1f}-{high:.1f})"
            else:
                goal, against = RESIDENT_GOAL_MB, f"goal {RESIDENT_GOAL_MB} MB ({REFERENCE_APP} not installed)"
            print(f"settled map {args.settled_after:g} s after the first map frame{named}: {settled:.1f} MB "
                  f"({settled_runs[0][0]:.1f}-{settled_runs[-1][0]:.1f}), budget {RESIDENT_BUDGET_MB} MB, "
                  f"ratio {settled / RESIDENT_BUDGET_MB:.2f}; beside {against}, ratio {settled / goal:.2f}",
                  flush=True)
            print(f"where the settled map's memory is: {breakdown(settled_kinds)}", flush=True)
            if reference:
                print(f"where {REFERENCE_APP}'s memory is: {breakdown(goal_kinds)}", flush=True)
        if args.keyring in ("silent", "late"):
            # Whether the launches asked the keyring at all: a start that never asks it cannot wait on it.
            with open(os.path.join(home, "bus", "secret-service.log")) as log:
                lines = log.readlines()
            taken = sum(line.startswith("took ") for line in lines)
            answered = [line for line in lines if line.startswith("answered ")]
            print(f"the secret service took {taken} calls in all the launches and answered {len(answered)} "
                  f"({sum('(refused)' in line for line in answered)} refused)", flush=True)
    finally:
        for helper in reversed(keyring_helpers):
            helper.terminate()
            helper.wait()
        server.terminate()
        xvfb.terminate()
        server.wait()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
