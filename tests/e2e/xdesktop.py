"""A private X desktop in a test LAN's "pc" namespace: Xvfb, with a window manager (openbox) or none,
and a user's hand on it through xdotool. Nothing of it has a notification area.

    with xdesktop.Desktop(lan, window_manager=True) as desktop:
        with pagerunner.PageRunner(lan, binary, env=desktop.env(tray=False)) as program:
            window = desktop.window_of(program, "MainFrm")
            desktop.activate(window)              # what a task bar does: restores and raises it
            assert desktop.wm_state(window) == "Normal"
"""

import os
import subprocess
import time

import testlan  # tests/e2e/router, on the path of every e2e test

WINDOW_MANAGER = "/usr/bin/openbox"
START_TIMEOUT = 60  # a hang guard: a loaded machine starts X slowly


class Desktop:
    def __init__(self, lan, window_manager=False):
        self.lan = lan
        self.window_manager = window_manager
        self.display = None
        self.processes = []

    def __enter__(self):
        for tool in ("/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xprop", "/usr/bin/xwininfo") + (
                (WINDOW_MANAGER,) if self.window_manager else ()):
            if not os.access(tool, os.X_OK):
                raise RuntimeError(f"{tool} is missing (scripts/setup installs it)")
        # Several desktops may start at once: a display taken meanwhile makes Xvfb give up, and the
        # next try finds another.
        for _ in range(3):
            self.display = self._start_xvfb()
            if self.display:
                break
        if not self.display:
            with open(self.lan.path("xvfb.log"), encoding="utf-8", errors="replace") as log:
                raise RuntimeError(f"Xvfb did not start: {log.read()[-500:]}")
        if self.window_manager:
            self._started(self._spawn([WINDOW_MANAGER]))
            # The window manager is there once it names itself on the root window.
            self.wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                          "the window manager to start")
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            testlan.stop_process(process)
        return False

    def _start_xvfb(self):
        """Starts Xvfb on a free display; its name (":N"), or None when it ended instead."""
        read, write = os.pipe()
        with open(self.lan.path("xvfb.log"), "w", encoding="utf-8") as log:
            xvfb = subprocess.Popen(
                ["ip", "netns", "exec", self.lan.env["PC_NS"], "/usr/bin/Xvfb", "-displayfd", str(write), "-screen",
                 "0", "1024x768x24", "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write)
        self._started(xvfb)
        with os.fdopen(read) as displays:
            number = displays.readline().strip()
        return f":{number}" if number else None

    def _started(self, process):
        self.processes.append(process)
        self.lan.pids.append(process.pid)

    def _spawn(self, command):
        return subprocess.Popen(["ip", "netns", "exec", self.lan.env["PC_NS"], *command],
                                env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def env(self, tray):
        """The environment that puts the program on this desktop (with or without a tray)."""
        env = {"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb"}
        if not tray:
            env["MW_RUNNER_TRAY"] = "none"
        return env

    def x(self, *command):
        """Runs an X client of this desktop; its output."""
        done = subprocess.run(["ip", "netns", "exec", self.lan.env["PC_NS"], *command],
                              env=dict(os.environ, DISPLAY=self.display), capture_output=True, text=True,
                              timeout=30)
        return done.stdout

    def wait_for(self, condition, what, timeout=START_TIMEOUT):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.05)

    @staticmethod
    def window_of(program, name):
        """The X window id of the program's window `name`."""
        return program.get(name).split()[0]

    def wm_state(self, window):
        """"Normal" or "Iconic" as the window manager keeps it (WM_STATE), or None without one."""
        for line in self.x("xprop", "-id", window, "WM_STATE").splitlines():
            if "window state:" in line:
                return line.split(":", 1)[1].strip()
        return None

    def viewable(self, window):
        """Whether the window is mapped and in sight on the screen."""
        return "Map State: IsViewable" in self.x("xwininfo", "-id", window)

    def activate(self, window):
        """What a task bar does with the window: the window manager restores, raises and focuses it."""
        self.x("xdotool", "windowactivate", window)

    def settled(self, window, interval=0.3):
        """Whether the window stands still: a window manager may still be moving it in after a restore,
        and a click meanwhile lands where it no longer is."""
        before = self.x("xdotool", "getwindowgeometry", window)
        time.sleep(interval)
        return before != "" and before == self.x("xdotool", "getwindowgeometry", window)

    def click(self, window, x=300, y=250, button=1):
        """A click at (x, y) inside the window: button 1 left, 3 right."""
        self.x("xdotool", "mousemove", "--window", window, str(x), str(y), "click", str(button))

    def keys(self, *names):
        """Key presses where the keyboard goes (xdotool's key names)."""
        self.x("xdotool", "key", *names)

    def _root_windows(self, atom):
        """The window ids that the root window's property `atom` lists, as numbers, in its order."""
        value = self.x("xprop", "-root", atom).partition("#")[2]
        return [int(word, 16) for word in value.replace(",", " ").split() if word.startswith("0x")]

    def active(self):
        """The window that the window manager has given the keyboard (_NET_ACTIVE_WINDOW), or None."""
        windows = self._root_windows("_NET_ACTIVE_WINDOW")
        return windows[0] if windows and windows[0] != 0 else None

    def stacking(self):
        """The managed windows from the bottom of the stack to the top (_NET_CLIENT_LIST_STACKING)."""
        return self._root_windows("_NET_CLIENT_LIST_STACKING")
