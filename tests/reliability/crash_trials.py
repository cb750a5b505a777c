#!/usr/bin/env python3
"""Crash trials: headless autoplay races killed with SIGKILL, then every data file checked.

Each scenario starts from a prepared data folder (the last completed commit,
reached by clean runs) and plays one more race. A clean reference run of that
race, traced with strace, lists every write, fsync, rename, truncate and unlink
the game makes; the trials then kill the race

  * at-write: on entering one of those calls (strace -e inject=CALL:signal=SIGKILL:when=N),
  * random:   at a random moment of the race's wall time,

and check, on the folder the kill left:

  files      equipData.json parses and every live item is complete with unique ids;
             PRAGMA integrity_check is "ok" on prefs.sqlite; analytics-queue.json parses;
             no file was treated as damaged (nothing named *corrupt*/*damaged*)
  counters   read decrypted with build/motodrum_progress (on a copy): nothing is
             undecryptable, level/gold/diamonds never fall below the prepared folder,
             never pass the uninterrupted run, and a race's reward lands whole
             (level, gold and diamonds together) or not at all; with upgrades, gold in
             hand plus gold spent on item levels never falls below the last reward
  relaunch   the next launch exits 0 with no log line about damage, removes the stale
             temporaries the kill left, and reads the same counters

Short form (in ./test):   tests/reliability/crash_trials.py --short
Long form (>= 1000):      tests/reliability/crash_trials.py --trials 1000
Exit status: 0 all trials passed, 1 some failed, 77 strace missing (the ctest skip code).
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

FIXED_DT = "0.016666"
SKIP = 77
# Calls that change what is on disk; the kill lands on entry, before the call runs.
KILL_CALLS = ["write", "pwrite64", "writev", "fsync", "fdatasync", "rename", "renameat",
              "renameat2", "ftruncate", "unlink", "unlinkat"]
# strace counts each call per tracee; its when= accepts up to this.
MAX_WHEN = 65535
DAMAGE_LINE = re.compile(r"damaged|corrupt|cannot parse|does not decrypt|not a database|malformed|"
                         r"cannot load|moved aside|integrity", re.IGNORECASE)
DAMAGE_FILE = re.compile(r"corrupt|damaged", re.IGNORECASE)
# Files.WriteAtomic's temporaries: ".NAME.XXXXXX" beside the file.
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}$")
EQUIP_FIELDS = {"ID": int, "m_EquipType": str, "Name": str, "Identify": int, "sprite_Path": str,
                "prefeb_Path": str, "Level": int, "m_EquipLevelType": str, "SpeedMain": (int, float),
                "SpeedMax": (int, float), "Agility": (int, float), "Resistance": (int, float),
                "Invincible": bool, "Excited": bool}
EQUIP_TYPES = {"MotorcycleBody", "MotorcycleWheel"}
EQUIP_QUALITIES = {"Common", "Rare", "Legend", "Epic"}


@dataclass
class Scenario:
    name: str
    prepare: list          # clean runs before the trial race: (races, shop) each
    races: int             # races the killed run plays
    shop: bool             # the equipment screen between its races
    seed: int
    folder: str = ""       # the prepared data folder (copied for every trial)
    before: dict = None    # counters of the prepared folder
    after: dict = None     # counters after the uninterrupted run
    rewards: list = field(default_factory=list)  # counters after each race's reward, before first
    kill_points: list = field(default_factory=list)  # (call, n, what it touches)
    wall: float = 0.0      # seconds the uninterrupted race takes


SCENARIOS = [
    # The first launch: every file is made during the killed run.
    Scenario("first-launch", prepare=[], races=1, shop=False, seed=11),
    # A later race: the reward commit over an existing store.
    Scenario("race", prepare=[(2, False)], races=1, shop=False, seed=12),
    # A race, upgrades on the equipment screen, a race: inventory and gold writes between rewards.
    Scenario("shop", prepare=[(3, False)], races=2, shop=True, seed=13),
]


class Context:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.game = os.path.join(self.build, "motodrum")
        self.progress = os.path.join(self.build, "motodrum_progress")
        self.work = tempfile.mkdtemp(prefix="motodrum-trials-")
        self.keep = args.keep
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")

    def race_command(self, folder, scenario_seed, shop, races=1):
        cmd = [self.game, "--headless", "--autoplay", "--races", str(races), "--seed", str(scenario_seed),
               "--data-dir", folder, "--fixed-dt", FIXED_DT]
        if shop:
            cmd.append("--autoplay-shop")
        return cmd


def run(cmd, env, timeout=120):
    return subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          errors="replace", timeout=timeout)


def copy_folder(src, dst):
    shutil.copytree(src, dst, symlinks=True)


def read_counters(ctx, folder):
    """Decrypted counters of a copy of `folder` (opening the store may move a damaged file aside)."""
    scratch = folder.rstrip("/") + ".read"
    shutil.rmtree(scratch, ignore_errors=True)
    copy_folder(folder, scratch)
    try:
        out = run([ctx.progress, "--data-dir", scratch], ctx.env, timeout=60)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if out.returncode != 0 or not out.stdout.strip():
        raise RuntimeError(f"motodrum_progress failed ({out.returncode}): {out.stderr.strip()[-400:]}")
    return json.loads(out.stdout.strip().splitlines()[-1])


def check_inventory(path, problems):
    try:
        with open(path, "rb") as f:
            tree = json.loads(f.read().decode("utf-8"))
    except (OSError, ValueError) as error:
        problems.append(f"files: equipData.json does not parse: {error}")
        return
    items = tree.get("gameData") if isinstance(tree, dict) else None
    if not isinstance(items, list):
        problems.append("files: equipData.json has no \"gameData\" array")
        return
    ids = []
    for i, item in enumerate(items):
        if not isinstance(item, dict) or not isinstance(item.get("ID"), int) or item["ID"] < 0:
            continue  # a deleted slot's placeholder
        for key, kind in EQUIP_FIELDS.items():
            value = item.get(key)
            # bool is an int in Python: only the bool fields may hold one.
            if value is None or not isinstance(value, kind) or (kind is int and isinstance(value, bool)):
                problems.append(f"files: equipData.json item {i} (ID {item['ID']}) lacks a valid \"{key}\"")
        if item.get("m_EquipType") not in EQUIP_TYPES or item.get("m_EquipLevelType") not in EQUIP_QUALITIES:
            problems.append(f"files: equipData.json item {i} has an unknown kind or quality")
        ids.append(item["ID"])
    if len(ids) != len(set(ids)):
        problems.append("files: equipData.json holds a live id twice")
    if not ids:
        problems.append("files: equipData.json holds no live item (the player has no bike)")


def check_store(folder, problems):
    """integrity_check on a copy: reading a WAL store may recover (write) it."""
    names = [n for n in os.listdir(folder) if n.startswith("prefs.sqlite")
             and n in ("prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm")]
    if "prefs.sqlite" not in names:
        return False
    scratch = tempfile.mkdtemp(dir=os.path.dirname(folder.rstrip("/")))
    try:
        for n in names:
            shutil.copy2(os.path.join(folder, n), scratch)
        db = sqlite3.connect(os.path.join(scratch, "prefs.sqlite"))
        try:
            result = [row[0] for row in db.execute("PRAGMA integrity_check")]
        finally:
            db.close()
        if result != ["ok"]:
            problems.append(f"files: prefs.sqlite integrity_check says {result[:3]}")
    except sqlite3.Error as error:
        problems.append(f"files: prefs.sqlite does not open: {error}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return True


def check_files(folder, problems, when):
    """Every data file the game keeps; returns the stale temporaries found."""
    temporaries = []
    for root, _, files in os.walk(folder):
        for n in files:
            rel = os.path.relpath(os.path.join(root, n), folder)
            if DAMAGE_FILE.search(n):
                problems.append(f"files{when}: {rel} was set aside as damaged")
            if TEMPORARY.match(n):
                temporaries.append(rel)
    inventory = os.path.join(folder, "equipData.json")
    if os.path.exists(inventory):
        check_inventory(inventory, problems)
    elif when:
        problems.append(f"files{when}: no equipData.json")
    if not check_store(folder, problems) and when:
        problems.append(f"files{when}: no prefs.sqlite")
    queue = os.path.join(folder, "analytics-queue.json")
    if os.path.exists(queue):
        try:
            with open(queue, "rb") as f:
                json.loads(f.read().decode("utf-8"))
        except (OSError, ValueError) as error:
            problems.append(f"files{when}: analytics-queue.json does not parse: {error}")
    return temporaries


def owned_gold(c):
    return c["gold"] + c["upgrade_gold"]


def check_counters(s, c, problems, notes):
    """`c` read after the kill, against the prepared folder and each reward of the uninterrupted run."""
    for key, state in c["values"].items():
        if state == "undecryptable":
            problems.append(f"counters: {key} does not decrypt")
    b, a = s.before, s.after
    for key in ("level", "diamonds"):
        if c[key] < b[key]:
            problems.append(f"counters: {key} went back from {b[key]} to {c[key]}")
        if c[key] > a[key]:
            problems.append(f"counters: {key} {c[key]} is past the uninterrupted run's {a[key]}")
    # Level and diamonds move only with a race's reward: they must sit at one reward
    # (or before the first), and that reward's gold must have come with them.
    triple = lambda x: f"{x['level']}/{x['gold']}/{x['diamonds']}"
    at = [r for r in s.rewards if (r["level"], r["diamonds"]) == (c["level"], c["diamonds"])]
    if not at:
        problems.append(f"counters: race reward torn: level/gold/diamonds {triple(c)} matches no reward of the "
                        f"run ({', '.join(triple(r) for r in s.rewards)})")
        return
    r = at[-1]
    if not s.shop and c["gold"] != r["gold"]:
        problems.append(f"counters: race reward torn: gold {c['gold']} with level/diamonds of {triple(r)}")
    if owned_gold(c) < owned_gold(r):
        problems.append(f"counters: gold owned (in hand + spent on levels) {owned_gold(c)} is below the "
                        f"{owned_gold(r)} of the last reward ({triple(r)})")
    elif owned_gold(c) > owned_gold(r) and s.shop:
        notes.append(f"an upgrade landed without its price ({owned_gold(c) - owned_gold(r)} gold in the player's favour)")


def relaunch(ctx, folder, problems):
    out = run([ctx.game, "--headless", "--frames", "20", "--fixed-dt", FIXED_DT, "--data-dir", folder],
              ctx.env, timeout=120)
    if out.returncode != 0:
        problems.append(f"relaunch: exit {out.returncode}: {out.stderr.strip()[-300:]}")
    for line in out.stderr.splitlines():
        if line.startswith(("[error]", "[warning]")) and DAMAGE_LINE.search(line):
            problems.append(f"relaunch: says {line.strip()[:200]}")


@dataclass
class Trial:
    scenario: Scenario
    kind: str          # "at-write" or "random"
    call: str = ""
    when: int = 0
    touches: str = ""
    delay: float = 0.0

    def label(self):
        if self.kind == "at-write":
            return f"{self.scenario.name} kill at {self.call}#{self.when} ({self.touches})"
        return f"{self.scenario.name} kill after {self.delay:.3f} s"


def play_killed(ctx, t, folder):
    """Plays the race and kills it; True when the kill landed before the race ended."""
    cmd = ctx.race_command(folder, t.scenario.seed, t.scenario.shop, t.scenario.races)
    if t.kind == "at-write":
        # No --seccomp-bpf here: strace 6.1 then skips the injection.
        full = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={t.call}",
                "-e", f"inject={t.call}:signal=SIGKILL:when={t.when}"] + cmd
        out = run(full, ctx.env)
        return out.returncode in (-signal.SIGKILL, 128 + signal.SIGKILL)
    proc = subprocess.Popen(cmd, env=ctx.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        proc.wait(timeout=t.delay)
        return False
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        return True


def run_trial(ctx, index, t):
    folder = os.path.join(ctx.work, f"trial-{index}")
    copy_folder(t.scenario.folder, folder) if t.scenario.folder else os.makedirs(folder)
    problems, notes = [], []
    try:
        landed = play_killed(ctx, t, folder)
        if not landed:
            return t, "missed", [], []
        temporaries = check_files(folder, problems, "")
        try:
            c = read_counters(ctx, folder)
            check_counters(t.scenario, c, problems, notes)
        except (RuntimeError, ValueError) as error:
            problems.append(f"counters: {error}")
            c = None
        relaunch(ctx, folder, problems)
        left = check_files(folder, problems, " after relaunch")
        stale = sorted(set(temporaries) & set(left))
        if stale:
            problems.append(f"relaunch: stale temporaries kept: {', '.join(stale[:4])}")
        if c is not None:
            try:
                again = read_counters(ctx, folder)
                for key in ("level", "gold", "diamonds"):
                    if again[key] != c[key]:
                        problems.append(f"relaunch: {key} was {c[key]} after the kill, {again[key]} after relaunch")
            except (RuntimeError, ValueError) as error:
                problems.append(f"relaunch counters: {error}")
        return t, "failed" if problems else "passed", problems, notes
    finally:
        if not (ctx.keep and problems):
            shutil.rmtree(folder, ignore_errors=True)


def touched(line):
    """What a traced call touches: the data file's name, or the descriptor's kind."""
    m = re.search(r"<([^>]*)>", line) or re.search(r'"(/[^"]*)"', line)
    return os.path.basename(m.group(1)) if m else "?"


def prepare(ctx, s):
    """The prepared folder and its counters; the uninterrupted run traced for its kill points,
    run again to be sure it repeats, and each race's reward alone (a run of fewer races)."""
    base = os.path.join(ctx.work, f"prepared-{s.name}")
    os.makedirs(base)
    for i, (races, shop) in enumerate(s.prepare):
        out = run(ctx.race_command(base, s.seed + 100 + i, shop, races), ctx.env)
        if out.returncode != 0:
            raise RuntimeError(f"{s.name}: preparing run exited {out.returncode}: {out.stderr[-400:]}")
    s.folder = base if s.prepare else ""
    zero = {"level": 0, "gold": 0, "diamonds": 0, "upgrade_gold": 0}
    s.before = read_counters(ctx, base) if s.prepare else zero

    def uninterrupted(tag, races, traced):
        folder = os.path.join(ctx.work, f"{tag}-{s.name}")
        copy_folder(base, folder)
        cmd = ctx.race_command(folder, s.seed, s.shop, races)
        trace = folder + ".strace"
        if traced:
            cmd = ["strace", "-f", "-qq", "--seccomp-bpf", "-y", "-o", trace, "-e", "trace=" + ",".join(KILL_CALLS)] + cmd
        started = time.monotonic()
        out = run(cmd, ctx.env)
        wall = time.monotonic() - started
        if out.returncode != 0:
            raise RuntimeError(f"{s.name}: uninterrupted run exited {out.returncode}: {out.stderr[-400:]}")
        counters = read_counters(ctx, folder)
        shutil.rmtree(folder, ignore_errors=True)
        return counters, wall, trace

    with concurrent.futures.ThreadPoolExecutor(max_workers=s.races + 1) as pool:
        reference = pool.submit(uninterrupted, "reference", s.races, True)
        again = pool.submit(uninterrupted, "again", s.races, False)
        partial = [pool.submit(uninterrupted, f"races{n}", n, False) for n in range(1, s.races)]
        s.after, _, trace = reference.result()
        second, s.wall, _ = again.result()
        s.rewards = [s.before] + [p.result()[0] for p in partial] + [s.after]
    # The same run twice must end the same, or "after" means nothing.
    if any(second[k] != s.after[k] for k in ("level", "gold", "diamonds", "upgrade_gold")):
        raise RuntimeError(f"{s.name}: the uninterrupted run does not repeat: {s.after} then {second}")
    main_tid = None
    counts = {}
    with open(trace) as f:
        for line in f:
            m = re.match(r"(\d+)\s+(\w+)\(", line)
            if not m:
                continue
            tid, call = int(m.group(1)), m.group(2)
            main_tid = tid if main_tid is None else main_tid
            counts[(tid, call)] = counts.get((tid, call), 0) + 1
            # The kill lands on the first thread to make its Nth such call: the main thread's are the data writes.
            if tid == main_tid and counts[(tid, call)] <= MAX_WHEN:
                s.kill_points.append((call, counts[(tid, call)], touched(line)))
    os.remove(trace)


def spread(points, count):
    if count >= len(points):
        return list(points)
    step = len(points) / count
    return [points[int(i * step)] for i in range(count)]


SAVE_FILES = re.compile(r"^\.?(prefs\.sqlite|equipData\.json|analytics-queue\.json)")


def plan(scenarios, total, at_write_share, rng, saves_only):
    """At-write kills spread over every scenario's kill points (or only those on the save
    files, for the short form), random moments for the rest."""
    trials = []
    chosen = {s.name: [p for p in s.kill_points if not saves_only or SAVE_FILES.match(p[2])] for s in scenarios}
    all_points = sum(len(points) for points in chosen.values())
    at_write = min(all_points, int(total * at_write_share)) if total else all_points
    for s in scenarios:
        share = round(at_write * len(chosen[s.name]) / max(all_points, 1))
        for call, n, what in spread(chosen[s.name], share):
            trials.append(Trial(s, "at-write", call=call, when=n, touches=what))
    while len(trials) < total:
        s = scenarios[len(trials) % len(scenarios)]
        trials.append(Trial(s, "random", delay=rng.uniform(0.05, s.wall)))
    return trials


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "..", "build"))
    parser.add_argument("--short", action="store_true", help="the ./test form: 24 trials")
    parser.add_argument("--trials", type=int, default=0, help="trials to run (default: one per kill point, "
                        "plus as many random moments)")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=1, help="seed of the random moments")
    parser.add_argument("--keep", action="store_true", help="keep the folders of failed trials")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("crash trials: skipped, strace is not installed (tools/setup.sh installs it)")
        return SKIP
    ctx = Context(args)
    for tool in (ctx.game, ctx.progress):
        if not os.access(tool, os.X_OK):
            print(f"crash trials: {tool} is not built")
            return 1
    rng = random.Random(args.seed)
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(SCENARIOS)) as pool:
            for future in [pool.submit(prepare, ctx, s) for s in SCENARIOS]:
                future.result()
        for s in SCENARIOS:
            print(f"scenario {s.name}: {len(s.kill_points)} kill points, race {s.wall:.2f} s, counters "
                  f"{s.before['level']}/{s.before['gold']}/{s.before['diamonds']} -> "
                  f"{s.after['level']}/{s.after['gold']}/{s.after['diamonds']} (level/gold/diamonds)", flush=True)
        total = 24 if args.short else args.trials
        if not total:
            total = 2 * sum(len(s.kill_points) for s in SCENARIOS)
        trials = plan(SCENARIOS, total, 0.6 if args.short else 0.5, rng, args.short)
        results = {"passed": 0, "failed": 0, "missed": 0}
        by_kind = {}
        failures = []
        noted = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_trial, ctx, i, t) for i, t in enumerate(trials)]
            for future in concurrent.futures.as_completed(futures):
                t, outcome, problems, notes = future.result()
                for n in notes:
                    noted[n.split(" (")[0]] = noted.get(n.split(" (")[0], 0) + 1
                results[outcome] += 1
                by_kind.setdefault(t.kind, {"passed": 0, "failed": 0, "missed": 0})[outcome] += 1
                if problems:
                    failures.append((t, problems))
        for t, problems in sorted(failures, key=lambda f: f[0].label()):
            print(f"FAIL {t.label()}")
            for p in problems:
                print(f"     {p}")
        # What each check looked at, so a pass says what it means.
        print("checked: files (inventory parses, live items complete, ids unique; prefs integrity_check ok; "
              "queue parses; nothing set aside as damaged), counters (decrypt; never below the prepared folder; "
              "never past the uninterrupted run; level and diamonds at one race reward, with its gold; gold owned "
              "never below it), relaunch (exit 0, no damage lines, "
              "stale temporaries removed, same counters)")
        for kind, r in sorted(by_kind.items()):
            print(f"  {kind}: {r['passed']} passed, {r['failed']} failed, {r['missed']} missed (race ended first)")
        for n, count in sorted(noted.items()):
            print(f"  noted, not failed: {n}: {count} trials")
        print(f"crash trials: {len(trials)} trials, {results['failed']} failed, {results['missed']} missed, "
              f"{time.monotonic() - started:.1f} s")
        return 1 if results["failed"] else 0
    finally:
        if not ctx.keep:
            shutil.rmtree(ctx.work, ignore_errors=True)
        else:
            print(f"trial folders kept in {ctx.work}")


if __name__ == "__main__":
    sys.exit(main())
