#!/usr/bin/python3
"""On a test LAN: set commands change the test router's state and its later replies; commit, factory
reset and administrator release are counted; the firmware hand-shake takes a well-framed image and
refuses a badly framed one; the router's log holds every command in order with its decoded fields.

The "pc" half of the test is this file run again inside the "pc" namespace (--in-pc)."""

import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import client  # noqa: E402
import datagramlog  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402
from wire import Writer  # noqa: E402

IMAGE = bytes((i * 7 + 3) % 256 for i in range(3000))  # two full frames and a short one
BAD_IMAGE_SIZE = 2048
TRUNCATED_WIRELESS = Writer().byte(wire.ON).counted("Cellar").byte(3).data  # ends before its modes


def flag(on):
    return wire.FLAG_ON if on else wire.OFF


def set_commands():
    """(code, payload) of each set command, built field by field as the program sends them."""
    return [
        (wire.SET_WIRELESS, Writer().byte(wire.ON).counted("Attic").byte(3).byte(4).byte(4)
         .counted("correct horse battery").number(1800).data),
        (wire.SET_REMOTE_ACCESS, Writer().byte(wire.ON).address_in_order("198.51.100.9").number(8443)
         .byte(wire.OFF).byte(wire.ON).data),
        (wire.SET_MAC_ACCESS, Writer().byte(flag(True)).byte(flag(False)).byte(1)
         .sized("00:16:3E:00:00:07").data),
        (wire.SET_PORT_FORWARDING, Writer().byte(flag(True)).sized("Cam:1:554-554:192.0.2.20:554-554:UDP")
         .byte(flag(False)).counted("20").data),
        (wire.SET_PARENTAL_CONTROL, Writer().byte(flag(True)).byte(flag(True))
         .sized("1|192.0.2.20|8:00AM-5:30PM|0 0|192.0.2.21|12:00AM-12:00AM|1").data),
        (wire.SET_PARENTAL_URLS, Writer().byte(2).counted("none").counted("kids.example").data),
        (wire.SET_PASSWORD, Writer().counted("n3w").optional("").data),
        (wire.SET_RESERVED_ADDRESSES, Writer().sized("00:16:3E:00:00:07").sized("192.0.2.20").data),
    ]


def pc_side(host_ip):
    link = client.Link(host_ip)
    out = {}
    try:
        assert link.discover()["found"], "router not found"
        link.ask(wire.QUERY_STATUS, client.query_payload(wire.QUERY_STATUS, host_ip))
        for code, payload in set_commands():
            link.send(code, payload)
        out["reserved_reply"] = link.reply(wire.SET_RESERVED_ADDRESSES) is not None
        link.send(wire.SET_WIRELESS, TRUNCATED_WIRELESS)
        link.send(wire.COMMIT)
        out["replies"] = client.run_queries(link)

        announce = link.ask(wire.FIRMWARE_ANNOUNCE, Writer().number(len(IMAGE)).data)
        frames = client.upload_firmware(link.router_ip, IMAGE, pause=0.02)
        upload = link.ask(wire.FIRMWARE_UPLOAD, timeout=5)
        out["good_upload"] = [announce.decode(), frames, upload.decode() if upload else None]

        link.ask(wire.FIRMWARE_ANNOUNCE, Writer().number(BAD_IMAGE_SIZE).data)
        with client.socket.create_connection((link.router_ip, wire.FIRMWARE_UPLOAD_PORT), timeout=10) as s:
            s.sendall(b"Data" + bytes(1024) + b"\x01")  # the last byte of a frame must be zero
        upload = link.ask(wire.FIRMWARE_UPLOAD, timeout=5)
        out["bad_upload"] = upload.decode() if upload else None

        out["refused_announce"] = link.ask(wire.FIRMWARE_ANNOUNCE, Writer().number(0).data).decode()
        link.send(wire.FACTORY_RESET)
        link.send(wire.RELEASE_ADMIN, Writer().address_in_order(host_ip).data)
    finally:
        link.close()
    json.dump(out, sys.stdout)


def check_log(lan):
    entries = lan.log_entries()
    sent = datagramlog.codes(entries, "cmd")
    while sent and sent[0] == wire.DISCOVER:
        sent.pop(0)
    assert sent == [wire.QUERY_STATUS, *[code for code, _ in set_commands()], wire.SET_WIRELESS, wire.COMMIT,
                    *wire.QUERIES, wire.FIRMWARE_ANNOUNCE, wire.FIRMWARE_UPLOAD, wire.FIRMWARE_ANNOUNCE,
                    wire.FIRMWARE_UPLOAD, wire.FIRMWARE_ANNOUNCE, wire.FACTORY_RESET, wire.RELEASE_ADMIN], sent
    wireless, truncated = [e for e in entries if e.code == wire.SET_WIRELESS]
    assert datagramlog.fields(wireless) == {
        "Wireless": True, "SSID": "Attic", "ChannelNo": 3, "d11g_mode": 4, "WirelessSecurity": 4,
        "WPA_PSK": "correct horse battery", "WPA_Rekey": 1800}, wireless
    assert truncated.payload == TRUNCATED_WIRELESS and truncated.error.startswith("undecodable"), truncated
    mac_access = next(e for e in entries if e.code == wire.SET_MAC_ACCESS)
    assert datagramlog.fields(mac_access) == {"MACAccessControl": 11, "MACList": ["00:16:3E:00:00:07"]}
    commit = next(e for e in entries if e.code == wire.COMMIT)
    assert (commit.payload, datagramlog.fields(commit)) == (b"", {}), commit

    listing = subprocess.run([testlan.PYTHON, os.path.join(testlan.HERE, "datagramlog.py"), lan.log_path],
                             capture_output=True, text=True, timeout=30)
    lines = listing.stdout.splitlines()
    assert listing.returncode == 0 and len(lines) == len(entries), listing
    assert any("SET_WIRELESS" in line and "SSID='Attic'" in line for line in lines), listing.stdout
    assert any("SET_WIRELESS" in line and "undecodable" in line for line in lines), listing.stdout


def test():
    with testlan.TestLan() as lan:
        lan.start_router("--firmware-out", lan.path("image.bin"))
        done = lan.in_pc(testlan.PYTHON, os.path.abspath(__file__), "--in-pc", lan.env["PC_IP"], timeout=120)
        assert done.returncode == 0, done.stderr
        out = json.loads(done.stdout)
        replies = out["replies"]
        lan.stop_router()  # the last state snapshot is on disk once it has ended
        check_log(lan)

        assert out["reserved_reply"], out
        wireless = replies[str(wire.QUERY_WIRELESS)]
        assert (wireless["SSID"], wireless["WirelessSecurity"], wireless["WPA_PSK"], wireless["WPA_Rekey"]) == \
            ("Attic", 4, "correct horse battery", 1800), wireless
        assert replies[str(wire.QUERY_REMOTE_ACCESS)] == {
            "RemoteAccess": 1, "RemoteIP": "198.51.100.9", "RemotePort": 8443, "RemotePing": ord("0"),
            "UPnP": 1}, replies
        assert replies[str(wire.QUERY_MAC_ACCESS)] == {"MACAccessControl": 11, "MACList": "00:16:3E:00:00:07"}
        assert replies[str(wire.QUERY_PORT_FORWARDING)] == {
            "PortForwarding": "Cam:1:554-554:192.0.2.20:554-554:UDP", "DMZ": False, "DMZHost": "192.0.2.20"}
        assert replies[str(wire.QUERY_PARENTAL_URLS)] == {"URLs": [None, "kids.example"]}, replies
        assert replies[str(wire.QUERY_STATUS)]["Password"] == "n3w", replies

        assert out["good_upload"] == ["1", 3, "1"], out
        with open(lan.path("image.bin"), "rb") as f:
            assert f.read() == IMAGE
        assert out["bad_upload"] == "0" and out["refused_announce"] == "0", out

        state = lan.state()
        assert state["events"] == {"commit": 1, "factory_reset": 1, "release_admin": 1}, state["events"]
        assert state["status"]["AdminIP"] == "", "the administrator released its role"
        assert state["clients"]["ReservedIPs"] == ["192.0.2.20"], state["clients"]
        assert [u["ok"] for u in state["firmware"]["uploads"]] == [True, False], state["firmware"]
    lan.assert_gone()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--in-pc":
        pc_side(sys.argv[2])
    else:
        testlan.main(test)
