#!/usr/bin/env python3
"""The three programs as a shell user meets them, run from BINDIR:

  programs_check.py BINDIR SOURCEDIR TEST

TEST is one of
  help      --help and --version exit 0 on all three; every option and command --help names is
            in the program's manual page, and the page's options are in --help
  usage     bad command lines: one line, the usage, status 2, nothing run (no machine made or
            changed, no report written)
  progress  an offscreen scan on a pseudo-terminal shows the progress line and clears it; on a
            pipe nothing of it; the run's report, and that of a run whose script cannot run, are
            valid against the schema and say what happened
  quarantine  the file a scan removed is in the machine's quarantine, checked with Python's own
            JSON reader and SHA-256; scrubwell-machine lists it, restores it (bytes and
            attributes), refuses to restore it over a file, and purges the quarantine
"""
import hashlib
import json
import os
import pty
import re
import select
import subprocess
import sys
import tempfile

BIN, SOURCE, TEST = sys.argv[1], sys.argv[2], sys.argv[3]
PROGRAMS = ["scrubwell", "scrubwell-machine", "scrubwell-sigtool"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run(args, env=None, **kw):
    e = dict(os.environ, SCRUBWELL_DISPLAY="offscreen")
    e.update(env or {})
    return subprocess.run([os.path.join(BIN, args[0])] + args[1:], capture_output=True, text=True,
                          env=e, timeout=600, **kw)


def man_source(program):
    with open(os.path.join(SOURCE, "docs", "man", program + ".1.scd"), encoding="utf-8") as f:
        return f.read()


def section_of(page, title):
    return re.search(r"^# " + title + r"\n(.*?)^# ", page, re.S | re.M).group(1)


def check_help():
    for program in PROGRAMS:
        helped = run([program, "--help"])
        check(helped.returncode == 0 and helped.stderr == "", program + " --help exits 0 quietly")
        check("Usage: " + program + " [OPTIONS]" in helped.stdout, program + " --help shows the usage")
        version = run([program, "--version"])
        check(version.returncode == 0 and re.fullmatch(program + r" \d+\.\d+\n", version.stdout) is not None,
              program + " --version says NAME VERSION: " + repr(version.stdout))
        page = man_source(program)
        plain = page.replace("*", "").replace("_", "")
        help_options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", helped.stdout))
        for option in sorted(help_options):
            check(option in plain, program + ": the manual page lacks " + option)
        # The page's own options (its OPTIONS section) are all in --help.
        section = section_of(page, "OPTIONS")
        for option in sorted(set(re.findall(r"^\*(--[a-z-]+)\*", section, re.M)) |
                             set(re.findall(r"^\*-h\*, \*(--help)\*", section, re.M))):
            check(option in help_options, program + ": --help lacks " + option + " of the manual page")
        # The tools' commands: each one --help lists, the page describes under COMMANDS.
        if program != "scrubwell":
            commands = set(re.findall(r"^  " + program + r" ([a-z-]+)", helped.stdout, re.M))
            check(len(commands) >= 7, program + " --help lists its commands")
            described = set(re.findall(r"^\*([a-z-]+)\*", section_of(page, "COMMANDS"), re.M))
            check(commands == described, program + ": commands in --help %s, in the page %s"
                  % (sorted(commands), sorted(described)))


def tree_digest(folder):
    digest = hashlib.sha256()
    for root, dirs, files in sorted(os.walk(folder)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            digest.update(path.encode())
            with open(path, "rb") as f:
                digest.update(f.read())
    return digest.hexdigest()


def check_usage_errors():
    with tempfile.TemporaryDirectory() as scratch:
        machine = os.path.join(scratch, "pc")
        made = run(["scrubwell-machine", "demo", machine])
        check(made.returncode == 0, "scrubwell-machine demo: " + made.stderr)
        before = tree_digest(machine)
        report = os.path.join(scratch, "report.json")
        bad = [
            (["scrubwell", "--machine", machine, "--report", report, "--bogus"], "scrubwell", "--bogus"),
            (["scrubwell", "--machine", machine, "--report", report, "--script"], "scrubwell", "--script"),
            (["scrubwell", "--machine", machine, "--report", report, "--window", "--offscreen"], "scrubwell",
             "excludes"),
            (["scrubwell", "--report", report, "--machine", machine, "stray"], "scrubwell", "stray"),
            (["scrubwell-machine", "--bogus", "show", machine], "scrubwell-machine", "--bogus"),
            (["scrubwell-sigtool", "--frobnicate", "stats"], "scrubwell-sigtool", "--frobnicate"),
        ]
        for args, program, says in bad:
            done = run(args)
            lines = done.stderr.splitlines()
            name = " ".join(args[1:])
            check(done.returncode == 2, name + ": status %d" % done.returncode)
            check(done.stdout == "", name + ": nothing on standard output")
            check(len(lines) >= 2 and lines[0].startswith(program + ": ") and says in lines[0],
                  name + ": one line that says why: " + repr(done.stderr))
            check(len(lines) >= 2 and lines[1].startswith("Usage: " + program + " [OPTIONS]"),
                  name + ": then the usage: " + repr(done.stderr))
        check(tree_digest(machine) == before, "a bad command line leaves the machine as it was")
        check(not os.path.exists(report), "a bad command line writes no report")
        # The tools keep their own usage errors and statuses.
        check(run(["scrubwell-machine"]).returncode == 2, "scrubwell-machine alone: status 2")
        check(run(["scrubwell-sigtool", "sample"]).returncode == 2, "scrubwell-sigtool sample: status 2")


def small_machine(scratch):
    machine = os.path.join(scratch, "pc")
    check(run(["scrubwell-machine", "new", machine]).returncode == 0, "scrubwell-machine new")
    sample = os.path.join(scratch, "sample.exe")
    check(run(["scrubwell-sigtool", "sample", "507", sample]).returncode == 0, "scrubwell-sigtool sample")
    check(run(["scrubwell-machine", "put", machine, "C:\\data\\a.exe", sample]).returncode == 0,
          "scrubwell-machine put")
    script = os.path.join(scratch, "steps.txt")
    with open(script, "w") as f:
        f.write("click SCAN\nwait-label Scanning completed\nprint-list\nclick OK\n")
    return machine, script


def validate_report(report):
    validate = subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "cli", "validate_report.py"),
                               os.path.join(SOURCE, "docs", "report.schema.json"), report],
                              capture_output=True, text=True)
    if validate.returncode != 0:
        print(validate.stderr, file=sys.stderr)
    return validate.returncode == 0


def on_terminal(args, env):
    """Runs args with standard error (and output) on a pseudo-terminal; returns status and bytes."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(env)
        os.execv(args[0], args)
    output = b""
    while True:
        ready, _, _ = select.select([fd], [], [], 120)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status), output


def check_progress():
    with tempfile.TemporaryDirectory() as scratch:
        machine, script = small_machine(scratch)
        report = os.path.join(scratch, "terminal.json")
        env = {"SCRUBWELL_DISPLAY": "offscreen"}
        status, output = on_terminal([os.path.join(BIN, "scrubwell"), "--machine", machine, "--script", script,
                                      "--report", report], env)
        check(status == 0, "the run on a terminal: status %d: %r" % (status, output[-400:]))
        check(re.search(rb"\r\d+ files scanned, \d+ found, \d+:\d\d", output) is not None,
              "the progress line on the terminal: %r" % output[:400])
        last = output.rfind(b"files scanned,")
        check(last >= 0 and b"\r\x1b[K" in output[last:], "the progress line cleared at the end")
        check(b"C:\\data\\a.exe     " in output, "the printed list on the terminal")
        check(validate_report(report), "the report is valid")
        with open(report, encoding="utf-8") as f:
            written = json.load(f)
        check(written["scan"] == "completed" and written["lines"][0]["path"] == "C:\\data\\a.exe",
              "the report says what the run did")
        check(written["machine"]["folder"] == machine and not written["machine"]["fresh_default"],
              "the report names the machine")

        again = os.path.join(scratch, "again")
        os.mkdir(again)
        machine2, _ = small_machine(again)
        piped = run(["scrubwell", "--machine", machine2, "--script", script])
        check(piped.returncode == 0, "the run on a pipe: " + piped.stderr)
        check("files scanned," not in piped.stderr and "\r" not in piped.stderr and "\x1b" not in piped.stderr,
              "nothing of the progress line on a pipe: %r" % piped.stderr)
        check(piped.stdout.startswith("C:\\data\\a.exe     "), "the list on the pipe")

        # A script that cannot run ends the run before it starts: its report says so.
        bad_script = os.path.join(scratch, "bad.txt")
        with open(bad_script, "w") as f:
            f.write("click SCAN\njump 3\n")
        early = os.path.join(scratch, "early.json")
        ended = run(["scrubwell", "--machine", machine2, "--script", bad_script, "--report", early])
        check(ended.returncode == 2 and "line 2: no such step" in ended.stderr, "a bad script: " + ended.stderr)
        check(validate_report(early), "the early report is valid")
        with open(early, encoding="utf-8") as f:
            written = json.load(f)
        check(written["scan"] == "not-started" and written["exit_status"] == 2 and written["lines"] == [],
              "the early report says the scan never started: %r" % written)


def check_quarantine():
    with tempfile.TemporaryDirectory() as scratch:
        machine, script = small_machine(scratch)
        with open(os.path.join(scratch, "sample.exe"), "rb") as f:
            sample = f.read()
        check(run(["scrubwell-machine", "attrib", machine, "C:\\data\\a.exe", "+h"]).returncode == 0, "attrib +h")
        scanned = run(["scrubwell", "--machine", machine, "--script", script])
        check(scanned.returncode == 0 and scanned.stdout.startswith("C:\\data\\a.exe     "), "the scan: " + scanned.stderr)
        host = os.path.join(machine, "drives", "C", "data", "a.exe")
        check(not os.path.exists(host), "the scan removed the file")
        with open(os.path.join(machine, "quarantine", "manifest.json"), encoding="utf-8") as f:
            manifest = json.load(f)
        items = manifest["items"]
        check(len(items) == 1, "one item kept: %r" % items)
        item = items[0]
        digest = hashlib.sha256(sample).hexdigest()
        check(item["path"] == "C:\\data\\a.exe" and item["size"] == len(sample) and item["sha256"] == digest
              and item["operation"] == "delete" and item["attributes"] == ["hidden", "archive"],
              "the item's record: %r" % item)
        with open(os.path.join(machine, "quarantine", item["file"]), "rb") as f:
            check(f.read() == sample, "the kept copy holds the file's bytes")
        listed = run(["scrubwell-machine", "quarantine", machine, "list"])
        check(listed.returncode == 0 and re.fullmatch(r"1  \S+Z  delete  %d  hidden,archive  %s  C:\\data\\a\.exe\n"
                                                      % (len(sample), digest), listed.stdout) is not None,
              "the list: %r" % listed.stdout)
        restored = run(["scrubwell-machine", "quarantine", machine, "restore", "1"])
        check(restored.returncode == 0, "restore: " + restored.stderr)
        with open(host, "rb") as f:
            check(f.read() == sample, "the restored file holds its bytes")
        shown = run(["scrubwell-machine", "attrib", machine, "C:\\data\\a.exe"])
        check(shown.stdout == "hidden archive  C:\\data\\a.exe\n", "its attributes: %r" % shown.stdout)

        # Removed again and something else put in its place: not restored over it.
        scanned = run(["scrubwell", "--machine", machine, "--script", script])
        check(scanned.returncode == 0 and not os.path.exists(host), "the second scan removed it again")
        check(run(["scrubwell-machine", "put", machine, "C:\\data\\a.exe", script]).returncode == 0, "put")
        refused = run(["scrubwell-machine", "quarantine", machine, "restore", "2"])
        check(refused.returncode == 2 and "a file stands there now" in refused.stderr, "refused: " + refused.stderr)
        with open(host, "rb") as f, open(script, "rb") as g:
            check(f.read() == g.read(), "the file that stands there is left alone")
        check(run(["scrubwell-machine", "quarantine", machine, "purge"]).returncode == 0, "purge")
        emptied = run(["scrubwell-machine", "quarantine", machine, "list"])
        check(emptied.returncode == 0 and emptied.stdout == "", "the list after the purge: %r" % emptied.stdout)
        check(sorted(os.listdir(os.path.join(machine, "quarantine"))) == ["manifest.json"], "only the manifest is left")


{"help": check_help, "usage": check_usage_errors, "progress": check_progress,
 "quarantine": check_quarantine}[TEST]()
sys.exit(1 if failures else 0)
