#pragma once

#include <QObject>

class QFrame;
class QLabel;
class QPushButton;

// The contents of the main window's three start-up panels: Internet failure, router failure and
// not administrator. The frame lays the panels out; the monitor fills them and handles their OK.
class FailurePanels : public QObject {
    Q_OBJECT
public:
    FailurePanels(QFrame* panelInternetFail, QFrame* panelRouterFail, QFrame* panelNotAdmin);

    QLabel* LblInternetFail0;
    QLabel* LblInternetFail1;
    QPushButton* BtnInternetFailOK;
    QLabel* LblRouterFail0;
    QLabel* LblRouterFail1;
    QPushButton* BtnRouterFailOK;
    QLabel* LblNotAdmin0;
    QLabel* LblAdminIP;
    QLabel* LblNotAdmin1;
    QLabel* LblNotAdmin2;
    QLabel* LblNotAdmin3;
    QLabel* LblNotAdmin4;
    QPushButton* BtnNotAdminOK;
};
