"""Test harness: a private test LAN (scripts/netns) with the test router in "rt".

    with TestLan() as lan:
        lan.start_router("--silent")
        result = lan.client("discover")
        lan.silence(False)             # the router answers again from now on
        lan.reread_state(new_state)    # it takes this state (dict or file), keeping its administrator
        entries = lan.log_entries()    # a datagramlog.Entry per datagram received
    lan.assert_gone()   # no namespace, veth, process or file of the run is left

A third host beside the router (lan.add_other_host(), then lan.start_other_router(...)) runs a second
test router at 192.0.2.3, for tests of a host that poses as the router.

Helpers beside the router (lan.start_helper(...)) are started and confirmed the same way: up when
their ready file is there, their own error when they end before.

Tests exit with SKIP (77) when namespaces cannot be made here; ctest reports that as skipped.

Waits end on events (a ready file, a state the router reports); their deadlines are hang guards only,
with room for a machine many times slower than a quiet one.
"""

import itertools
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
NETNS = os.path.join(REPO, "scripts", "netns")
PYTHON = "/usr/bin/python3"
SKIP = 77
SIGNAL_TIMEOUT = 60.0
HELPER_START_TIMEOUT = 120.0
NETNS_TIMEOUT = 300
# Cases of one test that run side by side; tests/e2e/CMakeLists.txt sets it and gives ctest the same
# number (PROCESSORS), so that ctest -j counts every program a test runs.
CASES_AT_ONCE = int(os.environ.get("MW_E2E_CASES_AT_ONCE", "4"))

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, HERE)

import datagramlog  # noqa: E402


class Skip(Exception):
    pass


def process_running(pid):
    """True while pid is a live process (a zombie waiting for its parent counts as gone)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


_run_numbers = itertools.count()


def new_run_id():
    """A run id no other live test LAN has: this process's id (fixed width) and a count."""
    return f"{os.getpid():06x}{next(_run_numbers):x}"


def read_pid(path):
    try:
        with open(path, encoding="ascii") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


class TestLan:
    def __init__(self):
        self.run_id = new_run_id()
        self.env = {}
        self.router = None
        self.other_router = None
        self.pids = []  # every process of the run that must be gone afterwards

    def __enter__(self):
        if os.geteuid() != 0:
            raise Skip("network namespaces need root")
        try:
            up = subprocess.run([NETNS, "up", self.run_id], capture_output=True, text=True, timeout=NETNS_TIMEOUT)
        except BaseException:
            # up was killed half-way (a time limit, a signal to the test): what it made goes.
            subprocess.run([NETNS, "down", self.run_id], capture_output=True, timeout=NETNS_TIMEOUT)
            raise
        if up.returncode == SKIP:
            raise Skip(up.stderr.strip() or "network namespaces cannot be made here")
        if up.returncode != 0:
            subprocess.run([NETNS, "down", self.run_id], capture_output=True, timeout=NETNS_TIMEOUT)
            raise RuntimeError(f"scripts/netns up failed: {up.stderr.strip()}")
        self.env = dict(line.split("=", 1) for line in up.stdout.split())
        self.pids += [p for p in (read_pid(self.path("dnsmasq.pid")),
                                  read_pid(f"/run/dhclient.{self.env['PC_IF']}.pid")) if p]
        return self

    def __exit__(self, *_):
        self.stop_router()
        self.other_router = stop_process(self.other_router)
        subprocess.run([NETNS, "down", self.run_id], capture_output=True, timeout=NETNS_TIMEOUT)
        return False

    def path(self, name):
        return os.path.join(self.env["RUN_DIR"], name)

    @property
    def log_path(self):
        return self.path("router.log")

    @property
    def state_path(self):
        return self.path("state.json")

    @property
    def state_in_path(self):
        """The router's --state file: a copy in the run's folder, so reread_state can change it."""
        return self.path("state-in.json")

    def start_router(self, *options, state=None):
        """Starts the test router in "rt" with fresh log and state files; waits until it is ready.

        state is a state file (JSON) to start from; without one the router starts from its defaults."""
        self.stop_router()
        if os.path.exists(self.state_in_path):
            os.remove(self.state_in_path)
        self.write_state_in(state or {})
        self.router = self.launch_router(self.env["RT_NS"], self.env["RT_IP"], "", options, self.state_in_path)

    def write_state_in(self, state):
        """Puts state (a dict, or the path of a state file) where the router reads it, atomically."""
        temporary = self.state_in_path + ".tmp"
        if isinstance(state, dict):
            with open(temporary, "w", encoding="utf-8") as f:
                json.dump(state, f)
        else:
            shutil.copyfile(state, temporary)
        os.replace(temporary, self.state_in_path)

    def signal_router(self, signum, done):
        """Sends signum to the running router and waits until done(runtime section of its snapshot)."""
        pid = read_pid(self.path("router.ready"))
        assert self.router and self.router.poll() is None and pid, "the test router is not running"
        os.kill(pid, signum)
        deadline = time.monotonic() + SIGNAL_TIMEOUT
        while not done(self.state()["runtime"]):
            assert time.monotonic() < deadline, f"the test router did not take signal {signum}"
            time.sleep(0.02)

    def silence(self, on):
        """Makes the running router silent (no reply at all) or answering again; returns once it is."""
        if self.state()["runtime"]["silent"] != on:
            self.signal_router(signal.SIGUSR1, lambda runtime: runtime["silent"] == on)

    def stop_early_replies(self):
        """Stops the router's early status replies (--early-status); returns once they have stopped."""
        self.signal_router(signal.SIGUSR2, lambda runtime: runtime["early_stopped"])

    def reread_state(self, state):
        """Gives the running router a new state (a dict, or the path of a state file) and waits until it
        has read it; its administrator, event counts and firmware uploads stay."""
        reads = self.state()["runtime"]["state_reads"]
        self.write_state_in(state)
        self.signal_router(signal.SIGHUP, lambda runtime: runtime["state_reads"] > reads)
        error = self.state()["runtime"]["state_read_error"]
        assert not error, f"the test router could not read the state: {error}"

    def stop_router(self):
        self.router = stop_process(self.router)

    def add_other_host(self):
        """Adds the third host ("other", 192.0.2.3) on the router's side of the LAN."""
        done = subprocess.run([NETNS, "other-host", self.run_id], capture_output=True, text=True,
                              timeout=NETNS_TIMEOUT)
        if done.returncode != 0:
            raise RuntimeError(f"scripts/netns other-host failed: {done.stderr.strip()}")
        self.env.update(line.split("=", 1) for line in done.stdout.split())

    def start_other_router(self, *options, state=None):
        """Starts a second test router on the other host; its files are named "other-*"."""
        self.other_router = stop_process(self.other_router)
        self.other_router = self.launch_router(self.env["OTHER_NS"], self.env["OTHER_IP"], "other-", options,
                                               state)

    def launch_router(self, namespace, lan_ip, prefix, options, state):
        names = [prefix + name for name in ("router.log", "state.json")]
        for name in names:
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        log, state_out = (self.path(name) for name in names)
        command = [PYTHON, os.path.join(HERE, "testrouter.py"), "--lan-ip", lan_ip, "--log", log,
                   "--state-out", state_out, *options]
        if state:
            command += ["--state", state]
        return self.start_helper(namespace, command, prefix + "router", "test router")

    def start_helper(self, namespace, command, name, title):
        """Starts `command` in `namespace` with "--ready FILE" added, and returns its process once the
        file is there (the helper writes it, atomically, when it serves). Its stderr goes to NAME.err in
        the run's folder; when it ends before it is ready, or does not get ready at all, the error
        says so in the helper's own words."""
        ready, errors = self.path(name + ".ready"), self.path(name + ".err")
        if os.path.exists(ready):
            os.remove(ready)
        with open(errors, "w", encoding="utf-8") as stderr:
            process = subprocess.Popen(["ip", "netns", "exec", namespace, *command, "--ready", ready],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)
        self.pids.append(process.pid)  # ip netns exec runs the helper in this very process
        deadline = time.monotonic() + HELPER_START_TIMEOUT
        while not os.path.exists(ready):
            if process.poll() is not None:
                raise RuntimeError(f"{title} ended at start ({process.returncode}): {read_text(errors)}")
            if time.monotonic() > deadline:
                stop_process(process)
                raise RuntimeError(f"{title} was not ready after {HELPER_START_TIMEOUT:.0f} s: "
                                   f"{read_text(errors)}")
            time.sleep(0.02)
        return process

    def in_pc(self, *command, timeout=60):
        return subprocess.run(["ip", "netns", "exec", self.env["PC_NS"], *command], capture_output=True,
                              text=True, timeout=timeout)

    def client(self, action):
        done = self.in_pc(PYTHON, os.path.join(HERE, "client.py"), "--host-ip", self.env["PC_IP"], action)
        if done.returncode != 0:
            raise RuntimeError(f"client failed: {done.stderr}")
        return json.loads(done.stdout)

    def log(self):
        """The router's log: (source, token kind, code or None, payload bytes) per datagram, in order."""
        return [(e.source, e.kind, e.code, e.payload) for e in self.log_entries()]

    def log_entries(self):
        """The router's log decoded: a datagramlog.Entry per datagram, in order (set commands' fields)."""
        return datagramlog.read(self.log_path)

    def state(self):
        with open(self.state_path, encoding="utf-8") as f:
            return json.load(f)

    def dhcp_server(self, action):
        """Stops ("stop") or starts again ("start") the DHCP server in "rt"."""
        done = subprocess.run([NETNS, "dhcp-server", self.env["RUN_ID"], action], capture_output=True, text=True,
                              timeout=NETNS_TIMEOUT)
        if done.returncode != 0:
            raise RuntimeError(f"scripts/netns dhcp-server {action} failed: {done.stderr.strip()}")
        pid = read_pid(self.path("dnsmasq.pid"))
        if action == "start" and pid:
            self.pids.append(pid)

    def pc_address(self):
        """The IPv4 address "pc" holds now, or None."""
        shown = subprocess.run(["ip", "-n", self.env["PC_NS"], "-4", "-o", "addr", "show", "dev", self.env["PC_IF"]],
                               capture_output=True, text=True).stdout.split()
        return shown[shown.index("inet") + 1].split("/")[0] if "inet" in shown else None

    def pc_dhcp_client(self):
        """The id of the DHCP client that runs for "pc" (its pid file names a live dhclient), or None."""
        pid = read_pid(f"/run/dhclient.{self.env['PC_IF']}.pid")
        try:
            with open(f"/proc/{pid}/comm", encoding="ascii") as f:
                return pid if pid and f.read().strip() == "dhclient" and process_running(pid) else None
        except OSError:
            return None

    def make_pc_address_static(self, address):
        """Stops the DHCP client of "pc" (by its id) and gives the interface a fixed address."""
        pid = self.pc_dhcp_client()
        if pid:
            os.kill(pid, signal.SIGKILL)
            deadline = time.monotonic() + 5
            while process_running(pid) and time.monotonic() < deadline:
                time.sleep(0.05)
        for command in (["addr", "flush", "dev", self.env["PC_IF"]],
                        ["addr", "add", f"{address}/24", "dev", self.env["PC_IF"]]):
            subprocess.run(["ip", "-n", self.env["PC_NS"], *command], check=True, capture_output=True)

    def wait_until(self, condition, timeout, step=0.05):
        """Polls condition() until it holds or `timeout` seconds pass; its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(step)

    def assert_gone(self):
        names = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout
        links = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True).stdout
        for name in (self.env["PC_NS"], self.env["RT_NS"], f"mwot-{self.run_id}"):
            assert name not in names, f"namespace {name} is left"
        for name in (self.env["PC_IF"], self.env["RT_IF"]):
            assert name not in links, f"interface {name} is left"
        deadline = time.monotonic() + 5
        while any(process_running(p) for p in self.pids) and time.monotonic() < deadline:
            time.sleep(0.1)
        left = [p for p in self.pids if process_running(p)]
        assert not left, f"processes left: {left}"
        for path in (self.env["RUN_DIR"], f"/etc/netns/{self.env['PC_NS']}",
                     f"/run/dhclient.{self.env['PC_IF']}.pid",
                     f"/var/lib/dhcp/dhclient.{self.env['PC_IF']}.leases"):
            assert not os.path.exists(path), f"{path} is left"


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().strip() or "it said nothing"
    except OSError as e:
        return f"({e})"


def stop_process(process):
    """Ends a process we started, politely first; returns None for the caller to forget it."""
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return None


def run_cases(runner, cases):
    """Runs each (name, check) on a test LAN of its own, CASES_AT_ONCE side by side; check(lan) drives
    `runner`, the test's program. Prints one line per case and fails when any case failed."""
    if not os.access(runner, os.X_OK):
        raise Skip(f"runner not built: {runner!r}")
    if os.geteuid() != 0:
        raise Skip("network namespaces need root")
    failures = []
    lock = threading.Lock()
    waiting = list(reversed(cases))

    def run_case(name, check):
        try:
            with TestLan() as lan:
                check(lan)
            lan.assert_gone()
            outcome = f"ok   {name}"
        except Exception as e:  # noqa: BLE001 - every case reports, whatever went wrong
            outcome = f"FAIL {name}: {e}"
            failures.append(name)
        with lock:
            print(outcome, flush=True)

    def worker():
        while True:
            with lock:
                if not waiting:
                    return
                case = waiting.pop()
            run_case(*case)

    threads = [threading.Thread(target=worker) for _ in range(min(CASES_AT_ONCE, len(cases)))]
    for thread in threads:
        thread.start()
    try:
        for thread in threads:
            thread.join()
    except KeyboardInterrupt:
        # Stopped (ctest's time limit, Ctrl-C): no case starts any more; those running end and take
        # their test LANs down.
        with lock:
            waiting.clear()
        for thread in threads:
            thread.join()
        raise
    assert not failures, f"failed cases: {failures}"


def run(test):
    """Runs test() and turns the outcome into the exit code ctest expects; a signal still cleans up."""
    def interrupted(signum, _):
        raise KeyboardInterrupt(f"signal {signum}")

    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, interrupted)
    try:
        test()
    except Skip as e:
        print(f"SKIP: {e}")
        return SKIP
    except AssertionError as e:
        print(f"FAIL: {e}")
        return 1
    except KeyboardInterrupt as e:
        print(f"INTERRUPTED ({e}); the test LAN was taken down")
        return 1
    print("PASS")
    return 0


def main(test):
    sys.exit(run(test))
