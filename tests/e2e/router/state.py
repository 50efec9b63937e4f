"""The router's settings: defaults, loading a JSON state file over them, and writing a snapshot.

A state file holds any subset of the sections below; what it leaves out keeps the default. List
texts are kept as JSON lists of their entries (the router joins them with one blank).
"""

import copy
import json
import os

DEFAULT_STATE = {
    "status": {
        "WanIP": "203.0.113.45",
        "WanNetmask": "255.255.255.0",
        "LanIP": "192.0.2.1",
        "LanNetmask": "255.255.255.0",
        "WanGateway": "203.0.113.1",
        "WanDNS1": "203.0.113.53",          # "" = the reply carries no DNS field
        "ConnectionType": 1,                # 1 DHCP, 2 static, 3 PPPoE
        "LanMAC": "00:90:4c:60:00:01",
        "WanMAC": "00:90:4c:60:00:02",
        "OperationMode": 1,                 # 1 gateway, 2 access point
        "Password": "admin",
        "PasswordHint": "",
        "AdminIP": "",                      # "" = no administrator yet: the next host that asks gets it
        "FirmwareVersion": "2.0.0.5 (05/27/2003)",
        "DiscoverStatus": 1,                # the discovery reply's status byte
    },
    "wireless": {
        "Wireless": True,
        "SSID": "Skylantern",
        "ChannelNo": 6,
        "d11g_mode": 1,
        "WirelessSecurity": 1,              # 1 none, 2 WEP, 3 WPA TKIP, 4 WPA AES
        "WPA_PSK": "",
        "WPA_Rekey": 3600,
        "WEPKeyLength": 0,                  # 0 no keys, 10 or 26 hexadecimal digits
        "WEPKeyKind": 2,                    # 1 typed as ASCII (keys hex-encoded), 2 typed as hex
        "WEPDefaultKey": 1,
        "WEPKeys": ["", "", "", ""],        # as they travel: hexadecimal digits
    },
    "remote_access": {
        "RemoteAccess": False,
        "RemoteIP": "0.0.0.0",
        "RemotePort": 8080,
        "RemotePing": True,                 # True = pings from the WAN side are ignored
        "UPnP": True,
    },
    "mac_access": {
        "MACAccessControl": 0,              # 0 no rule, 1 grant, 2 deny, 11/12 kept with control off
        "MACList": [],
    },
    "port_forwarding": {
        "PortForwarding": [],               # Description:state:in-ports:IP:out-ports:Protocol
        "DMZ": False,
        "DMZAddr": "",                      # last octet of the DMZ host
    },
    "parental": {
        "ParentalControl": False,
        "ScheduleList": [],                 # access|address|window|web
        "URLs": [],                         # one URL list per schedule entry, "" for none
    },
    "clients": {
        "ClientList": [],                   # {"HostName", "MAC", "IP", "Media": 1 wired / 2 wireless}
        "ReservedMACs": [],
        "ReservedIPs": [],
    },
    "internet": {"Up": True},
    "requested_lan": {},                    # LAN address asked for by the basic settings command
    "events": {"commit": 0, "factory_reset": 0, "release_admin": 0},
    "firmware": {"announced": None, "uploads": []},
}


def load(path):
    """The defaults with the file's sections over them; ValueError when the file is not JSON of that shape."""
    state = copy.deepcopy(DEFAULT_STATE)
    if path:
        with open(path, encoding="utf-8") as f:
            given = json.load(f)
        if not isinstance(given, dict):
            raise ValueError("a state file holds one JSON object of sections")
        for section, values in given.items():
            if isinstance(state.get(section), dict):
                if not isinstance(values, dict):
                    raise ValueError(f"state section {section!r} is not an object")
                state[section].update(values)
            else:
                state[section] = values
    return state


def save(state, path):
    """Writes a snapshot atomically, so a reader never sees half a file."""
    if not path:
        return
    temporary = f"{path}.tmp{os.getpid()}"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(state, f, indent=1, sort_keys=True)
    os.replace(temporary, path)
