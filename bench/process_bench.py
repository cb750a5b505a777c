#!/usr/bin/env python3
"""Whole-process benchmark of the game, run by hand (not by ./test).

Under Xvfb at 1080x1920 with Mesa's software renderer it measures, as medians over
several runs (see bench/README.md for the figures and how they were taken):
  - launch to the first frame, and to the first frame on which the menu takes a tap,
    on a first launch (empty data folder) and a warm one (the folder of an earlier
    launch, files in the page cache), from the game's "startup:" log lines;
  - CPU while the menu idles, once it has settled (the showcase rests after a while
    without input), with the launch's pop-up open and after Escape closed it;
  - peak resident memory at the idle menu and over one autoplayed race;
  - the race's frame time with the software renderer held to two threads
    (LP_NUM_THREADS=2), from the game's --bench lines;
  - headless autoplay: game seconds per CPU second over 20 races (whole process)
    and marginal (20 races less 1), and whether the same seed gave the same report;
    once from an empty data folder (a player's first run) and once with the caches
    of an earlier windowed game copied in (a later run; progress still fresh).

Any other installed game can be measured the same way (time to its first window,
idle CPU, peak memory), interleaved with MotoDrum's runs:
  bench/process_bench.py --other 'etr=etr' --other 'torcs=torcs'

usage: bench/process_bench.py [--build DIR] [--vs DIR] [--runs N] [--idle S] [--only PARTS] [--other NAME=COMMAND]...
"""
import argparse, ctypes, hashlib, os, re, shlex, shutil, signal, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = "1080x1920"
CLK = os.sysconf("SC_CLK_TCK")
# The menu slows after 3 s without input and rests after 12 s (app/FramePacer.h);
# "settled" is a little after that.
SETTLE_SECONDS = 14


def start_xvfb():
    for display in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{display}") and not os.path.exists(f"/tmp/.X{display}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", SIZE + "x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                    return proc, f":{display}"
                time.sleep(0.05)
            proc.terminate()
    sys.exit("no free X display for Xvfb")


def env_for(display, **extra):
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    env.update(extra)
    return env


def group_pids(pgid):
    pids = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                if os.getpgid(int(name)) == pgid:
                    pids.append(int(name))
            except OSError:
                pass
    return pids


def cpu_seconds(pgid):
    """User + system CPU of every live process in the group (a game's launcher script included)."""
    total = 0.0
    for pid in group_pids(pgid):
        try:
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / CLK
        except OSError:
            pass
    return total


def rss_mib(pgid):
    """The largest peak resident size (VmHWM) among the group's processes."""
    peak = 0
    for pid in group_pids(pgid):
        try:
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmHWM:"):
                    peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
    return peak / 1024


def stop(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=30)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


def idle_cpu(pgid, seconds):
    c0, t0 = cpu_seconds(pgid), time.time()
    time.sleep(seconds)
    return (cpu_seconds(pgid) - c0) / (time.time() - t0) * 100


class Keyboard:
    """Key presses into the X server through XTest (libXtst), for closing a pop-up."""

    def __init__(self, display):
        self.ok = False
        try:
            self.x11 = ctypes.CDLL("libX11.so.6")
            self.xtst = ctypes.CDLL("libXtst.so.6")
        except OSError:
            return
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        self.ok = bool(self.dpy)

    def press(self, keysym):
        if not self.ok:
            return False
        # No window manager: keys go to the window under the pointer.
        self.xtst.XTestFakeMotionEvent(self.dpy, 0, 540, 960, 0)
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 30)
        self.x11.XFlush(self.dpy)
        return True

    def close(self):
        if self.ok:
            self.x11.XCloseDisplay(self.dpy)


XK_ESCAPE = 0xFF1B


def launch_to_menu(game, display, data, poll_seconds):
    """Starts the game and waits for its first frame and first tap (ms from Popen, from its log)."""
    log = tempfile.TemporaryFile(mode="w+")
    launched = time.time() * 1000
    proc = subprocess.Popen([game, "--size", SIZE, "--data-dir", data], env=env_for(display), stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)
    stamps = {}
    deadline = time.time() + 60
    while not {"first frame", "menu accepts taps"} <= stamps.keys() and time.time() < deadline and proc.poll() is None:
        time.sleep(poll_seconds)
        log.seek(0)
        for m in re.finditer(r"startup: (first frame|menu accepts taps) at unix_ms=(\d+) \(([\d.]+) ms after main", log.read()):
            stamps[m.group(1)] = int(m.group(2)) - launched
            if m.group(1) == "first frame":
                # Launch to main: the process start and the dynamic loader.
                stamps["before main"] = stamps["first frame"] - float(m.group(3))
    return proc, stamps


def menu_run(game, display, data, idle_seconds, close_popup):
    """Launch to the menu and let it settle. Returns a dict of figures."""
    proc, stamps = launch_to_menu(game, display, data, 0.02)
    out = {}
    out["first frame ms"] = stamps.get("first frame")
    out["takes a tap ms"] = stamps.get("menu accepts taps")
    # Between the idle pace (3 s) and the rest (12 s): the showcase still turns.
    time.sleep(4)
    out["idle CPU %, showcase turning"] = idle_cpu(proc.pid, 7)
    time.sleep(SETTLE_SECONDS - 11)
    out["idle CPU %, pop-up open"] = idle_cpu(proc.pid, idle_seconds)
    if close_popup:
        keys = Keyboard(display)
        if keys.press(XK_ESCAPE):
            time.sleep(SETTLE_SECONDS)
            out["idle CPU %, pop-up closed"] = idle_cpu(proc.pid, idle_seconds)
        keys.close()
    out["peak RSS MiB, idle menu"] = rss_mib(proc.pid)
    stop(proc)
    return out


def startup_run(game, display, data):
    """Launch to the menu's first frame and first tap, then stop: the start-up figures alone."""
    proc, stamps = launch_to_menu(game, display, data, 0.005)
    # A moment more so the launch's files (cache entries written after the first frame) are complete.
    time.sleep(1.5)
    stop(proc)
    return {"first frame ms": stamps.get("first frame"), "takes a tap ms": stamps.get("menu accepts taps"),
            "before main ms": stamps.get("before main")}


def race_run(game, display, data):
    """One autoplayed race in the window at two renderer threads."""
    log = tempfile.TemporaryFile(mode="w+")
    proc = subprocess.Popen([game, "--size", SIZE, "--data-dir", data, "--autoplay", "--races", "1", "--bench"],
                            env=env_for(display, LP_NUM_THREADS="2"), stdout=log, stderr=subprocess.STDOUT,
                            start_new_session=True)
    peak = 0
    while proc.poll() is None:
        peak = max(peak, rss_mib(proc.pid))
        time.sleep(0.05)
    log.seek(0)
    frames = [tuple(float(g) for g in m.groups()) for m in re.finditer(
        r"bench: frames scene=1 count=(\d+) mean_ms=([\d.]+) p95_ms=([\d.]+) max_ms=([\d.]+)", log.read())]
    out = {"peak RSS MiB, one race": peak}
    if frames:
        count = sum(f[0] for f in frames)
        out["race frame mean ms (2 threads)"] = sum(f[0] * f[1] for f in frames) / count
        out["race frame p95 ms (2 threads)"] = sum(f[0] * f[2] for f in frames) / count
        out["race frame worst 5 s p95 ms"] = max(f[2] for f in frames)
        # The grid and the intro's fly-past, whose frames the whole race's p95 dilutes.
        out["race frame first 5 s p95 ms"] = frames[0][2]
    return out


def headless_run(game, races, seed=7, caches=None):
    """Returns (game seconds raced, the report lines, CPU seconds). With `caches`, a
    copy of an earlier run's cache folder is put into the fresh data folder first:
    progress starts afresh (so the seed's report is the same) but nothing needs
    making. The CPU is the child's own user + system time from wait4, to the
    microsecond (os.times counts in 10 ms ticks: a tenth of a one-race run)."""
    with tempfile.TemporaryDirectory() as data:
        if caches:
            shutil.copytree(caches, os.path.join(data, "cache"))
        proc = subprocess.Popen([game, "--headless", "--autoplay", "--races", str(races), "--seed", str(seed),
                                 "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        text = proc.stdout.read()
        proc.stdout.close()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
    lines = [l for l in text.splitlines() if re.match(r"race \d+: ", l)]
    seconds = sum(float(m.group(1)) for l in lines for m in [re.search(r" time=([\d.]+)", l)] if m)
    return seconds, lines, usage.ru_utime + usage.ru_stime


def window_caches(game, display, folder):
    """Fills `folder` with the caches of one windowed launch and race (every clip
    rendered, the pictures painted in the background), as a player's data folder
    holds them after a first game."""
    with tempfile.TemporaryDirectory() as data:
        race_run(game, display, data)
        shutil.copytree(os.path.join(data, "cache"), folder)


def other_run(command, display, idle_seconds):
    """Another game, measured from outside: time to its first window, idle CPU, peak memory."""
    def windows():
        try:
            tree = subprocess.run(["xwininfo", "-root", "-children", "-display", display], capture_output=True,
                                  text=True, timeout=5).stdout
        except (OSError, subprocess.TimeoutExpired):
            return 0
        return sum(1 for l in tree.splitlines() if re.search(r"\s(\d{3,})x(\d{3,})\+", l))
    base = windows()
    t0 = time.time()
    proc = subprocess.Popen(shlex.split(command), env=env_for(display), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    first = None
    while time.time() - t0 < 60 and proc.poll() is None:
        if windows() > base:
            first = (time.time() - t0) * 1000
            break
        time.sleep(0.02)
    time.sleep(SETTLE_SECONDS)
    out = {"first window ms": first, "idle CPU %": idle_cpu(proc.pid, idle_seconds),
           "peak RSS MiB, idle": rss_mib(proc.pid)}
    stop(proc)
    return out


def median_rows(title, runs):
    print(f"\n{title} (median of {len(runs)}; min-max)")
    keys = []
    for r in runs:
        keys += [k for k in r if k not in keys]
    for k in keys:
        values = [r[k] for r in runs if r.get(k) is not None]
        if not values:
            print(f"  {k:36s} (not seen)")
            continue
        print(f"  {k:36s} {statistics.median(values):9.1f}   ({min(values):.1f}-{max(values):.1f})")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle", type=float, default=20, help="seconds of idle CPU sampling (default 20)")
    ap.add_argument("--only", default="menu,race,headless",
                    help="comma list of menu, race, headless, startup (start-up figures only, no idle sampling)")
    ap.add_argument("--vs", metavar="DIR", help="with --only startup or headless: a second build, run in turn with --build's")
    ap.add_argument("--other", action="append", default=[], metavar="NAME=COMMAND")
    args = ap.parse_args()
    game = os.path.join(os.path.abspath(args.build), "motodrum")
    if not os.access(game, os.X_OK):
        sys.exit(f"no game at {game}; build it first")
    parts = set(args.only.split(","))
    others = [o.split("=", 1) for o in args.other]
    print(f"MotoDrum at {game}; {args.runs} runs; {SIZE} under Xvfb, Mesa software renderer; "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs", flush=True)

    if "startup" in parts:
        builds = [("this", game)] + ([("vs", os.path.join(os.path.abspath(args.vs), "motodrum"))] if args.vs else [])
        xvfb, display = start_xvfb()
        try:
            first, warm = {n: [] for n, _ in builds}, {n: [] for n, _ in builds}
            folders = {n: tempfile.TemporaryDirectory() for n, _ in builds}
            for name, exe in builds:
                startup_run(exe, display, folders[name].name)  # the warm folder's first, unmeasured launch
            for i in range(args.runs):
                # Interleaved: A B A B, so a drift in the machine's load falls on both.
                for name, exe in builds:
                    with tempfile.TemporaryDirectory() as empty:
                        first[name].append(startup_run(exe, display, empty))
                    warm[name].append(startup_run(exe, display, folders[name].name))
                    print(f"  run {i + 1} {name}: first {first[name][-1]} warm {warm[name][-1]} "
                          f"load {os.getloadavg()[0]:.1f}", flush=True)
            for name, exe in builds:
                median_rows(f"{name} ({exe}): first launch (empty data folder)", first[name])
                median_rows(f"{name} ({exe}): warm launch", warm[name])
            for f in folders.values():
                f.cleanup()
        finally:
            xvfb.terminate()
            xvfb.wait()
        print(f"load average at the end {os.getloadavg()[0]:.1f}")

    if parts & {"menu", "race"} or others:
        xvfb, display = start_xvfb()
        try:
            first, warm, race, other = [], [], [], {name: [] for name, _ in others}
            for i in range(args.runs):
                if "menu" in parts:
                    with tempfile.TemporaryDirectory() as data:
                        # First launch: the consent page is the open pop-up.
                        first.append(menu_run(game, display, data, args.idle, False))
                        # The same folder again, once unmeasured so its files are cached.
                        if i == 0:
                            menu_run(game, display, data, 1, False)
                        warm.append(menu_run(game, display, data, args.idle, True))
                    print(f"  run {i + 1}: first {first[-1]}\n         warm {warm[-1]}", flush=True)
                if "race" in parts:
                    with tempfile.TemporaryDirectory() as data:
                        race.append(race_run(game, display, data))
                    print(f"  run {i + 1}: race {race[-1]}", flush=True)
                for name, command in others:
                    other[name].append(other_run(command, display, args.idle))
                    print(f"  run {i + 1}: {name} {other[name][-1]}", flush=True)
            if first:
                median_rows("first launch (empty data folder)", first)
                median_rows("warm launch", warm)
            if race:
                median_rows("one autoplayed race, LP_NUM_THREADS=2", race)
            for name in other:
                median_rows(name, other[name])
        finally:
            xvfb.terminate()
            xvfb.wait()

    if "headless" in parts:
        # The warm rows start from the caches a windowed game leaves behind; without
        # Xvfb, from those of a headless run (which makes only what it reads).
        with tempfile.TemporaryDirectory() as scratch:
            caches = os.path.join(scratch, "cache")
            try:
                xvfb, display = start_xvfb()
                try:
                    window_caches(game, display, caches)
                finally:
                    xvfb.terminate()
                    xvfb.wait()
            except (OSError, SystemExit):
                with tempfile.TemporaryDirectory() as data:
                    subprocess.run([game, "--headless", "--autoplay", "--races", "1", "--data-dir", data],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
                    if os.path.isdir(os.path.join(data, "cache")):
                        shutil.copytree(os.path.join(data, "cache"), caches)
            warm = caches if os.path.isdir(caches) else None
            files = sum(len(f) for _, _, f in os.walk(caches)) if warm else 0
            print(f"  warm rows: {files} cache files copied into each fresh data folder", flush=True)
            builds = [("this", game)] + ([("vs", os.path.join(os.path.abspath(args.vs), "motodrum"))] if args.vs else [])
            for label, folder in (("first run (empty data folder)", None), ("warm caches", warm)):
                rows = {name: [] for name, _ in builds}
                digests = {name: set() for name, _ in builds}
                for i in range(args.runs):
                    # With --vs the builds take turns (A B A B), so a change in the load falls on both.
                    for name, exe in builds:
                        one, _, cpu1 = headless_run(exe, 1, 7, folder)
                        many, lines, cpu20 = headless_run(exe, 20, 7, folder)
                        digests[name].add(hashlib.sha256("\n".join(lines).encode()).hexdigest())
                        rows[name].append({"20 races: game s": many, "20 races: CPU s": cpu20, "1 race: CPU s": cpu1,
                                           "marginal CPU ms per race": (cpu20 - cpu1) * 1000 / 19,
                                           "game s per CPU s, whole process": many / cpu20,
                                           "game s per CPU s, marginal": (many - one) / max(1e-9, cpu20 - cpu1)})
                        print(f"  run {i + 1} {name}: headless, {label}: {rows[name][-1]} "
                              f"load {os.getloadavg()[0]:.1f}", flush=True)
                for name, exe in builds:
                    median_rows(f"{name} ({exe}): headless autoplay, seed 7, {label}", rows[name])
                    print("  same seed, same report:",
                          "yes" if len(digests[name]) == 1 else f"NO ({len(digests[name])} different reports)")
                every = set().union(*digests.values())
                if len(builds) > 1:
                    print("  both builds, same report:", "yes" if len(every) == 1 else "NO")
                if label.startswith("first"):
                    first_digests = every
                elif every != first_digests:
                    print("  warm and first-run reports differ")
        print(f"load average at the end {os.getloadavg()[0]:.1f}")

if __name__ == "__main__":
    main()
