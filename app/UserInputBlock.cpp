/*
 * Drops the user's input to the whole application while an object lives, by installing itself as
 * an event filter on the application object in the constructor and removing it in the destructor.
 * The filter swallows an event, by returning true, only when it is spontaneous and of a listed
 * kind.
 */
#include "app/UserInputBlock.h"

#include <QCoreApplication>
#include <QEvent>

UserInputBlock::UserInputBlock() {
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputBlock::~UserInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool UserInputBlock::eventFilter(QObject*, QEvent* event) {
    // The window system's events are spontaneous; the program's own are not.
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    // A close from code is not spontaneous and still passes.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}
