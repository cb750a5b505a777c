#!/usr/bin/env python3
"""Soak benchmark, run by hand (not by ./test): one headless process autoplays
many races while its resident memory (VmRSS from /proc/PID/status) is sampled
at every Nth race's report line. The goal is a flat line: from race 10 (caches
and pools warm) to the last race, resident memory stays within 5 % of its value
at race 10.

usage: bench/soak.py [--build DIR] [--races 1000] [--every 10] [--shop] [--seed 3]
Prints one line per sample ("race N: rss=K kB") and a closing verdict; exit 1
when the growth passes the limit or the game does not finish cleanly.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT = 0.05
WARM_RACE = 10


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--races", type=int, default=1000)
    parser.add_argument("--every", type=int, default=10)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--shop", action="store_true", help="visit the equipment screen between races")
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="motodrum-soak-")
    cmd = [os.path.join(args.build, "motodrum"), "--headless", "--autoplay", "--races", str(args.races),
           "--seed", str(args.seed), "--data-dir", data, "--fixed-dt", "0.016666"]
    if args.shop:
        cmd.append("--autoplay-shop")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    samples = {}
    race_line = re.compile(r"^race (\d+):")
    for line in proc.stdout:
        m = race_line.match(line)
        if not m:
            continue
        n = int(m.group(1))
        if n == WARM_RACE or n % args.every == 0 or n == args.races:
            samples[n] = rss_kb(proc.pid)
            print(f"race {n}: rss={samples[n]} kB ({time.monotonic() - started:.0f} s)", flush=True)
    code = proc.wait()
    shutil.rmtree(data, ignore_errors=True)
    if code != 0 or WARM_RACE not in samples:
        print(f"soak: the game exited {code} after {max(samples, default=0)} races")
        return 1
    warm = samples[WARM_RACE]
    later = {n: kb for n, kb in samples.items() if n >= WARM_RACE}
    peak_race = max(later, key=later.get)
    last = max(later)
    growth = (later[last] - warm) / warm
    spread = (later[peak_race] - warm) / warm
    print(f"soak: {last} races in {time.monotonic() - started:.0f} s; rss at race {WARM_RACE} {warm} kB, "
          f"at race {last} {later[last]} kB ({growth:+.1%}), peak {later[peak_race]} kB at race {peak_race} "
          f"({spread:+.1%}); limit {LIMIT:.0%}")
    return 0 if max(abs(growth), spread) <= LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
