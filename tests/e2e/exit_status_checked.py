#!/usr/bin/env python3
"""Every end-to-end script notices a game that fails as it closes.

Runs each ctest test of the build whose command is a script of tests/e2e or
tests/windows again, with a stand-in game that plays as the real one and then
exits with 134: the real game with exit_134.so preloaded, and under wine a
`wine` that returns 134 for the game's executable. Every case must then
report a failure ("FAIL" and a non-zero status); one that prints "ok" or
passes ignores its game's exit status.
Usage: exit_status_checked.py BUILD_DIR EXIT_134_SO [JOBS]
(EXIT_CHECK_TESTS=REGEX limits it to the tests whose names match.)
"""
import concurrent.futures
import json
import os
import re
import stat
import subprocess
import sys
import tempfile

build, shim = sys.argv[1], os.path.abspath(sys.argv[2])
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 2
me = os.path.basename(__file__)

listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                    check=True, capture_output=True, text=True).stdout)
cases = []
for test in listing["tests"]:
    command = test.get("command", [])
    scripts = [a for a in command if a.endswith(".sh") and ("/tests/e2e/" in a or "/tests/windows/" in a)]
    scripts = [s for s in scripts if not s.endswith("own_display.sh")]
    if not scripts or any(me in a for a in command):
        continue
    if not re.search(os.environ.get("EXIT_CHECK_TESTS", ""), test["name"]):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = dict(os.environ)
    for assignment in props.get("ENVIRONMENT", []):
        name, _, value = assignment.partition("=")
        env[name] = value
    cases.append((test["name"], command, env, props.get("WORKING_DIRECTORY", build), props.get("TIMEOUT", 400)))
if not cases:
    sys.exit("no end-to-end scripts among the tests of " + build)

work = tempfile.mkdtemp(prefix="exit_134_")
# wine itself is kept; only the game's executable "exits" with 134.
fake_wine = os.path.join(work, "wine")
with open(fake_wine, "w") as f:
    f.write('#!/bin/bash\n'
            'PATH="${PATH#*:}" wine "$@"\n'
            'rc=$?\n'
            'for a in "$@"; do case "$a" in *dashlings.exe) exit 134 ;; esac; done\n'
            'exit $rc\n')
os.chmod(fake_wine, stat.S_IRWXU)


def run(case):
    name, command, env, cwd, timeout = case
    env = dict(env)
    env["LD_PRELOAD"] = shim + (":" + env["LD_PRELOAD"] if env.get("LD_PRELOAD") else "")
    env["PATH"] = work + ":" + env.get("PATH", "")
    try:
        done = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, errors="replace", timeout=timeout)
        rc, out = done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired:
        rc, out = "timeout", ""
    return name, rc, out


missed = []
skipped = []
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for name, rc, out in pool.map(run, cases):
        fails = [line for line in out.splitlines() if "FAIL" in line]
        if rc == 77:
            skipped.append(name)
            print(f"skipped {name}")
        elif rc not in (0, "timeout") and fails:
            print(f"failed as it must: {name} ({fails[-1].strip()})")
        else:
            missed.append(name)
            print(f"NOT FAILED: {name} (status {rc})\n" + "\n".join(out.splitlines()[-15:]))
print(f"{len(cases)} cases, {len(missed)} did not fail, {len(skipped)} skipped")
if skipped and os.environ.get("CI") == "true":
    missed += skipped
sys.exit(1 if missed else 0)
