#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

class PageServices;
class QLineEdit;
class QWidget;

// The checks of a page or editor before it stores or sends anything: run in order, the first
// that fails shows its message in a plain message box and takes the keyboard focus.
namespace check {

struct FieldCheck {
    bool fails;
    QString message;
    QWidget* focus;
};

// Shows message in a plain box and gives focus the keyboard focus. Always false, so a handler can
// `return Refuse(...)`.
bool Refuse(PageServices& services, const QString& message, QWidget* focus);

// True when every check passes; otherwise the first failing one is refused.
bool Passes(PageServices& services, const std::vector<FieldCheck>& checks);

// Whether the router's one-byte-per-character fields can carry the edit's text as it stands.
bool FitsRouterText(const QLineEdit* edit);
// The edit's text as the router's bytes; empty when it does not fit (check FitsRouterText first).
std::string RouterTextOf(const QLineEdit* edit);
// The number the edit holds, read as the router's number fields read it.
std::int32_t NumberOf(const QLineEdit* edit);

} // namespace check
