#pragma once

#include <QFrame>

class QString;

namespace apqr::ui {

// Tells the user that `window` refused what was asked, in a warning box
// over the window, and returns once the box is closed.
void showRefusal(QWidget* window, const QString& message);
// The same in a box inside the window, as under Wayland.
void showRefusalInside(QWidget* window, const QString& message);

// The box inside the window, where a compositor would place a dialog away
// from it (Wayland): the warning sign, the message and "OK". A screen reader
// meets it as an alert (accessibility.h).
class RefusalPanel : public QFrame {
    Q_OBJECT
public:
    RefusalPanel(QWidget* window, const QString& message);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace apqr::ui
