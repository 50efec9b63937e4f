#!/usr/bin/python3
"""The program's connection monitor against the test router, one test LAN per case, cases side by side.

The runner (argv[1]) builds the real main window inside the "pc" namespace and prints what the user
would see whenever it changes; the router's log says what the program sent.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import testlan  # noqa: E402
import wire  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
CATALOGUE = os.path.join(HERE, "..", "..", "resources", "VorpSL4700Meshwright.ini")
ADMIN_ELSEWHERE = "192.0.2.250"
RUN_QUERIES = [wire.QUERY_STATUS, 33, 12, 16, 18, 17, 15, 19]


def parse_state(line):
    time, rest = line.split(" ", 1)
    if rest.startswith("pressed"):
        return float(time), {"pressed": rest.split()[1]}
    return float(time), dict(item.split("=", 1) for item in rest.split())


def run_program(lan, seconds, press_ok=False):
    """Runs the program in "pc" for `seconds`; returns its observations as (time, {key: value}) pairs."""
    folder = tempfile.mkdtemp(prefix="mw-monitor-")
    try:
        shutil.copy(CATALOGUE, folder)
        command = [RUNNER, str(seconds), folder] + (["press-ok"] if press_ok else [])
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
        done = subprocess.run(["ip", "netns", "exec", lan.env["PC_NS"], *command], cwd=folder, env=env,
                                      capture_output=True, text=True, timeout=seconds + 60)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    assert done.returncode == 0, f"runner failed ({done.returncode}): {done.stderr}"
    return [parse_state(line) for line in done.stdout.splitlines()]


class Program:
    """The program in "pc" in the background, catching the session's end signals; its observations
    are collected as they come."""

    def __init__(self, lan, seconds):
        self.folder = tempfile.mkdtemp(prefix="mw-monitor-")
        shutil.copy(CATALOGUE, self.folder)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.folder)
        self.process = subprocess.Popen(
            ["ip", "netns", "exec", lan.env["PC_NS"], RUNNER, str(seconds), self.folder, "signals"],
            cwd=self.folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lan.pids.append(self.process.pid)  # ip netns exec runs the runner in its own process
        self.states = []
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.states.append(parse_state(line))

    def end(self, timeout):
        """Waits for the program's end; its exit status, or None when it did not end in time."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join()
        shutil.rmtree(self.folder, ignore_errors=True)


def commands(lan):
    return [code for _, kind, code, _ in lan.log() if kind == "cmd"]


def first_end_state(states):
    """The first state after the start-up check has ended."""
    for time, state in states:
        if state.get("run") == "idle" and state.get("panel") != "checking":
            return time, state
    raise AssertionError(f"the start-up check never ended: {states}")


def ended_happily(states):
    time, state = first_end_state(states)
    assert (state["tray"], state["panel"], state["poll"]) == ("3", "none", "5000"), state
    assert states[-1][1].get("tray") == "3", f"the router was lost later: {states}"
    return time, state


def believed(states, key):
    return {state[key] for _, state in states if key in state}


def other_host_answering_unprompted(lan):
    """A second host answers discovery by itself, often and at once; the real router is slower."""
    lan.add_other_host()
    other_state = lan.path("other-state-in.json")
    with open(other_state, "w", encoding="utf-8") as f:
        json.dump({"wireless": {"SSID": "Other"}}, f)
    lan.start_other_router("--unprompted-discover", "50", state=other_state)
    lan.start_router("--delay", "300")
    states = run_program(lan, 30)
    ended_happily(states)
    assert believed(states, "lan") <= {"0.0.0.0", lan.env["RT_IP"]}, believed(states, "lan")
    assert "Other" not in believed(states, "ssid"), states


def status_naming_another_lan_ip(lan):
    """Before each status reply the router's address sends one that moves the router elsewhere."""
    lan.start_router("--forged-status", "192.0.2.66")
    states = run_program(lan, 30)
    ended_happily(states)
    assert believed(states, "lan") <= {"0.0.0.0", lan.env["RT_IP"]}, believed(states, "lan")
    assert "Forged" not in believed(states, "ssid"), states
    assert "Skylantern" in believed(states, "ssid"), states


def replies_before_their_query(lan):
    """Status replies arrive from the router's address from discovery on, before any query."""
    lan.start_router("--early-status")
    states = run_program(lan, 30)
    ended_happily(states)
    assert "Early" not in believed(states, "ssid"), states
    assert "Skylantern" in believed(states, "ssid"), states


def start_up_happy_path(lan):
    lan.start_router()
    states = run_program(lan, 30)
    time, state = first_end_state(states)
    assert (state["tray"], state["window"], state["panel"], state["poll"]) == ("3", "hidden", "none", "5000"), state
    assert time < 25, f"end state after {time} s"
    sent = commands(lan)
    assert sent.count(wire.DISCOVER) == 1, sent
    queries = [code for code in sent if code in RUN_QUERIES][:len(RUN_QUERIES)]
    assert queries == RUN_QUERIES, sent
    assert sent.index(118) > sent.index(18), "the URL lists are asked for after the parental rules"
    # The poll asks for the status every 10 s; the run asked for nothing twice.
    assert sent.count(wire.QUERY_STATUS) >= 2, sent


def router_silent(lan):
    lan.start_router("--silent")
    states = run_program(lan, 100, press_ok=True)
    _, state = first_end_state(states)
    assert (state["panel"], state["tray"], state["window"], state["poll"]) == ("router-fail", "5", "shown", "off"), state
    assert any(s.get("pressed") == "BtnRouterFailOK" for _, s in states), states
    # After OK the program searches again and again: a run, 3 s of rest, the next run.
    starts = [t for (t, s), (_, before) in zip(states[1:], states) if s.get("run") == "running" and
              before.get("run") != "running"]
    ends = [t for (t, s), (_, before) in zip(states[1:], states) if s.get("run") == "idle" and
            before.get("run") == "running"]
    assert len(starts) >= 2 and len(ends) >= 2, states
    # The first sample may come before the start-up check began; the rest is the pause after a run.
    rest = min([t for t in starts if t > ends[1]], default=float("inf")) - ends[1]
    assert 2.5 <= rest <= 4.5, f"rest between runs {rest} s: {states}"
    assert commands(lan).count(wire.DISCOVER) >= 5 * 3, "each run's probe asks five times"


def router_goes_silent(lan):
    lan.start_router("--silent-after", "20")
    states = run_program(lan, 110)
    time, state = first_end_state(states)
    assert state["tray"] == "3", state
    lost = [t for t, s in states if s.get("tray") == "5"]
    assert lost, f"the router was never declared lost: {states}"
    # The router stops about 5 s after the start-up check; then six check phases of 10 s without a
    # status reply (the first may start up to 10 s late), then the lost procedure.
    assert 55 <= lost[0] - time <= 80, f"lost {lost[0] - time} s after the start-up check"
    sent = commands(lan)
    second_discover = [i for i, code in enumerate(sent) if code == wire.DISCOVER][1]
    unanswered = sent[:second_discover].count(wire.QUERY_STATUS) - 2  # the run's and the first poll's
    assert unanswered >= 5, sent


def administrator_elsewhere(lan):
    lan.start_router("--admin-other", ADMIN_ELSEWHERE)
    states = run_program(lan, 25)
    _, state = first_end_state(states)
    assert (state["panel"], state["admin"], state["buttons"], state["window"], state["tray"]) == \
        ("not-admin", ADMIN_ELSEWHERE, "off", "shown", "3"), state


def internet_down(lan):
    lan.start_router("--internet-down")
    states = run_program(lan, 25)
    _, state = first_end_state(states)
    assert (state["panel"], state["tray"], state["window"], state["poll"]) == ("internet-fail", "4", "shown", "off"), \
        state


def static_address(lan):
    # Nothing can cycle a fixed address: the router's answer to the ping finds it at start-up.
    lan.make_pc_address_static("192.0.2.50")
    lan.start_router()
    states = run_program(lan, 30)
    _, state = first_end_state(states)
    assert (state["tray"], state["window"], state["panel"], state["poll"]) == ("3", "hidden", "none", "5000"), state


def sigint_releases_the_administrator_role(lan):
    lan.start_router()
    program = Program(lan, 60)
    try:
        assert lan.wait_until(lambda: any(s.get("tray") == "3" and s.get("run") == "idle" for _, s in program.states),
                              30), program.states
        program.process.send_signal(signal.SIGINT)
        assert program.end(10) == 0, "Ctrl-C ends the program as the end of the session does"
    finally:
        program.close()
    assert wire.RELEASE_ADMIN in commands(lan), commands(lan)


def sigterm_during_a_renewal_with_a_silent_dhcp_server(lan):
    lan.start_router()
    lan.dhcp_server("stop")
    program = Program(lan, 90)
    try:
        assert lan.wait_until(lambda: lan.pc_address() is None, 20), "the lease was never released"
        time.sleep(1)  # the program now waits for an address that does not come
        asked = time.monotonic()
        program.process.send_signal(signal.SIGTERM)
        status = program.end(15)
        took = time.monotonic() - asked
    finally:
        program.close()
    assert status == 0 and took < 3, f"exit {status} after {took:.1f} s"
    assert lan.pc_dhcp_client(), "the DHCP client runs on after the program"
    lan.dhcp_server("start")
    address = lan.wait_until(lan.pc_address, 60, step=0.2)
    assert address and address.startswith("192.0.2."), "the address never came back"


def killed_right_after_the_release(lan):
    lan.start_router()

    def dnsmasq_log():
        with open(lan.path("dnsmasq.log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    program = Program(lan, 60)
    try:
        assert lan.wait_until(lambda: "DHCPRELEASE" in dnsmasq_log(), 20, step=0.01), "the lease was never released"
        program.process.kill()
        program.end(5)
    finally:
        program.close()
    assert lan.wait_until(lan.pc_dhcp_client, 10), "the DHCP client runs on after the program"
    # A lease is handed out again after the release, and "pc" holds it.
    assert lan.wait_until(lambda: "DHCPACK" in dnsmasq_log().rsplit("DHCPRELEASE", 1)[1], 30, step=0.2), \
        "the lease never came back"
    address = lan.wait_until(lan.pc_address, 10, step=0.2)
    assert address and address.startswith("192.0.2."), "the address never came back"


CASES = [
    ("start-up happy path", start_up_happy_path),
    ("router silent", router_silent),
    ("router goes silent after start", router_goes_silent),
    ("administrator elsewhere", administrator_elsewhere),
    ("Internet down", internet_down),
    ("another host answers discovery unprompted", other_host_answering_unprompted),
    ("a status reply naming another LanIP", status_naming_another_lan_ip),
    ("replies before their query", replies_before_their_query),
    ("static address", static_address),
    ("SIGINT releases the administrator role", sigint_releases_the_administrator_role),
    ("SIGTERM during a renewal with a silent DHCP server", sigterm_during_a_renewal_with_a_silent_dhcp_server),
    ("killed right after the release", killed_right_after_the_release),
]


def test():
    if not os.access(RUNNER, os.X_OK):
        raise testlan.Skip(f"runner not built: {RUNNER!r}")
    testlan.run_cases(CASES)


if __name__ == "__main__":
    testlan.main(test)
