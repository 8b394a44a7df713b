#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <optional>

// How a test's clicks and keys reach the window. Qt Test hands them to Qt
// directly. Under Wayland they take a person's way, through the compositor:
// keys by wtype, the pointer as the seat's cursor that sway's own commands
// move and press. The compositor's fixture keeps a keyboard and a pointer on
// the seat, so no key or click is lost to a device coming or going.
namespace apqr::ui::test {

inline bool throughCompositor() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// Ends every typed sequence: once its release has come, so has the rest.
constexpr auto kMarkerKey = Qt::Key_F24;

// Counts what reaches the windows, so that a step through the compositor
// returns once Qt has delivered it, as a step by Qt Test does.
class Deliveries : public QObject {
public:
    int markers = 0;
    int releases = 0;
    int moves = 0;

    static Deliveries& instance() {
        static Deliveries* deliveries = [] {
            auto* d = new Deliveries;
            QCoreApplication::instance()->installEventFilter(d);
            return d;
        }();
        return *deliveries;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType()) return false;
        if (event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent*>(event)->key() == kMarkerKey) {
            ++markers;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            ++releases;
        } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            ++moves;
        }
        return false;
    }
};

inline QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
               tool.readAllStandardError().constData());
    }
    return tool.readAllStandardOutput();
}

inline void waitFor(const std::function<bool()>& delivered, const char* what) {
    if (!QTest::qWaitFor(delivered, 5000)) qFatal("the compositor did not deliver %s", what);
}

inline void sway(const QStringList& command) {
    runTool(QStringLiteral("swaymsg"), command);
}

// This process's windows as the compositor has placed them, in its
// layout's coordinates.
inline QList<QRect> compositorWindows() {
    const QJsonDocument tree =
        QJsonDocument::fromJson(runTool(QStringLiteral("swaymsg"), {"-r", "-t", "get_tree"}));
    QList<QRect> windows;
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.value("pid").toInteger() == QCoreApplication::applicationPid()) {
            const QJsonObject r = node.value("rect").toObject();
            windows << QRect(r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(),
                             r.value("height").toInt());
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue child : node.value(children).toArray()) walk(child.toObject());
        }
    };
    walk(tree.object());
    return windows;
}

// Where a point of a widget stands on the compositor's screen. The
// compositor places a window once Qt has drawn it, a moment after Qt counts
// it as exposed.
inline QPoint onScreen(const QWidget* widget, QPoint at) {
    const QWidget* window = widget->window();
    std::optional<QPoint> origin;
    const auto placed = [&] {
        for (const QRect& rect : compositorWindows()) {
            if (rect.size() == window->size()) origin = rect.topLeft();
        }
        return origin.has_value();
    };
    waitFor(placed, "its window");
    return *origin + widget->mapTo(window, at);
}

inline void setCursor(QPoint to) {
    sway({"seat", "seat0", "cursor", "set", QString::number(to.x()), QString::number(to.y())});
}

inline void pointTo(const QWidget* widget, QPoint at) {
    const QPoint to = onScreen(widget, at);
    // A step aside first, so that the last step is a motion even where the
    // cursor stands already.
    setCursor(to + QPoint(1, 1));
    const int before = Deliveries::instance().moves;
    setCursor(to);
    waitFor([before] { return Deliveries::instance().moves > before; }, "a motion");
}

// A person enlarges the window to see all of it: its controls reach beyond
// the size it opens at.
inline void enlarge(QWidget* window) {
    const QSize whole = window->childrenRect().united(window->rect()).size() + QSize(8, 8);
    if (throughCompositor()) {
        // In the screen's corner, where the whole of it fits at any scale.
        const QString self = QStringLiteral("[pid=%1]").arg(QCoreApplication::applicationPid());
        onScreen(window, {});
        sway({self, "resize", "set", "width", QString::number(whole.width()), "px", "height",
              QString::number(whole.height()), "px"});
        sway({self, "move", "position", "0", "0"});
        // Where the pointer is aimed from then on: sway may place the window
        // a moment after Qt has taken the new size.
        waitFor([&] { return compositorWindows().contains(QRect({0, 0}, whole)); },
                "the enlarged window");
    } else {
        window->resize(whole);
    }
    if (!QTest::qWaitFor([&] { return window->size() == whole; }, 5000)) {
        qFatal("the window was not enlarged");
    }
}

// A motion with the button held: sway moves a held cursor only for a
// device's motion, which the fixture's seat_pointer gives.
inline void dragBy(QPoint step) {
    const int before = Deliveries::instance().moves;
    runTool(qEnvironmentVariable("APQR_SEAT_POINTER"),
            {"move", QString::number(step.x()), QString::number(step.y())});
    waitFor([before] { return Deliveries::instance().moves > before; }, "a motion");
}

inline void pressButton() {
    sway({"seat", "seat0", "cursor", "press", "button1"});
}

inline void releaseButton() {
    const int before = Deliveries::instance().releases;
    sway({"seat", "seat0", "cursor", "release", "button1"});
    waitFor([before] { return Deliveries::instance().releases > before; }, "a release");
}

inline void clickAt(QWidget* widget, QPoint at) {
    if (!throughCompositor()) return QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    // Out of sight at the window's first size: a person enlarges it first.
    if (!widget->window()->rect().contains(widget->mapTo(widget->window(), at))) {
        enlarge(widget->window());
    }
    pointTo(widget, at);
    pressButton();
    releaseButton();
}

// Keys as wtype takes them: "-k NAME" for a key by its XKB name, text for
// text, "-M"/"-m" to hold and let go of a modifier. Unconfirmed where what
// they start holds the event loop; the caller waits for what they do.
inline void typeThroughCompositor(const QStringList& keys, bool confirmed = true) {
    const int before = Deliveries::instance().markers;
    runTool(QStringLiteral("wtype"), keys + QStringList{"-k", QKeySequence(kMarkerKey).toString()});
    if (confirmed) {
        waitFor([before] { return Deliveries::instance().markers > before; }, "the keys");
    }
}

// The pixels a widget shows on the screen in `area` (its coordinates), as
// the display server has them.
inline QImage shownPixels(QWidget* widget, QRect area) {
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, area.topLeft());
    if (!throughCompositor()) {
        // Painted and handed to the server now, so that the server has it.
        window->repaint();
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), area.width(), area.height())
            .toImage();
    }
    const QPoint windowAt = onScreen(window, {});
    const QPoint origin = windowAt + at;
    // The pointer out of the picture, as the compositor draws it into the
    // screen: just beyond the window's corner.
    setCursor(windowAt + QPoint(window->width(), window->height()) + QPoint(5, 5));
    // The compositor shows a frame once Qt has committed it.
    QTest::qWait(300);
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(origin.x())
                                 .arg(origin.y())
                                 .arg(area.width())
                                 .arg(area.height());
    return QImage::fromData(runTool(QStringLiteral("grim"), {"-g", geometry, "-"}), "PNG");
}

// How many pixels of `shown` differ from `expected` by more than
// `tolerance` in a channel; all of them where the sizes differ.
inline int differingPixels(const QImage& shown, const QImage& expected, int tolerance = 0) {
    if (shown.size() != expected.size()) return shown.width() * shown.height();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            count += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))}) > tolerance;
        }
    }
    return count;
}

// What the screen shows in `area` of `widget` once it is `expected`, or
// after three seconds: a busy compositor may show the last frame late.
inline QImage settledPixels(QWidget* widget, QRect area, const QImage& expected,
                            int tolerance = 0) {
    QImage shown;
    QElapsedTimer waiting;
    waiting.start();
    do {
        shown = shownPixels(widget, area).convertToFormat(QImage::Format_RGB32);
    } while (differingPixels(shown, expected, tolerance) != 0 && waiting.elapsed() < 3000);
    return shown;
}

}  // namespace apqr::ui::test
