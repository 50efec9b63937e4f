#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The router-password dialog between the notification area and the settings pages. The router's
// password as last received logs the user in; the third wrong entry in a row ends the program.
// Nothing is sent to the router.
class TAuthorizationFrm : public QDialog {
    Q_OBJECT
public:
    TAuthorizationFrm(QWidget* parent, Session& session);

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

signals:
    // The password matched: the session is logged in and the settings may be shown.
    void Passed();
    // The third wrong entry in a row: the program ends as the tray menu's Exit ends it.
    void ThirdMiss();

public slots:
    // Esc and the window's close are Cancel: the busy flag is cleared.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LogIn();
    void Miss();

    Session& session_;
    QString errInvalidPasswd_;
    QString errFail3Times_;
};
