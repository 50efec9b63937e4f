/*
 * Records named objects under their objectName, walking a room's object tree depth first;
 * duplicate names are all kept.
 */
#include "ui/ControlDirectory.h"

void ControlDirectory::Add(QObject* control) {
    if (control != nullptr && !control->objectName().isEmpty()) {
        controls_.emplace_back(control->objectName(), control);
    }
}

void ControlDirectory::AddNamedWithin(const QObject& room) {
    for (QObject* child : room.children()) {
        Add(child);
        AddNamedWithin(*child);
    }
}
