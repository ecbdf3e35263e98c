#!/usr/bin/env python3
"""The program as a person meets it on a Linux desktop, each case one run of the real program
as a process of its own: in an X server of the test's own (Xvfb on a free display, driven with
xdotool, looked at with ImageMagick's import), or offscreen. A case that needs an X server
ends with status 77 (skipped, with the reason) where none can start.

In an X server the program shows each of its windows as a window of the X screen, where it
stands on the simulated screen (SCRUBWELL_DISPLAY=sdl, the default); the cases named desktop_*
run it with the whole simulated screen in one window (SCRUBWELL_DISPLAY=desktop).

    desktop_test.py --bin DIR CASE      (CASE: one of the names in CASES below)
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Where the main window stands on the simulated 1024 x 768 screen (centred), its size, the part
# of it its window region keeps (the skin), and the middle of its SCAN button, in screen
# coordinates.
MAIN_WINDOW = (248, 215)
MAIN_SIZE = (600, 462)
MAIN_REGION = (527, 338)
SCAN_BUTTON = (358, 295)
# The simulated screen stands in the middle of the X screen (1280 x 1024): the main window's
# top-left corner there.
MAIN_ON_X = (MAIN_WINDOW[0] + (1280 - 1024) // 2, MAIN_WINDOW[1] + (1024 - 768) // 2)
# The NO button of the question "Terminate the Scan now?", in the coordinates of its own window.
QUESTION_NO = (208, 88)
# The X window's title: the main window's caption, or the whole screen's window's.
TITLES = {"sdl": "Scrubwell Ver 1.0", "desktop": "Scrubwell machine"}


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_until(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise Failure(f"{what} (waited {seconds} s)")


class XServer:
    """Xvfb on a display number it picks itself."""

    def __init__(self):
        for tool in ("Xvfb", "xdotool", "import", "compare", "xprop"):
            if not shutil.which(tool):
                raise Skip(f"{tool} is not installed (scripts/setup installs it)")
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise Skip("no X server can start here (Xvfb gave no display)")
        self.display = ":" + number.decode()
        # Serving: a client gets an answer (a server on the same number a moment ago may not
        # have let go of it yet).
        wait_until(lambda: self.run("xdotool", "getmouselocation").returncode == 0, 10,
                   f"the X server on {self.display} does not answer")

    def run(self, *args):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(args, env=env, capture_output=True, text=True, timeout=30)

    def window(self, title):
        found = self.run("xdotool", "search", "--name", title)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def window_manager(self, work):
        """twm on the server, placing new windows where they ask to be, without title bars."""
        if not shutil.which("twm"):
            raise Skip("twm is not installed (scripts/setup installs it)")
        config = os.path.join(work, "twmrc")
        with open(config, "w") as out:
            # Xvfb serves only its built-in "fixed" font.
            out.write('RandomPlacement\nUsePPosition "on"\nNoTitle\nIconifyByUnmapping\n')
            for font in ("TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"):
                out.write(f'{font} "fixed"\n')
        env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["twm", "-f", config], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        if self.wm.poll() is not None:
            raise Failure(f"twm ended at once (status {self.wm.returncode})")

    def shown(self, window, title):
        """The window is mapped: not iconified by the window manager."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", title)
        return window in found.stdout.split()

    def geometry(self, window):
        """The window's place on the X screen and its size: (x, y, width, height)."""
        shape = self.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in shape.split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def pixel(self, x, y):
        """The colour the X screen shows at root coordinates x, y, as ImageMagick names it."""
        shot = self.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "+repage", "txt:-").stdout
        return shot.splitlines()[-1].split()[-1] if shot else None

    def shot(self, window, path):
        self.run("import", "-window", window, path)
        return path

    def kill(self):
        """The server dies at once, as a crashed one or a dropped connection does."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def stop(self):
        """The server ends in order, taking its socket and lock with it."""
        if getattr(self, "wm", None) and self.wm.poll() is None:
            self.wm.kill()
            self.wm.wait()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.kill()


class Case:
    def __init__(self, bin_dir, work, mode):
        self.bin = bin_dir
        self.work = work
        self.mode = mode  # "sdl" or "desktop" (SCRUBWELL_DISPLAY in an X server)
        self.x = None
        self.programs = []

    def at(self, point):
        """A point of the simulated screen in the coordinates of the program's X window: the
        main window's own, or the whole screen's."""
        if self.mode == "desktop":
            return point
        return (point[0] - MAIN_WINDOW[0], point[1] - MAIN_WINDOW[1])

    def tool(self, *args):
        return subprocess.run([os.path.join(self.bin, "scrubwell-machine"), *args], capture_output=True,
                              text=True, timeout=120)

    def machine(self, files=0):
        """A fresh machine: one trojan file that a scan meets first (C:\\aaa), `files` clean
        files after it and one more trojan file last (C:\\zzz)."""
        folder = os.path.join(self.work, "machine")
        check(self.tool("new", folder).returncode == 0, "scrubwell-machine new failed")
        for index, path in ((5, "C:\\aaa\\first.exe"), (9, "C:\\zzz\\last.exe")):
            sample = os.path.join(self.work, f"sample{index}.exe")
            subprocess.run([os.path.join(self.bin, "scrubwell-sigtool"), "sample", str(index), sample], check=True,
                           capture_output=True)
            check(self.tool("put", folder, path, sample).returncode == 0, "scrubwell-machine put failed")
        for d in range(files // 1000):
            sub = os.path.join(folder, "drives", "C", "mmm", f"d{d:02}")
            os.makedirs(sub)
            for f in range(1000):
                with open(os.path.join(sub, f"f{f:04}.txt"), "w") as out:
                    out.write("clean\n")
        self.folder = folder
        return folder

    def demo_machine(self):
        """The demo machine: its help program holds the hand cursor the buttons load."""
        self.folder = os.path.join(self.work, "demo")
        check(self.tool("demo", self.folder).returncode == 0, "scrubwell-machine demo failed")

    def cursor(self):
        """The X server's cursor now: [size, hot spot]."""
        probe = self.x.run(os.path.join(self.bin, "x_cursor_probe"))
        check(probe.returncode == 0, f"x_cursor_probe: {probe.stderr}")
        return probe.stdout.split()[:2]

    def first_removed(self):
        return not os.path.exists(os.path.join(self.folder, "drives", "C", "aaa", "first.exe"))

    def leftovers(self):
        listed = self.tool("leftovers", self.folder)
        check(listed.returncode in (0, 1), f"the machine does not load after the run: {listed.stderr}")
        return [line.split()[1] for line in listed.stdout.splitlines() if line.startswith("file")]

    def start(self, display, script=None):
        env = dict(os.environ, SCRUBWELL_MACHINE=self.folder)
        env.pop("SCRUBWELL_SCRIPT", None)
        if display:
            env.update(SCRUBWELL_DISPLAY=self.mode, DISPLAY=self.x.display, SDL_VIDEODRIVER="x11")
            env.pop("WAYLAND_DISPLAY", None)
        else:
            env["SCRUBWELL_DISPLAY"] = "offscreen"
        if script is not None:
            path = os.path.join(self.work, "steps.txt")
            with open(path, "w") as out:
                out.write(script)
            env["SCRUBWELL_SCRIPT"] = path
        program = subprocess.Popen([os.path.join(self.bin, "scrubwell")], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        self.programs.append(program)
        return program

    def stop_all(self):
        for program in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        if self.x:
            self.x.stop()

    def with_x(self):
        self.x = XServer()

    def window_up(self):
        program = self.programs[-1]

        def up():
            if program.poll() is not None:
                raise Failure(f"the program ended ({program.returncode}) before its window appeared: "
                              f"{program.stderr.read()!r}")
            return self.x.window(TITLES[self.mode]) is not None

        wait_until(up, 20, "the program's window never appeared")
        return self.x.window(TITLES[self.mode])

    def click_scan(self, window):
        self.x.run("xdotool", "mousemove", "--window", window, *map(str, self.at(SCAN_BUTTON)))
        time.sleep(0.2)
        self.x.run("xdotool", "click", "1")

    def alt_f4(self, window):
        self.x.run("xdotool", "windowfocus", "--sync", window)
        self.x.run("xdotool", "key", "alt+F4")


def ends(program, within, status, line):
    """The program ends within `within` seconds with `status` and, on standard error, exactly
    `line` (None: nothing)."""
    started = time.monotonic()
    try:
        _, err = program.communicate(timeout=within + 10)
    except subprocess.TimeoutExpired:
        program.kill()
        raise Failure(f"the program did not end ({within} s)")
    took = time.monotonic() - started
    print(f"ended after {took:.2f} s with status {program.returncode}: {err.strip()!r}")
    check(took <= within, f"the program took {took:.2f} s to end, more than {within} s")
    check(program.returncode == status, f"status {program.returncode}, not {status}")
    check(err.splitlines() == ([line] if line else []), f"standard error {err!r}, not {line!r}")


def sigterm_ends_idle(program):
    """SIGTERM ends the idle program at once, saying so."""
    program.send_signal(signal.SIGTERM)
    ends(program, 1.0, 0, "scrubwell: SIGTERM arrived; the program ended")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(program, seconds=3.0):
    time.sleep(1.0)  # start-up done
    before = cpu_seconds(program.pid)
    time.sleep(seconds)
    used = cpu_seconds(program.pid) - before
    print(f"idle: {used:.2f} s of CPU in {seconds} s")
    check(used <= 0.05 * seconds, f"the idle program used {used:.2f} s of CPU in {seconds} s")


# --- the cases ---------------------------------------------------------------------------------

def offscreen_idle_sigterm(c):
    # A script that has done its one step leaves the program idle, as a person would.
    c.machine()
    p = c.start(False, "screenshot " + os.path.join(c.work, "shot.png") + "\n")
    idle_cpu(p)
    sigterm_ends_idle(p)


def scan_cut_short(c, p, stop, line):
    """`stop` ends the session during the scan `p` runs: the scan stops between two files, the
    machine loads afterwards with only what the scan had not reached, and a second run cleans
    that."""
    wait_until(c.first_removed, 30, "the scan never started")
    stop()
    ends(p, 1.0, 3, line)
    check(c.leftovers() == ["C:\\zzz\\last.exe"], f"left over: {c.leftovers()}")
    again = c.start(False)
    again.communicate(timeout=120)
    check(c.leftovers() == [], f"a second run left {c.leftovers()}")


def offscreen_scan_sigterm(c):
    c.machine(files=30000)
    p = c.start(False)  # the default steps: SCAN, the list, the answers
    scan_cut_short(c, p, lambda: p.send_signal(signal.SIGTERM),
                   "scrubwell: SIGTERM arrived; the scan was stopped and the program ended")


def windowed_idle_sigterm(c):
    c.with_x()
    c.machine()
    p = c.start(True)
    c.window_up()
    idle_cpu(p)
    sigterm_ends_idle(p)


def windowed_idle_display_lost(c):
    c.with_x()
    c.machine()
    p = c.start(True)
    c.window_up()
    time.sleep(0.5)
    c.x.kill()
    ends(p, 1.0, 0, f"scrubwell: the display {c.x.display} went away; the program ended")


def windowed_scan_display_lost(c):
    # A click on SCAN scans; the X server ends during the scan.
    c.with_x()
    c.machine(files=30000)
    p = c.start(True)
    c.click_scan(c.window_up())
    scan_cut_short(c, p, c.x.kill,
                   f"scrubwell: the display {c.x.display} went away; the scan was stopped and the program ended")


def closes_like_the_close_box(c, close):
    """`close` asks the window to close: idle, the program ends; during a scan it asks
    "Terminate the Scan now?" (the script's step answers the question when it comes), and the
    scan stops."""
    c.with_x()
    c.machine()
    p = c.start(True)
    close(c.window_up())
    ends(p, 2.0, 0, None)

    shutil.rmtree(c.folder)
    c.machine(files=30000)
    p = c.start(True, "click SCAN\nanswer YES\nwait-label Scanning terminated\n")
    window = c.window_up()
    wait_until(c.first_removed, 30, "the scan never started")
    close(window)
    time.sleep(2.0)  # the question comes, the script answers it, the scan stops
    check(p.poll() is None, "the close request during the scan ended the program instead of asking")
    check(c.leftovers() == ["C:\\zzz\\last.exe"], f"the scan was not stopped: left over {c.leftovers()}")
    # Ending without a word means every step ran: the question was there to answer, and the
    # label said "Scanning terminated".
    close(window)
    ends(p, 2.0, 0, None)


def windowed_alt_f4(c):
    closes_like_the_close_box(c, c.alt_f4)


def windowed_close_button(c):
    # The window manager's close button: WM_DELETE_WINDOW to the host window.
    closes_like_the_close_box(c, lambda window: c.x.run(os.path.join(c.bin, "x_close_request"), window))


def windowed_screenshot(c):
    # The X screen shows what the simulated screen holds: the host window's pixels where the
    # main window stands are the program's own screenshot of it, pixel for pixel.
    c.with_x()
    c.machine()
    own = os.path.join(c.work, "own.png")
    p = c.start(True, f"screenshot {own}\n")
    window = c.window_up()
    wait_until(lambda: os.path.exists(own), 20, "the program saved no screenshot")
    time.sleep(0.5)  # the next frame is on the screen
    seen = os.path.join(c.work, "x.png")
    c.x.run("import", "-window", window, seen)
    size = subprocess.run(["identify", "-format", "%wx%h", own], capture_output=True, text=True).stdout
    crop = os.path.join(c.work, "crop.png")
    left, top = c.at(MAIN_WINDOW)
    subprocess.run(["convert", seen, "-crop", f"{size}+{left}+{top}", "+repage", crop], check=True)
    diff = subprocess.run(["compare", "-metric", "AE", crop, own, "null:"], capture_output=True, text=True)
    print(f"pixels that differ: {diff.stderr.strip()}")
    check(diff.stderr.strip() == "0", f"the X screen differs from the program's screenshot: {diff.stderr}")
    sigterm_ends_idle(p)


def windowed_hand_cursor(c):
    # The demo machine's help program holds the hand cursor (32 x 32, hot spot 5,7) that the
    # buttons load; the X server shows it over SCAN and the arrow elsewhere.
    c.with_x()
    c.demo_machine()
    p = c.start(True)
    window = c.window_up()

    def cursor_at(point):
        c.x.run("xdotool", "mousemove", "--window", window, *map(str, c.at(point)))
        time.sleep(0.5)
        return c.cursor()

    hand = ["32x32", "5,7"]
    away = (MAIN_WINDOW[0] + 260, MAIN_WINDOW[1] + 200)  # the text under the buttons
    check(cursor_at(away) != hand, "the hand shows where no button is")
    check(cursor_at(SCAN_BUTTON) == hand, f"over SCAN the cursor is {cursor_at(SCAN_BUTTON)}")
    check(cursor_at(away) != hand, "the hand stays after the mouse left SCAN")
    # The simulated desktop, or with a window of its own the X screen beside it.
    check(cursor_at((10, 10)) != hand, "the hand stays over the desktop")
    sigterm_ends_idle(p)


def windowed_shape(c):
    # The main window is a window of the X screen of its own: where it stands on the simulated
    # screen (that screen in the middle of the X screen: the window centred on both), as big,
    # and shaped by its window region. Inside its rectangle but outside the
    # region, the X screen shows what is beneath it (the root's colour), not the window.
    c.with_x()
    c.machine()
    p = c.start(True)
    window = c.window_up()
    time.sleep(0.5)
    geometry = c.x.geometry(window)
    print(f"the main window's X window: {geometry}")
    check(geometry == (*MAIN_ON_X, *MAIN_SIZE), f"the X window stands at {geometry}, not at {MAIN_ON_X} "
          f"with the size {MAIN_SIZE}")
    root = c.x.pixel(1270, 1010)  # far from every window
    inside = c.x.pixel(MAIN_ON_X[0] + 5, MAIN_ON_X[1] + MAIN_REGION[1] - 5)  # the skin's bottom band
    outside = c.x.pixel(MAIN_ON_X[0] + MAIN_SIZE[0] - 5, MAIN_ON_X[1] + MAIN_SIZE[1] - 5)
    print(f"root {root}, inside the region {inside}, outside it {outside}")
    check(inside != root, f"inside its region the window shows the root's colour {root}")
    check(outside == root, f"outside its region the window shows {outside}, not the root's colour {root}")
    sigterm_ends_idle(p)


def windowed_moves(c):
    # Dragged by its caption, the main window moves on the X screen as far as the mouse went;
    # moved by the X server's client (a window manager), it moves on the simulated screen too:
    # the hand shows over SCAN where SCAN is now.
    c.with_x()
    c.demo_machine()
    p = c.start(True)
    window = c.window_up()
    time.sleep(0.5)
    caption = (MAIN_ON_X[0] + 60, MAIN_ON_X[1] + 10)
    c.x.run("xdotool", "mousemove", *map(str, caption), "mousedown", "1")
    time.sleep(0.2)
    for step in range(1, 21):
        c.x.run("xdotool", "mousemove", str(caption[0] + 5 * step), str(caption[1] + 3 * step))
    c.x.run("xdotool", "mouseup", "1")
    time.sleep(0.5)
    dragged = c.x.geometry(window)
    print(f"after the drag: {dragged}")
    check(dragged[:2] == (MAIN_ON_X[0] + 100, MAIN_ON_X[1] + 60), f"the drag left the X window at {dragged}")

    c.x.run("xdotool", "windowmove", window, "100", "120")
    time.sleep(0.5)
    scan = (100 + SCAN_BUTTON[0] - MAIN_WINDOW[0], 120 + SCAN_BUTTON[1] - MAIN_WINDOW[1])
    c.x.run("xdotool", "mousemove", *map(str, scan))
    time.sleep(0.5)
    check(c.cursor() == ["32x32", "5,7"], f"over SCAN moved by the X server the cursor is {c.cursor()}")
    sigterm_ends_idle(p)


def same_pixels(a, b):
    diff = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return diff.stderr.strip() == "0"


def windowed_question(c):
    # The question a close request asks during a scan is an X window of its own, over the main
    # window and transient for it; a click on its NO answers it there, and the scan goes on.
    c.with_x()
    c.machine(files=30000)
    p = c.start(True)
    window = c.window_up()
    c.click_scan(window)
    wait_until(c.first_removed, 30, "the scan never started")
    c.x.run(os.path.join(c.bin, "x_close_request"), window)

    def question():
        found = c.x.run("xdotool", "search", "--onlyvisible", "--name", TITLES["sdl"]).stdout.split()
        others = [w for w in found if w != window]
        return others[0] if others else None

    wait_until(lambda: question() is not None, 10, "no question came as a window of its own")
    asking = question()
    qx, qy, qw, qh = c.x.geometry(asking)
    mx, my, mw, mh = c.x.geometry(window)
    print(f"the question's X window: {(qx, qy, qw, qh)}")
    check(mx < qx and qx + qw < mx + mw and my < qy and qy + qh < my + mh,
          f"the question at {(qx, qy, qw, qh)} is not over the main window {(mx, my, mw, mh)}")
    owner = c.x.run("xprop", "-id", asking, "WM_TRANSIENT_FOR").stdout.split()
    check(owner and int(owner[-1], 16) == int(window), f"the question is not transient for the main window: {owner}")
    c.x.run("xdotool", "mousemove", "--window", asking, *map(str, QUESTION_NO))
    time.sleep(0.2)
    c.x.run("xdotool", "click", "1")
    wait_until(lambda: question() is None, 5, "NO left the question on the screen")
    check(p.poll() is None, "NO ended the program")


def system_menu(c, window_manager):
    """Alt+Space opens the main window's system menu on the X screen and Esc closes it; Minimize
    sends the program's X window to the window manager's icons (without one, off the screen),
    and giving it back (mapping it, as a click on its icon does) shows the main window again."""
    c.with_x()
    if window_manager:
        c.x.window_manager(c.work)
    c.machine()
    p = c.start(True)
    window = c.window_up()
    time.sleep(0.5)
    before = c.x.shot(window, os.path.join(c.work, "before.png"))
    c.x.run("xdotool", "windowfocus", "--sync", window)
    c.x.run("xdotool", "key", "alt+space")
    time.sleep(0.5)
    menu = c.x.shot(window, os.path.join(c.work, "menu.png"))
    check(not same_pixels(before, menu), "Alt+Space showed no menu")
    c.x.run("xdotool", "key", "Escape")
    time.sleep(0.5)
    check(same_pixels(before, c.x.shot(window, os.path.join(c.work, "closed.png"))), "Esc left the menu open")
    c.x.run("xdotool", "key", "alt+space")
    time.sleep(0.5)
    c.x.run("xdotool", "key", "n")
    wait_until(lambda: not c.x.shown(window, TITLES[c.mode]), 5, "Minimize left the window on the screen")
    c.x.run("xdotool", "windowmap", window)
    wait_until(lambda: c.x.shown(window, TITLES[c.mode]), 5, "the window did not come back")
    time.sleep(0.5)
    back = c.x.shot(window, os.path.join(c.work, "back.png"))
    check(same_pixels(before, back), "the main window is not on the screen after the window came back")
    sigterm_ends_idle(p)


def windowed_system_menu(c):
    system_menu(c, True)


def windowed_system_menu_no_wm(c):
    system_menu(c, False)


CASES = {f.__name__: f for f in (offscreen_idle_sigterm, offscreen_scan_sigterm, windowed_idle_sigterm,
                                  windowed_idle_display_lost, windowed_scan_display_lost, windowed_alt_f4,
                                  windowed_close_button, windowed_screenshot, windowed_hand_cursor,
                                  windowed_system_menu, windowed_system_menu_no_wm, windowed_shape,
                                  windowed_moves, windowed_question)}
# The same cases with the whole simulated screen in one X window.
CASES.update({name.replace("windowed_", "desktop_"): CASES[name]
              for name in ("windowed_close_button", "windowed_screenshot", "windowed_system_menu")})


def run_case(bin_dir, case):
    """One try of a case in a fresh folder: SKIP, 1 (with the reason printed) or 0."""
    with tempfile.TemporaryDirectory(prefix="scrubwell-desktop-") as work:
        c = Case(bin_dir, work, "desktop" if case.startswith("desktop_") else "sdl")
        try:
            CASES[case](c)
        except Skip as why:
            print(f"SKIPPED: {why}")
            return SKIP
        except Failure as why:
            print(f"FAILED: {why}")
            return 1
        finally:
            c.stop_all()
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    result = run_case(args.bin, args.case)
    if result == 1:
        # A real X server on a loaded machine misses a deadline now and then; a case fails
        # only when a second try from scratch fails too (the first failure stays printed).
        print("trying the case once more from scratch")
        result = run_case(args.bin, args.case)
    if result == 0:
        print("passed")
    return result


if __name__ == "__main__":
    sys.exit(main())
