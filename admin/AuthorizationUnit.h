#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TMainFrm;

// The router-password dialog between the notification area and the settings pages. The router's
// password as last received logs the user in; the third wrong entry in a row ends the program.
// Nothing is sent to the router.
class TAuthorizationFrm : public QDialog {
    Q_OBJECT
public:
    // exitProgram ends the program the way the tray menu's Exit does; empty: that very Exit.
    explicit TAuthorizationFrm(TMainFrm& mainFrm, std::function<void()> exitProgram = {});

    void FormCreate();
    void FormShow();
    void BtnAuthorizationSubmitClick();
    void BtnAuthorizationSubmitCancelClick();

    QFrame* Panel1;
    QLabel* LblAuthorization;
    QLabel* LblAuthorization2;
    QLabel* LblPasswd;
    QLineEdit* EditPasswd;
    QPushButton* BtnAuthorizationSubmit;
    QPushButton* BtnAuthorizationSubmitCancel;

    // Wrong entries since the dialog was last shown.
    std::int32_t MissCount = 0;

public slots:
    // Esc and the window's close are Cancel: the busy flag is cleared.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LogIn();
    void Miss();

    TMainFrm& mainFrm_;
    std::function<void()> exitProgram_;
    QString errInvalidPasswd_;
    QString errFail3Times_;
};
