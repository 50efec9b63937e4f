/*
 * Answers message boxes, modal forms and file dialogs from the scripted queues, and records each
 * request before answering it.
 */
#include "ui/support/ScriptedDialogs.h"

#include <QDialog>

int ScriptedDialogs::MessageBox(const QString& text, const QString& title, unsigned flags) {
    boxes.push_back({text, title, flags});
    if (whileBoxOpen)
        whileBoxOpen(Box{text, title, flags});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The low four flag bits are compared with mb::OkCancel, so other bits in flags do not matter;
    // any other box falls through to IdOk.
    if (cancelByDefault && (flags & 0x0F) == mb::OkCancel) {
        return mb::IdCancel;
    }
    return mb::IdOk;
}

int ScriptedDialogs::ShowModal(QDialog& form) {
    modals.push_back(&form);
    return onShowModal ? onShowModal(form) : QDialog::Accepted;
}

QString ScriptedDialogs::ChooseFile(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (files.empty()) {
        return {};
    }
    const QString file = files.front();
    files.pop_front();
    return file;
}
