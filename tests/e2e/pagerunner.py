"""Drives the whole program (tests/e2e/PageRunner.cpp) in a test LAN's "pc" namespace like a user.

    with pagerunner.PageRunner(lan, binary) as program:
        program.wait_checked()                       # the start-up check has ended
        program.answer("ok")                         # the next message box
        program.do("set EditSSID Attic", "click BtnWirelessApply")
        program.wait_event("closed", "WaitFrm")      # the wait dialog has closed
        assert program.get("EditSSID") == "Attic"

Every event the program printed is kept in `events` (lists of fields); `boxes()` are its message boxes.
"""

import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

import commands
import datagramlog
import testlan
import wire

HERE = os.path.dirname(os.path.abspath(__file__))
CATALOGUE = os.path.join(HERE, "..", "..", "resources", "VorpSL4700Meshwright.ini")
CHANGES = set(commands.DECODERS) | {wire.COMMIT, wire.FACTORY_RESET}


def sets(lan, after=0):
    """The set, commit and reset commands the router received, from log entry `after` on."""
    entries = datagramlog.read(lan.log_path)[after:]
    return [e for e in entries if e.kind == "cmd" and e.code in CHANGES]


def log_length(lan):
    return len(datagramlog.read(lan.log_path))


class PageRunner:
    def __init__(self, lan, binary, start_timeout=240, env=None):
        self.lan = lan
        self.extra_env = env or {}
        self.binary = binary
        self.start_timeout = start_timeout
        self.events = []
        self._lines = queue.Queue()
        self.process = None
        self.folder = None

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="mw-pages-")
        shutil.copy(CATALOGUE, self.folder)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.folder, LANG="en_US.UTF-8")
        env.update(self.extra_env)  # may put the program on a real X server
        self.errors = self.lan.path("program.err")
        with open(self.errors, "a", encoding="utf-8") as stderr:
            self.process = subprocess.Popen(
                ["ip", "netns", "exec", self.lan.env["PC_NS"], self.binary, self.folder], cwd=self.folder, env=env,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, text=True, bufsize=1)
        self.lan.pids.append(self.process.pid)
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def __exit__(self, *_):
        try:
            if self.process.poll() is None:
                self.process.stdin.write("quit\n")
                self.process.stdin.close()
                self.process.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired, ValueError):
            self.process.kill()
            self.process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.rstrip("\n").split("\t"))
        self._lines.put(None)

    def _next(self, deadline):
        try:
            fields = self._lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            return None
        if fields is None:
            raise AssertionError(f"the program ended ({self.process.poll()}): {testlan.read_text(self.errors)}; "
                                 f"events: {self.events[-10:]}")
        self.events.append(fields)
        return fields

    def wait_event(self, *prefix, timeout=60):
        """The first new event whose leading fields are prefix; fails after timeout seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            fields = self._next(deadline)
            if fields is not None and fields[:len(prefix)] == list(prefix):
                return fields
        raise AssertionError(f"no event {prefix} within {timeout} s; last events: {self.events[-10:]}")

    def seen(self, *prefix):
        """Whether an event with these leading fields has come (without waiting)."""
        return self.count(*prefix) > 0

    def count(self, *prefix):
        """How many events with these leading fields have come (without waiting)."""
        return sum(1 for fields in self.events if fields[:len(prefix)] == list(prefix))

    def wait_checked(self):
        """Waits for the end of the start-up check; returns the panel shown ("none" when all is well)."""
        return self.wait_event("checked", timeout=self.start_timeout)[1]

    def do(self, *commands):
        """Sends each command and waits for its "ok"; a refused command fails the test."""
        for command in commands:
            answer = self.try_do(command)
            if answer != "ok":
                raise AssertionError(f"{command!r}: {answer}")

    def try_do(self, command):
        """Sends one command; returns the program's answer ("ok" or "error ...")."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + 30
        while True:
            fields = self._next(deadline)
            if fields is None:
                raise AssertionError(f"no answer to {command!r}")
            if len(fields) == 2 and fields[1] == command:
                return fields[0]

    def apply(self, button):
        """Presses an Apply-like button, says OK to its confirmation and waits for the wait dialog to close."""
        self.answer("ok")
        self.do(f"click {button}")
        self.wait_event("closed", "WaitFrm")

    def answer(self, *answers):
        self.do("answer " + " ".join(answers))

    def get(self, name):
        self.do(f"get {name}")
        for fields in reversed(self.events):
            if fields[:2] == ["value", name]:
                return fields[2] if len(fields) > 2 else ""
        raise AssertionError(f"no value for {name}")

    def boxes(self):
        """(title, text, answer) of every message box shown so far."""
        return [tuple(fields[1:4]) for fields in self.events if fields[0] == "box"]

