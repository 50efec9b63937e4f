#!/usr/bin/python3
"""Test router: a stand-in for the wireless router on a test LAN (run it inside a test namespace).

It joins 234.2.2.2:7000 on --lan-ip, answers discovery and the nine queries from its state, applies
every set command to its state, counts commit, factory reset and administrator release, and takes a
firmware image over TCP port 6781 after the size announcement. Never start it in the machine's own
network namespace: its multicast must not leave the test LAN.

Options:
  --lan-ip ADDR          address of its LAN interface (default 192.0.2.1); replies go out there
  --state FILE           JSON state to start from (sections of state.DEFAULT_STATE; missing = default)
  --state-out FILE       JSON snapshot of the state, rewritten atomically after every change
  --log FILE             every datagram received, one line each, in order of arrival:
                         time<TAB>source ip:port<TAB>token (cmd|ack|other)<TAB>code or -<TAB>payload hex
  --ready FILE           written (with the pid, atomically) once the sockets are set up; removed at exit
  --firmware-out FILE    where a received firmware image is stored
Faults (CODE is a reply code in decimal, "discover" for the discovery answer, or "all"):
  --silent               receive and log, never answer
  --silent-after SECONDS answer only during the first SECONDS after start
  --drop CODE:N          do not send reply CODE the first N times (repeatable)
  --delay MS             send every reply MS milliseconds late
  --internet-down        report the Internet connection down
  --access-point         work in access-point mode (operation mode 2)
  --admin-other ADDR     the administrator is the host ADDR, for good
  --wrong-source ADDR    answer discovery from ADDR (an address of the interface other than the LAN one)
  --malformed CODE       reply CODE with its first length byte set to 255 (no length: token and code only)
  --truncate CODE[:LEN]  cut reply CODE to LEN bytes (default: token, code and half of its fields)
  --foreign-token CODE   before reply CODE send the same datagram with a token that is not the router's
Signals, taken in the main loop in order of arrival:
  SIGUSR1                toggles silence: no reply at all (also none still waiting out --delay) until the next
  SIGHUP                 re-reads the --state file; the administrator, the event counts and the firmware
                         uploads of this run are kept, the fault options apply again
  SIGUSR2                stops the early status replies for good (the test chooses the moment)
  The snapshot's "runtime" section says what they did: "silent", "state_reads" (SIGHUPs taken),
  "state_read_error" (why the last one kept the state; "" when it was read), "early_sent" (early status
  replies sent so far) and "early_stopped".
Firmware faults:
  --announce-refused     answer every firmware announce with '0'
  --upload-verdict V     answer the upload command with V (one character) whatever came, or "none" for
                         no answer at all
  --upload-port-closed   do not listen on the upload port: connections are refused
  --version-after-upgrade TEXT  the firmware text the status reply carries after an accepted upload
  --unprompted-discover MS  send the discovery answer every MS milliseconds, asked or not
  --forged-status ADDR   before each status reply send one that names ADDR as the LAN address and
                         "Forged" as the SSID
  --early-status         from its discovery answer on, send a status reply with the SSID "Early" every
                         100 ms (replies before their query) until SIGUSR2 stops them
SIGTERM or SIGINT ends it cleanly.
"""

import argparse
import copy
import heapq
import os
import select
import signal
import socket
import struct
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import commands  # noqa: E402
import datagramlog  # noqa: E402
import replies  # noqa: E402
import state as router_state  # noqa: E402
import wire  # noqa: E402

IP_MULTICAST_ALL = 49  # not exported by the socket module
FOREIGN_TOKEN = wire.ACK_TOKEN[:-1] + b"X"
MAX_IMAGE = 64 * 1024 * 1024
UPLOAD_TIMEOUT = 60.0
FORGED_SSID = "Forged"
EARLY_SSID = "Early"
EARLY_PERIOD = 0.1


def code_arg(text):
    names = {"discover": wire.DISCOVER, "all": "all"}
    if text in names:
        return names[text]
    value = int(text)
    if not 0 <= value <= 255:
        raise argparse.ArgumentTypeError(f"code out of range: {text}")
    return value


def verdict_arg(text):
    if text != "none" and len(text) != 1:
        raise argparse.ArgumentTypeError(f"one character or none: {text}")
    return text


def code_count_arg(text):
    code, _, count = text.partition(":")
    return code_arg(code), int(count) if count else None


def parse_args(argv):
    p = argparse.ArgumentParser(description="Test router for the test LAN.")
    p.add_argument("--lan-ip", default="192.0.2.1")
    p.add_argument("--state")
    p.add_argument("--state-out")
    p.add_argument("--log")
    p.add_argument("--ready")
    p.add_argument("--firmware-out")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--silent-after", type=float)
    p.add_argument("--drop", type=code_count_arg, action="append", default=[])
    p.add_argument("--delay", type=int, default=0)
    p.add_argument("--internet-down", action="store_true")
    p.add_argument("--access-point", action="store_true")
    p.add_argument("--admin-other")
    p.add_argument("--wrong-source")
    p.add_argument("--malformed", type=code_arg, action="append", default=[])
    p.add_argument("--truncate", type=code_count_arg, action="append", default=[])
    p.add_argument("--foreign-token", type=code_arg, action="append", default=[])
    p.add_argument("--announce-refused", action="store_true")
    p.add_argument("--upload-verdict", type=verdict_arg)
    p.add_argument("--upload-port-closed", action="store_true")
    p.add_argument("--version-after-upgrade")
    p.add_argument("--unprompted-discover", type=int)
    p.add_argument("--forged-status")
    p.add_argument("--early-status", action="store_true")
    args = p.parse_args(argv)
    for code, count in args.drop:
        if count is None:
            p.error("--drop needs CODE:N")
    return args


def applies(codes, code):
    return code in codes or "all" in codes


def multicast_socket(bind_ip, interface_ip, join):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.setsockopt(socket.IPPROTO_IP, IP_MULTICAST_ALL, 0)
    s.bind((bind_ip, wire.CONTROL_PORT))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_LOOP, 0)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, wire.MULTICAST_TTL)
    s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton(interface_ip))
    if join:
        membership = struct.pack("4s4s", socket.inet_aton(wire.CONTROL_GROUP), socket.inet_aton(interface_ip))
        s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    return s


class FirmwareUpload:
    """One announced image: frames arrive on TCP, the verdict goes out once the upload command came."""

    def __init__(self, size):
        self.size = size
        self.expected_frames = (size + wire.FRAME_DATA - 1) // wire.FRAME_DATA
        self.buffer = bytearray()
        self.image = bytearray()
        self.frames = 0
        self.fault = None
        self.connection = None
        self.commanded_at = None
        self.finished = False

    def feed(self, data):
        self.buffer += data
        while len(self.buffer) >= wire.FRAME_SIZE and not self.fault:
            frame, self.buffer = bytes(self.buffer[:wire.FRAME_SIZE]), self.buffer[wire.FRAME_SIZE:]
            self.check_frame(frame)
        if self.frames > self.expected_frames or (self.frames == self.expected_frames and self.buffer):
            self.fault = self.fault or "more data than announced"

    def check_frame(self, frame):
        if self.frames >= self.expected_frames:
            self.fault = "more frames than announced"
            return
        self.frames += 1
        wanted = min(wire.FRAME_DATA, self.size - len(self.image))
        data = frame[len(wire.FRAME_MAGIC):len(wire.FRAME_MAGIC) + wire.FRAME_DATA]
        if not frame.startswith(wire.FRAME_MAGIC):
            self.fault = f"frame {self.frames} does not start with Data"
        elif frame[-1] != 0:
            self.fault = f"frame {self.frames} does not end with a zero byte"
        elif any(data[wanted:]):
            self.fault = f"frame {self.frames} padding is not zero"
        self.image += data[:wanted]

    def complete(self):
        return self.frames == self.expected_frames and not self.buffer

    def verdict(self):
        return "1" if self.complete() and not self.fault else "0"

    def record(self):
        return {"size": self.size, "frames": self.frames, "expected_frames": self.expected_frames,
                "ok": self.verdict() == "1", "fault": self.fault or ("" if self.complete() else "incomplete")}


class Router:
    def __init__(self, args):
        self.args = args
        self.state = self.load_state()
        self.state["runtime"] = {"silent": args.silent, "state_reads": 0, "state_read_error": "",
                                 "early_sent": 0, "early_stopped": False}
        self.drops = {code: count for code, count in args.drop}
        self.truncations = {code: length for code, length in args.truncate}
        self.started = time.monotonic()
        self.outbox = []  # heap of (due, sequence, socket, datagram)
        self.sequence = 0
        self.stopping = False
        self.upload = None
        self.next_unprompted = self.started
        self.early_until = None  # while set, the next early status reply is due then
        self.log = open(args.log, "a", encoding="ascii", buffering=1) if args.log else None

        self.control = multicast_socket("0.0.0.0", args.lan_ip, join=True)
        self.discover_socket = (multicast_socket(args.wrong_source, args.wrong_source, join=False)
                                if args.wrong_source else self.control)
        self.firmware_listener = None
        if not args.upload_port_closed:
            self.firmware_listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.firmware_listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.firmware_listener.bind((args.lan_ip, wire.FIRMWARE_UPLOAD_PORT))
            self.firmware_listener.listen(2)
        self.signal_reader = self.signal_writer = None
        self.save()

    def load_state(self):
        """The --state file over the defaults, with the options that override it."""
        state = router_state.load(self.args.state)
        state["status"]["LanIP"] = self.args.lan_ip
        if self.args.internet_down:
            state["internet"]["Up"] = False
        if self.args.access_point:
            state["status"]["OperationMode"] = 2
        if self.args.admin_other:
            state["status"]["AdminIP"] = self.args.admin_other
        return state

    # --- replies and their faults ---

    def answering(self):
        if self.state["runtime"]["silent"]:
            return False
        return self.args.silent_after is None or time.monotonic() - self.started < self.args.silent_after

    def shaped(self, code, writer):
        data = bytearray(wire.datagram(wire.ACK_TOKEN, code, bytes(writer.data)))
        if applies(self.args.malformed, code):
            if writer.length_offsets:
                data[wire.TOKEN_LEN + 1 + writer.length_offsets[0]] = 0xFF
            else:
                del data[wire.TOKEN_LEN + 1:]
        for truncated_code, length in self.truncations.items():
            if truncated_code in (code, "all"):
                cut = length if length is not None else wire.TOKEN_LEN + 1 + len(writer.data) // 2
                del data[cut:]
        return bytes(data)

    def reply(self, code, writer):
        if not self.answering():
            return
        if self.drops.get(code, 0) > 0:
            self.drops[code] -= 1
            return
        data = self.shaped(code, writer)
        sock = self.discover_socket if code == wire.DISCOVER else self.control
        if applies(self.args.foreign_token, code):
            self.queue(sock, FOREIGN_TOKEN + data[wire.TOKEN_LEN:])
        self.queue(sock, data)

    def status_as(self, ssid, lan_ip=None):
        """A status reply from a copy of the state with another SSID (and LAN address)."""
        posed = copy.deepcopy(self.state)
        posed["wireless"]["SSID"] = ssid
        if lan_ip:
            posed["status"]["LanIP"] = lan_ip
        return wire.datagram(wire.ACK_TOKEN, wire.QUERY_STATUS, bytes(replies.status(posed, "2").data))

    def send_unasked(self):
        """The datagrams this router sends without a query: unprompted answers, early replies."""
        now = time.monotonic()
        if self.args.unprompted_discover and now >= self.next_unprompted:
            self.next_unprompted = now + self.args.unprompted_discover / 1000
            self.queue(self.discover_socket, self.shaped(wire.DISCOVER, replies.discover(self.state)))
        if self.early_until is not None and now >= self.early_until:
            self.early_until = now + EARLY_PERIOD
            self.send_now(self.control, self.status_as(EARLY_SSID))
            self.state["runtime"]["early_sent"] += 1
            self.save()

    def unasked_due(self):
        due = [self.early_until] if self.early_until is not None else []
        if self.args.unprompted_discover:
            due.append(self.next_unprompted)
        return min(due) if due else None

    def queue(self, sock, data):
        self.sequence += 1
        heapq.heappush(self.outbox, (time.monotonic() + self.args.delay / 1000, self.sequence, sock, data))

    def flush_outbox(self):
        now = time.monotonic()
        while self.outbox and self.outbox[0][0] <= now:
            _, _, sock, data = heapq.heappop(self.outbox)
            self.send_now(sock, data)

    @staticmethod
    def send_now(sock, data):
        try:
            sock.sendto(data, (wire.CONTROL_GROUP, wire.CONTROL_PORT))
        except OSError as e:
            print(f"testrouter: send failed: {e}", file=sys.stderr)

    # --- commands ---

    def save(self):
        router_state.save(self.state, self.args.state_out)

    def record(self, source, data):
        if self.log:
            self.log.write(datagramlog.line(time.time(), source, data))

    def administrator_answer(self, payload):
        """The status reply's administrator character and address for the asking host."""
        status = self.state["status"]
        try:
            host = wire.Reader(payload[1:]).address_in_order()
        except wire.Truncated:
            host = "0.0.0.0"
        if not status["AdminIP"] and host != "0.0.0.0" and not self.args.admin_other:
            status["AdminIP"] = host
            self.save()
        if not status["AdminIP"]:
            return "2", ""
        return ("1", "") if status["AdminIP"] == host else ("0", status["AdminIP"])

    def release_admin(self, payload):
        status = self.state["status"]
        try:
            host = wire.Reader(payload).address_in_order()
        except wire.Truncated:
            return
        if status["AdminIP"] == host and not self.args.admin_other:
            status["AdminIP"] = ""

    def handle_datagram(self, data, source):
        self.record(source, data)
        kind, code, payload = wire.split_datagram(data)
        if kind != "cmd" or code is None:
            return
        if code == wire.DISCOVER:
            self.reply(code, replies.discover(self.state))
            if self.args.early_status and not self.state["runtime"]["early_stopped"]:
                self.early_until = self.early_until or time.monotonic()
        elif code == wire.QUERY_STATUS:
            if self.args.forged_status and self.answering():
                self.queue(self.control, self.status_as(FORGED_SSID, self.args.forged_status))
            self.reply(code, replies.status(self.state, *self.administrator_answer(payload)))
        elif code in replies.BY_QUERY:
            self.reply(code, replies.BY_QUERY[code](self.state))
        elif code in commands.DECODERS:
            if commands.apply(self.state, code, payload):
                self.save()
                if code == wire.SET_RESERVED_ADDRESSES:
                    self.reply(code, replies.one_char("1"))
        elif code in (wire.COMMIT, wire.FACTORY_RESET, wire.RELEASE_ADMIN):
            event = {wire.COMMIT: "commit", wire.FACTORY_RESET: "factory_reset",
                     wire.RELEASE_ADMIN: "release_admin"}[code]
            self.state["events"][event] += 1
            if code == wire.RELEASE_ADMIN:
                self.release_admin(payload)
            self.save()
        elif code == wire.FIRMWARE_ANNOUNCE:
            self.announce(payload)
        elif code == wire.FIRMWARE_UPLOAD:
            if self.upload and self.upload.commanded_at is None:
                self.upload.commanded_at = time.monotonic()
                self.finish_upload_if_ready()

    # --- firmware ---

    def announce(self, payload):
        try:
            size = wire.Reader(payload).number()
        except wire.Truncated:
            size = 0
        accepted = 0 < size <= MAX_IMAGE and not self.args.announce_refused
        self.state["firmware"]["announced"] = size
        self.drop_upload()
        if accepted:
            self.upload = FirmwareUpload(size)
        self.save()
        self.reply(wire.FIRMWARE_ANNOUNCE, replies.one_char("1" if accepted else "0"))

    def drop_upload(self):
        if self.upload and self.upload.connection:
            self.upload.connection.close()
        self.upload = None

    def accept_firmware_connection(self):
        connection, _ = self.firmware_listener.accept()
        if self.upload is None or self.upload.connection is not None or self.upload.finished:
            connection.close()  # nothing announced, or one upload at a time
            return
        self.upload.connection = connection

    def read_firmware_connection(self):
        upload = self.upload
        try:
            data = upload.connection.recv(65536)
        except OSError:
            data = b""
        if data:
            upload.feed(data)
        if not data or upload.complete() or upload.fault:
            upload.finished = True
            upload.connection.close()
            upload.connection = None
            self.finish_upload_if_ready()

    def finish_upload_if_ready(self):
        upload = self.upload
        timed_out = upload.commanded_at is not None and time.monotonic() - upload.commanded_at > UPLOAD_TIMEOUT
        if upload.commanded_at is None or not (upload.finished or timed_out):
            return
        if upload.verdict() == "1" and self.args.firmware_out:
            with open(self.args.firmware_out, "wb") as f:
                f.write(upload.image)
        verdict = self.args.upload_verdict or upload.verdict()
        if verdict == "1" and self.args.version_after_upgrade:
            self.state["status"]["FirmwareVersion"] = self.args.version_after_upgrade
        self.state["firmware"]["uploads"].append(upload.record())
        self.save()
        if verdict != "none":
            self.reply(wire.FIRMWARE_UPLOAD, replies.one_char(verdict))
        self.drop_upload()

    # --- signals ---

    def watch_signals(self):
        """Signals only wake the main loop (their numbers arrive on a socket), so they act in order
        between datagrams and never in the middle of handling one."""
        self.signal_reader, self.signal_writer = socket.socketpair()
        for s in (self.signal_reader, self.signal_writer):
            s.setblocking(False)
        signal.set_wakeup_fd(self.signal_writer.fileno())
        for signum in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGHUP):
            signal.signal(signum, lambda *_: None)

    def take_signals(self):
        try:
            numbers = self.signal_reader.recv(256)
        except BlockingIOError:
            return
        for signum in numbers:
            if signum == signal.SIGUSR1:
                self.toggle_silence()
            elif signum == signal.SIGHUP:
                self.reread_state()
            elif signum == signal.SIGUSR2:
                self.stop_early_replies()

    def toggle_silence(self):
        runtime = self.state["runtime"]
        runtime["silent"] = not runtime["silent"]
        if runtime["silent"]:
            self.outbox.clear()
        self.save()

    def stop_early_replies(self):
        self.early_until = None
        self.state["runtime"]["early_stopped"] = True
        self.save()

    def reread_state(self):
        """Takes the --state file again; what happened in this run (administrator, events) stays."""
        runtime = self.state["runtime"]
        runtime["state_reads"] += 1
        runtime["state_read_error"] = ""
        try:
            fresh = self.load_state()
        except (OSError, ValueError) as e:
            runtime["state_read_error"] = str(e)
            print(f"testrouter: cannot re-read the state, keeping it: {e}", file=sys.stderr)
        else:
            if not self.args.admin_other:
                fresh["status"]["AdminIP"] = self.state["status"]["AdminIP"]
            for section in ("events", "firmware", "runtime"):
                fresh[section] = self.state[section]
            self.state = fresh
        self.save()

    # --- loop ---

    def run(self):
        if self.args.ready:
            with open(self.args.ready + ".part", "w", encoding="ascii") as f:
                f.write(f"{os.getpid()}\n")
            os.replace(self.args.ready + ".part", self.args.ready)
        while not self.stopping:
            readers = [self.control] + ([self.firmware_listener] if self.firmware_listener else [])
            if self.signal_reader:
                readers.append(self.signal_reader)
            if self.upload and self.upload.connection:
                readers.append(self.upload.connection)
            timeout = 0.2
            for due in (self.outbox[0][0] if self.outbox else None, self.unasked_due()):
                if due is not None:
                    timeout = max(0.0, min(timeout, due - time.monotonic()))
            try:
                ready, _, _ = select.select(readers, [], [], timeout)
            except InterruptedError:
                continue
            if self.signal_reader in ready:
                self.take_signals()
            if self.control in ready:
                data, source = self.control.recvfrom(wire.MAX_DATAGRAM + 1)
                self.handle_datagram(data, source)
            if self.firmware_listener and self.firmware_listener in ready:
                self.accept_firmware_connection()
            if self.upload and self.upload.connection and self.upload.connection in ready:
                self.read_firmware_connection()
            if self.upload:
                self.finish_upload_if_ready()
            self.send_unasked()
            self.flush_outbox()

    def close(self):
        self.drop_upload()
        for s in {self.control, self.discover_socket, self.firmware_listener} - {None}:
            s.close()
        if self.signal_reader:
            signal.set_wakeup_fd(-1)
            self.signal_reader.close()
            self.signal_writer.close()
        if self.log:
            self.log.close()
        if self.args.ready and os.path.exists(self.args.ready):
            os.remove(self.args.ready)


def main(argv):
    args = parse_args(argv)
    try:
        router = Router(args)
    except (OSError, ValueError) as e:
        print(f"testrouter: cannot set up: {e}", file=sys.stderr)
        return 1

    def stop(*_):
        router.stopping = True

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    router.watch_signals()
    try:
        router.run()
    finally:
        router.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
