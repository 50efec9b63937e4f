#!/usr/bin/python3
"""The router's datagram log: writing a line, reading the file back, and a readable listing.

One line per datagram received, in order of arrival, tab-separated:
time, source ip:port, token kind (cmd|ack|other), code or "-", payload hex (for "other" the whole
datagram). Set commands are decoded into the state fields the router takes from them, so a test can
assert what was sent field by field:

    entries = datagramlog.read(lan.log_path)
    assert datagramlog.codes(entries, "cmd") == [wire.SET_WIRELESS, wire.COMMIT]
    assert datagramlog.fields(entries[0])["SSID"] == "Attic"

  datagramlog.py FILE...     prints each log readably: time since the first datagram, source, kind,
                             code and its name, then the decoded fields (or the payload in hex)
"""

import dataclasses
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import commands  # noqa: E402
import wire  # noqa: E402

# Code -> its name in wire, for the listing.
CODE_NAMES = {value: name for name, value in vars(wire).items()
              if name.startswith(("DISCOVER", "QUERY_", "SET_", "FIRMWARE_", "FACTORY_", "COMMIT", "RELEASE_"))
              and not name.endswith("_PORT") and isinstance(value, int)}


@dataclasses.dataclass
class Entry:
    time: float
    source: str       # "ip:port"
    kind: str         # "cmd", "ack" or "other"
    code: int | None  # None for "other" and for a datagram that ends after its token
    payload: bytes    # after the code; for "other" the whole datagram
    fields: dict      # a set command's decoded fields; {} for any other datagram
    error: str = ""   # why a set command's payload did not decode


def line(when, source, data):
    """The log line (with its newline) of datagram data received from source (ip, port) at when."""
    kind, code, payload = wire.split_datagram(data)
    return f"{when:.3f}\t{source[0]}:{source[1]}\t{kind}\t{'-' if code is None else code}\t{payload.hex()}\n"


def decoded(kind, code, payload):
    """(fields, error) of a datagram: a set command's fields of every state section, merged."""
    if kind != "cmd" or code not in commands.DECODERS:
        return {}, ""
    try:
        changes = commands.decode(code, payload)
    except commands.UNDECODABLE as e:
        return {}, f"undecodable: {e}"
    return {field: value for section in changes.values() for field, value in section.items()}, ""


def parse(text):
    when, source, kind, code, payload_hex = text.split("\t")
    code = None if code == "-" else int(code)
    payload = bytes.fromhex(payload_hex)
    return Entry(float(when), source, kind, code, payload, *decoded(kind, code, payload))


def read(path):
    """The entries of a log in order; a last line still being written (no newline yet) is left out."""
    with open(path, encoding="ascii") as f:
        return [parse(text[:-1]) for text in f if text.endswith("\n")]


def codes(entries, kind=None):
    """The code of each entry, in order; only entries of that token kind when kind is given."""
    return [e.code for e in entries if kind is None or e.kind == kind]


def fields(entry):
    """The entry's decoded fields; ValueError when its payload did not decode."""
    if entry.error:
        raise ValueError(f"code {entry.code} from {entry.source}: {entry.error}")
    return entry.fields


def describe(entry, start):
    name = CODE_NAMES.get(entry.code, "") if entry.kind == "cmd" else ""
    code = "-" if entry.code is None else entry.code
    head = f"+{entry.time - start:8.3f}  {entry.source:<21} {entry.kind:<5} {code:>3} {name:<22}"
    if entry.error:
        body = f"{entry.error}: {entry.payload.hex()}"
    elif entry.fields:
        body = " ".join(f"{field}={value!r}" for field, value in entry.fields.items())
    else:
        body = entry.payload.hex()
    return f"{head} {body}".rstrip()


def main(argv):
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__)
        return 0 if argv else 2
    for path in argv:
        try:
            entries = read(path)
        except (OSError, ValueError) as e:
            print(f"datagramlog: {path}: {e}", file=sys.stderr)
            return 1
        if len(argv) > 1:
            print(f"{path}:")
        for entry in entries:
            print(describe(entry, entries[0].time))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
