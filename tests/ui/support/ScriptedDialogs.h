#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Stands in for the user at every message box and modal window while it is installed.
// Answers are taken from the script in order; with the script empty a box is answered IdOk
// (or IdCancel for OK/Cancel boxes when cancelByDefault is set).
class ScriptedDialogs final : public Dialogs {
public:
    struct Box {
        QString text;
        QString title;
        unsigned flags;
    };

    ScriptedDialogs() { Dialogs::SetInstance(this); }
    ~ScriptedDialogs() override { Dialogs::SetInstance(nullptr); }

    int MessageBox(const QString& text, const QString& title, unsigned flags) override;
    int ShowModal(QDialog& form) override;
    QString ChooseFile(const FileDialogRequest& request) override;

    std::deque<int> answers;                    // next message box answers
    std::vector<Box> boxes;                     // every box shown, in order
    std::vector<QDialog*> modals;               // every form shown modally, in order
    std::deque<QString> files;                  // next file dialog answers (empty: cancelled)
    std::vector<FileDialogRequest> fileDialogs; // every file dialog shown, in order
    bool cancelByDefault = false;
    // Runs while a message box is "open", before it is answered (a router lost meanwhile).
    std::function<void(const Box&)> whileBoxOpen;
    // Runs while a form is "shown modally"; returns its result code. Default: QDialog::Accepted.
    std::function<int(QDialog&)> onShowModal;
};
