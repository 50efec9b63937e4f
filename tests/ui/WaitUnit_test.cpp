/*
 * Tests TWaitFrm, the busy dialog. While shown, it raises the session's ModalBusyFlag, stops the
 * main form's firmware check timer and runs its WaitTimer. Escape and the window's own close leave
 * it open. Only WaitTimerTimer hides it, clears the flag and accepts it, leaving the interval at
 * kLaterWaitMs for every later show.
 */
#include "app/WaitUnit.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(WaitFrm, WaitsTwentyFiveSecondsFirstThenFifteenAndOnlyItsTimerEndsIt) {
    ShellTestEnvironment environment;
    FakeTray* tray = nullptr;
    auto mainFrm = environment.MakeMainFrm(tray);
    TWaitFrm wait(*mainFrm);
    EXPECT_EQ(wait.windowTitle(), "Processing..");
    EXPECT_FALSE(wait.windowFlags() & Qt::WindowCloseButtonHint);

    // The first pass expects kFirstWaitMs. The second pass expects kLaterWaitMs, because the first
    // pass's timer handler left that interval behind.
    for (int expectedMs : {TWaitFrm::kFirstWaitMs, TWaitFrm::kLaterWaitMs}) {
        // The firmware timer is restarted each pass, so the check that showing the dialog stops it
        // holds on every show.
        mainFrm->FirmwareUpdateCheckTimer->start();
        wait.show();
        EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);
        EXPECT_FALSE(mainFrm->FirmwareUpdateCheckTimer->isActive());
        EXPECT_TRUE(wait.WaitTimer->isActive());
        EXPECT_EQ(wait.WaitTimer->interval(), expectedMs);

        QTest::keyClick(&wait, Qt::Key_Escape);
        EXPECT_TRUE(wait.isVisible());
        EXPECT_FALSE(wait.close()); // the window manager's close
        EXPECT_TRUE(wait.isVisible());
        EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);

        // The handler is called directly rather than waited for, which keeps the test from waiting
        // out the full interval.
        wait.WaitTimerTimer();
        EXPECT_FALSE(wait.isVisible());
        EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
        EXPECT_FALSE(wait.WaitTimer->isActive());
        EXPECT_EQ(wait.WaitTimer->interval(), TWaitFrm::kLaterWaitMs);
        EXPECT_EQ(wait.result(), QDialog::Accepted);
    }
}

TEST(WaitFrm, ModalShowReturnsWhenTheTimerExpires) {
    ShellTestEnvironment environment;
    FakeTray* tray = nullptr;
    auto mainFrm = environment.MakeMainFrm(tray);
    TWaitFrm wait(*mainFrm);
    wait.WaitTimer->setInterval(20); // the real timer path, without the real wait
    // exec runs its own event loop until the 20 ms timer fires the handler, which accepts the
    // dialog and ends the loop.
    EXPECT_EQ(wait.exec(), QDialog::Accepted);
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
    EXPECT_EQ(wait.WaitTimer->interval(), TWaitFrm::kLaterWaitMs);
}
