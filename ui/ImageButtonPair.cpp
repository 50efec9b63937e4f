/*
 * Both pictures are children of the parent widget, not of this object, and share one geometry;
 * which of the two is shown is the only state, and IsSelected reads it back from the selected
 * picture.
 */
#include "ui/ImageButtonPair.h"

#include "ui/ClickableLabel.h"

#include <QEvent>

namespace {

ClickableLabel* Picture(QWidget* parent, const char* name, QRect place, const QPixmap& pixmap) {
    auto* picture = new ClickableLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(place);
    picture->setPixmap(pixmap);
    picture->setCursor(Qt::PointingHandCursor);
    return picture;
}

} // namespace

ImageButtonPair::ImageButtonPair(QWidget* parent, const char* unselectedName, const char* selectedName,
                                 QRect place, const QPixmap& unselected, const QPixmap& selected,
                                 std::function<void()> action)
    : QObject(parent), unselected_(Picture(parent, unselectedName, place, unselected)),
      selected_(Picture(parent, selectedName, place, selected)), action_(std::move(action)) {
    // The selected picture starts hidden, so the button starts unselected.
    selected_->hide();
    connect(unselected_, &ClickableLabel::MouseMoved, this, &ImageButtonPair::Select);
    // Restored before the action, so the button already looks unselected while the action runs.
    connect(selected_, &ClickableLabel::Clicked, this, [this] {
        Restore();
        if (action_) {
            action_();
        }
    });
}

void ImageButtonPair::AddRestorer(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool ImageButtonPair::IsSelected() const {
    return !selected_->isHidden();
}

void ImageButtonPair::Select() {
    unselected_->hide();
    selected_->show();
    selected_->raise();
    // Partners go back to unselected, so a neighbour left without passing over a restorer does not
    // stay selected.
    for (ImageButtonPair* partner : partners_) {
        partner->Restore();
    }
}

void ImageButtonPair::Restore() {
    selected_->hide();
    unselected_->show();
}

bool ImageButtonPair::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        Restore();
    }
    // The event is never consumed, so the restorer still gets its own mouse moves.
    return QObject::eventFilter(watched, event);
}
