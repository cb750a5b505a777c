#!/usr/bin/env python3
"""Whole-process benchmark of the game, run by hand (not by ./test).

Under Xvfb at 1080x1920 with Mesa's software renderer it measures:
  - launch to the first frame, and to the first frame on which the menu takes a tap
    (from the game's "startup:" log lines, stamped with wall-clock milliseconds);
  - CPU use while the menu idles for 20 s (from /proc/PID/stat);
  - peak resident memory over a whole autoplayed race (polled from /proc/PID/status);
  - the race's frame time (from the game's --bench lines for the race scene).

usage: bench/process_bench.py [BUILD_DIR]   (default: build)
"""
import os, re, signal, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
GAME = os.path.join(BUILD, "motodrum")
SIZE = "1080x1920"
IDLE_SECONDS = 20


def start_xvfb():
    for display in range(90, 120):
        if not os.path.exists(f"/tmp/.X11-unix/X{display}") and not os.path.exists(f"/tmp/.X{display}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", SIZE + "x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                    return proc, f":{display}"
                time.sleep(0.05)
            proc.terminate()
    sys.exit("no free X display for Xvfb")


def env_for(display):
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    return env


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_kib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def menu_run(display, data):
    """Launch to the menu, then let it idle; returns (first frame ms, taps ms, idle CPU %)."""
    log = tempfile.TemporaryFile(mode="w+")
    launched = time.time() * 1000
    proc = subprocess.Popen([GAME, "--size", SIZE, "--data-dir", data], env=env_for(display), stdout=log,
                            stderr=subprocess.STDOUT)
    stamps = {}
    deadline = time.time() + 60
    while len(stamps) < 2 and time.time() < deadline and proc.poll() is None:
        time.sleep(0.05)
        log.seek(0)
        for m in re.finditer(r"startup: (first frame|menu accepts taps) at unix_ms=(\d+)", log.read()):
            stamps[m.group(1)] = int(m.group(2)) - launched
    time.sleep(4)  # the menu drops to its idle pace after a few quiet seconds
    c0, t0 = cpu_seconds(proc.pid), time.time()
    time.sleep(IDLE_SECONDS)
    cpu = (cpu_seconds(proc.pid) - c0) / (time.time() - t0) * 100
    proc.send_signal(signal.SIGTERM)
    proc.wait(timeout=30)
    return stamps.get("first frame"), stamps.get("menu accepts taps"), cpu


def race_run(display, data):
    """One autoplayed race in the window; returns (peak RSS MiB, race frame lines)."""
    log = tempfile.TemporaryFile(mode="w+")
    proc = subprocess.Popen([GAME, "--size", SIZE, "--data-dir", data, "--autoplay", "--races", "1", "--bench"],
                            env=env_for(display), stdout=log, stderr=subprocess.STDOUT)
    peak = 0
    while proc.poll() is None:
        try:
            peak = max(peak, rss_kib(proc.pid))
        except OSError:
            break
        time.sleep(0.02)
    log.seek(0)
    text = log.read()
    frames = [m.groups() for m in re.finditer(
        r"bench: frames scene=1 count=(\d+) mean_ms=([\d.]+) p95_ms=([\d.]+) max_ms=([\d.]+)", text)]
    race = re.search(r"^race 1: .*$", text, re.M)
    return peak / 1024, frames, race.group(0) if race else "(no race line)"


def main():
    if not os.access(GAME, os.X_OK):
        sys.exit(f"no game at {GAME}; build it first")
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as data:
            # First launch: the consent page is the menu's first tap target.
            first, taps, idle_cpu = menu_run(display, data)
            # Printed as soon as known: the race run takes a minute or more on a software renderer.
            print(f"launch -> first frame:            {first:.0f} ms" if first else "launch -> first frame: (not seen)")
            print(f"launch -> menu accepts a tap:     {taps:.0f} ms" if taps else "launch -> menu accepts a tap: (not seen)")
            print(f"CPU while the menu idles {IDLE_SECONDS} s:  {idle_cpu:.0f} % of one core", flush=True)
            peak, frames, race = race_run(display, data)
        print(f"peak resident memory, one race:   {peak:.0f} MiB")
        if frames:
            count = sum(int(f[0]) for f in frames)
            mean = sum(int(f[0]) * float(f[1]) for f in frames) / count
            print(f"race frame time:                  mean {mean:.1f} ms, worst p95 {max(float(f[2]) for f in frames):.1f} ms,"
                  f" max {max(float(f[3]) for f in frames):.1f} ms over {count} frames")
        print(race)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
