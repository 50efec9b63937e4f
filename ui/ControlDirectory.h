#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <string_view>
#include <utility>
#include <vector>

// The named controls of a window, by objectName. Each room adds its own (the frame its panels and
// menu, each page the controls on its sheet); code that works by name (the text table, the
// administrator buttons) looks them up here instead of searching the window.
class ControlDirectory {
public:
    // Adds control under its objectName; unnamed controls are skipped.
    void Add(QObject* control);
    // Adds every named object within room (not room itself), parents before their children.
    void AddNamedWithin(const QObject& room);

    // The first control added under name that is a T; nullptr when there is none (or it is gone).
    template <typename T = QObject> T* Find(std::string_view name) const {
        const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        for (const auto& [controlName, control] : controls_) {
            if (controlName == key) {
                if (auto* found = qobject_cast<T*>(control.data())) {
                    return found;
                }
            }
        }
        return nullptr;
    }

private:
    std::vector<std::pair<QString, QPointer<QObject>>> controls_;
};
