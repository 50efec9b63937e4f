#!/usr/bin/python3
"""The password gate, the password change, the factory reset and the router's web page, end to end:
the whole program in "pc" driven like a user (argv[1] is tests/e2e/PageRunner), the test router in
"rt". One test LAN per case, cases side by side."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import Pages_e2e_test as pages  # noqa: E402  (its helpers for the router's log)
import datagramlog  # noqa: E402
import pagerunner  # noqa: E402
import testlan  # noqa: E402
import wire  # noqa: E402
import xdesktop  # noqa: E402

PASSWORD = "admin"  # the test router's own
WRONG_PASSWORD = "The password is incorrect. Please try again."
CHANGE_CONFIRM = "The router password will be changed. Do you want to continue?"
PASSWORD_CHANGED = "The router password has been changed."
RESET_DONE = "The router has been reset to its factory default settings."


def log_in(program):
    """Through the tray's Router Settings and the password gate, with one miss first."""
    program.do("tray settings")
    program.wait_event("modal", "AuthorizationFrm")
    program.do("set EditPasswd Admin", "click BtnAuthorizationSubmit")
    assert program.wait_event("box")[2] == WRONG_PASSWORD
    program.do(f"set EditPasswd {PASSWORD}", "click BtnAuthorizationSubmit")
    assert program.wait_event("closed", "AuthorizationFrm")[2] == "1", "logged in"


def assert_nothing_opened_without_the_gate(lan, program):
    """No settings page or tab is shown, and a change pressed all the same reaches nothing."""
    assert program.get("PageControl1Tabs") == "", "no tab before the login"
    assert program.get("PageControl1") in ("0", "6", "8"), "only the overview, Diagnostics or About"
    program.answer("ok")  # to the confirmation
    program.do("set EditSSID Sneaky", "click BtnWirelessApply")
    program.wait_event("box")
    assert program.wait_event("box")[2] == pages.REFRESH_FAIL, "the sender refuses before the login"
    assert not pages.sets(lan), "nothing of the change kinds before the password"


def change_wireless(lan, program):
    """With the gate passed, a Wireless change reaches the router as 22 then 39."""
    program.do("page 1")
    mark = pages.log_length(lan)
    program.do("set EditSSID Attic")
    program.apply("BtnWirelessApply")
    assert [e.code for e in pages.sets(lan, mark)] == [wire.SET_WIRELESS, wire.COMMIT]


def pass_the_gate(program):
    program.wait_event("modal", "AuthorizationFrm")
    program.do(f"set EditPasswd {PASSWORD}", "click BtnAuthorizationSubmit")
    assert program.wait_event("closed", "AuthorizationFrm")[2] == "1", "logged in"
    assert "1" in program.get("PageControl1Tabs").split(","), "the settings tabs after the login"


def gate_with_a_tray(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        assert_nothing_opened_without_the_gate(lan, program)
        program.do("tray double")
        pass_the_gate(program)
        change_wireless(lan, program)


def gate_without_a_tray_or_window_manager(lan):
    """Nothing can minimize the window: it stays in sight, and a click into it opens the gate."""
    lan.start_router()
    with xdesktop.Desktop(lan, window_manager=False) as desktop:
        with pagerunner.PageRunner(lan, pages.RUNNER, env=desktop.env(tray=False)) as program:
            assert program.wait_checked() == "none"
            window = desktop.window_of(program, "MainFrm")
            assert desktop.viewable(window), "in sight: nothing minimizes it"
            assert_nothing_opened_without_the_gate(lan, program)
            assert not program.seen("modal", "AuthorizationFrm"), "the gate waits for the user"
            desktop.click(window)
            program.wait_event("modal", "AuthorizationFrm")
            program.do("click BtnAuthorizationSubmitCancel")
            assert program.wait_event("closed", "AuthorizationFrm")[2] == "0"
            assert program.get("PageControl1Tabs") == ""
            desktop.click(window)
            pass_the_gate(program)
            assert desktop.viewable(window)
            change_wireless(lan, program)


def cancel_the_gate_from_the_task_bar(desktop, program, window):
    """Restores the minimized window, which asks for the password, and cancels; the window then stays in
    sight without settings (where its menu offers Exit). Waits until it stands where it was put."""
    desktop.activate(window)
    program.wait_event("modal", "AuthorizationFrm")
    program.do("click BtnAuthorizationSubmitCancel")
    program.wait_event("closed", "AuthorizationFrm")
    desktop.wait_for(lambda: desktop.viewable(window) and desktop.settled(window),
                     "the window in sight and in place after the cancel")


def gate_without_a_tray_with_a_window_manager(lan):
    """The window waits minimized on the task bar; restoring it opens the gate; a cancel leaves it in sight
    without settings, a click asks again, and after the password it is in sight, not iconic."""
    lan.start_router()
    with xdesktop.Desktop(lan, window_manager=True) as desktop:
        with pagerunner.PageRunner(lan, pages.RUNNER, env=desktop.env(tray=False)) as program:
            assert program.wait_checked() == "none"
            window = desktop.window_of(program, "MainFrm")
            desktop.wait_for(lambda: desktop.wm_state(window) == "Iconic", "the window to be minimized")
            assert_nothing_opened_without_the_gate(lan, program)
            cancel_the_gate_from_the_task_bar(desktop, program, window)
            assert desktop.wm_state(window) == "Normal"
            assert program.get("PageControl1Tabs") == ""
            assert not pages.sets(lan)
            desktop.click(window)
            pass_the_gate(program)
            desktop.wait_for(lambda: desktop.wm_state(window) == "Normal" and desktop.viewable(window),
                             "the window in sight after the login")
            change_wireless(lan, program)


def exit_without_a_tray(window_manager):
    """Without a tray, a right-click on the window's banner opens the tray's menu (not the gate, though
    nobody is logged in); its Exit ends the program, which gives up the administrator role. With a
    window manager the window waits minimized: restored, its gate cancelled, it offers the menu too."""

    def case(lan):
        lan.start_router()
        with xdesktop.Desktop(lan, window_manager=window_manager) as desktop:
            with pagerunner.PageRunner(lan, pages.RUNNER, env=desktop.env(tray=False)) as program:
                assert program.wait_checked() == "none"
                window = desktop.window_of(program, "MainFrm")
                gates = 0
                if window_manager:
                    desktop.wait_for(lambda: desktop.wm_state(window) == "Iconic", "the window to be minimized")
                    cancel_the_gate_from_the_task_bar(desktop, program, window)
                    gates = program.count("modal", "AuthorizationFrm")
                desktop.click(window, 300, 40, button=3)
                desktop.wait_for(lambda: program.get("PopupMenuTrayIcon").split()[1] == "shown", "the tray menu")
                assert program.count("modal", "AuthorizationFrm") == gates, "a right-click is no way to the gate"
                desktop.keys("Up", "Return")  # from the bottom: Exit
                assert program.process.wait(timeout=30) == 0
                assert lan.state()["events"]["release_admin"] == 1, "ended through Exit, which gives up the role"
                assert not pages.sets(lan)

    return case


def fill_password_dialog(program, new, hint):
    program.do("page 5", "click BtnChangePasswd")
    program.wait_event("modal", "PasswdFrm")
    program.do(f"set EditOriginalPasswd {PASSWORD}", f"set EditNewPasswd {new}", f"set EditConfirmPasswd {new}",
               f"set EditPasswdHint {hint}")


def change_password(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        log_in(program)
        assert not pages.sets(lan), "the gate sends nothing"
        mark = pages.log_length(lan)
        fill_password_dialog(program, "Attic-42", "the attic")
        program.answer("ok")
        program.do("click BtnPasswdSubmit")
        program.wait_event("closed", "WaitFrm")
        assert program.wait_event("box")[2] == PASSWORD_CHANGED
        sent = pages.sets(lan, mark)
        assert [e.code for e in sent] == [wire.SET_PASSWORD, wire.COMMIT], sent
        fields = datagramlog.fields(sent[0])
        assert (fields["Password"], fields["PasswordHint"]) == ("Attic-42", "the attic"), fields
        status = lan.state()["status"]
        assert (status["Password"], status["PasswordHint"]) == ("Attic-42", "the attic")


def password_send_fails(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        log_in(program)
        mark = pages.log_length(lan)
        fill_password_dialog(program, "Attic-42", "the attic")
        link = ["ip", "-n", lan.env["PC_NS"], "link", "set", "dev", lan.env["PC_IF"]]
        subprocess.run(link + ["down"], check=True)
        program.answer("ok")
        program.do("click BtnPasswdSubmit")
        assert program.wait_event("box")[2] == CHANGE_CONFIRM
        assert program.wait_event("box")[2] == pages.REFRESH_FAIL
        program.wait_event("closed", "PasswdFrm")
        subprocess.run(link + ["up"], check=True)
        assert not program.seen("modal", "WaitFrm"), "no wait after a failed send"
        assert not [e for e in pages.sets(lan, mark) if e.code == wire.COMMIT], "no commit"
        # The model holds the old password and hint: the old one passes the dialog's check.
        program.do("click BtnChangePasswd")
        program.wait_event("modal", "PasswdFrm")
        assert program.get("EditPasswdHint") == ""
        program.answer("cancel")
        program.do(f"set EditOriginalPasswd {PASSWORD}", "set EditNewPasswd x", "set EditConfirmPasswd x",
                   "click BtnPasswdSubmit")
        assert program.wait_event("box")[2] == CHANGE_CONFIRM
        assert lan.state()["status"]["Password"] == PASSWORD


def third_miss_ends_the_program(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("tray double")
        program.wait_event("modal", "AuthorizationFrm")
        for entry in ("one", "two", "three"):
            program.do(f"set EditPasswd {entry}", "click BtnAuthorizationSubmit")
            program.wait_event("box")
        assert program.process.wait(timeout=30) == 0
        assert lan.state()["events"]["release_admin"] == 1, "ended through Exit, which gives up the role"
        assert not pages.sets(lan)


def factory_reset(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        mark = pages.log_length(lan)
        program.do("page 5")
        program.apply("BtnFactoryDefault")
        assert program.wait_event("box")[2] == RESET_DONE
        assert [e.code for e in pages.sets(lan, mark)] == [wire.FACTORY_RESET]
        events = lan.state()["events"]
        assert (events["factory_reset"], events["commit"]) == (1, 0), events
        assert program.get("EditSSID") == "wireless"


def web_page(lan):
    lan.start_router()
    with pagerunner.PageRunner(lan, pages.RUNNER) as program:
        assert program.wait_checked() == "none"
        program.do("page 7", "click BtnWebUI")
        assert program.wait_event("open")[1] == f"http://{lan.env['RT_IP']}/index.asp"


CASES = [
    ("the gate with a tray", gate_with_a_tray),
    ("the gate without a tray or window manager", gate_without_a_tray_or_window_manager),
    ("the gate without a tray, with a window manager", gate_without_a_tray_with_a_window_manager),
    ("Exit from the window's menu without a tray or window manager", exit_without_a_tray(False)),
    ("Exit from the window's menu without a tray, gate cancelled", exit_without_a_tray(True)),
    ("log in and change the password", change_password),
    ("a password send that fails", password_send_fails),
    ("the third wrong password", third_miss_ends_the_program),
    ("factory reset", factory_reset),
    ("the router's web page", web_page),
]


def test():
    testlan.run_cases(pages.RUNNER, CASES)


if __name__ == "__main__":
    testlan.main(test)
