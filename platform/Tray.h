#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

// The program's notification-area icon. The main window drives it through SetTrayIcon and
// RemoveTrayIcon; tests put a fake in its place.
class Tray : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the icon, or changes it in place when it is shown.
    virtual void Show(const QIcon& icon, const QString& tip) = 0;
    virtual void Remove() = 0;
    virtual bool Shown() const = 0;
    // Whether the desktop has a notification area at all.
    virtual bool Available() const = 0;

signals:
    void RightClicked();
    void DoubleClicked();
};

// How the desktop's notification area reports the mouse. The classic X11 tray (XEmbed) reports a
// left click as Trigger and a double click as DoubleClick. The D-Bus tray (StatusNotifierItem:
// Plasma, GNOME with the AppIndicator extension) activates the icon on a single left click, which
// Qt reports as Trigger, and never reports DoubleClick.
enum class TrayProtocol { XEmbed, StatusNotifierItem };

// What an activation means to the program: on the D-Bus tray the left click is the icon's
// opening gesture, so it does what a double click does on the classic tray.
enum class TrayClick { None, Right, Double };
TrayClick ClickForActivation(QSystemTrayIcon::ActivationReason reason, TrayProtocol protocol);

// The protocol Qt uses on this desktop: the D-Bus tray when a StatusNotifierItem host is
// registered on the session bus, the X11 tray otherwise.
TrayProtocol DesktopTrayProtocol();

// The desktop's notification area through QSystemTrayIcon.
class SystemTray final : public Tray {
    Q_OBJECT
public:
    explicit SystemTray(QObject* parent = nullptr);
    SystemTray(TrayProtocol protocol, QObject* parent);

    void Show(const QIcon& icon, const QString& tip) override;
    void Remove() override;
    bool Shown() const override;
    bool Available() const override;

private:
    QSystemTrayIcon* icon_; // owned as a child
};
