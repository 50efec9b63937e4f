#include "platform/Tray.h"

#include <QSystemTrayIcon>

SystemTray::SystemTray(QObject* parent) : Tray(parent), icon_(std::make_unique<QSystemTrayIcon>()) {
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context) {
            emit RightClicked();
        } else if (reason == QSystemTrayIcon::DoubleClick) {
            emit DoubleClicked();
        }
    });
}

SystemTray::~SystemTray() = default;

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
