/*
 * Keeps a window's outer size applied while its frame becomes known or changes. SetOuterSize
 * attaches a keeper object as a child of the window, or reuses one already there. The keeper sets
 * the client size to the outer size less the current frame margins. Its event filter applies the
 * size again only when the margins differ from those last applied, so a resize it makes itself
 * does not start another one.
 */
#include "app/OuterSize.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace {

// Lives as a child of its window and watches it for a new frame.
class OuterSizeKeeper final : public QObject {
public:
    explicit OuterSizeKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    void Set(QSize outer, Sizing sizing) {
        outer_ = outer;
        sizing_ = sizing;
        Apply();
    }
    QSize Outer() const { return outer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (watched == &window_ && Frame() != applied_)
                Apply();
            break;
        default:
            break;
        }
        // Returns false so that the window still handles every event itself.
        return false;
    }

private:
    QMargins Frame() const {
        const QWindow* handle = window_.windowHandle();
        // Before the window has a native handle, the frame is taken as empty and the client gets
        // the whole outer size.
        return handle != nullptr ? handle->frameMargins() : QMargins();
    }

    void Apply() {
        applied_ = Frame();
        // For example, an outer size of 800x600 with margins of 8 on the left, 31 on top, 8 on the
        // right and 8 at the bottom gives a client area of 784x561.
        const QSize client = outer_.shrunkBy(applied_);
        if (sizing_ == Sizing::Fixed)
            window_.setFixedSize(client);
        else
            window_.resize(client);
    }

    QWidget& window_;
    QSize outer_;
    Sizing sizing_ = Sizing::Fixed;
    QMargins applied_;
};

// Only the first keeper found is used, and SetOuterSize reuses it, so a window carries at most one
// keeper.
OuterSizeKeeper* KeeperOf(const QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* keeper = dynamic_cast<OuterSizeKeeper*>(child))
            return keeper;
    }
    return nullptr;
}

} // namespace

void SetOuterSize(QWidget& window, QSize outer, Sizing sizing) {
    OuterSizeKeeper* keeper = KeeperOf(window);
    if (keeper == nullptr)
        keeper = new OuterSizeKeeper(window); // owned by the window
    keeper->Set(outer, sizing);
}

QSize OuterSize(const QWidget& window) {
    const OuterSizeKeeper* keeper = KeeperOf(window);
    return keeper != nullptr ? keeper->Outer() : window.frameGeometry().size();
}
