#pragma once

class QString;
class QWidget;

namespace apqr::ui {

// Tells the user that `window` refused what was asked, in a warning box
// over the window, and returns once the box is closed.
void showRefusal(QWidget* window, const QString& message);

}  // namespace apqr::ui
