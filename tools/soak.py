#!/usr/bin/env python3
"""Soak: many autoplayed headless runs over every level of the build list, with varied seeds,
ramp heights, dismount timings, vehicles and nitro, several processes at a time.

Each run starts from a fresh data folder holding only the vehicle and nitro choice, and is run a
second time with the same arguments and saved data to check that it gives the same summary.
Reported: hangs (runs killed after the timeout), runs that never reached their results, runs
that logged errors or exited non-zero, runs with non-finite values, peak memory (RSS) and
determinism. Exits non-zero when any run went wrong, listing the arguments that reproduce it.

    tools/soak.py --runs 1000                    # after a build into build/
    tools/soak.py --runs 50 --jobs 2 --binary build/app/wreckway
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
import signal
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A played level runs to its results unless it hits this frame limit (app/HeadlessRunner.h).
FRAME_LIMIT = 90 * 60
# Log lines the engine writes when it meets a non-finite value (and refuses or stops it).
NON_FINITE_LOG = re.compile(r"non-finite|not (a )?finite|\b-?(nan|inf)\b", re.IGNORECASE)


def content_root():
    return os.environ.get("WRECKWAY_CONTENT", os.path.join(ROOT, "content"))


def levels():
    """Build indices and names of every level: the build list after the main menu."""
    with open(os.path.join(content_root(), "Scenes", "build.json")) as f:
        scenes = json.load(f)["scenes"]
    return [(index, name) for index, name in enumerate(scenes) if index > 0]


def vehicle_count():
    with open(os.path.join(content_root(), "Vehicles", "VehicleManager.json")) as f:
        manager = json.load(f)["object"]["components"][0]
    return max(1, len(manager.get("presets", [])))


def plan(count, seed):
    """The runs, the same ones for the same seed: level, arguments and saved choices."""
    rng = random.Random(seed)
    level_list = levels()
    vehicles = vehicle_count()
    runs = []
    for k in range(count):
        index, name = level_list[k % len(level_list)]
        args = ["--headless", "--scene", str(index), "--autoplay",
                "--seed", str(rng.randrange(1, 2**31))]
        if rng.random() < 0.9:
            args += ["--ramp-height", f"{rng.uniform(0.0, 1.0):.3f}"]
        if rng.random() < 0.9:  # the rest never press the dismount
            args += ["--dismount-at", f"{rng.uniform(0.3, 8.0):.3f}",
                     "--dismount-progress", f"{rng.uniform(0.0, 1.0):.3f}"]
        saved = {"composition-id": rng.randrange(vehicles), "use-nitro": rng.randrange(2)}
        runs.append({"run": k, "level": name, "args": args, "saved": saved})
    return runs


def non_finite(value):
    """Keys of the summary holding a number that is not finite. (The runner prints such a value
    as null and logs it as an error, which the log check below finds.)"""
    found = []

    def walk(node, path):
        if isinstance(node, dict):
            for key, child in node.items():
                walk(child, f"{path}.{key}" if path else key)
        elif isinstance(node, list):
            for i, child in enumerate(node):
                walk(child, f"{path}[{i}]")
        elif isinstance(node, float) and not math.isfinite(node):
            found.append(path)

    walk(node=value, path="")
    return found


def run_once(binary, job, timeout):
    data = tempfile.mkdtemp(prefix="wreckway-soak-")
    try:
        with open(os.path.join(data, "prefs.json"), "w") as f:
            json.dump({"int": job["saved"], "float": {}}, f)
        out_path = os.path.join(data, "out.txt")
        err_path = os.path.join(data, "err.txt")
        with open(out_path, "w") as out, open(err_path, "w") as err:
            pid = os.posix_spawn(binary, [binary] + job["args"] + ["--data-dir", data],
                                 os.environ, file_actions=[
                                     (os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                                     (os.POSIX_SPAWN_DUP2, err.fileno(), 2)])
        start = time.monotonic()
        hung = False
        while True:
            done, status, usage = os.wait4(pid, os.WNOHANG)
            if done:
                break
            if time.monotonic() - start > timeout:
                os.kill(pid, signal.SIGKILL)
                _, status, usage = os.wait4(pid, 0)
                hung = True
                break
            time.sleep(0.02)
        with open(out_path) as f:
            lines = f.read().splitlines()
        with open(err_path, errors="replace") as f:
            errors = f.read()
        try:
            summary = json.loads(lines[-1]) if lines else None
        except json.JSONDecodeError:
            summary = None
        return {
            "hung": hung,
            "exit": os.waitstatus_to_exitcode(status),
            "summary": summary,
            "stderr": errors,
            "rss_kib": usage.ru_maxrss,
            "seconds": time.monotonic() - start,
        }
    finally:
        shutil.rmtree(data, ignore_errors=True)


def judge(job, first, second):
    """What went wrong with one run and its repeat."""
    problems = []
    for result in (first, second):
        summary = result["summary"]
        if result["hung"]:
            problems.append("hang")
        elif not isinstance(summary, dict):
            problems.append(f"no summary (exit {result['exit']})")
        else:
            if summary.get("errors", 0) or result["exit"] != 0:
                problems.append(f"errors ({summary.get('errors')} logged, exit {result['exit']})")
            if summary.get("frames", 0) >= FRAME_LIMIT:
                problems.append("never reached its results")
            bad = non_finite(summary)
            if bad:
                problems.append("non-finite " + ", ".join(bad))
        if NON_FINITE_LOG.search(result["stderr"]):
            problems.append("non-finite values in the log")
        if second is None:
            break
    if second is not None and first["summary"] != second["summary"]:
        problems.append("not deterministic: the same arguments gave another summary")
    return sorted(set(problems))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=120.0,
                        help="seconds of real time before a run counts as hung")
    parser.add_argument("--seed", type=int, default=1, help="seed of the plan of runs")
    parser.add_argument("--repeat-every", type=int, default=1,
                        help="repeat every Nth run to check determinism (0: never)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "wreckway"))
    options = parser.parse_args()
    if options.runs < 1 or options.jobs < 1 or options.repeat_every < 0:
        parser.error("--runs and --jobs take a number from 1, --repeat-every from 0")
    if not os.access(options.binary, os.X_OK):
        parser.error(f"no executable {options.binary} (build first)")

    jobs = plan(options.runs, options.seed)
    started = time.monotonic()

    def soak(job):
        first = run_once(options.binary, job, options.timeout)
        repeat = options.repeat_every and job["run"] % options.repeat_every == 0
        second = run_once(options.binary, job, options.timeout) if repeat else None
        return job, first, second, judge(job, first, second)

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for done, result in enumerate(pool.map(soak, jobs), start=1):
            results.append(result)
            if done % 100 == 0 or done == len(jobs):
                print(f"  {done}/{len(jobs)} runs", file=sys.stderr, flush=True)
    report(options, results, time.monotonic() - started)
    return 1 if any(problems for *_, problems in results) else 0


def report(options, results, seconds):
    def count(word):
        return sum(1 for *_, problems in results if any(word in p for p in problems))

    processes = [r for _, first, second, _ in results for r in (first, second) if r]
    repeated = [(first, second) for _, first, second, _ in results if second]
    rss = [r["rss_kib"] / 1024 for r in processes]
    times = [r["seconds"] for r in processes]
    print(f"soak: {len(results)} runs ({len(processes)} processes) over "
          f"{len({job['level'] for job, *_ in results})} level(s), {options.jobs} at a time, "
          f"{seconds:.0f} s")
    print(f"  hangs (killed after {options.timeout:.0f} s): {count('hang')}")
    print(f"  never reached their results: {count('never reached')}")
    failed = sum(1 for *_, problems in results
                 if any(p.startswith(("errors", "no summary")) for p in problems))
    print(f"  logged errors or exited non-zero: {failed}")
    print(f"  non-finite values: {count('non-finite')}")
    same = sum(1 for first, second in repeated if first["summary"] == second["summary"])
    print(f"  determinism: {same} of {len(repeated)} repeated runs gave the same summary")
    print(f"  peak RSS: max {max(rss):.1f} MiB, median {statistics.median(rss):.1f} MiB")
    print(f"  run time: max {max(times):.2f} s, median {statistics.median(times):.2f} s")
    for level in sorted({job["level"] for job, *_ in results}):
        summaries = [first["summary"] for job, first, *_ in results
                     if job["level"] == level and isinstance(first["summary"], dict)]
        if not summaries:
            continue

        def spread(key):
            values = [s[key] for s in summaries if isinstance(s.get(key), (int, float))]
            return f"{min(values):g}..{max(values):g}" if values else "-"

        goals = sum(1 for s in summaries if s.get("goal") == "completed")
        print(f"  {level}: {len(summaries)} runs; air time {spread('air_time')} s, height "
              f"{spread('max_height')} m, distance {spread('max_distance')} m, fractures "
              f"{spread('fractures')}, money {spread('money_earned')}, goal completed in {goals}")
    bad = [(job, problems) for job, _, _, problems in results if problems]
    for job, problems in bad[:20]:
        saved = json.dumps({"int": job["saved"], "float": {}})
        print(f"  run {job['run']}: {'; '.join(problems)}\n    wreckway {' '.join(job['args'])}"
              f"  (prefs.json {saved})")
    if len(bad) > 20:
        print(f"  ... and {len(bad) - 20} more")


if __name__ == "__main__":
    sys.exit(main())
