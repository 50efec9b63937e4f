#!/usr/bin/python3
"""Network access control end to end: parental control and MAC access rules added in their editors
and applied, and an editor's help on a desktop with a window manager, with the whole program in "pc"
driven like a user (argv[1] is tests/e2e/PageRunner) and the test router in "rt". One test LAN per
case, cases side by side."""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "router"))

import datagramlog  # noqa: E402
import pagerunner  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402
import xdesktop  # noqa: E402

RUNNER = sys.argv[1] if len(sys.argv) > 1 else ""
# Three parental rules with their URL lists, two MAC rules denied, two clients.
STATE = os.path.join(HERE, "router", "state-test.json")
ACCESS_PAGE = 2


def in_editor(program, add_button, editor, ok_button, *commands_in_editor):
    """Opens the editor with the page's Add, types into it and presses OK."""
    program.do(f"click {add_button}")
    program.wait_event("modal", editor)
    program.do(*commands_in_editor, f"click {ok_button}")
    program.wait_event("closed", editor)


def new_check_run(program, lan):
    """A check run from the Diagnostics page; returns once the router has answered its last query."""
    mark = pagerunner.log_length(lan)
    program.do("click BtnStartDiagnostics")
    deadline = time.monotonic() + 60
    while not any(e.kind == "cmd" and e.code == wire.QUERY_PARENTAL_URLS
                  for e in datagramlog.read(lan.log_path)[mark:]):
        assert time.monotonic() < deadline, "the check run never asked for the parental URLs"
        time.sleep(0.5)
    time.sleep(2)  # the answer reaches the page


def parental_rule(lan):
    lan.start_router(state=STATE)
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do(f"page {ACCESS_PAGE}")
        mark = pagerunner.log_length(lan)
        # 192.0.2.77 is no client of the router: the rule reserves nothing.
        in_editor(program, "BtnParentalControlSettingsAdd", "ParentalControlFrm", "BtnParentalControlApply",
                  "set EditParentControlIP0 192", "set EditParentControlIP1 0", "set EditParentControlIP2 2",
                  "set EditParentControlIP3 77", "choose CBParentalControlInternetAccess 1",
                  "tick RBParentalControlTimeFrom 1", "choose CBParentalControlTimeFrom 44",
                  "choose CBParentalControlTimeTo 12", "choose CBParentalControlWebAccess 1",
                  "set EditParentalControlURL0 blocked.example")
        program.apply("BtnParentalControlSettingsApply")
        sent = pagerunner.sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_PARENTAL_CONTROL, wire.SET_PARENTAL_URLS,
                                          wire.SET_RESERVED_ADDRESSES, wire.COMMIT], sent
        parental = lan.state()["parental"]
        assert parental["ScheduleList"][3] == "1|192.0.2.77|10:00PM-6:00AM|1", parental
        assert parental["URLs"] == ["", "a.example", "news.example;video.example", "blocked.example"], parental
        reserved = lan.state()["clients"]["ReservedIPs"]
        assert "192.0.2.77" not in reserved, f"no reservation for a stranger: {reserved}"

        new_check_run(program, lan)
        # Rows are joined by ';', which the URL lists hold too.
        rows = program.get("ListViewAccessList")
        assert rows.count("|192.0.2.") == 4, rows
        assert rows.endswith(";Untitled|192.0.2.77|Denied|10:00PM-6:00AM|Denied|blocked.example"), rows
        assert "|192.0.2.12|Allowed|9:00PM-6:00AM|Denied|news.example;video.example;" in rows, rows
        # Restore takes each rule's URL list as the router sent it.
        program.do("click BtnParentalControlSettingsRestore")
        assert program.get("ListViewAccessList") == rows


def mac_rules(lan):
    lan.start_router(state=STATE)
    with pagerunner.PageRunner(lan, RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do(f"page {ACCESS_PAGE}")
        mark = pagerunner.log_length(lan)
        in_editor(program, "BtnMACAccessRuleAdd", "MACAccessControlFrm", "BtnMACAccessControlApply",
                  "set EditMAC1 aa", "set EditMAC2 bb", "set EditMAC3 cc", "set EditMAC4 dd", "set EditMAC5 ee",
                  "set EditMAC6 0f")
        program.apply("BtnMACAccessRuleApply")
        sent = pagerunner.sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_MAC_ACCESS, wire.COMMIT], sent
        mac = lan.state()["mac_access"]
        assert mac["MACList"] == ["00:16:3E:00:00:01", "00:16:3E:00:00:02", "AA:BB:CC:DD:EE:0F"], mac
        assert mac["MACAccessControl"] == 2, mac

        program.do("tick CBEnableMACControl 0")
        program.apply("BtnMACAccessRuleApply")
        assert lan.state()["mac_access"]["MACAccessControl"] == 12, lan.state()["mac_access"]

        program.do("tick CBEnableMACControl 1")
        program.answer("ok")
        program.do("click BtnMACAccessDeleteAll")
        mark = pagerunner.log_length(lan)
        program.apply("BtnMACAccessRuleApply")
        sent = pagerunner.sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_MAC_ACCESS, wire.COMMIT], sent
        assert sent[0].payload[:1] == b"0", sent[0]
        assert lan.state()["mac_access"]["MACAccessControl"] == 0, lan.state()["mac_access"]
        program.do("click BtnMACAccessRuleRestore")
        assert program.get("LVMACAccess") == "", program.get("LVMACAccess")
        new_check_run(program, lan)
        assert program.get("LVMACAccess") == "", program.get("LVMACAccess")


def editor_help_under_a_window_manager(lan):
    """The parental editor's help on a desktop with a window manager: it comes in front of the editor
    and has the keyboard while the editor stays open; once it is closed the editor has the keyboard
    again, and Esc closes the editor."""
    lan.start_router(state=STATE)
    with xdesktop.Desktop(lan, window_manager=True) as desktop:
        with pagerunner.PageRunner(lan, RUNNER, env=desktop.env(tray=True)) as program:
            assert program.wait_checked() == "none"
            program.do(f"page {ACCESS_PAGE}", "click BtnParentalControlSettingsAdd")
            program.wait_event("modal", "ParentalControlFrm")
            editor = int(desktop.window_of(program, "ParentalControlFrm"))
            desktop.wait_for(lambda: desktop.active() == editor, "the editor to have the keyboard")

            program.do("click ImageParentalControlHelpSelected")
            desktop.wait_for(lambda: "shown" in program.get("FormHelpParental"), "the help to show")
            help_window = int(desktop.window_of(program, "FormHelpParental"))

            def in_front():
                stack = desktop.stacking()
                return editor in stack and help_window in stack and stack.index(help_window) > stack.index(editor)

            desktop.wait_for(in_front, "the help in front of the editor")
            desktop.wait_for(lambda: desktop.active() == help_window, "the help to have the keyboard")

            desktop.keys("alt+F4")  # the window manager closes the help
            desktop.wait_for(lambda: "hidden" in program.get("FormHelpParental"), "the help to close")
            assert "shown" in program.get("ParentalControlFrm"), "the editor stays open"
            desktop.wait_for(lambda: desktop.active() == editor, "the editor to have the keyboard again")
            desktop.keys("Escape")
            assert program.wait_event("closed", "ParentalControlFrm")[2] == "0"


CASES = [
    ("a parental rule for a stranger", parental_rule),
    ("MAC rules added, switched off and deleted", mac_rules),
    ("the editor's help under a window manager", editor_help_under_a_window_manager),
]


def test():
    testlan.run_cases(RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
