#!/usr/bin/python3
"""The firmware check and upgrade end to end: the whole program in "pc" driven like a user (argv[1] is
tests/e2e/PageRunner), the test router and the test FTP server in "rt". The runner paces the dialogs
fast: a check runs out after 15 s, an upgrade without confirmation after 25 s. One test LAN per case,
cases side by side."""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import datagramlog  # noqa: E402
import pagerunner  # noqa: E402
import testlan  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
FTP_SERVER = os.path.join(HERE, "ftp", "testftp.py")
FTP_PORT = 2121
ADMINISTRATION_PAGE = 5
NEW_VERSION = "2.0.0.6 (01/01/2004)"
FAILED = "The firmware upgrade failed. Please try again later."
SUCCEEDED = "The firmware has been upgraded successfully."
# A failure "at once" comes well before the 25 s of a run without confirmation.
AT_ONCE = 8


def image(size):
    """Every byte value, CR and LF included: an ASCII-mode transfer would change it."""
    return bytes((i * 131 + i // 256) % 256 for i in range(size))


ENGLISH_IMAGE = image(40 * 1024 + 5)


class FirmwareServer:
    """The test FTP server in the router's namespace, serving a newer list and the images."""

    def __init__(self, lan, *faults):
        self.lan = lan
        self.faults = faults
        self.process = None

    def __enter__(self):
        root = self.lan.path("ftp")
        os.makedirs(os.path.join(root, "network"), exist_ok=True)
        with open(os.path.join(root, "network", "QRVFWLST.txt"), "w", encoding="ascii") as f:
            f.write("SL4700" + NEW_VERSION[:7] + "_20040101 other words\n")
        for language in ("en", "fr"):
            with open(os.path.join(root, "network", f"linux_{language}.bin"), "wb") as f:
                f.write(ENGLISH_IMAGE if language == "en" else image(3000))
        self.process = self.lan.start_helper(
            self.lan.env["RT_NS"], [testlan.PYTHON, FTP_SERVER, "--root", root, "--address", self.lan.env["RT_IP"],
                                    "--port", str(FTP_PORT), *self.faults], "ftp", "test FTP server")
        return self

    def __exit__(self, *_):
        self.process = testlan.stop_process(self.process)
        return False


def program(lan):
    return pagerunner.PageRunner(
        lan, RUNNER, env={"MESHWRIGHT_FIRMWARE_SERVER": f"{lan.env['RT_IP']}:{FTP_PORT}"})


def start_check(runner):
    assert runner.wait_checked() == "none"
    runner.do(f"page {ADMINISTRATION_PAGE}", "click BtnFWUpgrade")
    runner.wait_event("modal", "CheckFirmwareFrm")


def choose_english(runner):
    """Waits for the newer-version notice, answers Yes and selects the preselected English image."""
    deadline = time.monotonic() + 15
    while runner.get("LblDetectedFWVersion") != NEW_VERSION:
        assert time.monotonic() < deadline, "no newer-version notice"
        time.sleep(0.2)
    assert runner.get("LblCurrentFWVersion") == "2.0.0.5 (05/27/2003)"
    assert runner.get("RBEnglish") == "1"
    runner.do("click Button1", "click BtnChooseLanguageSelect")


def box_text(runner, timeout=60):
    return runner.wait_event("box", timeout=timeout)[2]


def assert_poll_runs(lan, runner):
    """After the dialogs the status poll sends again, and the firmware dialogs are closed."""
    mark = len(datagramlog.read(lan.log_path))
    lan.wait_until(lambda: any(e.kind == "cmd" for e in datagramlog.read(lan.log_path)[mark:]), 20, step=0.2)
    assert not runner.seen("modal", "UpgradeFirmwareOngoingFrm") or \
        runner.seen("closed", "UpgradeFirmwareOngoingFrm"), runner.events[-10:]


def upgrade_succeeds(lan):
    received = lan.path("received.bin")
    lan.start_router("--firmware-out", received, "--version-after-upgrade", NEW_VERSION)
    with FirmwareServer(lan), program(lan) as runner:
        start_check(runner)
        choose_english(runner)
        runner.wait_event("modal", "UpgradeFirmwareOngoingFrm", timeout=30)
        assert box_text(runner) == SUCCEEDED
        assert runner.get("LblFirmwareVersion") == NEW_VERSION
        assert_poll_runs(lan, runner)
    lan.stop_router()
    with open(received, "rb") as f:
        assert f.read() == ENGLISH_IMAGE, "the stored image differs from the one served"
    uploads = lan.state()["firmware"]["uploads"]
    assert [(u["size"], u["frames"], u["ok"]) for u in uploads] == \
        [(len(ENGLISH_IMAGE), (len(ENGLISH_IMAGE) + 1023) // 1024, True)], uploads


EARLIER_IMAGE = image(3000)[::-1]


def check_fails(faults, after_select):
    """A fault of the firmware server: the check ends with the failure text, nothing is announced or
    uploaded, and the image stored by an earlier check stays as it was."""
    def case(lan):
        lan.start_router()
        with FirmwareServer(lan, *faults), program(lan) as runner:
            stored = os.path.join(runner.folder, "linux.trx")
            with open(stored, "wb") as f:
                f.write(EARLIER_IMAGE)
            start_check(runner)
            if after_select:
                choose_english(runner)
            assert box_text(runner, timeout=40) == FAILED
            assert_poll_runs(lan, runner)
            assert not runner.seen("modal", "UpgradeFirmwareOngoingFrm")
            with open(stored, "rb") as f:
                assert f.read() == EARLIER_IMAGE, "the earlier image was replaced"
        firmware = lan.state()["firmware"]
        assert firmware["announced"] is None and not firmware["uploads"], firmware
    return case


def upgrade_fails(router_options, at_once):
    """A fault of the router's hand-shake: the progress ends with the failure text, at once or after
    the full run."""
    def case(lan):
        lan.start_router(*router_options)
        with FirmwareServer(lan), program(lan) as runner:
            start_check(runner)
            choose_english(runner)
            runner.wait_event("modal", "UpgradeFirmwareOngoingFrm", timeout=30)
            shown = time.monotonic()
            assert box_text(runner) == FAILED
            took = time.monotonic() - shown
            if at_once:
                assert took < AT_ONCE, f"the failure took {took:.1f} s"
            else:
                assert took > 20, f"the failure came after {took:.1f} s, before the run was over"
            assert runner.get("LblFirmwareVersion") != NEW_VERSION
            assert_poll_runs(lan, runner)
    return case


CASES = [
    ("newer firmware, English image, stored byte for byte", upgrade_succeeds),
    ("image missing (550)", check_fails(["--missing", "linux_en.bin"], True)),
    ("image transfer stalls", check_fails(["--stall", "linux_en.bin"], True)),
    ("image size refused, the 150 line names the half that comes",
     check_fails(["--no-size", "linux_en.bin", "--cut", "linux_en.bin", "--announce", "linux_en.bin"], True)),
    ("image SIZE 1000 bytes below the data", check_fails(["--size-below", "linux_en.bin"], True)),
    ("image transfer cut short", check_fails(["--cut", "linux_en.bin"], True)),
    ("image transfer empty", check_fails(["--empty", "linux_en.bin"], True)),
    ("list word unreadable", check_fails(["--garbage-list"], False)),
    ("announce answered '0'", upgrade_fails(["--announce-refused"], True)),
    ("upload port closed", upgrade_fails(["--upload-port-closed", "--upload-verdict", "none"], True)),
    ("no confirmation", upgrade_fails(["--upload-verdict", "none"], False)),
]


def test():
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
