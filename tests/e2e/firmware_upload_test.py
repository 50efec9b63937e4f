#!/usr/bin/python3
"""On a test LAN: the program's upload thread puts an image on the test router byte for byte, in one
frame per started 1024 bytes; a closed upload port fails at once; the router's firmware switches
(refused announce, no verdict, the version after an upgrade) do what they say.

The "pc" half of the test is this file run again inside the "pc" namespace (--in-pc)."""

import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import client  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402
from wire import Writer  # noqa: E402

NEW_VERSION = "2.0.0.6 (01/01/2004)"


def image(size):
    return bytes((i * 131 + i // 256) % 256 for i in range(size))


def pc_side(host_ip, runner, work, sizes):
    """Announces and uploads each image; prints what the router answered and what the runner said."""
    link = client.Link(host_ip)
    out = []
    try:
        assert link.discover()["found"], "router not found"
        link.ask(wire.QUERY_STATUS, client.query_payload(wire.QUERY_STATUS, host_ip))
        for size in sizes:
            path = os.path.join(work, f"image-{size}.bin")
            with open(path, "wb") as f:
                f.write(image(size))
            announce = link.ask(wire.FIRMWARE_ANNOUNCE, Writer().number(size).data)
            done = subprocess.run([runner, link.router_ip, path, str(size)], capture_output=True, text=True,
                                  timeout=60)
            outcome, milliseconds = done.stdout.split()
            verdict = link.ask(wire.FIRMWARE_UPLOAD, timeout=3)
            status = client.decode(wire.QUERY_STATUS, link.ask(
                wire.QUERY_STATUS, client.query_payload(wire.QUERY_STATUS, host_ip)))
            out.append({"size": size, "announce": announce.decode() if announce else None, "outcome": outcome,
                        "ms": int(milliseconds), "verdict": verdict.decode() if verdict else None,
                        "version": status["FirmwareVersion"]})
    finally:
        link.close()
    json.dump(out, sys.stdout)


def run_pc(lan, runner, sizes):
    done = lan.in_pc(testlan.PYTHON, os.path.abspath(__file__), "--in-pc", lan.env["PC_IP"], runner,
                     lan.env["RUN_DIR"], *map(str, sizes), timeout=180)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def test(runner):
    sizes = [1, 1023, 1024, 1025, 3 * 1024, 40 * 1024 + 5]
    with testlan.TestLan() as lan:
        received = lan.path("received.bin")
        lan.start_router("--firmware-out", received, "--version-after-upgrade", NEW_VERSION)
        for size, result in zip(sizes, run_pc(lan, runner, sizes)):
            assert result["announce"] == "1" and result["outcome"] == "Sent", result
            assert result["verdict"] == "1" and result["version"] == NEW_VERSION, result
        lan.stop_router()
        uploads = lan.state()["firmware"]["uploads"]
        assert [(u["size"], u["frames"], u["ok"]) for u in uploads] == \
            [(n, (n + 1023) // 1024, True) for n in sizes], uploads
        with open(received, "rb") as f:
            assert f.read() == image(sizes[-1]), "the stored image differs from the one sent"

        lan.start_router("--upload-port-closed", "--upload-verdict", "none")
        [closed] = run_pc(lan, runner, [5000])
        assert closed["announce"] == "1" and closed["outcome"] == "ConnectFailed", closed
        assert closed["ms"] < 1000, f"a closed port should fail at once: {closed}"
        assert closed["verdict"] is None, closed

        lan.start_router("--announce-refused")
        [refused] = run_pc(lan, runner, [5000])
        assert refused["announce"] == "0" and refused["verdict"] is None, refused
    lan.assert_gone()


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "--in-pc":
        pc_side(sys.argv[2], sys.argv[3], sys.argv[4], [int(n) for n in sys.argv[5:]])
    else:
        testlan.main(lambda: test(sys.argv[1]))
