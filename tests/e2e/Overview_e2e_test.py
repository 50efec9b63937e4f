#!/usr/bin/python3
"""The My Network Overview page's refresh, end to end: the whole program in "pc" driven like a user
(argv[1] is tests/e2e/PageRunner), the test router in "rt". One test LAN per case, cases side by side."""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import datagramlog  # noqa: E402
import pagerunner  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
REFRESH = "ImageNetworkViewRefreshSelected"
REFRESH_FAIL = "The router cannot be reached. Please check your connection and try again."
DIAGNOSTICS_PAGE = "6"

LAPTOP = {"HostName": "laptop", "MAC": "00:16:3E:00:00:01", "IP": "192.0.2.10", "Media": 1}
TABLET = {"HostName": "tablet", "MAC": "00:16:3E:00:00:02", "IP": "192.0.2.11", "Media": 2}


def commands_since(lan, mark):
    return datagramlog.codes(datagramlog.read(lan.log_path)[mark:], "cmd")


def wait_for_answer(program, command, timeout):
    """Sends command until the program takes it (a disabled tree refuses it)."""
    deadline = time.monotonic() + timeout
    while (answer := program.try_do(command)) != "ok":
        assert time.monotonic() < deadline, f"{command!r}: {answer}"
        time.sleep(0.2)


def new_client_appears(lan):
    lan.start_router(state={"clients": {"ClientList": [LAPTOP]}})
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 0")
        assert program.get("TreeViewNetwork") == "Vorp Skylantern 4700;>laptop"
        lan.reread_state({"clients": {"ClientList": [LAPTOP, TABLET], "ReservedMACs": [TABLET["MAC"]],
                                      "ReservedIPs": [TABLET["IP"]]}})
        mark = pagerunner.log_length(lan)
        started = time.monotonic()
        program.do(f"click {REFRESH}")
        wait_for_answer(program, "node TreeViewNetwork 0/1", timeout=10)
        took = time.monotonic() - started
        sent = commands_since(lan, mark)
        assert sorted(sent) == [wire.QUERY_STATUS, wire.QUERY_CLIENTS], sent
        assert 2.5 < took < 6, f"the refresh ended after {took:.1f} s"
        assert program.get("TreeViewNetwork") == "Vorp Skylantern 4700;>laptop;>tablet"
        assert program.get("LblHostNameValue") == "tablet"
        assert program.get("LblHostIPValue") == "192.0.2.11 (Reserved)"
        assert program.get("LblHostMACValue") == TABLET["MAC"]
        assert program.get("LblHostMediaTypeValue") == "Wireless"
        assert program.get("PageControl1") == "0"
        program.do("node TreeViewNetwork 0")
        assert program.get("LblRTMACValue") == "00:90:4c:60:00:02", "the router's Internet port"


def silent_router(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 0")
        lan.silence(True)
        mark = pagerunner.log_length(lan)
        program.do(f"click {REFRESH}")
        box = program.wait_event("box", timeout=25)
        assert box[2] == REFRESH_FAIL, box
        sent = commands_since(lan, mark)
        assert sorted(sent) == [wire.QUERY_STATUS] * 5 + [wire.QUERY_CLIENTS] * 5, sent
        assert program.get("PageControl1") == DIAGNOSTICS_PAGE
        assert program.get("LblRTLanIPValue") == ""
        # The next poll tick finds the router lost and a new check run searches for it.
        program.wait_event("lost", timeout=10)
        lan.wait_until(lambda: wire.DISCOVER in commands_since(lan, mark), timeout=30)


CASES = [
    ("a client added at run time appears after Refresh", new_client_appears),
    ("a silent router: the message, Diagnostics, then a new search", silent_router),
]


def test():
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
