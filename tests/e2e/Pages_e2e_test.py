#!/usr/bin/python3
"""Changing the router from the Wireless Settings, Remote Access and Gaming pages, end to end: the whole
program in "pc" driven like a user (argv[1] is tests/e2e/PageRunner), the test router in "rt".
One test LAN per case, cases side by side."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import datagramlog  # noqa: E402
import pagerunner  # noqa: E402
from pagerunner import log_length, sets  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
REFRESH_FAIL = "The router cannot be reached. Please check your connection and try again."
PORT_REFUSED = "Invalid port number. Please enter a number from 1 to 65535."


def wireless_apply(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 1")
        mark = log_length(lan)
        program.do("set EditSSID Attic", "choose CBChannelNo 10", "tick CBEnableWirelessSecurity 1",
                   "choose CBEncryptionPolicy 1", "set EditWPAKey correct horse", "choose CBWPAEncryption 1",
                   "set EditWPARekey 60")
        program.apply("BtnWirelessApply")
        sent = sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_WIRELESS, wire.COMMIT], sent
        fields = datagramlog.fields(sent[0])
        assert (fields["SSID"], fields["ChannelNo"], fields["WirelessSecurity"]) == ("Attic", 11, 4), fields
        assert (fields["WPA_PSK"], fields["WPA_Rekey"]) == ("correct horse", 60), fields
        assert lan.state()["wireless"]["SSID"] == "Attic"
        # A new check run shows what the router holds, not what the page last had.
        program.do("set EditSSID not-applied", "click BtnStartDiagnostics")
        wait_for_value(program, "EditSSID", "Attic")
        assert program.get("CBChannelNo") == "10"


def wait_for_value(program, name, value, seconds=60):
    deadline = time.monotonic() + seconds
    while program.get(name) != value:
        assert time.monotonic() < deadline, f"{name} never became {value!r}"
        time.sleep(0.5)


def wep_ascii_key(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 1")
        mark = log_length(lan)
        program.do("tick CBEnableWirelessSecurity 1", "choose CBEncryptionPolicy 0", "choose CBKeyFormat 1",
                   "choose CBKeyLengthASCII 0", "set EditKey1 abcde", "choose CBKeyNo 0")
        program.apply("BtnWirelessApply")
        sent = sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_WIRELESS, wire.COMMIT], sent
        fields = datagramlog.fields(sent[0])
        assert (fields["WEPKeyKind"], fields["WEPKeyLength"]) == (1, 10), fields
        assert fields["WEPKeys"][0] == "6162636465", fields


def remote_access(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 4")
        mark = log_length(lan)
        program.do("tick CBAllowRemote 1", "set EditRemoteIP0 203", "set EditRemoteIP1 0", "set EditRemoteIP2 113",
                   "set EditRemoteIP3 9", "set EditRemoteAccessPort 8443")
        program.apply("BtnRemoteAccessApply")
        sent = sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_REMOTE_ACCESS, wire.COMMIT], sent
        fields = datagramlog.fields(sent[0])
        assert (fields["RemoteAccess"], fields["RemoteIP"], fields["RemotePort"]) == (True, "203.0.113.9", 8443)
        assert fields["UPnP"] is True, "the router's UPnP setting rides along unchanged"

        mark = log_length(lan)
        program.do("set EditRemoteAccessPort 70000", "click BtnRemoteAccessApply")
        box = program.wait_event("box")
        assert box[2] == PORT_REFUSED, box
        assert sets(lan, mark) == []


def send_fails(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 1")
        mark = log_length(lan)
        subprocess.run(["ip", "-n", lan.env["PC_NS"], "link", "set", "dev", lan.env["PC_IF"], "down"], check=True)
        program.answer("ok")
        program.do("set EditSSID Attic", "click BtnWirelessApply")
        box = program.wait_event("box", timeout=30)
        assert box[2] != REFRESH_FAIL, "the confirmation comes first"
        box = program.wait_event("box", timeout=30)
        assert box[2] == REFRESH_FAIL, box
        assert not program.seen("modal", "WaitFrm"), "no wait after a failed send"
        assert [e.code for e in sets(lan, mark)] == [], "no set command and no commit reached the router"
        assert program.get("EditSSID") == "Skylantern", "the page shows the router's values again"


def router_lost_during_confirmation(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 1")
        mark = log_length(lan)
        program.answer("hold")
        program.do("set EditSSID Attic", "click BtnWirelessApply")
        program.wait_event("box-open")
        lan.silence(True)
        box = program.wait_event("box", timeout=90)
        assert box[3] == "closed", box
        assert program.seen("lost")
        assert [e.code for e in sets(lan, mark)] == [], "nothing is sent for a box the router-lost path closed"
        assert program.get("EditSSID") == ""


def add_port_forwarding_rule(program, description, octets, port):
    """Adds a rule through the Gaming page's Add and the port forwarding editor."""
    program.do("click BtnGamingNew")
    program.wait_event("modal", "GamingEditFrm")
    program.do(f"set EditGameEditDescription {description}",
               *(f"set EditGamingIP{i} {octet}" for i, octet in enumerate(octets.split("."))),
               "choose CBGameEditProtocol 0", f"set EditGameEditIncomingPortStart {port}",
               f"set EditGameEditOutgoingPortStart {port}", "choose CBGamingActive 0", "click BtnGameEditApply")
    program.wait_event("closed", "GamingEditFrm")


def gaming(lan):
    """A rule added for the laptop, the laptop's other rule deleted, DMZ 20: the laptop stays reserved."""
    lan.start_router(state={
        "port_forwarding": {"PortForwarding": ["Web:1:80-80:192.0.2.10:80-80:TCP",
                                               "Game:0:27015-27030:192.0.2.11:27015-27030:Both"],
                            "DMZ": True, "DMZAddr": "12"},
        "clients": {"ClientList": [{"HostName": "laptop", "MAC": "00:16:3E:00:00:01", "IP": "192.0.2.10", "Media": 1},
                                   {"HostName": "tablet", "MAC": "00:16:3E:00:00:02", "IP": "192.0.2.11", "Media": 2}],
                    "ReservedMACs": ["00:16:3E:00:00:01"], "ReservedIPs": ["192.0.2.10"]}})
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 3")
        mark = log_length(lan)
        add_port_forwarding_rule(program, "Laptop2", "192.0.2.10", "8080")
        program.answer("ok")
        program.do("select LVGaming 0", "click BtnGamingDelete")  # "Web", also for the laptop
        program.wait_event("box")
        program.do("tick CBDMZEnable 1", "set EditDMZAddr 20")
        program.apply("BtnGamingApply")
        sent = sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_PORT_FORWARDING, wire.SET_RESERVED_ADDRESSES, wire.COMMIT], sent
        state = lan.state()
        assert state["port_forwarding"]["PortForwarding"] == [
            "Game:0:27015-27030:192.0.2.11:27015-27030:Both", "Laptop2:1:8080-8080:192.0.2.10:8080-8080:TCP"], state
        assert (state["port_forwarding"]["DMZ"], state["port_forwarding"]["DMZAddr"]) == (True, "20"), state
        assert "192.0.2.10" in state["clients"]["ReservedIPs"], state["clients"]

        mark = log_length(lan)
        program.answer("ok")
        program.do("click BtnGamingDeleteAll")
        program.wait_event("box")
        program.apply("BtnGamingApply")
        sent = sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_PORT_FORWARDING, wire.SET_RESERVED_ADDRESSES, wire.COMMIT], sent
        assert sent[0].payload[:1] == b"0", sent[0]
        # A rule added but not applied goes when a new check run lists what the router holds: none.
        add_port_forwarding_rule(program, "NotApplied", "192.0.2.11", "9000")
        assert program.get("LVGaming") != ""
        program.do("click BtnStartDiagnostics")
        wait_for_value(program, "LVGaming", "")


def not_administrator(lan):
    lan.start_router("--admin-other", "192.0.2.250")
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "not-admin"
        mark = log_length(lan)
        for button in ("BtnWirelessApply", "BtnRemoteAccessApply"):
            assert program.try_do(f"click {button}") == "error disabled"
        assert [e.code for e in sets(lan, mark)] == []


CASES = [
    ("wireless apply and a new check", wireless_apply),
    ("ASCII WEP key", wep_ascii_key),
    ("remote access", remote_access),
    ("a send that fails", send_fails),
    ("router lost while the confirmation is open", router_lost_during_confirmation),
    ("not the administrator", not_administrator),
    ("gaming rules, DMZ and reservations", gaming),
]


def test():
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
