// The window on the desktop's own display server, driven from outside as a
// person drives it: under Wayland every key and click goes through the
// compositor, and pictures are what the compositor shows. The board is held
// to the X11 rendering of the same steps (written by this test's X11 run)
// and to the colours of its cells.
#include <QDir>
#include <QToolTip>

#include "form_driver.h"
#include "window/refusal.h"

using namespace apqr;
using namespace apqr::ui;
using namespace apqr::ui::test;

class NativeWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Form1> m_form;

    static QString picture(const QString& scale) {
        return QDir(qEnvironmentVariable("APQR_X11_PICTURES"))
            .filePath("board-45-at-" + scale + ".png");
    }
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    void press(const char* key) { typeThroughCompositor({"-k", key}); }
    void needCompositor() {
        if (!throughCompositor()) QSKIP("driven through Qt Test in the other window tests");
    }

private slots:
    void cleanup() {
        m_form.reset();
        if (throughCompositor()) sway({"output", "HEADLESS-1", "scale", "1"});
    }

    // Qt picks the platform by itself: the test sets none.
    void qtChoseTheDisplaysPlatform() {
        QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("APQR_EXPECT_PLATFORM"));
    }

    void windowOpensAtItsSize() {
        needCompositor();
        m_form = openForm();
        QTRY_COMPARE(compositorWindows().size(), 1);
        QCOMPARE(compositorWindows().first().size(), windowSizeAtStart());
    }

    void theBoardAt45IsShownAsOnX11_data() {
        QTest::addColumn<QString>("scale");
        QTest::newRow("100 %") << "1";
        QTest::newRow("150 %") << "1.5";
        QTest::newRow("200 %") << "2";
    }
    void theBoardAt45IsShownAsOnX11() {
        QFETCH(QString, scale);
        if (throughCompositor()) sway({"output", "HEADLESS-1", "scale", scale});
        m_form = openForm();
        // A compositor's scale may come a moment after the window opened.
        const auto scaled = [&] { return m_form->devicePixelRatio() == scale.toDouble(); };
        if (!scaled() && !(throughCompositor() && QTest::qWaitFor(scaled, 2000))) {
            QSKIP(qPrintable("this Qt and display show no scale of " + scale));
        }
        enlarge(m_form.get());
        buildFor(*m_form, QStringLiteral("45"));
        BoardView* view = board(*m_form);
        // The board reaches beyond the window: the part in sight, at even
        // coordinates, which every scale puts on whole pixels.
        QRect area = view->visibleRegion().boundingRect();
        const QPoint inWindow = view->mapTo(m_form.get(), area.topLeft());
        area.adjust(inWindow.x() & 1, inWindow.y() & 1, 0, 0);
        area.setSize({area.width() & ~1, area.height() & ~1});
        const double ratio = m_form->devicePixelRatio();
        QImage seen = shownPixels(view, area).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.size(), (QSizeF(area.size()) * ratio).toSize());

        // Each cell in its colour, read just inside its edge.
        int cellsSeen = 0;
        for (const Cell& cell : view->board().cells()) {
            const QPoint inside = view->cellRect(cell.index).topLeft() + QPoint(3, 3);
            if (!area.contains(inside)) continue;
            const QColor expected = colorOf(cell.color).isValid()
                                        ? colorOf(cell.color)
                                        : view->palette().color(QPalette::Base);
            QCOMPARE(seen.pixelColor((QPointF(inside - area.topLeft()) * ratio).toPoint()),
                     expected);
            ++cellsSeen;
        }
        QCOMPARE(cellsSeen, 45);

        if (!throughCompositor()) {
            QVERIFY(seen.save(picture(scale)));
            return;
        }
        const QImage x11 = QImage(picture(scale)).convertToFormat(QImage::Format_RGB32);
        // At a fractional scale sway resamples even a buffer drawn for it,
        // which moves a colour by a few steps (11 of 255 seen); a board
        // drawn at 200 % and shrunk by the compositor, as with Qt 6.4, is
        // blurred: its edges move by up to 200.
        const int tolerance = ratio == std::floor(ratio) ? 0 : 16;
        seen = settledPixels(view, area, x11, tolerance);
        const int differing = differingPixels(seen, x11, tolerance);
        if (differing != 0) seen.save(picture(scale + "-wayland"));
        QCOMPARE(differing, 0);
    }

    // Tab through every stop, type a modulus, build it with "QR" from the
    // keyboard, move on the board and type a character made of a dead key.
    void theKeyboardAloneWorksTheWindow() {
        needCompositor();
        m_form = openForm();
        QCOMPARE(focused(), kTabOrder.first());
        QStringList stops{focused()};
        for (qsizetype i = 1; i <= kTabOrder.size(); ++i) {
            press("Tab");
            stops << focused();
        }
        QCOMPARE(stops, kTabOrder + QStringList{kTabOrder.first()});

        typeThroughCompositor({"-M", "ctrl", "a", "-m", "ctrl", "45", "-k", "Tab", "-k", "space"});
        BoardView* view = board(*m_form);
        QCOMPARE(view->board().cellCount(), 45);

        for (int i = 0; i < kTabOrder.indexOf("picTafel") - kTabOrder.indexOf("Command3"); ++i) {
            press("Tab");
        }
        QCOMPARE(focused(), QStringLiteral("picTafel"));
        press("Right");
        press("Down");
        QCOMPARE(view->currentCell(), 26);
        typeThroughCompositor({"-k", "dead_circumflex", "-k", "e", "-k", "Return"});
        QCOMPARE(QString::fromStdString(view->board().cell(26).text), QStringLiteral("ê"));
        QCOMPARE(focused(), QStringLiteral("picTafel"));
    }

    // A click on a cell, a drag of the board's thumb, a cell's tooltip.
    void thePointerWorksTheBoard() {
        needCompositor();
        m_form = openForm();
        enlarge(m_form.get());
        buildFor(*m_form, QStringLiteral("1000"));
        BoardView* view = board(*m_form);
        clickAt(view, view->cellRect(7).center());
        QCOMPARE(view->currentCell(), 7);
        QTRY_VERIFY(view->editor()->isVisible());
        press("Escape");

        auto* bar = control<QScrollBar>(*m_form, "VScroll3");
        const QPoint thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        pointTo(bar, thumb);
        pressButton();
        dragBy({0, 40});
        releaseButton();
        QVERIFY(bar->value() > 0);

        const int row = bar->value() * 25;
        pointTo(view, view->cellRect(row + 3).center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::number(row + 3));
    }

    // A modulus beyond the board is refused in a box inside the window,
    // which a click on the window does not lose: a key still closes it,
    // and the window takes keys again.
    void theRefusalCannotBeLost() {
        needCompositor();
        m_form = openForm();
        typeInto(control<QLineEdit>(*m_form, "Text2"), QStringLiteral("40000"));
        int pixelsAway = -1;
        bool ended = false;  // by the key, the focus still in the box
        // The box holds the event loop while it is open: what the person
        // does meanwhile runs inside it.
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            auto* box = m_form->findChild<RefusalPanel*>();
            if (box == nullptr || !box->isVisible()) return;
            person.stop();
            // The screen shows the box where it stands in the window.
            const QRect where(box->mapTo(m_form.get(), QPoint(0, 0)), box->size());
            const QImage own = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            pixelsAway = differingPixels(settledPixels(m_form.get(), where, own), own);
            connect(box, &RefusalPanel::closed, this, [&ended] { ended = true; });
            BoardView* view = board(*m_form);
            clickAt(view, view->cellRect(1).center());
            typeThroughCompositor({"-k", "Return"});
            const bool byTheKey = ended && QApplication::focusWidget() == box->focusProxy();
            if (!ended) emit box->closed();
            ended = byTheKey;
        });
        person.start(20);
        press("Tab");
        typeThroughCompositor({"-k", "space"}, false);
        QTRY_VERIFY(!person.isActive());

        QCOMPARE(pixelsAway, 0);
        QVERIFY2(ended, "a key after the click did not close the box");
        QCOMPARE(board(*m_form)->board().cellCount(), 2);
        QCOMPARE(focused(), QStringLiteral("Command3"));
        press("Tab");  // the window takes keys again
        QCOMPARE(focused(), QStringLiteral("VScroll1"));
    }
};

QTEST_MAIN(NativeWindowTest)
#include "native_window_test.moc"
