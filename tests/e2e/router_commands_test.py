#!/usr/bin/python3
"""On a test LAN: set commands change the test router's state and its later replies; commit, factory
reset and administrator release are counted; the firmware hand-shake takes a well-framed image and
refuses a badly framed one.

The "pc" half of the test is this file run again inside the "pc" namespace (--in-pc)."""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import client  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402
from wire import Writer  # noqa: E402

IMAGE = bytes((i * 7 + 3) % 256 for i in range(3000))  # two full frames and a short one
BAD_IMAGE_SIZE = 2048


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


def test():
    with testlan.TestLan() as lan:
        lan.start_router("--firmware-out", lan.path("image.bin"))
        done = lan.in_pc(testlan.PYTHON, os.path.abspath(__file__), "--in-pc", lan.env["PC_IP"], timeout=120)
        assert done.returncode == 0, done.stderr
        out = json.loads(done.stdout)
        replies = out["replies"]
        lan.stop_router()  # the last state snapshot is on disk once it has ended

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
