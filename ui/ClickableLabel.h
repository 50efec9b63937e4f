#pragma once

#include <QLabel>

// A label or picture that reports clicks and the mouse moving over it, as the program's image
// buttons, links and transparent hover areas need.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void Clicked();
    void MouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
