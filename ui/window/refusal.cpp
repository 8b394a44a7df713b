// The refusal box. X11 and Windows keep a dialog above the window it
// blocks, and so do Wayland compositors that place dialogs over their
// parent. sway does not: it opens a dialog in the middle of the screen,
// wherever the window is, and a click on the blocked window raises the
// window over the box, which then takes no key. So under Wayland the box
// is a popup: Qt places it over the window itself on every compositor, it
// has the keyboard, and a click elsewhere closes it.
#include "window/refusal.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace apqr::ui {

void showRefusal(QWidget* window, const QString& message) {
    QMessageBox box(QMessageBox::Warning, window->windowTitle(), message, QMessageBox::Ok, window);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        box.setWindowFlags(Qt::Popup);
        box.adjustSize();
        box.move(window->mapToGlobal(window->rect().center()) - box.rect().center());
    }
    box.exec();
}

}  // namespace apqr::ui
