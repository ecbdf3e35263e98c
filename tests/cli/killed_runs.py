#!/usr/bin/env python3
"""Runs of the program killed (SIGKILL) at several moments of a scan of the demo machine:

  killed_runs.py BINDIR

For each moment: a fresh demo machine, an offscreen scan killed then, and checks that every
machine file loads (scrubwell-machine show), that nothing outside the machine folder changed,
and that the next run either finishes the cleaning (scrubwell-machine leftovers finds nothing)
or says why not (a line on standard error and a status other than 0). The killed process is
not reaped before the next run starts, as a careless parent leaves it. Then the run folder's
own cases: no empty run/ left after a run, a record of another running copy that is heeded
and said, and a screenshot folder that does not exist yet; and a run that the memory pass ends
before the drive scan (a service that never stops), which must not end with 0.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BIN = os.path.abspath(sys.argv[1])
failures = []
ENV = dict(os.environ, SCRUBWELL_DISPLAY="offscreen")
for name in ("SCRUBWELL_MACHINE", "SCRUBWELL_SCRIPT", "SCRUBWELL_SCREENSHOTS"):
    ENV.pop(name, None)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def tool(*args):
    return subprocess.run([os.path.join(BIN, "scrubwell-machine")] + list(args), capture_output=True, text=True,
                          env=ENV, timeout=120)


def scan(machine, env=None, cwd=None):
    e = dict(ENV)
    e.update(env or {})
    return subprocess.run([os.path.join(BIN, "scrubwell"), "--machine", machine], capture_output=True, text=True,
                          env=e, cwd=cwd, timeout=300)


def digest(folder, skip):
    """Every entry under `folder` but `skip`, with its kind and content."""
    entries = {}
    for root, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(root, d) != skip]
        for name in dirs + files:
            path = os.path.join(root, name)
            if os.path.islink(path) or os.path.isdir(path):
                entries[path] = "dir"
            else:
                with open(path, "rb") as f:
                    entries[path] = hashlib.sha256(f.read()).hexdigest()
    return entries


def machine_text(machine):
    try:
        with open(os.path.join(machine, "machine.json"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


# The moments: each a test of the machine's state (polled) or a time after the start.
MOMENTS = [
    ("once the program's process is listed", lambda m, t: "scrubwell.exe" in machine_text(m)),
    ("while a service is stop-pending", lambda m, t: '"stop-pending"' in machine_text(m)),
    ("after the first process ended", lambda m, t: state(m)["processes"] < state(m)["processes0"]),
    ("2.5 s into the scan", lambda m, t: t >= 2.5),
    ("in the restart at the end", lambda m, t: program_gone(m)),
]

_listed = set()


def program_gone(machine):
    """The program's process has left the table after being in it: the run's end, where the
    restart it asked for is carried out."""
    listed = "scrubwell.exe" in machine_text(machine)
    if listed:
        _listed.add(machine)
    return not listed and machine in _listed

_counts = {}


def state(machine):
    text = machine_text(machine)
    count = text.count('"image"')
    _counts.setdefault(machine, count)
    return {"processes": count, "processes0": _counts[machine]}


def killed_run(demo, scratch, what, moment):
    """`scratch`: a folder of its own for the machine, a host file beside it and the runs' current folder."""
    os.makedirs(scratch)
    with open(os.path.join(scratch, "host-file.txt"), "w") as f:
        f.write("not the machine's\n")
    machine = os.path.join(scratch, "pc")
    shutil.copytree(demo, machine, symlinks=True)
    state(machine)
    before = digest(scratch, machine)
    started = time.monotonic()
    proc = subprocess.Popen([os.path.join(BIN, "scrubwell"), "--machine", machine], env=ENV, cwd=scratch,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    killed = False
    while proc.poll() is None and time.monotonic() - started < 60:
        if moment(machine, time.monotonic() - started):
            os.kill(proc.pid, signal.SIGKILL)
            killed = True
            killed_at = time.monotonic() - started
            break
        time.sleep(0.002)
    label = "killed %s" % what
    if not killed:
        # The scan ended before the moment came: nothing to test here but that it ended well.
        check(proc.wait() == 0, label + ": the run that was not killed ended with %d" % proc.returncode)
        return
    shown = tool("show", machine)
    check(shown.returncode == 0, label + ": the machine's files load: " + shown.stderr)
    check(digest(scratch, machine) == before, label + ": nothing outside the machine folder changed")

    # The next run, with the killed process not yet reaped (a zombie keeps its id).
    after = scan(machine, cwd=scratch)
    proc.wait()
    check(digest(scratch, machine) == before, label + ", then run again: nothing outside the machine changed")
    temps = sorted(n for n in os.listdir(machine) if n.startswith("."))
    check(not temps, label + ", then run again: no half-written copy of a machine file is left: %s" % temps)
    left = tool("leftovers", machine)
    cleaned = left.returncode == 0 and left.stdout.startswith("nothing left")
    said = after.stderr.strip() != "" and after.returncode != 0
    check(cleaned or said,
          label + ": the next run neither finished the cleaning nor said why not (status %d, stderr %r, "
          "leftovers %r)" % (after.returncode, after.stderr, left.stdout))
    print("%s (%.1f s in): the next run ended with %d%s" % (
        label, killed_at, after.returncode,
        "; it said: " + after.stderr.strip().replace("\n", " | ") if after.stderr.strip() else ""))
    if after.returncode == 0:
        check(after.stdout.strip() != "", label + ": the next run, ending with 0, printed its results")
    # A run that leaves something behind is followed by one that finishes the job.
    if not cleaned:
        again = scan(machine, cwd=scratch)
        left = tool("leftovers", machine)
        check(left.stdout.startswith("nothing left") or (again.returncode != 0 and again.stderr.strip()),
              label + ": a further run still left %r (status %d, %r)" % (left.stdout, again.returncode, again.stderr))
    check(not os.path.exists(os.path.join(machine, "run")), label + ": the run folder is gone after the next run")


def run_folder_cases(scratch):
    machine = os.path.join(scratch, "other")
    shutil.copytree(os.path.join(scratch, "demo"), machine, symlinks=True)
    # A record of another copy that runs: this python process, with its start time.
    with open("/proc/self/stat") as f:
        stat = f.read()
    started = stat[stat.rfind(")") + 2:].split()[19]
    os.makedirs(os.path.join(machine, "run"))
    record = os.path.join(machine, "run", "windows-%d.txt" % os.getpid())
    with open(record, "w") as f:
        f.write("started %s\n#32770\tScrubwell Ver 1.0\n" % started)
    refused = scan(machine)
    check(refused.returncode != 0 and "another copy" in refused.stderr,
          "a second copy says why it does not scan: status %d, %r" % (refused.returncode, refused.stderr))
    # The same record with another start time: the id was given to some other process since.
    with open(record, "w") as f:
        f.write("started 1\n#32770\tScrubwell Ver 1.0\n")
    shots = os.path.join(scratch, "shots", "not", "yet")
    done = scan(machine, {"SCRUBWELL_SCREENSHOTS": shots})
    check(done.returncode == 0 and done.stdout.strip() != "",
          "a stale record does not stop the run: status %d, %r" % (done.returncode, done.stderr))
    check(os.path.isfile(os.path.join(shots, "main-after-scan.png")), "the screenshot folder is made")
    check(not os.path.exists(os.path.join(machine, "run")), "no run folder is left after a run")


def hung_service_case(demo, scratch):
    """A service that never stops keeps its trojan running: the memory pass asks for a restart
    before the drives are scanned, and the run says so instead of ending with 0."""
    machine = os.path.join(scratch, "hung")
    shutil.copytree(demo, machine, symlinks=True)
    settings = os.path.join(machine, "machine.json")
    with open(settings, encoding="utf-8") as f:
        config = json.load(f)
    for service in config["services"]:
        service["stops"] = "never"
    with open(settings, "w", encoding="utf-8") as f:
        json.dump(config, f, indent=2)
    ended = scan(machine, cwd=scratch)
    check(ended.returncode != 0 and "before it had scanned the drives" in ended.stderr,
          "a run the memory pass ends before the drive scan says so: status %d, %r" % (ended.returncode, ended.stderr))


def main():
    with tempfile.TemporaryDirectory() as scratch:
        demo = os.path.join(scratch, "demo")
        made = tool("demo", demo)
        check(made.returncode == 0, "scrubwell-machine demo: " + made.stderr)
        # The runs mostly wait (for services to stop, at the real clock): side by side they
        # take the time of one.
        with concurrent.futures.ThreadPoolExecutor(len(MOMENTS) + 2) as pool:
            jobs = [pool.submit(killed_run, demo, os.path.join(scratch, "moment%d" % i), what, moment)
                    for i, (what, moment) in enumerate(MOMENTS)]
            jobs.append(pool.submit(run_folder_cases, scratch))
            jobs.append(pool.submit(hung_service_case, demo, scratch))
            for job in jobs:
                job.result()
    sys.exit(1 if failures else 0)


main()
