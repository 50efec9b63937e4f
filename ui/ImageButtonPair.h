#pragma once

#include <QObject>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <vector>

class ClickableLabel;
class QWidget;

// Two pictures at one place that act as a button: the mouse over the unselected picture shows the
// selected one; a click on the selected one shows the unselected one again and runs the action;
// the mouse over a neighbouring control (a restorer) shows the unselected one without action.
class ImageButtonPair : public QObject {
    Q_OBJECT
public:
    ImageButtonPair(QWidget* parent, const char* unselectedName, const char* selectedName, QRect place,
                    const QPixmap& unselected, const QPixmap& selected, std::function<void()> action);

    // A control whose mouse moves restore this button (its own mouse tracking is switched on).
    void AddRestorer(QWidget* control);
    // Another button that this one's hover restores (buttons side by side reset each other).
    void AddPartner(ImageButtonPair* partner) { partners_.push_back(partner); }

    bool IsSelected() const;
    void Restore();

    ClickableLabel* Unselected() const { return unselected_; }
    ClickableLabel* Selected() const { return selected_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select();

    ClickableLabel* unselected_;
    ClickableLabel* selected_;
    std::function<void()> action_;
    std::vector<ImageButtonPair*> partners_;
};
