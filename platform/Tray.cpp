/*
 * Chooses between the StatusNotifierItem and XEmbed tray protocols by asking the session bus
 * whether a notifier host is registered, then wraps a QSystemTrayIcon whose activations are
 * translated, per protocol, into RightClicked and DoubleClicked. The protocol is fixed when the
 * object is built.
 */
#include "platform/Tray.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

// Where a StatusNotifierItem host announces itself; Qt asks the same before it picks its tray.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int kWatcherTimeoutMs = 1000;

} // namespace

TrayClick ClickForActivation(QSystemTrayIcon::ActivationReason reason, TrayProtocol protocol) {
    switch (reason) {
    case QSystemTrayIcon::Context:
        return TrayClick::Right;
    case QSystemTrayIcon::DoubleClick:
        return TrayClick::Double;
    case QSystemTrayIcon::Trigger:
        // Under StatusNotifierItem a plain Trigger counts as a double click; under XEmbed it is
        // ignored and only a real DoubleClick opens.
        return protocol == TrayProtocol::StatusNotifierItem ? TrayClick::Double : TrayClick::None;
    default:
        return TrayClick::None;
    }
}

TrayProtocol DesktopTrayProtocol() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there can be no watcher, so XEmbed is assumed.
    if (!bus.isConnected()) {
        return TrayProtocol::XEmbed;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks for at most kWatcherTimeoutMs; an error reply or a timeout leaves hostRegistered
    // false and gives XEmbed.
    const QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherTimeoutMs);
    const bool hostRegistered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                                reply.arguments().front().value<QDBusVariant>().variant().toBool();
    return hostRegistered ? TrayProtocol::StatusNotifierItem : TrayProtocol::XEmbed;
}

// The bus is asked once here; the answer is captured by the activation lambda for the object's
// whole life.
SystemTray::SystemTray(QObject* parent) : SystemTray(DesktopTrayProtocol(), parent) {}

SystemTray::SystemTray(TrayProtocol protocol, QObject* parent)
    : Tray(parent), icon_(new QSystemTrayIcon(this)) {
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this, protocol](QSystemTrayIcon::ActivationReason reason) {
                switch (ClickForActivation(reason, protocol)) {
                case TrayClick::Right:
                    emit RightClicked();
                    break;
                case TrayClick::Double:
                    emit DoubleClicked();
                    break;
                case TrayClick::None:
                    break;
                }
            });
}

void SystemTray::Show(const QIcon& icon, const QString& tip) {
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    icon_->show();
}

void SystemTray::Remove() {
    icon_->hide();
}

bool SystemTray::Shown() const {
    return icon_->isVisible();
}

bool SystemTray::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}
