#!/usr/bin/python3
"""Test FTP server for the firmware check: serves a folder on 127.0.0.1 (or inside a test namespace).

The user "Anonymous" with an empty password logs in (pyftpdlib's own anonymous user is lower case,
so the script adds this one itself) and reads the folder --root, whose "network" folder holds
"QRVFWLST.txt" and the images. Passive transfers only; the type is the server's default (ASCII)
until the client asks for binary.

Options:
  --root DIR           the folder to serve (read only)
  --address ADDR       where to listen (default 127.0.0.1)
  --port N             port to listen on (default 0: any free port)
  --ready FILE         written with "<port> <pid>" once it listens; removed at exit
  --log FILE           every command received, one per line ("USER Anonymous", "TYPE I", ...)
Faults:
  --missing NAME       RETR of the file NAME answers 550 (repeatable)
  --garbage-list       QRVFWLST.txt is served as a word that is not a firmware list
  --stall NAME         RETR of NAME sends its first 1024 bytes and then nothing more (repeatable)
  --refuse-login       every login is refused (530)
  --no-size NAME       SIZE of NAME is not understood (502): the server announces no size for it (repeatable)
  --size-reply NAME REPLY
                       SIZE of NAME is answered with the line REPLY as given, e.g. "213 0" (repeatable)
  --size-below NAME    SIZE of NAME answers 1000 bytes less than the file has (repeatable)
  --cut NAME           RETR of NAME sends the first half of it, then ends with "226" (repeatable)
  --empty NAME         RETR of NAME sends no data at all and ends with "226" (repeatable)
  --extra NAME         RETR of NAME sends the file and 1000 bytes more, then ends with "226" (repeatable)
  --announce NAME      RETR of NAME opens with "150 ... (N bytes)", N the bytes it then sends (repeatable)
SIGTERM or SIGINT ends it cleanly.
"""

import argparse
import os
import signal
import sys
import tempfile

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

LIST_FILE = "QRVFWLST.txt"
GARBAGE_LIST = b"not-a-firmware-list\n"
STALL_BYTES = 1024
# What --size-below leaves out of the size and --extra adds to the data.
SIZE_SHORTFALL = 1000


def parse_args(argv):
    p = argparse.ArgumentParser(description="Test FTP server for the firmware check.")
    p.add_argument("--root", required=True)
    p.add_argument("--address", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--ready")
    p.add_argument("--log")
    p.add_argument("--missing", action="append", default=[])
    p.add_argument("--garbage-list", action="store_true")
    p.add_argument("--stall", action="append", default=[])
    p.add_argument("--refuse-login", action="store_true")
    p.add_argument("--no-size", action="append", default=[])
    p.add_argument("--size-reply", nargs=2, action="append", default=[], metavar=("NAME", "REPLY"))
    p.add_argument("--size-below", action="append", default=[])
    p.add_argument("--cut", action="append", default=[])
    p.add_argument("--empty", action="append", default=[])
    p.add_argument("--extra", action="append", default=[])
    p.add_argument("--announce", action="append", default=[])
    return p.parse_args(argv)


def make_handler(args, garbage_path, log):
    size_replies = dict(args.size_reply)
    changed = set(args.cut + args.empty + args.extra + args.announce)

    class Handler(FTPHandler):
        permit_foreign_addresses = False
        opening_reply = None  # replaces the next "125"/"150" reply when set

        def respond(self, resp, *rest, **named):
            if self.opening_reply and resp[:4] in ("125 ", "150 "):
                resp, self.opening_reply = self.opening_reply, None
            super().respond(resp, *rest, **named)

        def pre_process_command(self, line, cmd, arg):
            if log:
                log.write(("PASS ***" if cmd == "PASS" else line) + "\n")
            return super().pre_process_command(line, cmd, arg)

        def served(self, file):
            """The file on disk for `file`: the garbage list in its place when asked for."""
            if garbage_path and os.path.basename(file) == LIST_FILE:
                return garbage_path
            return file

        def ftp_SIZE(self, path):
            name = os.path.basename(path)
            if name in args.no_size:
                self.respond("502 Command not implemented.")
                return None
            if name in size_replies:
                self.respond(size_replies[name])
                return None
            if name in args.size_below:
                self.respond(f"213 {os.path.getsize(path) - SIZE_SHORTFALL}")
                return None
            return super().ftp_SIZE(self.served(path))

        def ftp_RETR(self, file):
            name = os.path.basename(file)
            if name in args.missing:
                self.respond("550 No such file or directory.")
                return None
            if name in args.stall:
                with open(file, "rb") as f:
                    first = f.read(STALL_BYTES)
                self.respond("150 File status okay. About to open data connection.")
                if self.data_channel is not None:
                    self.data_channel.push(first)  # and never more, never closed
                return None
            if name in changed:
                with open(file, "rb") as f:
                    data = f.read()
                if name in args.cut:
                    data = data[:len(data) // 2]
                elif name in args.empty:
                    data = b""
                elif name in args.extra:
                    data += bytes(i % 251 for i in range(SIZE_SHORTFALL))
                if name in args.announce:
                    self.opening_reply = \
                        f"150 Opening BINARY mode data connection for {name} ({len(data)} bytes)."
                # Sent as it stands and closed as a whole transfer: "226", whatever its length.
                self.push_dtp_data(data, cmd="RETR")
                return file
            return super().ftp_RETR(self.served(file))

    return Handler


def main(argv):
    args = parse_args(argv)
    authorizer = DummyAuthorizer()
    if not args.refuse_login:
        authorizer.add_user("Anonymous", "", os.path.abspath(args.root), perm="elr")
    log = open(args.log, "a", encoding="utf-8", buffering=1) if args.log else None
    with tempfile.TemporaryDirectory(prefix="testftp-") as private:
        garbage_path = None
        if args.garbage_list:
            garbage_path = os.path.join(private, LIST_FILE)
            with open(garbage_path, "wb") as f:
                f.write(GARBAGE_LIST)
        handler = make_handler(args, garbage_path, log)
        handler.authorizer = authorizer
        handler.banner = "test firmware server ready"
        handler.auth_failed_timeout = 0  # answer a refused login at once
        server = FTPServer((args.address, args.port), handler)

        def stop(*_):
            server.close_all()
            raise SystemExit(0)

        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        if args.ready:
            with open(args.ready + ".part", "w", encoding="ascii") as f:
                f.write(f"{server.address[1]} {os.getpid()}\n")
            os.rename(args.ready + ".part", args.ready)
        try:
            server.serve_forever(timeout=0.2, handle_exit=False)
        finally:
            server.close_all()
            if log:
                log.close()
            if args.ready and os.path.exists(args.ready):
                os.remove(args.ready)
    return 0


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.exit(main(sys.argv[1:]))
