#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// Button sets, icons and answers of the program's message boxes, with the values the program's
// callers were written against.
namespace mb {
enum Flags : unsigned {
    Ok = 0x00,
    OkCancel = 0x01,
    YesNo = 0x04,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconWarning = 0x30,
    IconInformation = 0x40,
};
enum Result : int {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};
} // namespace mb

// A file chosen in a save or open dialog: the file types offered, the suffix added to a name typed
// without one, and the folder and name it starts from.
struct FileDialogRequest {
    enum class Mode { Save, Open };
    Mode mode = Mode::Open;
    QString title;
    QStringList filters; // e.g. "Profile (*.pro)"; the first is selected
    QString defaultSuffix;
    QString folder;   // where the dialog starts
    QString fileName; // the name it proposes
};

// The one place the program asks the user something or shows a window modally. Tests replace the
// instance with a scripted one; the program uses the Qt implementation.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows text and title as plain text with the buttons and icon of flags; returns the answer.
    virtual int MessageBox(const QString& text, const QString& title, unsigned flags) = 0;
    // Shows form modally and returns its result code when it closes.
    virtual int ShowModal(QDialog& form) = 0;
    // The full path the user chose; empty when cancelled. A save asks before replacing a file;
    // an open takes only an existing file.
    virtual QString ChooseFile(const FileDialogRequest& request) = 0;

    static Dialogs& Instance();
    // Installs a replacement (tests); nullptr restores the Qt implementation. Not owned.
    static void SetInstance(Dialogs* dialogs);
};

// The Qt implementation.
class QtDialogs final : public Dialogs {
public:
    int MessageBox(const QString& text, const QString& title, unsigned flags) override;
    int ShowModal(QDialog& form) override;
    QString ChooseFile(const FileDialogRequest& request) override;
};
