"""Set commands: decode each payload in the program's field order into the state fields it sets.

A decoder reads the whole payload and returns {state section: {field: value}} before anything is
stored, so a short or malformed command (wire.Truncated) leaves the state as it was. The router
applies what a decoder returns; the datagram log shows the same fields.
"""

import wire
from wire import Reader


def entries(text):
    return text.split(" ") if text else []


def is_on(byte):
    return byte == wire.ON


def is_flag(byte):
    return byte == wire.FLAG_ON


def wireless(r):
    new = {"Wireless": is_on(r.byte()), "SSID": r.counted(), "ChannelNo": r.byte(), "d11g_mode": r.byte()}
    security = r.byte()
    new["WirelessSecurity"] = security
    if security == 2 and r.remaining():
        length, kind, default_key = r.byte(), r.byte(), r.byte()
        keys = [r.take(length).rstrip(b"\0").decode("latin-1") for _ in range(4)]
        new.update(WEPKeyLength=length, WEPKeyKind=kind, WEPDefaultKey=default_key, WEPKeys=keys)
    elif security in (3, 4):
        new.update(WPA_PSK=r.counted(), WPA_Rekey=r.number())
    return {"wireless": new}


def remote_access(r):
    return {"remote_access": {"RemoteAccess": is_on(r.byte()), "RemoteIP": r.address_in_order(),
                              "RemotePort": r.number(), "RemotePing": is_on(r.byte()), "UPnP": is_on(r.byte())}}


def mac_access(r):
    if not is_flag(r.byte()):
        # No rule in use: the router's list goes with them.
        return {"mac_access": {"MACAccessControl": 0, "MACList": []}}
    control_on, rule_type, mac_list = is_flag(r.byte()), r.byte(), r.sized()
    return {"mac_access": {"MACAccessControl": rule_type if control_on else 10 + rule_type,
                           "MACList": entries(mac_list)}}


def port_forwarding(r):
    rules = entries(r.sized()) if is_flag(r.byte()) else []
    dmz, dmz_addr = is_flag(r.byte()), r.counted()
    return {"port_forwarding": {"PortForwarding": rules, "DMZ": dmz, "DMZAddr": dmz_addr}}


def parental_control(r):
    enabled = is_flag(r.byte())
    schedule = entries(r.sized()) if is_flag(r.byte()) else []
    return {"parental": {"ParentalControl": enabled, "ScheduleList": schedule}}


def parental_urls(r):
    urls = []
    for _ in range(r.byte()):
        url_list = r.counted()
        urls.append("" if url_list == "none" else url_list)
    return {"parental": {"URLs": urls}}


def password(r):
    new_password, hint = r.counted(), r.optional()
    return {"status": {"Password": new_password, "PasswordHint": hint}}


def basic_settings(r):
    new = {"OperationMode": r.byte(), "ConnectionType": r.byte(), "Password": r.optional(),
           "PasswordHint": r.optional()}
    for field in ("WanIP", "WanNetmask", "WanGateway", "WanDNS1"):
        new[field] = r.address_in_order()
    new["LanMAC"], new["WanMAC"] = r.mac_text(), r.mac_text()
    # The router stays on the address the test LAN gave it; what was asked for is kept aside.
    requested_lan = {"LanIP": r.address_in_order(), "LanNetmask": r.address_in_order()}
    return {"status": new, "requested_lan": requested_lan}


def reserved_addresses(r):
    macs, ips = entries(r.sized()), entries(r.sized())
    return {"clients": {"ReservedMACs": macs, "ReservedIPs": ips}}


DECODERS = {
    wire.SET_WIRELESS: wireless,
    wire.SET_REMOTE_ACCESS: remote_access,
    wire.SET_MAC_ACCESS: mac_access,
    wire.SET_PORT_FORWARDING: port_forwarding,
    wire.SET_PARENTAL_CONTROL: parental_control,
    wire.SET_PARENTAL_URLS: parental_urls,
    wire.SET_PASSWORD: password,
    wire.SET_BASIC_SETTINGS: basic_settings,
    wire.SET_RESERVED_ADDRESSES: reserved_addresses,
}

UNDECODABLE = (wire.Truncated, UnicodeDecodeError, ValueError)


def decode(code, payload):
    """{section: {field: value}} of set command code; raises one of UNDECODABLE for a bad payload."""
    return DECODERS[code](Reader(payload))


def apply(state, code, payload):
    """Applies a set command; False when its code is not one or its payload does not decode."""
    if code not in DECODERS:
        return False
    try:
        changes = decode(code, payload)
    except UNDECODABLE:
        return False
    for section, fields in changes.items():
        state[section].update(fields)
    return True
