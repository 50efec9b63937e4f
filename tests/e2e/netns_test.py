#!/usr/bin/python3
"""scripts/netns up confirms its DHCP server before "pc" asks it for an address: a server that cannot
start ends the run at once, with the server's own reason, and nothing of the run is left. A run id in
use is refused without touching the run that has it."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "router"))

import testlan  # noqa: E402


def up(run_id, **env):
    return subprocess.run([testlan.NETNS, "up", run_id], capture_output=True, text=True,
                          timeout=testlan.NETNS_TIMEOUT, env=dict(os.environ, **env))


def dhcp_server_cannot_start():
    run_id = testlan.new_run_id()
    done = up(run_id, MW_NETNS_DHCP_PORT_TAKEN="1")
    if done.returncode == testlan.SKIP:
        raise testlan.Skip(done.stderr.strip())
    assert done.returncode == 1 and not done.stdout, (done.returncode, done.stdout, done.stderr)
    assert "dnsmasq: failed to bind DHCP server socket: Address already in use" in done.stderr, done.stderr
    # At once: the client was never asked to wait for a server that is not there.
    assert "no address" not in done.stderr, done.stderr
    assert not os.path.exists(f"/run/netns/mwrt-{run_id}") and not os.path.exists(f"/run/netns/mwpc-{run_id}")
    assert not os.path.exists(os.path.join("/run/meshwright-netns", run_id)), "the run's folder is left"


def run_id_in_use():
    with testlan.TestLan() as lan:
        done = up(lan.run_id)
        assert done.returncode == 1 and "exists already" in done.stderr, (done.returncode, done.stderr)
        assert lan.pc_address() == lan.env["PC_IP"], "the run that has the id was touched"
        assert lan.in_pc("true").returncode == 0
    lan.assert_gone()


def test():
    dhcp_server_cannot_start()
    run_id_in_use()


if __name__ == "__main__":
    testlan.main(test)
