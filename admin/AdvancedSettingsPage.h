#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

// Advanced Settings: the way to the router's own web page.
class TAdvancedSettingsPage : public QObject {
public:
    explicit TAdvancedSettingsPage(QWidget* sheet);

    QLabel* LblLaunchWebUI;
    QLabel* LblNote;
    QLabel* LblNoteDetail;
    QPushButton* BtnWebUI;
};
