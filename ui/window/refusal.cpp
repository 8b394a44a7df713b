// The refusal box. X11 and Windows keep a dialog above the window it
// blocks. Under Wayland the compositor places a dialog where it likes: sway
// opens it in the middle of the screen, wherever its window stands, and a
// click on the blocked window raises the window over the box, whose keys
// then go nowhere. So under Wayland the box stands inside the window, in
// its middle, on every compositor, and the rest of the window waits,
// disabled, until "OK", Return or Escape closes it.
#include "window/refusal.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace apqr::ui {

RefusalPanel::RefusalPanel(QWidget* window, const QString& message) : QFrame(window) {
    setObjectName(QStringLiteral("refusal"));
    setAccessibleName(window->windowTitle());
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* sign = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    sign->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side));
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    setFocusProxy(ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &RefusalPanel::closed);
    auto* row = new QHBoxLayout;
    row->addWidget(sign, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
}

void RefusalPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit closed();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

void RefusalPanel::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // As a message box tells of itself.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void showRefusal(QWidget* window, const QString& message) {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        showRefusalInside(window, message);
    } else {
        QMessageBox::warning(window, window->windowTitle(), message);
    }
}

void showRefusalInside(QWidget* window, const QString& message) {
    QPointer<QWidget> focus = window->focusWidget();
    RefusalPanel panel(window, message);
    // As wide as its words want, within the window, in the window's middle.
    const int margin = 8;
    const int width = std::min(panel.sizeHint().width(), window->width() - 2 * margin);
    const int height =
        panel.heightForWidth(width) > 0 ? panel.heightForWidth(width) : panel.sizeHint().height();
    panel.setGeometry((window->width() - width) / 2,
                      std::max(margin, (window->height() - height) / 2), width, height);
    panel.show();
    panel.raise();
    panel.setFocus(Qt::OtherFocusReason);
    // The focus in the box first: a focused control that is disabled hands
    // it on, and a screen reader would read every control it passes.
    std::vector<QPointer<QWidget>> waiting;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != &panel && control->isEnabled() && !control->isWindow()) {
            control->setEnabled(false);
            waiting.emplace_back(control);
        }
    }

    QEventLoop waitingForTheUser;
    QObject::connect(&panel, &RefusalPanel::closed, &waitingForTheUser, &QEventLoop::quit);
    waitingForTheUser.exec();

    for (const QPointer<QWidget>& control : waiting) {
        if (!control.isNull()) control->setEnabled(true);
    }
    if (!focus.isNull()) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace apqr::ui
