#!/usr/bin/python3
"""On one test LAN, each fault switch of the test router against the client in "pc", one case each;
also the switches a test flips while the router runs (silence, a new state)."""

import json
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import testlan  # noqa: E402
import wire  # noqa: E402

ADMIN_ELSEWHERE = "192.0.2.250"


def discover_codes(lan):
    return [code for _, _, code, _ in lan.log() if code == wire.DISCOVER]


def not_found_after_five(result, lan):
    assert not result["discover"]["found"] and result["discover"]["attempts"] == 5, result
    assert len(discover_codes(lan)) == 5, lan.log()


def silent_after(lan):
    # Room for the first client to start and be answered on a machine many times slower than a quiet one.
    window = 30.0
    lan.start_router("--silent-after", str(window))
    started = time.monotonic()
    assert lan.client("discover")["discover"]["found"]
    time.sleep(max(0.0, window - (time.monotonic() - started)) + 0.5)
    assert not lan.client("discover")["discover"]["found"]


def silenced_at_run_time(lan):
    lan.start_router()
    assert lan.client("discover")["discover"]["found"]
    lan.silence(True)
    lan.silence(True)  # already silent: nothing changes
    result = lan.client("discover")
    assert not result["discover"]["found"], result
    assert len(discover_codes(lan)) == 1 + 5, "a silent router still hears every datagram"
    lan.silence(False)
    assert lan.client("discover")["discover"]["found"]


def state_reread_at_run_time(lan):
    """A client added at run time shows on the next query; the administrator, the event counts and the
    fault options stay; a state file that does not read leaves the router as it was."""
    laptop = {"HostName": "laptop", "MAC": "00:16:3E:00:00:01", "IP": "192.0.2.10", "Media": 1}
    phone = {"HostName": "phone", "MAC": "00:16:3E:00:00:09", "IP": "192.0.2.19", "Media": 2}
    start = lan.path("start-state.json")
    with open(start, "w", encoding="utf-8") as f:
        json.dump({"clients": {"ClientList": [laptop]}, "events": {"commit": 3}}, f)
    lan.start_router("--internet-down", state=start)
    replies = lan.client("queries")["replies"]
    assert replies[str(wire.QUERY_CLIENTS)]["ClientList"] == "laptop,00:16:3E:00:00:01,192.0.2.10,1", replies
    assert replies[str(wire.QUERY_STATUS)]["AdminChar"] == "1", replies

    lan.reread_state({"clients": {"ClientList": [laptop, phone]}, "internet": {"Up": True},
                      "wireless": {"SSID": "Moved"}})
    assert lan.state()["status"]["AdminIP"] == lan.env["PC_IP"], "the administrator is kept"
    replies = lan.client("queries")["replies"]
    assert replies[str(wire.QUERY_CLIENTS)]["ClientList"] == \
        "laptop,00:16:3E:00:00:01,192.0.2.10,1 phone,00:16:3E:00:00:09,192.0.2.19,2", replies
    assert replies[str(wire.QUERY_INTERNET)] == {"InternetUp": False}, "--internet-down still applies"
    assert lan.state()["events"]["commit"] == 3, lan.state()["events"]

    for broken in ("{not json", "[]", '{"status": 5}'):
        with open(lan.state_in_path, "w", encoding="utf-8") as f:
            f.write(broken)
        try:
            lan.reread_state(lan.state_in_path)
        except AssertionError as e:
            assert "could not read the state" in str(e), e
        else:
            raise AssertionError(f"the state file {broken!r} was taken")
    assert lan.client("queries")["replies"][str(wire.QUERY_WIRELESS)]["SSID"] == "Moved"


def answered_from_spare_address_only(result, lan):
    not_found_after_five(result, lan)
    sources = {skipped["source"] for skipped in result["discover"]["skipped"]}
    assert sources == {lan.env["RT_SPARE_IP"]}, result


def found_on_attempt(attempt):
    def check(result, lan):
        assert result["discover"]["found"] and result["discover"]["attempts"] == attempt, result
        assert len(discover_codes(lan)) == attempt, lan.log()
    return check


def reply_of(code, expected):
    def check(result, _):
        assert result["discover"]["found"], result
        for other in wire.QUERIES:
            if other != code:
                assert "error" not in result["replies"][str(other)], (other, result["replies"])
        reply = result["replies"][str(code)]
        for key, value in expected.items():
            if key == "error":  # the error text starts with the expected words
                assert str(reply.get(key)).startswith(value), (key, reply)
            else:
                assert reply.get(key) == value, (key, reply)
    return check


def access_point(result, lan):
    reply_of(wire.QUERY_STATUS, {"OperationMode": 2})(result, lan)
    assert result["discover"]["OperationMode"] == 2, result


def foreign_datagram_skipped(result, lan):
    found_on_attempt(1)(result, lan)
    assert [s["reason"] for s in result["discover"]["skipped"]] == ["not a discovery answer"], result


# (name, router options, client action, check) - options may name lan.env entries as "$NAME".
CASES = [
    ("silent", ["--silent"], "discover", not_found_after_five),
    ("silent after N seconds", None, None, silent_after),
    ("silenced and answering again at run time", None, None, silenced_at_run_time),
    ("state re-read at run time", None, None, state_reread_at_run_time),
    ("drop discovery answer twice", ["--drop", "discover:2"], "discover", found_on_attempt(3)),
    ("drop status reply once", ["--drop", "11:1"], "queries", reply_of(wire.QUERY_STATUS, {"error": "no reply"})),
    ("wrong source", ["--wrong-source", "$RT_SPARE_IP"], "discover", answered_from_spare_address_only),
    ("delay past one attempt", ["--delay", "1500"], "discover", found_on_attempt(2)),
    ("internet down", ["--internet-down"], "queries", reply_of(wire.QUERY_INTERNET, {"InternetUp": False})),
    ("access point", ["--access-point"], "queries", access_point),
    ("administrator elsewhere", ["--admin-other", ADMIN_ELSEWHERE], "queries",
     reply_of(wire.QUERY_STATUS, {"AdminChar": "0", "AdminIP": ADMIN_ELSEWHERE})),
    ("malformed status", ["--malformed", "11"], "queries", reply_of(wire.QUERY_STATUS, {"error": "undecodable"})),
    ("truncated wireless", ["--truncate", "12"], "queries", reply_of(wire.QUERY_WIRELESS, {"error": "undecodable"})),
    ("foreign token before discovery answer", ["--foreign-token", "discover"], "discover",
     foreign_datagram_skipped),
]


def test():
    failures = []
    with testlan.TestLan() as lan:
        for name, options, action, check in CASES:
            try:
                if options is None:
                    check(lan)
                else:
                    lan.start_router(*[lan.env[o[1:]] if o.startswith("$") else o for o in options])
                    check(lan.client(action), lan)
                print(f"ok   {name}")
            except AssertionError as e:
                print(f"FAIL {name}: {e}")
                failures.append(name)
    lan.assert_gone()
    assert not failures, f"failed cases: {failures}"


if __name__ == "__main__":
    testlan.main(test)
