"""Set commands: decode each payload in the program's field order and store it in the state.

Every function reads the whole payload before it changes anything, so a short or malformed command
(wire.Truncated) leaves the state as it was.
"""

import wire
from wire import Reader


def entries(text):
    return text.split(" ") if text else []


def is_on(byte):
    return byte == wire.ON


def is_flag(byte):
    return byte == wire.FLAG_ON


def set_wireless(state, r):
    new = {"Wireless": is_on(r.byte()), "SSID": r.counted(), "ChannelNo": r.byte(), "d11g_mode": r.byte()}
    security = r.byte()
    new["WirelessSecurity"] = security
    if security == 2 and r.remaining():
        length, kind, default_key = r.byte(), r.byte(), r.byte()
        keys = [r.take(length).rstrip(b"\0").decode("latin-1") for _ in range(4)]
        new.update(WEPKeyLength=length, WEPKeyKind=kind, WEPDefaultKey=default_key, WEPKeys=keys)
    elif security in (3, 4):
        new.update(WPA_PSK=r.counted(), WPA_Rekey=r.number())
    state["wireless"].update(new)


def set_remote_access(state, r):
    state["remote_access"].update(RemoteAccess=is_on(r.byte()), RemoteIP=r.address_in_order(),
                                  RemotePort=r.number(), RemotePing=is_on(r.byte()), UPnP=is_on(r.byte()))


def set_mac_access(state, r):
    m = state["mac_access"]
    if not is_flag(r.byte()):
        m["MACAccessControl"] = 0
        return
    control_on, rule_type, mac_list = is_flag(r.byte()), r.byte(), r.sized()
    m["MACAccessControl"] = rule_type if control_on else 10 + rule_type
    m["MACList"] = entries(mac_list)


def set_port_forwarding(state, r):
    rules = entries(r.sized()) if is_flag(r.byte()) else []
    dmz, dmz_addr = is_flag(r.byte()), r.counted()
    state["port_forwarding"].update(PortForwarding=rules, DMZ=dmz, DMZAddr=dmz_addr)


def set_parental_control(state, r):
    enabled = is_flag(r.byte())
    schedule = entries(r.sized()) if is_flag(r.byte()) else []
    state["parental"].update(ParentalControl=enabled, ScheduleList=schedule)


def set_parental_urls(state, r):
    urls = []
    for _ in range(r.byte()):
        url_list = r.counted()
        urls.append("" if url_list == "none" else url_list)
    state["parental"]["URLs"] = urls


def set_password(state, r):
    password, hint = r.counted(), r.optional()
    state["status"].update(Password=password, PasswordHint=hint)


def set_basic_settings(state, r):
    new = {"OperationMode": r.byte(), "ConnectionType": r.byte(), "Password": r.optional(),
           "PasswordHint": r.optional()}
    for field in ("WanIP", "WanNetmask", "WanGateway", "WanDNS1"):
        new[field] = r.address_in_order()
    new["LanMAC"], new["WanMAC"] = r.mac_text(), r.mac_text()
    # The router stays on the address the test LAN gave it; what was asked for is kept aside.
    requested_lan = {"LanIP": r.address_in_order(), "LanNetmask": r.address_in_order()}
    state["status"].update(new)
    state["requested_lan"] = requested_lan


def set_reserved_addresses(state, r):
    macs, ips = entries(r.sized()), entries(r.sized())
    state["clients"].update(ReservedMACs=macs, ReservedIPs=ips)


APPLY = {
    wire.SET_WIRELESS: set_wireless,
    wire.SET_REMOTE_ACCESS: set_remote_access,
    wire.SET_MAC_ACCESS: set_mac_access,
    wire.SET_PORT_FORWARDING: set_port_forwarding,
    wire.SET_PARENTAL_CONTROL: set_parental_control,
    wire.SET_PARENTAL_URLS: set_parental_urls,
    wire.SET_PASSWORD: set_password,
    wire.SET_BASIC_SETTINGS: set_basic_settings,
    wire.SET_RESERVED_ADDRESSES: set_reserved_addresses,
}


def apply(state, code, payload):
    """Applies a set command; False when its code is not one or its payload does not decode."""
    handler = APPLY.get(code)
    if handler is None:
        return False
    try:
        handler(state, Reader(payload))
    except (wire.Truncated, UnicodeDecodeError, ValueError):
        return False
    return True
