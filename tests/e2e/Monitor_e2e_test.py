#!/usr/bin/python3
"""The program's connection monitor against the test router, one test LAN per case, cases side by side.

The runner (argv[1]) builds the real main window inside the "pc" namespace and prints what the user
would see whenever it changes; the router's log says what the program sent.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import testlan  # noqa: E402
import wire  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
CATALOGUE = os.path.join(HERE, "..", "..", "resources", "VorpSL4700Meshwright.ini")
ADMIN_ELSEWHERE = "192.0.2.250"
RUN_QUERIES = [wire.QUERY_STATUS, 33, 12, 16, 18, 17, 15, 19]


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
    states = []
    for line in done.stdout.splitlines():
        time, rest = line.split(" ", 1)
        if rest.startswith("pressed"):
            states.append((float(time), {"pressed": rest.split()[1]}))
        else:
            states.append((float(time), dict(item.split("=", 1) for item in rest.split())))
    return states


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


CASES = [
    ("start-up happy path", start_up_happy_path),
    ("router silent", router_silent),
    ("router goes silent after start", router_goes_silent),
    ("administrator elsewhere", administrator_elsewhere),
    ("Internet down", internet_down),
    ("another host answers discovery unprompted", other_host_answering_unprompted),
    ("a status reply naming another LanIP", status_naming_another_lan_ip),
    ("replies before their query", replies_before_their_query),
]


def test():
    if not os.access(RUNNER, os.X_OK):
        raise testlan.Skip(f"runner not built: {RUNNER!r}")
    failures = []
    lock = threading.Lock()

    def run_case(name, check):
        try:
            with testlan.TestLan() as lan:
                check(lan)
            lan.assert_gone()
            outcome = f"ok   {name}"
        except Exception as e:  # noqa: BLE001 - every case reports, whatever went wrong
            outcome = f"FAIL {name}: {e}"
            failures.append(name)
        with lock:
            print(outcome, flush=True)

    if os.geteuid() != 0:
        raise testlan.Skip("network namespaces need root")
    threads = [threading.Thread(target=run_case, args=case) for case in CASES]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not failures, f"failed cases: {failures}"


if __name__ == "__main__":
    testlan.main(test)
