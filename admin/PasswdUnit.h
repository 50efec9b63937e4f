#pragma once

#include <QDialog>
#include <QString>

class PageServices;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog of the Administration page: the current password, the new one twice and
// the hint; after its checks and a confirmation it stores and sends them through the change
// sequence.
class TPasswdFrm : public QDialog {
    Q_OBJECT
public:
    TPasswdFrm(PageServices& services, QWidget* parent);

    void FormCreate();
    void FormShow();
    void BtnPasswdSubmitClick();
    void BtnPasswdCancelClick();

    QFrame* Panel1;
    QLabel* LblOriginalPassword;
    QLineEdit* EditOriginalPasswd;
    QLabel* LblNewPassword;
    QLineEdit* EditNewPasswd;
    QLabel* LblConfirmPassword;
    QLineEdit* EditConfirmPasswd;
    QLabel* LblPasswordFormatTitle;
    QLabel* LblPasswordFormat0;
    QLabel* LblPasswordFormat1;
    QLabel* LblPasswordHint;
    QLineEdit* EditPasswdHint;
    QLabel* LblHint0;
    QLabel* LblHint1;
    QPushButton* BtnPasswdSubmit;
    QPushButton* BtnPasswdCancel;

public slots:
    // Esc and the window's close are Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Messages {
        QString errOriginalPasswdNotEntered;
        QString errNewPasswdNotEntered;
        QString errConfirmPasswdNotEntered;
        QString errInvalidOriginalPasswd;
        QString errPasswdConfirmFail;
        QString msgChangePasswdConfirm;
        QString msgPasswdChanged;
    };

    // The checks of Submit in order; true when the change may be asked for.
    bool EntriesPass();

    PageServices& services_;
    Messages messages_;
    // The hint as shown when the dialog opened: sent back as the router's own bytes when untouched.
    QString shownHint_;
};
