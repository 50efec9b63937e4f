#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QSystemTrayIcon;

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

// The desktop's notification area through QSystemTrayIcon.
class SystemTray final : public Tray {
    Q_OBJECT
public:
    explicit SystemTray(QObject* parent = nullptr);
    ~SystemTray() override;

    void Show(const QIcon& icon, const QString& tip) override;
    void Remove() override;
    bool Shown() const override;
    bool Available() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};
