/*
 * Tests how the tray icon's activation reasons become the program's clicks under each tray
 * protocol. The first test checks ClickForActivation against a table. The second drives a real
 * SystemTray's icon and counts the DoubleClicked and RightClicked signals. Context always maps to
 * a right click and DoubleClick to a double click. Trigger counts as a double click only under
 * StatusNotifierItem.
 */
#include "platform/Tray.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Reason = QSystemTrayIcon::ActivationReason;

struct ActivationCase {
    Reason reason;
    TrayProtocol protocol;
    TrayClick click;
};

TEST(TrayActivation, TheDBusTraysLeftClickIsTheDoubleClickAction) {
    constexpr auto xembed = TrayProtocol::XEmbed;
    constexpr auto sni = TrayProtocol::StatusNotifierItem;
    const ActivationCase cases[] = {
        {QSystemTrayIcon::Context, xembed, TrayClick::Right},
        {QSystemTrayIcon::Context, sni, TrayClick::Right},
        {QSystemTrayIcon::DoubleClick, xembed, TrayClick::Double},
        {QSystemTrayIcon::DoubleClick, sni, TrayClick::Double},
        // The classic tray sends Trigger before every DoubleClick: acting on it would act twice.
        {QSystemTrayIcon::Trigger, xembed, TrayClick::None},
        {QSystemTrayIcon::Trigger, sni, TrayClick::Double},
        {QSystemTrayIcon::MiddleClick, xembed, TrayClick::None},
        {QSystemTrayIcon::MiddleClick, sni, TrayClick::None},
        {QSystemTrayIcon::Unknown, sni, TrayClick::None},
    };
    for (const ActivationCase& c : cases) {
        EXPECT_EQ(ClickForActivation(c.reason, c.protocol), c.click)
            << "reason " << int(c.reason) << ", protocol " << int(c.protocol);
    }
}

// The icon's activations reach the program's signals through the mapping.
TEST(TrayActivation, SystemTraySignalsFollowTheMapping) {
    for (const auto protocol : {TrayProtocol::XEmbed, TrayProtocol::StatusNotifierItem}) {
        SystemTray tray(protocol, nullptr);
        // The icon is found as a child of the tray, and its activated signal is emitted by hand,
        // so the test runs the same mapping without a desktop click.
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        ASSERT_NE(icon, nullptr);
        // The spies start after construction, so they count only the emissions below.
        QSignalSpy doubles(&tray, &Tray::DoubleClicked);
        QSignalSpy rights(&tray, &Tray::RightClicked);
        emit icon->activated(QSystemTrayIcon::Trigger);
        emit icon->activated(QSystemTrayIcon::Context);
        // Under StatusNotifierItem, Trigger adds one double click and Context none, giving 1;
        // under XEmbed, Trigger gives nothing, giving 0.
        EXPECT_EQ(doubles.count(), protocol == TrayProtocol::StatusNotifierItem ? 1 : 0);
        EXPECT_EQ(rights.count(), 1);
        emit icon->activated(QSystemTrayIcon::DoubleClick);
        // DoubleClick adds one double click under either protocol, so the count becomes 2 or 1.
        EXPECT_EQ(doubles.count(), protocol == TrayProtocol::StatusNotifierItem ? 2 : 1);
    }
}

} // namespace
