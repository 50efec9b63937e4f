#!/usr/bin/python3
"""Profiles end to end: the whole program in "pc" driven like a user (argv[1] is tests/e2e/PageRunner),
the test router in "rt". A profile saved from the router's state and loaded after the router was
changed sends the groups in their order and puts the router back; a cut profile, or one holding a
value the pages refuse, sends nothing; the history dialog's Load does what the page's Load does. One test LAN per case, cases side by side."""

import copy
import json
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import pagerunner  # noqa: E402
from pagerunner import log_length, sets  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
STATE = os.path.join(HERE, "router", "state-test.json")
ADMINISTRATION_PAGE = 5
LOAD_ORDER = [wire.SET_BASIC_SETTINGS, wire.SET_WIRELESS, wire.SET_PARENTAL_CONTROL, wire.SET_PARENTAL_URLS,
              wire.SET_MAC_ACCESS, wire.SET_PORT_FORWARDING, wire.SET_REMOTE_ACCESS, wire.COMMIT]
# The router's settings a profile carries.
SECTIONS = ("status", "wireless", "remote_access", "mac_access", "port_forwarding", "parental")


def english(key):
    with open(pagerunner.CATALOGUE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("[") and not line.startswith("[English]"):
                break
            if line.startswith(key + "="):
                return line[len(key) + 1:].rstrip("\r\n")
    raise AssertionError(f"no English text for {key}")


def settings(lan):
    """The router's settings as a profile holds them: the basic settings command sends an address
    not set as 1.1.1.1, which the router keeps, and MAC addresses in the program's upper case."""
    state = lan.state()
    current = {section: copy.deepcopy(state[section]) for section in SECTIONS}
    status = current["status"]
    for key in ("WanIP", "WanNetmask", "WanGateway", "WanDNS1", "LanIP", "LanNetmask"):
        if status.get(key) == "1.1.1.1":
            status[key] = ""
    for key in ("LanMAC", "WanMAC"):
        status[key] = status.get(key, "").upper()
    return current


def changed_state():
    """The test state with every group of the profile changed."""
    with open(STATE, encoding="utf-8") as f:
        state = json.load(f)
    changed = copy.deepcopy(state)
    changed["status"]["PasswordHint"] = "another hint"
    changed["wireless"].update({"SSID": "Moved Elsewhere", "ChannelNo": 3, "WirelessSecurity": 1})
    changed["remote_access"].update({"RemoteAccess": False, "UPnP": True})
    changed["mac_access"] = {"MACAccessControl": 1, "MACList": ["00:16:3E:00:00:09"]}
    changed["port_forwarding"].update({"PortForwarding": [], "DMZ": False})
    changed["parental"] = {"ParentalControl": False, "ScheduleList": [], "URLs": []}
    return changed


def save_then_change_router(lan, program, path):
    """Saves a profile of the router's state to path, then changes every group of that state on the
    router; returns the settings saved."""
    saved = settings(lan)
    program.do(f"page {ADMINISTRATION_PAGE}", f"file {path}", "click BtnSaveConfig")
    program.wait_event("file", "save")
    deadline = time.monotonic() + 30
    while not os.path.exists(path):
        assert time.monotonic() < deadline, "the profile was not written"
        time.sleep(0.1)
    assert os.stat(path).st_mode & 0o777 == 0o600, "a profile holds the password: owner only"
    lan.reread_state(changed_state())
    assert settings(lan) != saved
    return saved


def assert_loaded(lan, program, mark, saved):
    program.wait_event("closed", "WaitFrm")
    box = program.wait_event("box")
    assert box[2] == english("_MSGConfigApplied"), box
    sent = [e.code for e in sets(lan, mark)]
    assert sent == LOAD_ORDER, sent
    now = settings(lan)
    assert now == saved, {s: (now[s], saved[s]) for s in SECTIONS if now[s] != saved[s]}


def save_change_load(lan):
    lan.start_router(state=STATE)
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        profile = os.path.join(program.folder, "lab.pro")
        saved = save_then_change_router(lan, program, profile)

        mark = log_length(lan)
        program.do(f"file {profile}", "click BtnLoadConfig")
        assert_loaded(lan, program, mark, saved)

        # A cut profile, one with a channel the page does not offer and one that would move the
        # router to its loopback address: a message, and nothing reaches the router.
        with open(profile, "rb") as f:
            data = f.read()
        assert b"\nChannelNo: 11\n" in data and b"\nLanIP: 192.0.2.1\n" in data, data
        refused = {"cut.pro": data[:len(data) // 2],
                   "channel 99.pro": data.replace(b"\nChannelNo: 11\n", b"\nChannelNo: 99\n"),
                   "loopback.pro": data.replace(b"\nLanIP: 192.0.2.1\n", b"\nLanIP: 127.0.0.1\n")}
        for name, content in refused.items():
            path = os.path.join(program.folder, name)
            with open(path, "wb") as f:
                f.write(content)
            mark = log_length(lan)
            program.do(f"file {path}", "click BtnLoadConfig")
            box = program.wait_event("box")
            assert box[2] == english("_ErrConfigLoadFail"), (name, box)
            time.sleep(1)
            assert sets(lan, mark) == [], f"{name} sends nothing"


def history_load(lan):
    lan.start_router(state=STATE)
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        profile = os.path.join(program.folder, "from history.pro")
        saved = save_then_change_router(lan, program, profile)

        program.do("click BtnLoadConfigHistory")
        program.wait_event("modal", "ConfigHistoryFrm")
        assert program.get("LVConfigHistory") == f"from history.pro|{profile}"
        program.do("select LVConfigHistory 0")
        assert program.get("LblSSIDValue") == "Lantern Lab"
        mark = log_length(lan)
        program.answer("ok")
        program.do("click BtnCFGLoad")
        assert_loaded(lan, program, mark, saved)
        program.wait_event("closed", "ConfigHistoryFrm")


CASES = [
    ("save, change the router, load; a cut profile", save_change_load),
    ("load from the history dialog", history_load),
]


def test():
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
