#!/usr/bin/env python3
"""Kills the real game (headless, automatic player) and checks what it left in its save.

Two kinds of rounds:
  random: one save folder per job; each round continues the save, runs the game and kills it with
          SIGKILL after a random moment.
  sweep:  a fresh seeded run up to the menu of level 2, killed just before its Nth write to the
          save (counted by write_counter.so); every Nth write when --sweep-stride is 1.

After each kill the save must pass integrity_check, open in the game without being set aside,
and hold whole actions only (the database with the whole records of its frame log applied):
  - turrets: every bought turret is on the bench or the board, counted as 2^level (a merge of two
    level-L turrets makes one of level L+1), so their sum equals the purchase counter; a card in
    the player's hand is still stored on the slot it was picked up from.
  - a finished level: its counters reset and the bench emptied go together; the board is cleared
    in a later action, so a reset battle with board turrets left is sound.
  - the level never goes back.
Prints one line per torn round and a summary; exit 1 when any round tore or a save did not open.
"""
import argparse
import multiprocessing
import os
import random
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

NOTE = re.compile(r"autoplay: (place|merge) (Gun|Blade) (\d+) .*\((\w+) -> (\w+)\)")
CLOCK = "2026-06-01T10:00:00"


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def read_frame_log(path, prefs):
    """Applies the whole records of the game's frame log (save.db-frames) to the preferences,
    as the game does when it opens the save; returns a problem or ''."""
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 16:
        return ""
    if data[:4] != b"MDFL" or struct.unpack_from("<I", data, 4)[0] != 1:
        return "the frame log is not one this checker reads"
    generation = struct.unpack_from("<Q", data, 8)[0]
    at = 16
    while len(data) - at >= 16:
        length, zero, checksum = struct.unpack_from("<IIQ", data, at)
        begin = at + 16
        if zero != 0 or length > len(data) - begin:
            break
        payload = data[begin:begin + length]
        if checksum != fnv1a64(struct.pack("<QI", generation, length) + payload):
            break
        writes, p = [], 0
        try:
            while p < len(payload):
                kind = payload[p]
                p += 1
                if kind in (3, 6):
                    writes.append((kind, None, None))
                    continue
                (n,) = struct.unpack_from("<I", payload, p)
                key = payload[p + 4:p + 4 + n].decode()
                p += 4 + n
                value = None
                if kind == 1:
                    kind_type = payload[p]
                    p += 1
                    if kind_type == 0:
                        (value,) = struct.unpack_from("<q", payload, p)
                        p += 8
                    elif kind_type == 1:
                        (value,) = struct.unpack_from("<d", payload, p)
                        p += 8
                    else:
                        (n,) = struct.unpack_from("<I", payload, p)
                        value = payload[p + 4:p + 4 + n].decode()
                        p += 4 + n
                elif kind == 4:
                    (n,) = struct.unpack_from("<I", payload, p)
                    p += 4 + n
                writes.append((kind, key, value))
        except (struct.error, IndexError, UnicodeDecodeError):
            return "a frame log record that passes its checksum does not read"
        for kind, key, value in writes:
            if kind == 1:
                prefs[key] = value
            elif kind == 2:
                prefs.pop(key, None)
            elif kind == 3:
                prefs.clear()
        at = begin + length
    return ""


def read_state(folder):
    """The save's preferences as of the kill, read from a copy so nothing is folded into it."""
    with tempfile.TemporaryDirectory() as tmp:
        # A kill inside the save's first transaction leaves a hot rollback journal: without it the
        # copy would look malformed, with it SQLite undoes that transaction as the game does.
        for suffix in ("", "-wal", "-journal"):
            src = os.path.join(folder, "save.db" + suffix)
            if os.path.exists(src):
                shutil.copy(src, os.path.join(tmp, "save.db" + suffix))
        path = os.path.join(tmp, "save.db")
        if not os.path.exists(path):
            return {}, "ok"
        db = sqlite3.connect(path)
        try:
            check = db.execute("PRAGMA integrity_check").fetchone()[0]
            made = db.execute("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'").fetchone()
            # Killed before the tables were made: the game starts it as a new save.
            rows = db.execute("SELECT key, value FROM prefs").fetchall() if made[0] else []
        except sqlite3.DatabaseError as e:
            return {}, str(e)
        finally:
            db.close()
    # The ended actions since the last fold are in the frame log, read as of the kill too.
    prefs = dict(rows)
    problem = read_frame_log(os.path.join(folder, "save.db-frames"), prefs)
    return prefs, problem or check


def level_of(code):
    return code - 8 if code > 7 else code


def check_state(prefs, log, previous_level, deficit):
    """(problem, deficit): the problem is empty when the state is whole. The deficit is how many
    bought turrets (counted as 2^level) the save lacks by design: negative, a finished battle's
    board kept when a kill came before it was cleared. It carries over from round to round
    until the next battle starts afresh."""
    bench = {k: int(v) for k, v in prefs.items() if k.startswith("islot")}
    board = {k: int(v) for k, v in prefs.items() if k.startswith("tslot")}
    held = sum(2 ** level_of(c) for c in list(bench.values()) + list(board.values()) if c >= 0)
    bought = float(prefs.get("TurretsPurchased", 0.0))
    counters = [float(prefs.get(k, 0.0)) for k in ("TurretsPurchased", "TurretSlotsPurchased",
                                                  "ZombieValueUpgradesPurchased",
                                                  "SpawnRateUpgradesPurchased")]
    level = int(prefs.get("Level", 1))
    if level < previous_level:
        return f"level went back from {previous_level} to {level}", deficit
    if all(c == 0 for c in counters) and all(c < 0 for c in bench.values()):
        # A finished battle: its board is cleared by the next action, or kept if a kill
        # comes first.
        return "", -held
    missing = bought - held
    if missing == deficit:
        return "", deficit
    if 0 <= missing < deficit:
        # Fewer lacking than earlier rounds assumed (a card taken for lost in the hand was
        # still in its slot): nothing is lost, and no turret is there twice.
        return "", missing
    # A card in the player's hand is still stored on the slot it left, so no drag excuses a
    # lack; the last one is named to help find the fault.
    notes = [m for m in NOTE.finditer(log)]
    last = notes[-1].group(0) if notes else "no drag noted"
    return (f"{bought:g} turrets bought but {held} held, {deficit:g} lacking by design before "
            f"(bench {bench}, board {board}; last drag: {last})"), deficit


def opens(game, folder):
    try:
        result = subprocess.run([game, "--headless", "--frames", "1", "--save-dir", folder,
                                 "--clock", CLOCK], capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        # A finding like any other, not the end of the run: the folder is kept to look at.
        return "the game did not open the save within 120 s"
    bad = [line for line in result.stderr.splitlines()
           if "damaged" in line or "cannot be used" in line or "moved to" in line]
    if result.returncode != 0 or bad:
        return f"the game did not open the save (exit {result.returncode}): {' | '.join(bad)}"
    return ""


def run_killed(cmd, env, after_seconds):
    """Runs the game, kills it after the time given (None: it kills itself); its log."""
    with tempfile.TemporaryFile(mode="w+") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        if after_seconds is not None:
            try:
                proc.wait(timeout=after_seconds)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
        code = proc.wait()
        err.seek(0)
        return code, err.read()


def random_job(args):
    game, job, rounds, seed, work, min_s, max_s = args
    rng = random.Random(seed * 1000 + job)
    folder = os.path.join(work, f"random{job}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    torn, killed, previous_level, deficit = [], 0, 1, 0
    for r in range(rounds):
        delay = rng.uniform(min_s, max_s)
        cmd = [game, "--headless", "--autoplay", "--seconds", "100000", "--seed",
               str(rng.randrange(1, 1 << 30)), "--save-dir", folder, "--clock", CLOCK]
        code, log = run_killed(cmd, os.environ.copy(), delay)
        killed += code == -signal.SIGKILL
        prefs, check = read_state(folder)
        problem = "" if check == "ok" else f"integrity check: {check}"
        if not problem:
            problem, deficit = check_state(prefs, log, previous_level, deficit)
        problem = problem or opens(game, folder)
        if problem:
            torn.append(f"random job {job} round {r} (killed after {delay:.3f} s): {problem}")
            # Go on from a sound save, so one fault is not counted again in every later round.
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            previous_level, deficit = 1, 0
        else:
            previous_level = int(prefs.get("Level", 1))
    return torn, killed, previous_level


def sweep_point(args):
    game, preload, n, work = args
    folder = os.path.join(work, f"sweep{n}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = os.environ.copy()
    env["LD_PRELOAD"] = preload
    env["KILL_AT_WRITE"] = str(n)
    cmd = [game, "--headless", "--autoplay", "--until-level", "2", "--seed", "1", "--save-dir",
           folder, "--clock", CLOCK]
    code, log = run_killed(cmd, env, None)
    problem = ""
    if code != -signal.SIGKILL:
        problem = f"the run was not killed at write {n} (exit {code})"
    else:
        prefs, check = read_state(folder)
        problem = "" if check == "ok" else f"integrity check: {check}"
        problem = problem or check_state(prefs, log, 1, 0)[0] or opens(game, folder)
    if problem:
        # The work folder goes at the end of the run; the evidence outlives it.
        kept = os.path.join(tempfile.gettempdir(), f"md-kill-kept-sweep{n}-{os.getpid()}")
        shutil.copytree(folder, kept, dirs_exist_ok=True)
        problem += f" (save kept in {kept})"
    shutil.rmtree(folder, ignore_errors=True)
    return n, problem


def count_writes(game, preload, work):
    folder = os.path.join(work, "count")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = os.environ.copy()
    env["LD_PRELOAD"] = preload
    env["KILL_AT_WRITE"] = "0"
    env["COUNT_FILE"] = os.path.join(work, "count.txt")
    cmd = [game, "--headless", "--autoplay", "--until-level", "2", "--seed", "1", "--save-dir",
           folder, "--clock", CLOCK]
    code = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env).returncode
    if code != 0:
        sys.exit(f"kill_rounds: the uncut level-1 run failed (exit {code})")
    with open(env["COUNT_FILE"]) as f:
        return int(f.read())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True)
    parser.add_argument("--preload", required=True, help="write_counter.so")
    parser.add_argument("--rounds", type=int, default=0, help="random rounds in all")
    parser.add_argument("--sweep", action="store_true", help="kill before the writes of level 1")
    parser.add_argument("--sweep-stride", type=int, default=1, help="every Nth write")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--min-seconds", type=float, default=0.05)
    parser.add_argument("--max-seconds", type=float, default=1.5)
    args = parser.parse_args()
    if args.rounds < 0 or args.sweep_stride < 1 or args.jobs < 1:
        parser.error("--rounds must be >= 0, --sweep-stride and --jobs >= 1")
    if not os.access(args.game, os.X_OK):
        parser.error(f"--game {args.game}: not an executable")

    failures = []
    with tempfile.TemporaryDirectory(prefix="md-kill-") as work, \
            multiprocessing.Pool(args.jobs) as pool:
        if args.rounds:
            start = time.time()
            per_job = [args.rounds // args.jobs + (j < args.rounds % args.jobs)
                       for j in range(args.jobs)]
            results = pool.map(random_job, [(args.game, j, n, args.seed, work, args.min_seconds,
                                             args.max_seconds) for j, n in enumerate(per_job) if n])
            killed = sum(r[1] for r in results)
            torn = [line for r in results for line in r[0]]
            failures += torn
            top = max(r[2] for r in results)
            print(f"random: {args.rounds} rounds, {killed} killed mid-run, {len(torn)} torn, "
                  f"highest level reached {top}, {time.time() - start:.1f} s")
        if args.sweep:
            start = time.time()
            total = count_writes(args.game, args.preload, work)
            points = list(range(1, total + 1, args.sweep_stride))
            torn = [f"sweep kill before write {n}: {p}"
                    for n, p in pool.imap_unordered(sweep_point, [(args.game, args.preload, n, work)
                                                                  for n in points]) if p]
            failures += sorted(torn)
            print(f"sweep: level-1 run makes {total} writes; killed before {len(points)} of them "
                  f"(every {args.sweep_stride}), {len(torn)} torn, {time.time() - start:.1f} s")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
