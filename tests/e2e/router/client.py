#!/usr/bin/python3
"""A small client of the router link for tests on the test LAN (run it inside the "pc" namespace).

It discovers the router the way the program does (five discovery datagrams one second apart, the
answer taken only from the address it carries), sends queries and commands, decodes the replies in
the program's field order, and uploads a firmware image in 1029-byte frames.

  client.py --host-ip ADDR discover        prints the discovery result as JSON
  client.py --host-ip ADDR queries         discovers, sends the nine queries, prints the decoded replies
"""

import argparse
import json
import os
import select
import socket
import struct
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wire  # noqa: E402
from wire import Reader, Writer  # noqa: E402

IP_MULTICAST_ALL = 49
DISCOVER_ATTEMPTS = 5
DISCOVER_INTERVAL = 1.0


class Link:
    """One socket on port 7000, bound like the program's: any address, group joined on host_ip."""

    def __init__(self, host_ip):
        self.host_ip = host_ip
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.setsockopt(socket.IPPROTO_IP, IP_MULTICAST_ALL, 0)
        s.bind(("0.0.0.0", wire.CONTROL_PORT))
        s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 0)
        s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, wire.MULTICAST_TTL)
        s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(host_ip))
        membership = struct.pack("4s4s", socket.inet_aton(wire.CONTROL_GROUP), socket.inet_aton(host_ip))
        s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
        self.sock = s
        self.router_ip = None

    def close(self):
        self.sock.close()

    def send(self, code, payload=b""):
        self.sock.sendto(wire.datagram(wire.COMMAND_TOKEN, code, payload), (wire.CONTROL_GROUP, wire.CONTROL_PORT))

    def receive(self, deadline):
        """The next datagram and its source address before deadline, or (None, None)."""
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([self.sock], [], [], remaining)[0]:
            return None, None
        data, source = self.sock.recvfrom(wire.MAX_DATAGRAM + 1)
        return data, source[0]

    def discover(self):
        """Returns the discovery result; everything that is not the router's answer is skipped."""
        result = {"found": False, "attempts": 0, "skipped": []}
        for attempt in range(1, DISCOVER_ATTEMPTS + 1):
            result["attempts"] = attempt
            self.send(wire.DISCOVER)
            deadline = time.monotonic() + DISCOVER_INTERVAL
            while True:
                data, source = self.receive(deadline)
                if data is None:
                    break
                answer = decode_discover(data)
                if answer is None:
                    result["skipped"].append({"source": source, "reason": "not a discovery answer"})
                elif answer["LanIP"] != source:
                    result["skipped"].append({"source": source, "reason": "source is not the LanIP it carries"})
                else:
                    self.router_ip = source
                    result.update(answer, found=True)
                    return result
        return result

    def reply(self, code, timeout=2.0):
        """The router's next reply of code (from the discovered router only), or None."""
        deadline = time.monotonic() + timeout
        while True:
            data, source = self.receive(deadline)
            if data is None:
                return None
            kind, reply_code, payload = wire.split_datagram(data)
            if kind == "ack" and reply_code == code and source == self.router_ip:
                return payload

    def ask(self, code, payload=b"", timeout=2.0):
        self.send(code, payload)
        return self.reply(code, timeout)


def decode_discover(data):
    if len(data) < 41 or data[:wire.TOKEN_LEN] != wire.ACK_TOKEN or data[wire.TOKEN_LEN] != wire.DISCOVER:
        return None
    r = Reader(data[wire.TOKEN_LEN + 1:])
    return {"OperationMode": r.byte(), "Status": r.byte(), "WanIP": r.address_reversed(),
            "LanIP": r.address_reversed()}


def decode_status(r):
    d = {f: r.address_reversed() for f in ("WanIP", "WanNetmask", "LanIP", "LanNetmask", "WanGateway")}
    d["WanDNS1"] = r.address_reversed() if r.byte() == 1 else ""
    d["ConnectionType"] = r.byte()
    d["LanMAC"], d["WanMAC"] = r.mac_bytes().upper(), r.mac_bytes()
    d["OperationMode"] = r.byte()
    d["Password"], d["PasswordHint"] = r.counted(), r.optional()
    admin = chr(r.byte())
    d["AdminChar"] = admin
    d["AdminIP"] = r.counted() if admin == "0" else ""
    d["SSID"], d["WirelessSecurity"], d["FirmwareVersion"] = r.counted(), r.byte(), r.counted()
    r.byte()
    return d


def hex_key_to_ascii(digits):
    text = bytes.fromhex(digits[: len(digits) // 2 * 2]) if digits else b""
    return text.split(b"\0")[0].decode("latin-1")


def decode_wireless(r):
    d = {"Wireless": r.byte(), "SSID": r.counted(), "ChannelNo": r.byte(), "d11g_mode": r.byte(),
         "WirelessSecurity": r.byte(), "WPA_PSK": r.counted(), "WPA_Rekey": r.number()}
    length = r.byte()
    d["WEPKeyLength"] = length
    if length:
        d["WEPKeyKind"], d["WEPDefaultKey"] = r.byte(), r.byte()
        keys = [r.take(length).split(b"\0")[0].decode("latin-1") for _ in range(4)]
        d["WEPKeys"] = [hex_key_to_ascii(k) for k in keys] if d["WEPKeyKind"] == 1 else keys
    return d


def decode_remote_access(r):
    return {"RemoteAccess": r.byte(), "RemoteIP": r.address_reversed(), "RemotePort": r.number(),
            "RemotePing": r.byte(), "UPnP": r.byte()}


def decode_mac_access(r):
    return {"MACAccessControl": r.byte(), "MACList": r.sized()}


def decode_port_forwarding(r):
    d = {"PortForwarding": r.sized() if r.byte() == wire.FLAG_ON else None}
    d["DMZ"] = r.byte() == wire.FLAG_ON
    d["DMZHost"] = r.counted()
    return d


def decode_parental_control(r):
    d = {"ParentalControl": r.byte() == 1}
    d["ScheduleList"] = r.sized() if r.byte() == wire.FLAG_ON else None
    return d


def decode_parental_urls(r):
    urls = []
    for _ in range(r.byte()):
        # The mark byte 1 is also the length byte of a one-digit number: a digit after it means a list.
        next_byte = r.peek(1)
        if r.peek() == wire.NO_URL_MARK and not (next_byte is not None and chr(next_byte).isdigit()):
            r.byte()
            urls.append(None)
        else:
            urls.append(r.sized())
    return {"URLs": urls}


def decode_internet(r):
    return {"InternetUp": r.byte() == ord("1")}


def decode_clients(r):
    d = {"ClientList": r.counted() if r.byte() == wire.FLAG_ON else None}
    if d["ClientList"]:
        d["ReservedMACs"] = r.sized() if r.byte() == wire.FLAG_ON else None
        d["ReservedIPs"] = r.sized() if r.byte() == wire.FLAG_ON else None
    return d


DECODERS = {
    wire.QUERY_STATUS: decode_status,
    wire.QUERY_WIRELESS: decode_wireless,
    wire.QUERY_REMOTE_ACCESS: decode_remote_access,
    wire.QUERY_MAC_ACCESS: decode_mac_access,
    wire.QUERY_PORT_FORWARDING: decode_port_forwarding,
    wire.QUERY_PARENTAL_CONTROL: decode_parental_control,
    wire.QUERY_PARENTAL_URLS: decode_parental_urls,
    wire.QUERY_INTERNET: decode_internet,
    wire.QUERY_CLIENTS: decode_clients,
}


def decode(code, payload):
    """The decoded reply; raises wire.Truncated when it does not hold every field."""
    r = Reader(payload)
    result = DECODERS[code](r)
    if r.remaining():
        raise wire.Truncated(f"{r.remaining()} bytes left over")
    return result


def query_payload(code, host_ip):
    if code == wire.QUERY_STATUS:
        return bytes([ord("0")]) + Writer().address_in_order(host_ip).data
    return b""


def run_queries(link):
    """Sends the nine queries in turn; name -> decoded reply, or an "error" text."""
    results = {}
    for code in wire.QUERIES:
        payload = link.ask(code, query_payload(code, link.host_ip))
        try:
            results[str(code)] = {"error": "no reply"} if payload is None else decode(code, payload)
        except wire.Truncated as e:
            results[str(code)] = {"error": f"undecodable: {e}"}
    return results


def upload_firmware(router_ip, image, pause=0.0):
    """Sends image to the router's upload port in 1029-byte frames; returns the number of frames."""
    frames = 0
    with socket.create_connection((router_ip, wire.FIRMWARE_UPLOAD_PORT), timeout=10) as s:
        for offset in range(0, len(image), wire.FRAME_DATA):
            chunk = image[offset:offset + wire.FRAME_DATA]
            s.sendall(wire.FRAME_MAGIC + chunk.ljust(wire.FRAME_DATA, b"\0") + b"\0")
            frames += 1
            time.sleep(pause)
    return frames


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--host-ip", required=True)
    p.add_argument("action", choices=["discover", "queries"])
    args = p.parse_args(argv)
    link = Link(args.host_ip)
    try:
        result = {"discover": link.discover()}
        if args.action == "queries" and result["discover"]["found"]:
            result["replies"] = run_queries(link)
    finally:
        link.close()
    json.dump(result, sys.stdout, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
