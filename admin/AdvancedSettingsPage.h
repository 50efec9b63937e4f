#pragma once

#include <QObject>
#include <QString>

class PageServices;
class QLabel;
class QPushButton;
class QWidget;

// Advanced Settings: the way to the router's own web page.
class TAdvancedSettingsPage : public QObject {
public:
    TAdvancedSettingsPage(QWidget* sheet, PageServices& services);

    // Opens the router's web page in the desktop's browser and minimizes the main window; does
    // nothing while the router's address is not known.
    void BtnWebUIClick();
    // "http://a.b.c.d/index.asp" on the router's LAN address; empty while that is not known.
    QString WebUIAddress() const;

    QLabel* LblLaunchWebUI;
    QLabel* LblNote;
    QLabel* LblNoteDetail;
    QPushButton* BtnWebUI;

private:
    PageServices& services_;
};
