#!/usr/bin/env python3
"""A Windows installation at rest, cleaned from outside, end to end, run from BINDIR:

  attach_check.py BINDIR SOURCEDIR

An installation is built on a host folder from the test hive `minimal` with hivex's own
shell (hivexsh): WINDOWS\\system32\\config\\software and system, a user's NTUSER.DAT, two
trojans (scrubwell-sigtool samples) started from the Run and RunServices keys, the user's
Run key and as a service registered in both control sets (not running: nothing runs at
rest), a clean program beside them. Then:
  - attach refuses a 9x installation, a folder without Windows and an unclear user, and
    changes nothing under the installation's folder;
  - the program's offscreen run cleans the attached machine: the trojans' files are gone,
    their Run, RunServices and user Run values and their service keys are gone from the
    hives (read with hivexget, not with Scrubwell), everything else in every hive is as
    hivexml printed it before, the originals of the changed hives are in backups/, and
    leftovers reports nothing;
  - the removed files are in the quarantine, and restoring one gives back its bytes.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BIN, SOURCE = sys.argv[1], sys.argv[2]
MINIMAL = os.path.join(SOURCE, "tests", "platform", "registry", "data", "hives", "minimal")
RUN = "Microsoft\\Windows\\CurrentVersion\\Run"
RUN_SERVICES = "Microsoft\\Windows\\CurrentVersion\\RunServices"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run(args, **kw):
    env = dict(os.environ, SCRUBWELL_DISPLAY="offscreen")
    program = args[0] if args[0].startswith("hivex") else os.path.join(BIN, args[0])
    return subprocess.run([program] + args[1:], capture_output=True, text=True, env=env,
                          timeout=600, **kw)


def hive(path, script):
    """Builds a hive from `minimal` with hivexsh: `script` is hivexsh's own commands."""
    shutil.copyfile(MINIMAL, path)
    os.chmod(path, 0o644)
    done = run(["hivexsh", "-w", path], input=script + "commit\n")
    assert done.returncode == 0, done.stderr


def tree_digest(root):
    """Every file and folder under root with its bytes, mode and time."""
    digest = hashlib.sha256()
    for folder, dirs, files in sorted(os.walk(root)):
        dirs.sort()
        for name in sorted(dirs + files):
            path = os.path.join(folder, name)
            st = os.lstat(path)
            digest.update(("%s %o %d\n" % (os.path.relpath(path, root), st.st_mode, st.st_mtime_ns)).encode())
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    digest.update(f.read())
    return digest.hexdigest()


def without_keys(xml, names):
    """hivexml's text with the keys of those names (and everything under them) taken out."""
    root = ET.fromstring(xml)
    for parent in root.iter():
        for child in list(parent):
            if child.tag == "node" and child.get("name") in names:
                parent.remove(child)
    return ET.tostring(root, encoding="unicode")


def hivexml(path):
    """hivexml's view without where the records lie in the file (a change moves them)."""
    return re.sub(r"<byte_runs>.*?</byte_runs>", "", run(["hivexml", path]).stdout)


def sample(index, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    done = run(["scrubwell-sigtool", "sample", str(index), path])
    assert done.returncode == 0, done.stderr


def build_installation(root):
    config = os.path.join(root, "WINDOWS", "system32", "config")
    os.makedirs(config)
    os.makedirs(os.path.join(root, "Program Files"))
    profile = os.path.join(root, "Documents and Settings", "joe")
    os.makedirs(os.path.join(profile, "Local Settings", "Temp"))
    os.makedirs(os.path.join(root, "Documents and Settings", "All Users"))
    sample(0, os.path.join(root, "WINDOWS", "system32", "mssvc32.exe"))
    sample(150, os.path.join(root, "WINDOWS", "winupd.exe"))
    with open(os.path.join(root, "WINDOWS", "tray.exe"), "wb") as f:
        f.write(b"MZ" + bytes(510))
    hive(os.path.join(config, "software"),
         "add Microsoft\ncd Microsoft\nadd Windows NT\nadd Windows\n"
         "cd Windows NT\nadd CurrentVersion\ncd CurrentVersion\nsetval 4\n"
         "ProductName\nstring:Microsoft Windows XP\nCurrentVersion\nstring:5.1\n"
         "CurrentBuildNumber\nstring:2600\nCSDVersion\nstring:Service Pack 2\n"
         "cd \\Microsoft\\Windows\nadd CurrentVersion\ncd CurrentVersion\nsetval 1\n"
         "ProgramFilesDir\nstring:C:\\Program Files\n"
         "add Run\nadd RunServices\ncd Run\nsetval 2\n"
         "Tray\nstring:C:\\WINDOWS\\tray.exe\n"
         "Microsoft Service\nstring:C:\\WINDOWS\\system32\\mssvc32.exe\n"
         "cd ..\\RunServices\nsetval 1\nWindows Update\nstring:C:\\WINDOWS\\winupd.exe\n")
    hive(os.path.join(config, "system"),
         "add Select\nadd ControlSet001\nadd ControlSet002\n"
         "cd Select\nsetval 2\nCurrent\ndword:1\nDefault\ndword:1\n"
         "cd \\ControlSet001\nadd Control\nadd Services\ncd Control\nadd Session Manager\n"
         "add ComputerName\ncd ComputerName\nadd ComputerName\ncd ComputerName\nsetval 1\n"
         "ComputerName\nstring:JOES-PC\ncd \\ControlSet001\\Control\\Session Manager\nadd Environment\n"
         "cd Environment\nsetval 2\nPath\nexpandstring:%SystemRoot%\\system32;%SystemRoot%;C:\\Tools\n"
         "TEMP\nexpandstring:%SystemRoot%\\TEMP\n"
         "cd \\ControlSet001\\Services\nadd Tcpip\ncd Tcpip\nsetval 2\n"
         "ImagePath\nexpandstring:system32\\DRIVERS\\tcpip.sys\nStart\ndword:1\n"
         "cd \\ControlSet002\nadd Control\nadd Services\ncd Services\nadd Tcpip\n"
         # The trojan's service, in both control sets, with a subkey of its own.
         + "".join("cd \\ControlSet00%d\\Services\nadd mssvc\ncd mssvc\nadd Enum\nsetval 2\n"
                   "ImagePath\nexpandstring:%%SystemRoot%%\\system32\\mssvc32.exe\nStart\ndword:2\n"
                   "cd Enum\nsetval 1\nCount\ndword:1\n" % n for n in (1, 2)))
    hive(os.path.join(profile, "NTUSER.DAT"),
         "add Environment\nadd Software\ncd Environment\nsetval 1\n"
         "TEMP\nexpandstring:%USERPROFILE%\\Local Settings\\Temp\n"
         "cd \\Software\nadd Microsoft\ncd Microsoft\nadd Windows\ncd Windows\nadd CurrentVersion\n"
         "cd CurrentVersion\nadd Run\ncd Run\nsetval 2\nUpdater\nstring:\"C:\\WINDOWS\\winupd.exe\" /q\n"
         "Clock\nstring:C:\\WINDOWS\\tray.exe\n")


def check_refusals(tmp):
    nine = os.path.join(tmp, "nine")
    os.makedirs(os.path.join(nine, "WINDOWS", "SYSTEM"))
    for name in ("SYSTEM.DAT", "USER.DAT"):
        open(os.path.join(nine, "WINDOWS", name), "wb").close()
    empty = os.path.join(tmp, "empty")
    os.makedirs(os.path.join(empty, "Program Files"))
    bare = os.path.join(tmp, "bare")
    os.makedirs(os.path.join(bare, "winnt", "System32", "config"))
    two = os.path.join(tmp, "two")
    build_installation(two)
    other = os.path.join(two, "Documents and Settings", "ann")
    os.makedirs(other)
    shutil.copyfile(os.path.join(two, "Documents and Settings", "joe", "NTUSER.DAT"),
                    os.path.join(other, "NTUSER.DAT"))
    for root, extra, message in [(nine, [], "Windows 9x installation"),
                                 (empty, [], "holds no Windows installation"),
                                 (bare, [], "no registry hives in winnt\\system32\\config"),
                                 (two, [], "several users (ann, joe): choose one with --user NAME"),
                                 (two, ["--user", "bob"], "no user bob")]:
        before = tree_digest(root)
        machine = os.path.join(tmp, "refused")
        done = run(["scrubwell-machine", "attach", machine, root] + extra)
        check(done.returncode == 2 and message in done.stderr,
              "attach %s %s is refused with %r: %r" % (os.path.basename(root), extra, message, done.stderr))
        check(not os.path.exists(machine), "a refused attach makes no machine folder")
        check(tree_digest(root) == before, "a refused attach changes nothing under " + root)


def check_later_windows(tmp):
    """A later layout: Windows, System32, Users; CurrentVersion stays "6.3" beside its own numbers."""
    root = os.path.join(tmp, "ten")
    config = os.path.join(root, "Windows", "System32", "config")
    os.makedirs(config)
    os.makedirs(os.path.join(root, "Users", "Public"))
    os.makedirs(os.path.join(root, "Users", "ann"))
    hive(os.path.join(config, "SOFTWARE"),
         "add Microsoft\ncd Microsoft\nadd Windows NT\ncd Windows NT\nadd CurrentVersion\ncd CurrentVersion\n"
         "setval 4\nCurrentVersion\nstring:6.3\nCurrentBuildNumber\nstring:19045\n"
         "CurrentMajorVersionNumber\ndword:10\nCurrentMinorVersionNumber\ndword:0\n")
    hive(os.path.join(config, "SYSTEM"), "add Select\n")
    hive(os.path.join(root, "Users", "ann", "NTUSER.DAT"), "add Software\n")
    done = run(["scrubwell-machine", "attach", os.path.join(tmp, "ten-machine"), root])
    check(done.returncode == 0 and "as nt6 10.0 build 19045, user ann" in done.stdout,
          "a later Windows is attached with its own version: %r %r" % (done.stdout, done.stderr))
    check("C:\\Users\\ann\\NTUSER.DAT" in done.stdout, "its user hive is under Users: " + done.stdout)


def main():
    tmp = tempfile.mkdtemp(prefix="sw-attach-")
    try:
        check_refusals(tmp)
        check_later_windows(tmp)
        root = os.path.join(tmp, "disk")
        build_installation(root)
        shutil.copy(os.path.join(root, "WINDOWS", "system32", "mssvc32.exe"), os.path.join(tmp, "original-mssvc32.exe"))
        machine = os.path.join(tmp, "machine")
        hives = {name: os.path.join(root, *parts) for name, parts in {
            "software": ("WINDOWS", "system32", "config", "software"),
            "system": ("WINDOWS", "system32", "config", "system"),
            "ntuser": ("Documents and Settings", "joe", "NTUSER.DAT")}.items()}

        before = tree_digest(root)
        attached = run(["scrubwell-machine", "attach", machine, root])
        check(attached.returncode == 0, "attach works: " + attached.stderr)
        check("nt5 5.1 build 2600 Service Pack 2, user joe" in attached.stdout, "attach says what it found: " + attached.stdout)
        check(tree_digest(root) == before, "attach changes nothing under the installation's folder")
        shown = run(["scrubwell-machine", "show", machine])
        check(shown.returncode == 0, "show works on an attached machine: " + shown.stderr)
        for line in ["TEMP=C:\\Documents and Settings\\joe\\Local Settings\\Temp", "ProgramFiles=C:\\Program Files",
                     "COMPUTERNAME=JOES-PC", "Path=C:\\WINDOWS\\system32;C:\\WINDOWS;C:\\Tools",
                     "HKEY_CURRENT_USER  C:\\Documents and Settings\\joe\\NTUSER.DAT"]:
            check(line in shown.stdout, "show lists " + line)
        booted = run(["scrubwell-machine", "boot", machine])
        check(booted.returncode == 2 and "attached" in booted.stderr, "boot refuses an attached machine: " + booted.stderr)
        found = run(["scrubwell-machine", "leftovers", machine])
        check("mssvc32.exe" in found.stdout and "winupd.exe" in found.stdout, "leftovers sees the infection: " + found.stdout)

        xml_before = {name: hivexml(path) for name, path in hives.items()}
        report_file = os.path.join(tmp, "report.json")
        scanned = run(["scrubwell", "--machine", machine, "--offscreen", "--report", report_file])
        check(scanned.returncode == 0, "the scan ends well: %d %s" % (scanned.returncode, scanned.stderr))
        removed = re.findall(r"^System Registry +\S.* removed$", scanned.stdout, re.M)
        # Run, RunServices, the user's Run and the service in each control set.
        check(len(removed) == 5, "the list has a line for each removed value and key: %r" % removed)
        with open(report_file, encoding="utf-8") as f:
            report = json.load(f)
        check(report["scan"] == "completed" and report["statistics"]["removed"] == 2, "the report: %r" % report)
        check(not report["restart"]["asked"] and not report["restart"]["requested"],
              "nothing is left for a restart, so none is asked: %r" % report["restart"])
        check(not os.path.exists(os.path.join(root, "WINDOWS", "system32", "mssvc32.exe")), "the Run trojan is gone")
        check(not os.path.exists(os.path.join(root, "WINDOWS", "winupd.exe")), "the RunServices trojan is gone")
        check(os.path.exists(os.path.join(root, "WINDOWS", "tray.exe")), "the clean program stays")

        for key, value in [(RUN, "Microsoft Service"), (RUN_SERVICES, "Windows Update")]:
            got = run(["hivexget", hives["software"], key, value])
            check(got.returncode != 0, "hivexget finds no %s\\%s: %r" % (key, value, got.stdout))
        tray = run(["hivexget", hives["software"], RUN, "Tray"])
        check(tray.stdout == "C:\\WINDOWS\\tray.exe\n", "the clean Run value stays: " + tray.stdout)
        user_run = "Software\\" + RUN
        got = run(["hivexget", hives["ntuser"], user_run, "Updater"])
        check(got.returncode != 0, "hivexget finds no user Run value Updater: %r" % got.stdout)
        clock = run(["hivexget", hives["ntuser"], user_run, "Clock"])
        check(clock.stdout == "C:\\WINDOWS\\tray.exe\n", "the clean user Run value stays: " + clock.stdout)
        for n in (1, 2):
            got = run(["hivexget", hives["system"], "ControlSet00%d\\Services\\mssvc" % n])
            check(got.returncode != 0, "hivexget finds no service key in ControlSet00%d: %r" % (n, got.stdout))
            tcpip = run(["hivexget", hives["system"], "ControlSet00%d\\Services\\Tcpip" % n])
            check(tcpip.returncode == 0, "the clean service stays in ControlSet00%d" % n)

        expected = re.sub(r'<value type="string" key="(Microsoft Service|Windows Update)"[^>]*>.*?</value>', "",
                          xml_before["software"])
        check(expected != xml_before["software"], "the trojans' values were in the software hive")
        check(hivexml(hives["software"]) == expected, "the software hive holds everything else as before")
        check(without_keys(hivexml(hives["system"]), set()) == without_keys(xml_before["system"], {"mssvc"}),
              "the system hive holds everything but the service keys as before")
        check(without_keys(xml_before["ntuser"], set()) !=
              without_keys(re.sub(r'<value type="string" key="Updater"[^>]*>.*?</value>', "", xml_before["ntuser"]), set()),
              "the user's trojan value was in NTUSER.DAT")
        check(hivexml(hives["ntuser"]) ==
              re.sub(r'<value type="string" key="Updater"[^>]*>.*?</value>', "", xml_before["ntuser"]),
              "NTUSER.DAT holds everything else as before")
        for name in ("software", "system", "NTUSER.DAT"):
            backup = os.path.join(machine, "backups", name)
            original = xml_before["ntuser" if name == "NTUSER.DAT" else name]
            check(os.path.exists(backup) and hivexml(backup) == original, "the original %s hive is kept in backups/" % name)

        left = run(["scrubwell-machine", "leftovers", machine])
        check(left.returncode == 0 and "mssvc32" not in left.stdout and "winupd" not in left.stdout,
              "leftovers reports nothing: " + left.stdout)

        # The quarantine holds both files; one comes back with its bytes.
        listed = run(["scrubwell-machine", "quarantine", machine, "list"])
        lines = listed.stdout.splitlines()
        check(listed.returncode == 0 and len(lines) == 2, "the quarantine lists two files: %r" % lines)
        with open(os.path.join(tmp, "original-mssvc32.exe"), "rb") as f:
            original = f.read()
        item = next((line.split()[0] for line in lines if "mssvc32.exe" in line), None)
        check(item is not None, "the quarantine holds mssvc32.exe: %r" % lines)
        if item is not None:
            restored = run(["scrubwell-machine", "quarantine", machine, "restore", item])
            check(restored.returncode == 0, "restore works: " + restored.stderr)
            path = os.path.join(root, "WINDOWS", "system32", "mssvc32.exe")
            with open(path, "rb") as f:
                check(f.read() == original, "the restored file has its bytes back")
            again = run(["scrubwell-machine", "leftovers", machine])
            check("mssvc32.exe" in again.stdout, "leftovers sees the restored file: " + again.stdout)

    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)


main()
