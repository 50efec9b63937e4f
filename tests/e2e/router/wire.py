"""Datagram layout of the router link: tokens, codes, and the field encodings both sides use.

Command datagrams (program to router) and reply datagrams (router to program) are a 30-byte token,
one code byte and the code's fields. Addresses travel first octet first in commands and last octet
first in replies.
"""

import ipaddress

CONTROL_GROUP = "234.2.2.2"
CONTROL_PORT = 7000
MULTICAST_TTL = 5
FIRMWARE_UPLOAD_PORT = 6781
MAX_DATAGRAM = 2048

COMMAND_TOKEN = b"zdeieeitldkygq3258_AP_XTW61633"
ACK_TOKEN = b"jsltbsvapydpno9061_KQ_FKPKue29"
TOKEN_LEN = 30

# Codes (decimal); a reply carries the code of the command it answers.
DISCOVER = 0x20
QUERY_STATUS = 11
QUERY_WIRELESS = 12
QUERY_REMOTE_ACCESS = 15
QUERY_MAC_ACCESS = 16
QUERY_PORT_FORWARDING = 17
QUERY_PARENTAL_CONTROL = 18
QUERY_PARENTAL_URLS = 118
QUERY_INTERNET = 19
QUERY_CLIENTS = 33
SET_WIRELESS = 22
SET_REMOTE_ACCESS = 25
SET_MAC_ACCESS = 26
SET_PORT_FORWARDING = 27
SET_PARENTAL_CONTROL = 28
SET_PARENTAL_URLS = 128
SET_PASSWORD = 29
FIRMWARE_ANNOUNCE = 35
FIRMWARE_UPLOAD = 36
FACTORY_RESET = 37
SET_BASIC_SETTINGS = 38
COMMIT = 39
RELEASE_ADMIN = 41
SET_RESERVED_ADDRESSES = 42

QUERIES = (QUERY_STATUS, QUERY_WIRELESS, QUERY_REMOTE_ACCESS, QUERY_MAC_ACCESS, QUERY_PORT_FORWARDING,
           QUERY_PARENTAL_CONTROL, QUERY_PARENTAL_URLS, QUERY_INTERNET, QUERY_CLIENTS)

# The router's "no parental rule" report, sent as its schedule list.
NO_PARENTAL_RULE_MARK = "0 0 0 0 0 0 0 0 0 0"
# In the parental URL reply: a rule without a URL list.
NO_URL_MARK = 1

# Firmware frames on the TCP upload connection.
FRAME_MAGIC = b"Data"
FRAME_DATA = 1024
FRAME_SIZE = 1029

ON = 1          # OnOffByte on
OFF = ord("0")  # OnOffByte off, CharFlag off
FLAG_ON = ord("1")


def datagram(token, code, payload=b""):
    return token + bytes([code]) + payload


class Writer:
    """Builds a payload; remembers where length bytes sit so a fault can corrupt the first one."""

    def __init__(self):
        self.data = bytearray()
        self.length_offsets = []

    def byte(self, value):
        self.data.append(value & 0xFF)
        return self

    def raw(self, data):
        self.data += data
        return self

    def counted(self, text):
        data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
        if len(data) > 255:
            raise ValueError("counted string longer than 255 bytes")
        self.length_offsets.append(len(self.data))
        self.data.append(len(data))
        self.data += data
        return self

    def optional(self, text):
        return self.counted(text) if text else self.byte(OFF)

    def number(self, value):
        return self.counted(str(int(value)))

    def sized(self, text):
        data = text.encode("latin-1")
        self.number(len(data))
        self.data += data
        return self

    def address_in_order(self, dotted):
        self.data += ipaddress.IPv4Address(dotted or "0.0.0.0").packed
        return self

    def address_reversed(self, dotted):
        self.data += ipaddress.IPv4Address(dotted or "0.0.0.0").packed[::-1]
        return self

    def mac_bytes(self, mac):
        self.data += bytes(int(part, 16) for part in (mac or "00:00:00:00:00:00").split(":"))
        return self

    def mac_text(self, mac):
        self.data += (mac or "00:00:00:00:00:00").encode("ascii")
        return self


class Truncated(Exception):
    """A field runs past the end of the datagram."""


class Reader:
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def remaining(self):
        return len(self.data) - self.pos

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise Truncated(f"need {count} bytes at {self.pos}, have {self.remaining()}")
        part = self.data[self.pos:self.pos + count]
        self.pos += count
        return part

    def peek(self, offset=0):
        index = self.pos + offset
        return self.data[index] if index < len(self.data) else None

    def byte(self):
        return self.take(1)[0]

    def counted(self):
        return self.take(self.byte()).decode("latin-1")

    def optional(self):
        if self.peek() == OFF:
            self.pos += 1
            return ""
        return self.counted()

    def number(self):
        text = self.counted()
        try:
            return int(text)
        except ValueError:
            raise Truncated(f"not a number: {text!r}") from None

    def sized(self):
        return self.take(self.number()).decode("latin-1")

    def address_in_order(self):
        return str(ipaddress.IPv4Address(self.take(4)))

    def address_reversed(self):
        return str(ipaddress.IPv4Address(self.take(4)[::-1]))

    def mac_bytes(self):
        return ":".join(f"{b:02x}" for b in self.take(6))

    def mac_text(self):
        return self.take(17).decode("latin-1")


def split_datagram(data):
    """(token kind, code, payload): kind is "cmd", "ack" or "other"; code None when there is none."""
    token = data[:TOKEN_LEN]
    kind = "cmd" if token == COMMAND_TOKEN else "ack" if token == ACK_TOKEN else "other"
    if kind == "other" or len(data) <= TOKEN_LEN:
        return kind, None, data if kind == "other" else b""
    return kind, data[TOKEN_LEN], data[TOKEN_LEN + 1:]
