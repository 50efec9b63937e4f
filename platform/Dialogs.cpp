/*
 * Shows the program's modal message boxes, forms and file dialogs through Qt, behind a replaceable
 * Dialogs instance. Instance hands out the installed replacement when there is one, and otherwise
 * a single QtDialogs made on first use. The mb flag values are turned into Qt buttons and icons,
 * and Qt's answer is turned back into an mb result.
 */
#include "platform/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
Dialogs* g_override = nullptr;
} // namespace

Dialogs& Dialogs::Instance() {
    static QtDialogs qtDialogs;
    // SetInstance stores only the pointer, so a replacement stays in use until it is cleared with
    // nullptr.
    return g_override != nullptr ? *g_override : qtDialogs;
}

void Dialogs::SetInstance(Dialogs* dialogs) {
    g_override = dialogs;
}

int QtDialogs::MessageBox(const QString& text, const QString& title, unsigned flags) {
    QMessageBox box;
    box.setTextFormat(Qt::PlainText); // texts come from the router or the catalogue: never markup
    box.setText(text);
    box.setWindowTitle(title);
    // The low four bits pick the buttons and the high four the icon. YesNo|IconQuestion is 0x24,
    // which gives Yes and No (0x04) with the question icon (0x20). Any other button code shows Ok
    // alone, and an unknown icon code shows no icon.
    switch (flags & 0x0F) {
    case mb::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case mb::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (flags & 0xF0) {
    case mb::IconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mb::IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case mb::IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mb::IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // Every answer other than Cancel, Yes or No, Ok included, is returned as IdOk.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return mb::IdCancel;
    case QMessageBox::Yes:
        return mb::IdYes;
    case QMessageBox::No:
        return mb::IdNo;
    default:
        return mb::IdOk;
    }
}

int QtDialogs::ShowModal(QDialog& form) {
    return form.exec();
}

QString QtDialogs::ChooseFile(const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogRequest::Mode::Save;
    QFileDialog dialog(nullptr, request.title, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save accepts a name that does not exist yet; an open accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A rejected dialog, or one that ends with no selection, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
