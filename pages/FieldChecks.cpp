/*
 * Qt-side glue for the page checks. Passes walks the FieldChecks in order, and Refuse shows the
 * first failure through the services' message box and moves the focus. The edit readers hand each
 * line edit's text, as UTF-8, to the shared readers in EditValues, so an edit is judged as the
 * stored value will be read.
 */
#include "pages/FieldChecks.h"

#include "pages/EditValues.h"
#include "platform/Dialogs.h"
#include "ui/PageServices.h"

#include <QLineEdit>
#include <QWidget>

namespace check {

bool Refuse(PageServices& services, const QString& message, QWidget* focus) {
    services.UserDialogs().MessageBox(message, QString(), mb::Ok);
    if (focus != nullptr)
        focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Passes(PageServices& services, const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& c : checks) {
        if (c.fails)
            return Refuse(services, c.message, c.focus);
    }
    return true;
}

bool FitsRouterText(const QLineEdit* edit) {
    return edit::RouterText(edit->text().toStdString()).has_value();
}

std::string RouterTextOf(const QLineEdit* edit) {
    return edit::RouterText(edit->text().toStdString()).value_or(std::string());
}

std::int32_t NumberOf(const QLineEdit* edit) {
    return edit::ReadNumber(edit->text().toStdString());
}

} // namespace check
