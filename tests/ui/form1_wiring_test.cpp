// Each control starts its action, and the window then shows what the model
// holds: box texts, cell colours and cell texts.
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "accessibility.h"
#include "form_driver.h"
#include "texts.h"
#include "window/refusal.h"

using namespace apqr;
using namespace apqr::ui;
using namespace apqr::ui::test;

// Test data columns can hold only declared metatypes, so both std::set<int> and BarAction are
// declared here before any data function adds a column of them.
Q_DECLARE_METATYPE(std::set<int>)
Q_DECLARE_METATYPE(apqr::ui::test::BarAction)

class Form1WiringTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test starts from a newly opened window with the
    // board and texts as the load leaves them.
    void init() { m_form = openForm(); }
    // Destroying the window after each test keeps its board, announcements and stop flag from
    // reaching the next test.
    void cleanup() { m_form.reset(); }

    // The upper arrow raises the modulus from its start of 2 to 3. Squares modulo 3 are 0, 1 and 4
    // ≡ 1, so cells 0 and 1 turn yellow and cell 2 stays white.
    void firstUpperArrowOfModulusBuildsThree() {
        clickArrow(control<QScrollBar>(*m_form, "VScroll1"), Arrow::Upper);
        QCOMPARE(text("Text2"), QStringLiteral("3"));
        QCOMPARE(text("Text3"), QStringLiteral(" 3 = 3"));
        auto* view = board(*m_form);
        QCOMPARE(view->board().cellCount(), 3);
        QCOMPARE(paintedColor(view, 0), colorOf(CellColor::Yellow));
        QCOMPARE(paintedColor(view, 1), colorOf(CellColor::Yellow));
        QCOMPARE(paintedColor(view, 2), colorOf(CellColor::White));
        // After a rebuild, cell 0 no longer shows the text it had at load.
        QVERIFY(!showsText(view, 0));
        // The bar's own value is what a reader hears; nothing is announced.
        QCOMPARE(announced(), QString());
    }

    // Both number scroll bars hold their larger value at the top end: every
    // way of moving one upward raises the number in its box, every way down
    // lowers it, Home goes to the top end and End to the bottom one. They
    // stop at their ends, and a click that changes nothing starts nothing.
    void barActionsMoveTheNumbers_data() {
        // Columns: the bar acted on, the box it feeds, the value set before acting, the action,
        // and the text expected in the box afterwards.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("start");
        QTest::addColumn<BarAction>("action");
        QTest::addColumn<QString>("shown");
        using enum BarAction;
        // The helper picks the box from the bar: VScroll1 feeds Text2, and any other bar feeds
        // Text5.
        const auto row = [](const char* name, const char* bar, int start, BarAction action,
                            const char* shown) {
            const bool modulus = QByteArray(bar) == "VScroll1";
            QTest::newRow(name) << bar << (modulus ? "Text2" : "Text5") << start << action << shown;
        };
        // Rows that start at an end expect no change. From these rows, the modulus bar runs from 2
        // to 3000 and the difference bar from 1 to 200.
        row("modulus down at its bottom end", "VScroll1", 2, LowerArrow, "2");
        row("modulus down", "VScroll1", 10, LowerArrow, "9");
        row("modulus up at its top end", "VScroll1", 3000, UpperArrow, "3000");
        row("difference up", "VScroll2", 2, UpperArrow, "3");
        row("difference down", "VScroll2", 2, LowerArrow, "1");
        row("difference down at 1", "VScroll2", 1, LowerArrow, "1");

        // Every trough, page and arrow row expects a change of exactly one. So a page moves these
        // bars by the same amount as an arrow.
        row("modulus: upper trough", "VScroll1", 1500, UpperTrough, "1501");
        row("modulus: lower trough", "VScroll1", 1500, LowerTrough, "1499");
        row("modulus: Page Up", "VScroll1", 1500, PageUpKey, "1501");
        row("modulus: Page Down", "VScroll1", 1500, PageDownKey, "1499");
        row("modulus: Up key", "VScroll1", 1500, UpKey, "1501");
        row("modulus: Down key", "VScroll1", 1500, DownKey, "1499");
        row("modulus: Home to the top end", "VScroll1", 1500, HomeKey, "3000");
        row("modulus: End to the bottom end", "VScroll1", 1500, EndKey, "2");
        row("modulus: wheel up", "VScroll1", 1500, WheelUp, "1501");
        row("modulus: wheel down", "VScroll1", 1500, WheelDown, "1499");
        row("modulus: Page Up at its top end", "VScroll1", 3000, PageUpKey, "3000");
        row("modulus: wheel down at its bottom end", "VScroll1", 2, WheelDown, "2");

        // The difference rows repeat the modulus rows around 100, with Home reaching 200 and End
        // reaching 1.
        row("difference: upper trough", "VScroll2", 100, UpperTrough, "101");
        row("difference: lower trough", "VScroll2", 100, LowerTrough, "99");
        row("difference: Page Up", "VScroll2", 100, PageUpKey, "101");
        row("difference: Page Down", "VScroll2", 100, PageDownKey, "99");
        row("difference: Up key", "VScroll2", 100, UpKey, "101");
        row("difference: Down key", "VScroll2", 100, DownKey, "99");
        row("difference: Home to the top end", "VScroll2", 100, HomeKey, "200");
        row("difference: End to the bottom end", "VScroll2", 100, EndKey, "1");
        row("difference: wheel up", "VScroll2", 100, WheelUp, "101");
        row("difference: wheel down", "VScroll2", 100, WheelDown, "99");
        row("difference: wheel up at its top end", "VScroll2", 200, WheelUp, "200");
    }
    // The start value is set directly on the bar, and only the state after the action is compared.
    void barActionsMoveTheNumbers() {
        QFETCH(QString, bar);
        QFETCH(QString, box);
        QFETCH(int, start);
        QFETCH(BarAction, action);
        QFETCH(QString, shown);
        auto* scrollBar = m_form->findChild<QScrollBar*>(bar);
        scrollBar->setValue(start);
        actOn(scrollBar, action);
        QCOMPARE(text(box), shown);
        QCOMPARE(scrollBar->value(), shown.toInt());
        // Only the modulus bar rebuilds the board, so only it is checked for a cell count equal to
        // the shown modulus.
        if (bar == QLatin1String("VScroll1")) {
            QCOMPARE(board(*m_form)->board().cellCount(), shown.toInt());
        }
    }

    void numberBarsActOnlyWhenTheDragEnds() {
        auto* bar = control<QScrollBar>(*m_form, "VScroll1");
        // Holding the slider down stands in for a drag that is still going on.
        bar->setSliderDown(true);
        bar->setSliderPosition(40);
        QCOMPARE(text("Text2"), QStringLiteral("2"));
        QCOMPARE(board(*m_form)->board().cellCount(), 2);
        // Releasing the slider applies the dragged value: the box shows 40 and the board is
        // rebuilt with 40 cells.
        bar->setSliderDown(false);
        QCOMPARE(text("Text2"), QStringLiteral("40"));
        QCOMPARE(board(*m_form)->board().cellCount(), 40);
    }

    // The QR button builds the board from the typed text, not from the bar.
    void typedModulusIsBuiltByQR() {
        buildFor(*m_form, QStringLiteral("12"));
        QCOMPARE(text("Text3"), QStringLiteral(" 12 = 2 * 2 * 3"));
        QCOMPARE(announced(),
                 QStringLiteral("Tafel für m = 12 (2 mal 2 mal 3): 4 quadratische Reste."));
        // The bar keeps its start value 2 although 12 was typed and built.
        QCOMPARE(control<QScrollBar>(*m_form, "VScroll1")->value(), 2);
        auto* view = board(*m_form);
        QCOMPARE(view->board().cellCount(), 12);
        for (int index = 0; index < 12; ++index) {
            // Squares modulo 12: 2² = 4, 3² = 9, 4² = 16 ≡ 4, 5² = 25 ≡ 1, 6² = 36 ≡ 0. That gives
            // the four residues 0, 1, 4 and 9 that the announcement counts.
            const bool square = index == 0 || index == 1 || index == 4 || index == 9;
            QCOMPARE(paintedColor(view, index),
                     colorOf(square ? CellColor::Yellow : CellColor::White));
        }
    }

    void modulusRewrittenByTheRebuildIsShown() {
        buildFor(*m_form, QStringLiteral("abc"));
        // The rebuild writes its own modulus back into Text2, with the same leading space as the
        // factorization text.
        QCOMPARE(text("Text2"), QStringLiteral(" 3"));
        QCOMPARE(text("Text3"), QStringLiteral(" 3 = 3"));
    }

    // "prüfen" rebuilds for the typed modulus and marks every progression
    // of the typed difference.
    void checkMarksEveryProgressionOfTheDifference_data() {
        // Columns: the typed modulus, the typed difference, the cells expected red, and the last
        // announcement.
        QTest::addColumn<QString>("modulus");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<std::set<int>>("red");
        QTest::addColumn<QString>("announced");
        // Modulo 13, the run 10, 12, 1, 3 steps by 2, because 12 + 2 = 14 ≡ 1.
        QTest::newRow("13, d 2") << "13"
                                 << "2" << std::set<int>{1, 3, 10, 12}
                                 << "d = 2: 1 Progression markiert.";
        // The red cells form two separate runs with step 5, 1, 6, 11, 16 and 4, 9, 14, 19, not one
        // unbroken block.
        QTest::newRow("25, d 5: red cells do not follow")
            << "25"
            << "5" << std::set<int>{1, 4, 6, 9, 11, 14, 16, 19}
            << "d = 5: 2 Progressionen markiert.";
        QTest::newRow("5, d 2: nothing") << "5"
                                         << "2" << std::set<int>{} << "d = 2: keine Progression.";
    }
    void checkMarksEveryProgressionOfTheDifference() {
        QFETCH(QString, modulus);
        QFETCH(QString, difference);
        QFETCH(std::set<int>, red);
        QFETCH(QString, announced);
        // No QR click comes first. The cell count checked below shows that "prüfen" itself rebuilt
        // the board for the typed modulus.
        typeInto(control<QLineEdit>(*m_form, "Text2"), modulus);
        typeInto(control<QLineEdit>(*m_form, "Text5"), difference);
        click(*m_form, "Command5");
        // Only the marking, not the rebuild before it.
        QCOMPARE(this->announced(), announced);

        auto* view = board(*m_form);
        QCOMPARE(view->board().cellCount(), modulus.toInt());
        QCOMPARE(redCells(view->board()), red);
        // Each marked cell must be painted red, carry the typed difference as its text, and show
        // that text visibly.
        for (int index : red) {
            QCOMPARE(paintedColor(view, index), colorOf(CellColor::Red));
            QCOMPARE(QString::fromStdString(view->board().cell(index).text), difference);
            QVERIFY(showsText(view, index));
        }
    }

    // The search works on the board as it is, without rebuilding.
    void searchMarksTheSmallestDifference_data() {
        QTest::addColumn<QString>("modulus");  // empty: the board of start-up
        QTest::addColumn<std::set<int>>("red");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("announced");
        // The announcement lists terms until the run wraps back to its start: 7 + 3 = 10 ≡ 1
        // modulo 9.
        QTest::newRow("9") << "9" << std::set<int>{1, 4, 7} << "3"
                           << "Progression mit d = 3 ab 1: 1, 4, 7, 1.";
        // Modulo 8, 4 + 4 ≡ 0, so the terms alternate and only two cells turn red.
        QTest::newRow("8: terms repeat") << "8" << std::set<int>{0, 4} << "4"
                                         << "Progression mit d = 4 ab 0: 0, 4, 0, 4.";
        QTest::newRow("3: nothing") << "3" << std::set<int>{} << ""
                                    << "Keine Progression gefunden.";
        // The cells 0 and 1 from load take part in the search as they stand.
        QTest::newRow("start-up cells count as members")
            << "" << std::set<int>{0, 1} << "1"
            << "Progression mit d = 1 ab 0: 0, 1, 0, 1.";
    }
    void searchMarksTheSmallestDifference() {
        QFETCH(QString, modulus);
        QFETCH(std::set<int>, red);
        QFETCH(QString, written);
        QFETCH(QString, announced);
        // With an empty modulus no build happens, so the search runs on the board left by the
        // load.
        if (!modulus.isEmpty()) buildFor(*m_form, modulus);
        click(*m_form, "Command2");
        QCOMPARE(this->announced(), announced);

        auto* view = board(*m_form);
        QCOMPARE(redCells(view->board()), red);
        // Each red cell carries the found difference as its text. With nothing found the set is
        // empty, and this loop does not run.
        for (int index : red) {
            QCOMPARE(paintedColor(view, index), colorOf(CellColor::Red));
            QCOMPARE(QString::fromStdString(view->board().cell(index).text), written);
        }
    }

    // A modulus the board cannot hold is refused with the core's message;
    // the board stays, and "prüfen" does not go on to mark it.
    void tooLargeModulusIsRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("QR") << "Command3";
        QTest::newRow("prüfen") << "Command5";
    }
    // The board is built for 7 first, then 40000 is typed without building, so the checks can show
    // that the earlier board survives the refusal.
    void tooLargeModulusIsRefused() {
        QFETCH(QString, button);
        buildFor(*m_form, QStringLiteral("7"));
        typeInto(control<QLineEdit>(*m_form, "Text2"), QStringLiteral("40000"));

        QString title;
        QString message;
        QTimer closer;  // polls, as the box opens only inside the click
        // Handles both forms of the refusal: a modal message box, which is accepted, or a
        // RefusalPanel inside the window, which is closed by emitting its closed signal. Title and
        // message are recorded in both cases.
        connect(&closer, &QTimer::timeout, this, [&] {
            // A dialog; under Wayland a box inside the window.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                message = box->text();
                box->accept();
            } else if (auto* inside = m_form->findChild<RefusalPanel*>(); inside != nullptr) {
                title = inside->accessibleName();
                message = inside->findChild<QLabel*>(QStringLiteral("message"))->text();
                // Polling stops before closed is emitted, so no later tick reads this panel again.
                closer.stop();
                emit inside->closed();
            }
        });
        closer.start(10);
        click(*m_form, qPrintable(button));
        // This also ends the polling on the message-box path, where the lambda never stops the
        // timer.
        closer.stop();

        QCOMPARE(message, qText(texts::kModulusOutOfRange));
        // Either form of the refusal carries the window's title.
        QCOMPARE(title, m_form->windowTitle());
        QCOMPARE(board(*m_form)->board().cellCount(), 7);
        QVERIFY(redCells(board(*m_form)->board()).empty());
        QCOMPARE(text("Text3"), QStringLiteral(" 7 = 7"));
        // The refusal does not rewrite the typed box.
        QCOMPARE(text("Text2"), QStringLiteral("40000"));
        // The box tells of the refusal; the last announcement stands.
        QCOMPARE(announced(), QStringLiteral("Tafel für m = 7 (Primzahl): 4 quadratische Reste."));
    }

    // Where a compositor would place a box away from its window (Wayland),
    // the refusal stands inside the window, an alert to a screen reader:
    // the rest waits, disabled, the keys go to the box until Return or
    // Escape closes it, and then all is as it was.
    void refusalInsideTheWindowHoldsTheRestUntilClosed_data() {
        // Each key is run once, because either key must close the panel and restore the window.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void refusalInsideTheWindowHoldsTheRestUntilClosed() {
        QFETCH(int, key);
        installAccessibleInterfaces();  // as the program does at start
        auto* modulus = control<QLineEdit>(*m_form, "Text2");
        modulus->setFocus();
        QStringList enabledMeanwhile;
        QString role;
        // Every stop of the focus is read out by a screen reader.
        QStringList focusStops;
        // Used as the connection's context: when it is destroyed at the end of the test, the focus
        // listener is disconnected and cannot record stops in later tests.
        const QObject listening;
        connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget*, QWidget* now) {
            auto* button = qobject_cast<QPushButton*>(now);
            // A focus stop is named by the button's caption, else the widget's object name, else
            // "nowhere" when focus left every widget.
            focusStops << (button != nullptr ? button->text()
                           : now != nullptr  ? now->objectName()
                                             : QStringLiteral("nowhere"));
        });
        // Runs once the event loop turns inside showRefusalInside, while the panel is open. It
        // checks that every tab stop is disabled, reads the alert's role and name, confirms focus
        // is inside the panel, then presses the key.
        QTimer::singleShot(0, this, [&] {
            auto* box = m_form->findChild<RefusalPanel*>();
            for (const QString& name : kTabOrder) {
                if (control<QWidget>(*m_form, qPrintable(name))->isEnabled())
                    enabledMeanwhile << name;
            }
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
            // Role and name are joined into one string so that a single comparison after the panel
            // closes covers both.
            role = QStringLiteral("%1 %2").arg(alert->role()).arg(alert->text(QAccessible::Name));
            QVERIFY(box->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        // The checks below run after this call returns and expect the panel to be gone.
        showRefusalInside(m_form.get(),
                          QStringLiteral("Der Modul muss zwischen 2 und 32767 liegen."));

        QVERIFY2(enabledMeanwhile.isEmpty(), qPrintable(enabledMeanwhile.join(' ')));
        QCOMPARE(role,
                 QStringLiteral("%1 %2").arg(QAccessible::AlertMessage).arg(m_form->windowTitle()));
        // Focus returns to the box that held it before the refusal opened.
        QCOMPARE(QApplication::focusWidget(), modulus);
        // Exactly two focus stops are expected: the panel's OK button, then Text2, with nothing
        // read out in between.
        QCOMPARE(focusStops, QStringList({QStringLiteral("OK"), QStringLiteral("Text2")}));
        for (const QString& name : kTabOrder)
            QVERIFY(control<QWidget>(*m_form, qPrintable(name))->isEnabled());
        // After closing, no RefusalPanel child remains in the window.
        QCOMPARE(m_form->findChild<RefusalPanel*>(), nullptr);
    }

    // The search rewrites no box, so showing the model afterwards must not
    // take back what was typed.
    void typedTextSurvivesASearch_data() {
        // One row for each editable box; in each the typed "17" must outlast the search.
        QTest::addColumn<QString>("box");
        QTest::newRow("modulus") << "Text2";
        QTest::newRow("factorization") << "Text3";
        QTest::newRow("difference") << "Text5";
    }
    void typedTextSurvivesASearch() {
        QFETCH(QString, box);
        // A cell count of 9 after the search confirms that the board was not rebuilt from the
        // typed 17.
        buildFor(*m_form, QStringLiteral("9"));
        typeInto(m_form->findChild<QLineEdit*>(box), QStringLiteral("17"));
        click(*m_form, "Command2");
        QCOMPARE(text(box), QStringLiteral("17"));
        QCOMPARE(board(*m_form)->board().cellCount(), 9);
    }

    // The stop flag starts cleared and is set by a single left click on Command4.
    void stopButtonAsksTheScanToStop() {
        QVERIFY(!m_form->state().stopRequested);
        QTest::mouseClick(control<QPushButton>(*m_form, "Command4"), Qt::LeftButton);
        QVERIFY(m_form->state().stopRequested);
    }

private:
    // Reads the current text of the line edit with the given object name.
    QString text(const QString& box) const { return m_form->findChild<QLineEdit*>(box)->text(); }
    // Forwards to the driver helper for this test's window.
    QString announced() const { return test::announced(*m_form); }

    // Owned by the test; init replaces it and cleanup releases it.
    std::unique_ptr<Form1> m_form;
};

// Generates the main function that runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(Form1WiringTest)
#include "form1_wiring_test.moc"
