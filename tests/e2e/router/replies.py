"""Reply payloads built from the router's state, in the field order the program reads them."""

import wire
from wire import Writer

CLIENT_LIST_MAX = 255  # the client list travels as one counted string


def on_off(flag):
    return wire.ON if flag else wire.OFF


def char_flag(flag):
    return wire.FLAG_ON if flag else wire.OFF


def joined(entries):
    return " ".join(entries)


def discover(state):
    s = state["status"]
    return (Writer().byte(s["OperationMode"]).byte(s["DiscoverStatus"])
            .address_reversed(s["WanIP"]).address_reversed(s["LanIP"]))


def status(state, administrator_char, administrator_ip=""):
    s = state["status"]
    w = Writer()
    for field in ("WanIP", "WanNetmask", "LanIP", "LanNetmask", "WanGateway"):
        w.address_reversed(s[field])
    if s["WanDNS1"]:
        w.byte(1).address_reversed(s["WanDNS1"])
    else:
        w.byte(0)
    w.byte(s["ConnectionType"]).mac_bytes(s["LanMAC"]).mac_bytes(s["WanMAC"]).byte(s["OperationMode"])
    w.counted(s["Password"]).optional(s["PasswordHint"])
    w.byte(ord(administrator_char))
    if administrator_char == "0":
        w.counted(administrator_ip)
    wl = state["wireless"]
    w.counted(wl["SSID"]).byte(wl["WirelessSecurity"]).counted(s["FirmwareVersion"])
    return w.byte(0)  # trailing byte, not read


def wireless(state):
    wl = state["wireless"]
    w = Writer().byte(on_off(wl["Wireless"])).counted(wl["SSID"])
    w.byte(wl["ChannelNo"]).byte(wl["d11g_mode"]).byte(wl["WirelessSecurity"])
    w.counted(wl["WPA_PSK"]).number(wl["WPA_Rekey"])
    length = wl["WEPKeyLength"]
    w.byte(length)
    if length:
        w.byte(wl["WEPKeyKind"]).byte(wl["WEPDefaultKey"])
        for key in wl["WEPKeys"]:
            w.raw(key.encode("latin-1")[:length].ljust(length, b"\0"))
    return w


def remote_access(state):
    r = state["remote_access"]
    return (Writer().byte(on_off(r["RemoteAccess"])).address_reversed(r["RemoteIP"]).number(r["RemotePort"])
            .byte(on_off(r["RemotePing"])).byte(on_off(r["UPnP"])))


def mac_access(state):
    m = state["mac_access"]
    mode = m["MACAccessControl"] or wire.OFF  # 0 travels as '0'
    return Writer().byte(mode).sized(joined(m["MACList"]))


def port_forwarding(state):
    p = state["port_forwarding"]
    w = Writer()
    if p["PortForwarding"]:
        w.byte(wire.FLAG_ON).sized(joined(p["PortForwarding"]))
    else:
        w.byte(wire.OFF)
    w.byte(char_flag(p["DMZ"]))
    lan_prefix = state["status"]["LanIP"].rsplit(".", 1)[0]
    return w.counted(f"{lan_prefix}.{p['DMZAddr']}" if p["DMZAddr"] else "")


def parental_control(state):
    p = state["parental"]
    schedule = joined(p["ScheduleList"]) if p["ScheduleList"] else wire.NO_PARENTAL_RULE_MARK
    return Writer().byte(on_off(p["ParentalControl"])).byte(wire.FLAG_ON).sized(schedule)


def parental_urls(state):
    p = state["parental"]
    count = len(p["ScheduleList"])
    urls = (p["URLs"] + [""] * count)[:count]
    w = Writer().byte(count)
    for url_list in urls:
        if url_list:
            w.sized(url_list)
        else:
            w.byte(wire.NO_URL_MARK)
    return w


def internet(state):
    return Writer().byte(ord("1") if state["internet"]["Up"] else ord("0"))


def client_list_text(clients):
    """The client entries that fit the 255 characters of one counted string, whole."""
    text = ""
    for c in clients:
        entry = f"{c['HostName']},{c['MAC']},{c['IP']},{c['Media']}"
        candidate = f"{text} {entry}" if text else entry
        if len(candidate) > CLIENT_LIST_MAX:
            break
        text = candidate
    return text


def clients(state):
    c = state["clients"]
    text = client_list_text(c["ClientList"])
    w = Writer()
    if not text:
        return w.byte(wire.OFF)
    w.byte(wire.FLAG_ON).counted(text)
    w.byte(wire.FLAG_ON).sized(joined(c["ReservedMACs"]))
    return w.byte(wire.FLAG_ON).sized(joined(c["ReservedIPs"]))


def one_char(char):
    return Writer().byte(ord(char))


# Queries whose reply depends on the state alone (the status reply needs the asking host).
BY_QUERY = {
    wire.QUERY_WIRELESS: wireless,
    wire.QUERY_REMOTE_ACCESS: remote_access,
    wire.QUERY_MAC_ACCESS: mac_access,
    wire.QUERY_PORT_FORWARDING: port_forwarding,
    wire.QUERY_PARENTAL_CONTROL: parental_control,
    wire.QUERY_PARENTAL_URLS: parental_urls,
    wire.QUERY_INTERNET: internet,
    wire.QUERY_CLIENTS: clients,
}
