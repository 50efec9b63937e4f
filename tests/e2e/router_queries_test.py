#!/usr/bin/python3
"""On a test LAN: "pc" discovers the test router, sends the nine queries and decodes the nine replies;
the router's log holds every datagram in order; afterwards nothing of the run is left."""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import testlan  # noqa: E402
import wire  # noqa: E402

STATE = os.path.join(testlan.HERE, "state-test.json")


def check_replies(replies, pc_ip):
    status = replies[str(wire.QUERY_STATUS)]
    assert status["LanIP"] == "192.0.2.1" and status["WanIP"] == "203.0.113.45", status
    assert status["WanDNS1"] == "" and status["ConnectionType"] == 3, status
    assert status["LanMAC"] == "00:90:4C:60:00:01" and status["WanMAC"] == "00:90:4c:60:00:02", status
    assert (status["Password"], status["PasswordHint"]) == ("s3cret", "first pet"), status
    # The first host that asks becomes the administrator.
    assert status["AdminChar"] == "1", status
    assert status["SSID"] == "Lantern Lab" and status["FirmwareVersion"] == "2.0.0.5 (05/27/2003)", status

    wireless = replies[str(wire.QUERY_WIRELESS)]
    assert wireless["WEPKeyLength"] == 10 and wireless["WEPKeyKind"] == 1, wireless
    assert wireless["WEPDefaultKey"] == 2 and wireless["WEPKeys"] == ["12345", "abcde", "", ""], wireless

    assert replies[str(wire.QUERY_REMOTE_ACCESS)] == {
        "RemoteAccess": 1, "RemoteIP": "203.0.113.7", "RemotePort": 8088,
        "RemotePing": ord("0"), "UPnP": ord("0")}, replies[str(wire.QUERY_REMOTE_ACCESS)]
    assert replies[str(wire.QUERY_MAC_ACCESS)] == {
        "MACAccessControl": 2, "MACList": "00:16:3E:00:00:01 00:16:3E:00:00:02"}
    assert replies[str(wire.QUERY_PORT_FORWARDING)] == {
        "PortForwarding": "Web:1:80-80:192.0.2.10:80-80:TCP Game:0:27015-27030:192.0.2.11:27015-27030:Both",
        "DMZ": True, "DMZHost": "192.0.2.12"}
    parental = replies[str(wire.QUERY_PARENTAL_CONTROL)]
    assert parental["ParentalControl"] and parental["ScheduleList"].count("|") == 9, parental
    # A rule without URLs, a list shorter than ten characters (length digit after the byte 1), a long one.
    assert replies[str(wire.QUERY_PARENTAL_URLS)] == {"URLs": [None, "a.example", "news.example;video.example"]}
    assert replies[str(wire.QUERY_INTERNET)] == {"InternetUp": True}
    assert replies[str(wire.QUERY_CLIENTS)] == {
        "ClientList": "laptop,00:16:3E:00:00:01,192.0.2.10,1 tablet,00:16:3E:00:00:02,192.0.2.11,2",
        "ReservedMACs": "00:16:3E:00:00:01", "ReservedIPs": "192.0.2.10"}


def test():
    with testlan.TestLan() as lan:
        lan.start_router(state=STATE)
        result = lan.client("queries")
        assert result["discover"]["found"] and result["discover"]["attempts"] == 1, result["discover"]
        check_replies(result["replies"], lan.env["PC_IP"])

        log = lan.log()
        assert [code for _, _, code, _ in log] == [wire.DISCOVER, *wire.QUERIES], log
        assert all(source == f"{lan.env['PC_IP']}:7000" and kind == "cmd" for source, kind, _, _ in log), log
        pc_address = bytes(int(octet) for octet in lan.env["PC_IP"].split("."))
        assert log[1][3] == b"0" + pc_address, log[1]
        assert lan.state()["status"]["AdminIP"] == lan.env["PC_IP"]
    lan.assert_gone()


if __name__ == "__main__":
    testlan.main(test)
