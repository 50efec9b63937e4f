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
# Hang guards: what a wait may take at most, with room for a machine many times slower than a quiet
# one. A wait ends as soon as its event has come.
GUARD = 240
EXIT_GUARD = 60
CONTROL_PORT_HEX = f":{wire.CONTROL_PORT:04X}"


def parse_state(line):
    time, rest = line.strip().split(" ", 1)
    if rest.startswith("pressed"):
        return float(time), {"pressed": rest.split()[1]}
    if rest == "held":
        return float(time), {"held": "1"}
    return float(time), dict(item.split("=", 1) for item in rest.split())


class Program:
    """The program in "pc" in the background; its observations (time, {key: value}) are collected as
    they come, each with the moment it arrived here (time.monotonic()) in `arrived`. It runs until
    quit() or the end of the hang guard."""

    def __init__(self, lan, *options):
        self.folder = tempfile.mkdtemp(prefix="mw-monitor-")
        shutil.copy(CATALOGUE, self.folder)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.folder)
        self.process = subprocess.Popen(
            ["ip", "netns", "exec", lan.env["PC_NS"], RUNNER, str(GUARD + 60), self.folder, *options],
            cwd=self.folder, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            text=True)
        lan.pids.append(self.process.pid)  # ip netns exec runs the runner in its own process
        self.states = []
        self.arrived = []
        self.errors = ""
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read)
        self.reader.start()
        self.error_reader = threading.Thread(target=self._read_errors)
        self.error_reader.start()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
        return False

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.states.append(parse_state(line))
                self.arrived.append(time.monotonic())
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def _read_errors(self):
        self.errors = self.process.stderr.read()

    def wait_for(self, condition, what, timeout=GUARD):
        """Waits until condition(states) holds (checked on every observation, and at least every 0.2 s
        for conditions on the router's side); returns its value."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                value = condition(self.states)
                if value:
                    return value
                assert self.reader.is_alive(), \
                    f"the program ended ({self.process.poll()}) before {what}: {self.errors} {self.states}"
                assert time.monotonic() < deadline, f"no {what} within {timeout} s: {self.states}"
                self.changed.wait(0.2)

    def tell(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def end(self, timeout):
        """Waits for the program's end; its exit status, or None when it did not end in time."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def quit(self):
        """Ends the session as the program's own end does; fails unless the program exits with 0."""
        self.tell("quit")
        status = self.end(EXIT_GUARD)
        self.reader.join()
        self.error_reader.join()
        assert status == 0, f"runner failed ({status}): {self.errors}"

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join()
        self.error_reader.join()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)


def run_program(lan, until, *options, what="the states looked for"):
    """Runs the program in "pc" until until(lan, states) holds; returns its observations."""
    with Program(lan, *options) as program:
        program.wait_for(lambda states: until(lan, states), what)
        program.quit()
        return program.states


def commands(lan):
    return [code for _, kind, code, _ in lan.log() if kind == "cmd"]


def end_state_index(states):
    """The index of the first state after the start-up check has ended, or None."""
    for i, (_, state) in enumerate(states):
        if state.get("run") == "idle" and state.get("panel") not in ("checking", None):
            return i
    return None


def first_end_state(states):
    """The first state after the start-up check has ended."""
    i = end_state_index(states)
    assert i is not None, f"the start-up check never ended: {states}"
    return states[i]


def start_up_check_ended(_lan, states):
    return end_state_index(states) is not None


def polled_after_the_check(polls=2):
    """A condition: the start-up check has ended and the poll has asked for the status `polls` more
    times since, so what follows the end state has been seen too."""
    asked_at_end = []

    def condition(lan, states):
        if end_state_index(states) is None:
            return False
        asked = commands(lan).count(wire.QUERY_STATUS)
        if not asked_at_end:
            asked_at_end.append(asked)
        return asked >= asked_at_end[0] + polls
    return condition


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
    states = run_program(lan, polled_after_the_check())
    ended_happily(states)
    assert believed(states, "lan") <= {"0.0.0.0", lan.env["RT_IP"]}, believed(states, "lan")
    assert "Other" not in believed(states, "ssid"), states


def status_naming_another_lan_ip(lan):
    """Before each status reply the router's address sends one that moves the router elsewhere."""
    lan.start_router("--forged-status", "192.0.2.66")
    states = run_program(lan, polled_after_the_check())
    ended_happily(states)
    assert believed(states, "lan") <= {"0.0.0.0", lan.env["RT_IP"]}, believed(states, "lan")
    assert "Forged" not in believed(states, "ssid"), states
    assert "Skylantern" in believed(states, "ssid"), states


def udp_datagrams_read(program):
    """UDP datagrams that programs in "pc" have read so far (the kernel's count for the namespace)."""
    with open(f"/proc/{program.process.pid}/net/snmp", encoding="ascii") as f:
        udp = [line.split() for line in f if line.startswith("Udp:")]
    return int(udp[1][udp[0].index("InDatagrams")])


def control_port_queue(program):
    """Bytes waiting unread on the sockets of "pc" bound to the control port."""
    with open(f"/proc/{program.process.pid}/net/udp", encoding="ascii") as f:
        rows = [line.split() for line in f][1:]
    return sum(int(row[4].split(":")[1], 16) for row in rows if row[1].endswith(CONTROL_PORT_HEX))


def replies_before_their_query(lan):
    """Status replies come from the router's address while the program's reply listener is up and
    before it has asked anything; none of them is taken as the answer."""
    lan.start_router("--early-status")
    with Program(lan, "hold-queries") as program:
        # The program stands still between its listener's start and its first query.
        program.wait_for(lambda states: any("held" in state for _, state in states), "the listener's start")
        read_before = udp_datagrams_read(program)
        program.wait_for(lambda _: udp_datagrams_read(program) >= read_before + 3,
                         "early replies read by the listener")
        lan.stop_early_replies()
        program.wait_for(lambda _: control_port_queue(program) == 0, "the last early reply read")
        program.tell("go")
        ended = polled_after_the_check()
        program.wait_for(lambda states: ended(lan, states), "the end of the check")
        program.quit()
        states = program.states
    ended_happily(states)
    assert "Early" not in believed(states, "ssid"), states
    assert "Skylantern" in believed(states, "ssid"), states


def start_up_happy_path(lan):
    lan.start_router()
    # The poll asks for the status every 10 s; the run asked for nothing twice.
    states = run_program(lan, polled_after_the_check(polls=1))
    time, state = first_end_state(states)
    assert (state["tray"], state["window"], state["panel"], state["poll"]) == ("3", "hidden", "none", "5000"), state
    sent = commands(lan)
    assert sent.count(wire.DISCOVER) == 1, sent
    queries = [code for code in sent if code in RUN_QUERIES][:len(RUN_QUERIES)]
    assert queries == RUN_QUERIES, sent
    assert sent.index(118) > sent.index(18), "the URL lists are asked for after the parental rules"
    assert sent.count(wire.QUERY_STATUS) >= 2, sent


def run_starts_and_ends(states):
    starts = [t for (t, s), (_, before) in zip(states[1:], states) if s.get("run") == "running" and
              before.get("run") != "running"]
    ends = [t for (t, s), (_, before) in zip(states[1:], states) if s.get("run") == "idle" and
            before.get("run") == "running"]
    return starts, ends


def searched_again_after_ok(lan, states):
    """OK was pressed, two runs have ended and the one after the second has started, and the probes
    have asked five times in each of three runs."""
    starts, ends = run_starts_and_ends(states)
    return (any(s.get("pressed") == "BtnRouterFailOK" for _, s in states) and len(ends) >= 2 and
            any(t > ends[1] for t in starts) and commands(lan).count(wire.DISCOVER) >= 5 * 3)


def router_silent(lan):
    lan.start_router("--silent")
    states = run_program(lan, searched_again_after_ok, "press-ok")
    _, state = first_end_state(states)
    assert (state["panel"], state["tray"], state["window"], state["poll"]) == ("router-fail", "5", "shown", "off"), state
    # After OK the program searches again and again: a run, 3 s of rest, the next run.
    starts, ends = run_starts_and_ends(states)
    # The first sample may come before the start-up check began; the rest is the pause after a run.
    rest = min(t for t in starts if t > ends[1]) - ends[1]
    assert 2.5 <= rest <= 4.5, f"rest between runs {rest} s: {states}"
    assert commands(lan).count(wire.DISCOVER) >= 5 * 3, "each run's probe asks five times"


def router_goes_silent(lan):
    lan.start_router()
    with Program(lan) as program:
        program.wait_for(lambda states: end_state_index(states) is not None, "the end of the start-up check")
        _, state = first_end_state(program.states)
        assert state["tray"] == "3", state
        silenced_at = time.time()
        lan.silence(True)
        silenced = time.monotonic()
        program.wait_for(lambda states: any(s.get("tray") == "5" for _, s in states), "the router declared lost")
        lost = next(at for at, (_, s) in zip(program.arrived, program.states) if s.get("tray") == "5")
        program.wait_for(lambda _: commands(lan).count(wire.DISCOVER) >= 2, "the search after the loss")
        program.quit()
    # Six check phases of 10 s without a status reply (the first may start up to 10 s late), then the
    # lost procedure.
    assert 50 <= lost - silenced <= 75, f"lost {lost - silenced:.1f} s after the router fell silent"
    entries = lan.log_entries()
    second_discover = [i for i, e in enumerate(entries) if e.kind == "cmd" and e.code == wire.DISCOVER][1]
    unanswered = [e for e in entries[:second_discover]
                  if e.kind == "cmd" and e.code == wire.QUERY_STATUS and e.time >= silenced_at]
    assert len(unanswered) >= 5, entries


def administrator_elsewhere(lan):
    lan.start_router("--admin-other", ADMIN_ELSEWHERE)
    states = run_program(lan, start_up_check_ended)
    _, state = first_end_state(states)
    assert (state["panel"], state["admin"], state["buttons"], state["window"], state["tray"]) == \
        ("not-admin", ADMIN_ELSEWHERE, "off", "shown", "3"), state


def internet_down(lan):
    lan.start_router("--internet-down")
    states = run_program(lan, start_up_check_ended)
    _, state = first_end_state(states)
    assert (state["panel"], state["tray"], state["window"], state["poll"]) == ("internet-fail", "4", "shown", "off"), \
        state


def static_address(lan):
    # Nothing can cycle a fixed address: the router's answer to the ping finds it at start-up.
    lan.make_pc_address_static("192.0.2.50")
    lan.start_router()
    states = run_program(lan, start_up_check_ended)
    _, state = first_end_state(states)
    assert (state["tray"], state["window"], state["panel"], state["poll"]) == ("3", "hidden", "none", "5000"), state


def sigint_releases_the_administrator_role(lan):
    lan.start_router()
    with Program(lan, "signals") as program:
        program.wait_for(lambda states: any(s.get("tray") == "3" and s.get("run") == "idle" for _, s in states),
                         "the router found")
        program.process.send_signal(signal.SIGINT)
        assert program.end(EXIT_GUARD) == 0, "Ctrl-C ends the program as the end of the session does"
    assert wire.RELEASE_ADMIN in commands(lan), commands(lan)


def sigterm_during_a_renewal_with_a_silent_dhcp_server(lan):
    lan.start_router()
    lan.dhcp_server("stop")
    with Program(lan, "signals") as program:
        assert lan.wait_until(lambda: lan.pc_address() is None, GUARD), "the lease was never released"
        time.sleep(1)  # the program now waits for an address that does not come
        asked = time.monotonic()
        program.process.send_signal(signal.SIGTERM)
        status = program.end(EXIT_GUARD)
        took = time.monotonic() - asked
    assert status == 0 and took < 3, f"exit {status} after {took:.1f} s"
    assert lan.pc_dhcp_client(), "the DHCP client runs on after the program"
    lan.dhcp_server("start")
    address = lan.wait_until(lan.pc_address, GUARD, step=0.2)
    assert address and address.startswith("192.0.2."), "the address never came back"


def killed_right_after_the_release(lan):
    lan.start_router()

    def dnsmasq_log():
        with open(lan.path("dnsmasq.log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    with Program(lan, "signals") as program:
        assert lan.wait_until(lambda: "DHCPRELEASE" in dnsmasq_log(), GUARD, step=0.01), "the lease was never released"
        program.process.kill()
        program.end(EXIT_GUARD)
    assert lan.wait_until(lan.pc_dhcp_client, GUARD), "the DHCP client runs on after the program"
    # A lease is handed out again after the release, and "pc" holds it.
    assert lan.wait_until(lambda: "DHCPACK" in dnsmasq_log().rsplit("DHCPRELEASE", 1)[1], GUARD, step=0.2), \
        "the lease never came back"
    address = lan.wait_until(lan.pc_address, GUARD, step=0.2)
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
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
