// What a screen reader learns through Qt's accessibility: the board as a
// table of named cells whose description says what the colour means, the
// names of the other controls, and the events that keep a reader current.
#include "board/board_accessible.h"

#include <QAccessible>
#include <QLabel>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <climits>
#include <tuple>

#include "../data/conversation.h"
#include "accessibility.h"
#include "form_driver.h"

using namespace apqr;
using namespace apqr::ui;
using namespace apqr::ui::test;
using namespace apqr::conversation;

namespace {

// What Qt tells assistive technology, a line per event: its kind, the role
// and name of its object. The two cell editors are told apart as editor A
// and B, in order of appearance. Lines are kept of every move of the focus
// and of all that the board, its editors and the announcer send, not of what
// Qt's own boxes say of their caret.
QStringList g_told;
std::vector<const QObject*> g_editors;

QString roleWord(QAccessible::Role role) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

QString roleWord(QAccessibleInterface* iface) {
    if (iface->role() != QAccessible::EditableText ||
        qobject_cast<const BoardView*>(iface->object()->parent()) == nullptr) {
        return roleWord(iface->role());
    }
    auto at = std::find(g_editors.begin(), g_editors.end(), iface->object());
    if (at == g_editors.end()) at = g_editors.insert(at, iface->object());
    return QStringLiteral("editor %1")
        .arg(QChar(static_cast<char16_t>(u'A' + (at - g_editors.begin()))));
}

void record(QAccessibleEvent* event) {
    const QString kind =
        QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        g_told << kind + " " + static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        return;
    }
#endif
    QAccessibleInterface* iface = event->accessibleInterface();
    const QString role = iface != nullptr ? roleWord(iface) : QString();
    if (event->type() == QAccessible::Focus || role == "Cell" || role == "Table" ||
        role == "Notification" || role.startsWith(QLatin1String("editor"))) {
        g_told << QStringLiteral("%1 %2 %3").arg(kind, role, iface->text(QAccessible::Name));
    }
}

// The role a reader meets each kind of control in; the other kinds it does
// not meet by their row of the layout table.
const std::map<ControlKind, QAccessible::Role> kRoles{
    {ControlKind::Label, QAccessible::StaticText},
    {ControlKind::TextBox, QAccessible::EditableText},
    {ControlKind::ScrollBar, QAccessible::ScrollBar},
    {ControlKind::Button, QAccessible::Button},
    {ControlKind::GraphicalButton, QAccessible::Button},
    {ControlKind::Board, QAccessible::Table}};

// An object the conversation names, as record() tells it: a control by its
// layout name, "cell N", or "editor A N".
QString words(const std::string& object) {
    if (object.starts_with("cell ")) return "Cell " + qText(object.substr(5));
    if (object.starts_with("editor ")) return qText(object);
    const ControlRow& row = layoutOf(object);
    return roleWord(kRoles.at(row.kind)) + " " + qText(spokenName(row));
}

// What a reader is told as the focus moves from one object to another: an
// editor appears before it takes the focus; the board takes it as a table,
// hides an editor it closed, and then tells its current cell where the
// bridge does not name that cell itself.
QStringList focusMoves(const std::string& from, const std::string& to) {
    const QString object = words(to);
    if (to.starts_with("editor ")) {
        return {"NameChanged " + object, "DescriptionChanged " + object, "ObjectShow " + object,
                "Focus " + object};
    }
    if (!to.starts_with("cell ") || from.starts_with("cell ")) return {"Focus " + object};
    QStringList lines{"Focus " + words("picTafel")};
    if (from.starts_with("editor ")) lines << "ObjectHide " + words(from);
    return bridgeFocusesCurrentCell() ? lines : lines << "Focus " + object;
}

// How an outcome reaches a reader, after `before` was the last one: the
// table it changed first.
QStringList announced(const QString& message, const QString& before) {
    const QString table = "TableModelChanged " + words("picTafel");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    (void)before;
    return {table, "Announcement " + message};
#else
    QStringList lines{table};
    if (!before.isEmpty()) lines << "ObjectHide Notification " + before;
    return lines << "NameChanged Notification " + message << "ObjectShow Notification " + message;
#endif
}

// A key as xdotool names it, pressed on the focus widget as X delivers it:
// shift+Tab as Backtab.
void press(const std::string& name) {
    const QKeyCombination key = QKeySequence(qText(name))[0];
    const bool back = key.key() == Qt::Key_Tab && key.keyboardModifiers() & Qt::ShiftModifier;
    QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : key.key(),
                    key.keyboardModifiers());
    QTest::qWait(20);  // the current cell is told from the event loop
}

}  // namespace

class BoardAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    // The bridge switches accessibility on once it has reached the AT-SPI
    // bus, a moment after start.
    void initTestCase() {
        installAccessibleInterfaces();
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }
    void init() {
        m_form = openForm();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        g_told.clear();
        g_editors.clear();
    }
    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        m_form.reset();
    }

    void theBoardIsANamedTable() {
        buildFor(*m_form, QStringLiteral("60"));
        QAccessibleInterface* table = tableOf();
        QAccessibleTableInterface* grid = table->tableInterface();
        QVERIFY(grid != nullptr);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->columnCount(), 25);
        QVERIFY(grid->cellAt(2, 9) != nullptr);
        // The short last row ends at 59, yet has all its places, as every
        // table does: empty, not shown, and nothing to do there. Qt 6.4's
        // bridge reads the cell it asks for without a check.
        QAccessibleInterface* place = grid->cellAt(2, 10);
        QVERIFY(place != nullptr);
        QCOMPARE(place->text(QAccessible::Name), QString());
        QVERIFY(place->state().invisible && !place->state().focusable);
        QCOMPARE(table->indexOfChild(place), 60);
        QCOMPARE(place->tableCellInterface()->columnIndex(), 10);
        QCOMPARE(place->tableCellInterface()->columnHeaderCells().size(), 1);
        // Outside the grid there is nothing. Qt 6.4's bridge reads through
        // the cell it gets, so below 6.8 a stand-in answers: at no place,
        // spanning nothing, not selected, not listed.
        for (const auto& [row, column] :
             {std::pair{3, 0}, {-1, 0}, {0, -1}, {0, 25}, {INT_MAX, INT_MIN}}) {
            QAccessibleInterface* outside = grid->cellAt(row, column);
            if (QLibraryInfo::version() >= QVersionNumber(6, 8)) {
                QVERIFY(outside == nullptr);
                continue;
            }
            QAccessibleTableCellInterface* nothing = outside->tableCellInterface();
            QVERIFY(std::tuple(nothing->rowIndex(), nothing->columnIndex(), nothing->rowExtent(),
                               nothing->columnExtent(),
                               nothing->isSelected()) == std::tuple(-1, -1, 0, 0, false));
            QVERIFY(nothing->rowHeaderCells().isEmpty() && nothing->columnHeaderCells().isEmpty());
            QCOMPARE(table->indexOfChild(outside), -1);
        }
        QCOMPARE(grid->columnDescription(7), QStringLiteral("7"));
        QCOMPARE(grid->rowDescription(2), QStringLiteral("50"));

        QAccessibleInterface* cell = grid->cellAt(2, 9);
        QCOMPARE(table->indexOfChild(cell), 59);
        QCOMPARE(table->child(59), cell);  // cached, not made anew
        QCOMPARE(cell->parent(), table);
        QAccessibleTableCellInterface* inTable = cell->tableCellInterface();
        QCOMPARE(inTable->rowIndex(), 2);
        QCOMPARE(inTable->columnIndex(), 9);
        QCOMPARE(inTable->columnHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("9"));
        QCOMPARE(inTable->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("50"));

        // Every column and row has its header, and the table lists each
        // header, as it lists every object that names it as its parent.
        for (int column = 0; column < 25; ++column) {
            const auto headers = grid->cellAt(0, column)->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            QCOMPARE(headers[0]->text(QAccessible::Name), QString::number(column));
            verifyListedByItsParent(headers[0]);
        }
        for (int row = 0; row < 3; ++row) {
            const auto headers = grid->cellAt(row, 0)->tableCellInterface()->rowHeaderCells();
            QCOMPARE(headers.value(0)->text(QAccessible::Name), QString::number(25 * row));
            verifyListedByItsParent(headers[0]);
        }
        int cells = 0;
        for (int i = 0; i < table->childCount(); ++i) {
            QAccessibleInterface* child = table->child(i);
            QCOMPARE(child->parent(), table);
            QCOMPARE(table->indexOfChild(child), i);
            if (child->role() == QAccessible::Cell) ++cells;
        }
        QCOMPARE(cells, 75);
    }

    void rowsPastTheLastRowHeaderHaveNone() {
        buildFor(*m_form, QStringLiteral("600"));
        QAccessibleTableInterface* grid = tableOf()->tableInterface();
        QCOMPARE(grid->cellAt(20, 0)->tableCellInterface()->rowHeaderCells().size(), 1);
        QVERIFY(grid->cellAt(21, 0)->tableCellInterface()->rowHeaderCells().isEmpty());
        QCOMPARE(grid->rowDescription(21), QString());
    }

    // How a reader moves about the table: by point, by the current cell and
    // into the cell editor, which is the table's last child while open.
    void aReaderFindsItsWayAround() {
        buildFor(*m_form, QStringLiteral("60"));
        auto* view = board(*m_form);
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Right);  // cell 26
        QAccessibleInterface* table = tableOf();
        QAccessibleInterface* current = accessibleCell(view, 26);
        // The current cell is where the keys act; the board has no
        // selection, and no cell claims to be selectable (Orca 48 would call
        // every other cell "not selected").
        QAccessibleTableInterface* grid = table->tableInterface();
        QVERIFY(grid->selectedCells().isEmpty());
        QCOMPARE(grid->selectedCellCount() + grid->selectedRowCount() + grid->selectedColumnCount(),
                 0);
        QVERIFY(!grid->isRowSelected(1) && !grid->isColumnSelected(1));
        QVERIFY(grid->selectedRows().isEmpty() && grid->selectedColumns().isEmpty());
        QVERIFY(!grid->selectRow(1) && !grid->selectColumn(1));
        QVERIFY(!grid->unselectRow(1) && !grid->unselectColumn(1));
        QVERIFY(!current->tableCellInterface()->isSelected());
        const QAccessible::State state = current->state();
        QVERIFY(state.focused && state.editable && !state.selectable && !state.selected);
        QAccessibleTableCellInterface* place = current->tableCellInterface();
        QCOMPARE(place->table(), table);
        QCOMPARE(place->rowExtent() * place->columnExtent(), 1);
        QVERIFY(!accessibleCell(view, 27)->tableCellInterface()->isSelected());
        QCOMPARE(current->window(), m_form->windowHandle());
        const QPoint at = view->mapToGlobal(view->cellRect(27).center());
        QCOMPARE(table->childAt(at.x(), at.y()), accessibleCell(view, 27));

        QTest::keyClick(view, Qt::Key_F2);
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(view->editor());
        QCOMPARE(editor->text(QAccessible::Name), QStringLiteral("26"));
        verifyListedByItsParent(editor);
        QCOMPARE(table->focusChild(), editor);
        // Pointing at the editor finds the cell it edits, which is not the
        // focus, so that a reader presents the editor's focus after a click.
        const QPoint onEditor = view->editor()->mapToGlobal(view->editor()->rect().center());
        QCOMPARE(table->childAt(onEditor.x(), onEditor.y()), current);

        // Closed, the editor stays in the tree, hidden, where a reader that
        // presented it last still finds it.
        QTest::keyClick(view->editor(), Qt::Key_Escape);
        QVERIFY(editor->state().invisible);
        verifyListedByItsParent(editor);
        QCOMPARE(table->focusChild(), current);
    }

    // A cell scrolled out of the frame says so, so that a reader does not
    // point at it on screen.
    void cellsOutOfSightAreOffscreen() {
        buildFor(*m_form, QStringLiteral("3000"));
        auto* view = board(*m_form);
        QVERIFY(!accessibleCell(view, 0)->state().offscreen);
        QVERIFY(accessibleCell(view, 2999)->state().offscreen);
        control<QScrollBar>(*m_form, "VScroll3")
            ->setValue(control<QScrollBar>(*m_form, "VScroll3")->maximum() - 60);
        QVERIFY(accessibleCell(view, 0)->state().offscreen);
    }

    // After a rebuild, search, check or scan cycle a reader is told that the
    // table changed, and the cells it held before are gone: none can answer
    // for a cell of the old board. The buttons are pressed from the program,
    // so the focus stays on the board, as it does while a scan rebuilds it.
    void everyChangeOfTheBoardResetsTheTable_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("QR") << "Command3";
        QTest::newRow("search") << "Command2";
        QTest::newRow("check") << "Command5";
        QTest::newRow("scan") << "Command1";
    }
    void everyChangeOfTheBoardResetsTheTable() {
        QFETCH(QString, button);
        buildFor(*m_form, QStringLiteral("9"));
        auto* view = board(*m_form);
        view->setFocus(Qt::TabFocusReason);
        const QAccessible::Id before = QAccessible::uniqueId(accessibleCell(view, 8));
        QAccessible::installUpdateHandler(record);
        control<QPushButton>(*m_form, qPrintable(button))->click();
        QVERIFY(g_told.contains("TableModelChanged " + words("picTafel")));
        QVERIFY(QAccessible::accessibleInterface(before) == nullptr);
        // The focused cell is announced anew from the new board.
        QCOMPARE(g_told.filter(QRegularExpression("^Focus ")).value(0), "Focus Cell 0");
    }

    // The reader conversation, every key pressed on the focus widget: each
    // step tells a reader what Orca needs, in that order, and leaves the
    // cells and boxes as the conversation says. What Orca presents hangs on
    // the kind and order of these events: each outcome is one announcement
    // with Qt 6.8, which Orca 48 speaks; with older Qt a notification, which
    // Orca 43 speaks as it is shown, so each message is hidden first; the
    // current cell is told after the table has the focus; each edit gets the
    // other of two editors, which takes the focus before its text. The
    // current cell alone is focused, the table's focus child.
    void theConversationTellsAReaderWhatOrcaNeeds() {
        auto* view = board(*m_form);
        QAccessible::installUpdateHandler(record);
        QString message;
        std::string focus;
        for (const Step& step : readConversation(APQR_CONVERSATION)) {
            g_told.clear();
            QString keys;
            for (const std::string& key : step.keys) {
                press(key);
                keys += " " + qText(key);
            }
            QStringList expected;
            std::vector<int> cells;
            for (const Fact& fact : step.facts) {
                for (const std::string& field : fact.fields) {
                    if (fact.kind == "qt") {
                        expected << qText(field);
                    } else if (fact.kind == "focus") {
                        expected << focusMoves(focus, field);
                        focus = field;
                        if (field.starts_with("cell ")) cells.push_back(std::stoi(field.substr(5)));
                    }
                }
                if (fact.kind == "announce") {
                    expected << announced(qText(fact.field(0)), message);
                    message = qText(fact.field(0));
                } else if (fact.kind == "cell") {
                    verifyCell(view, std::stoi(fact.field(0)), qText(fact.field(1)),
                               qText(fact.field(2)));
                }
            }
            for (const int cell : cells) {
                QCOMPARE(accessibleCell(view, cell)->state().focused,
                         focus == "cell " + std::to_string(cell));
            }
            if (!cells.empty() && focus.starts_with("cell ")) {
                QCOMPARE(tableOf()->focusChild(), accessibleCell(view, cells.back()));
            }
            QVERIFY2(!QTest::currentTestFailed() && g_told == expected,
                     qPrintable("keys" + keys + "\n  told:     " + g_told.join(" | ") +
                                "\n  expected: " + expected.join(" | ")));
        }
    }

    // The mouse's part, which no other reader replays: a click on a cell
    // moves the focus there and opens its editor; a click on another cell
    // while editing closes that editor and opens the other one there.
    void aClickOnACellOpensAnEditorThere() {
        buildFor(*m_form, QStringLiteral("51"));
        auto* view = board(*m_form);
        view->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        QAccessible::installUpdateHandler(record);
        const auto click = [view](int cell) {
            g_told.clear();
            QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(cell).center());
            QTest::qWait(20);
            return g_told;
        };
        const auto editing = [](const std::string& editor) {
            return focusMoves({}, editor)
                   << "TextCaretMoved " + words(editor) << "TextInserted " + words(editor);
        };
        QCOMPARE(click(34), QStringList{"Focus Cell 34"} + editing("editor A 34"));
        QCOMPARE(click(35), QStringList({"ObjectHide editor A 34", "Focus " + words("picTafel"),
                                         "Focus Cell 35"}) +
                                editing("editor B 35"));
    }

    // Every control a reader meets, with the role of its kind and the name
    // and description its row of the layout table gives; a label that names
    // a box is its label for a reader too.
    void controlsHaveTheirRolesAndGermanNames() {
        for (const ControlRow& row : layoutTable()) {
            if (!kRoles.contains(row.kind)) continue;
            auto* widget = control<QWidget>(*m_form, std::string(row.name).c_str());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            QCOMPARE(roleWord(iface->role()), roleWord(kRoles.at(row.kind)));
            QCOMPARE(iface->text(QAccessible::Name), qText(spokenName(row)));
            QCOMPARE(iface->text(QAccessible::Description), qText(row.toolTip));
            if (row.buddy.empty()) continue;
            auto* box = control<QWidget>(*m_form, std::string(row.buddy).c_str());
            QCOMPARE(qobject_cast<QLabel*>(widget)->buddy(), box);
            const auto labels =
                QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
            QVERIFY(!labels.isEmpty());
            QCOMPARE(labels.first().first->object(), widget);
        }
    }

private:
    // Name, meaning of the colour and text of a cell, and what a reader asks
    // besides, landing on it: a leaf without a caret or selection, whose
    // only line is its text. AT-SPI reads the text through the text
    // interface only.
    static void verifyCell(BoardView* view, int cell, const QString& description,
                           const QString& text) {
        QAccessibleInterface* iface = accessibleCell(view, cell);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), QAccessible::Cell);
        QCOMPARE(iface->text(QAccessible::Name), QString::number(cell));
        QCOMPARE(iface->text(QAccessible::Description), description);
        QCOMPARE(iface->text(QAccessible::Value), text);
        QAccessibleTextInterface* reading = iface->textInterface();
        QVERIFY(reading != nullptr);
        QCOMPARE(reading->text(0, reading->characterCount()), text);
        QCOMPARE(iface->childCount(), 0);
        QCOMPARE(reading->cursorPosition(), 0);
        QCOMPARE(reading->selectionCount(), 0);
        int start = -1;
        int end = -1;
        reading->selection(0, &start, &end);
        QCOMPARE(end - start, 0);
        QCOMPARE(reading->textAtOffset(0, QAccessible::LineBoundary, &start, &end), text);
        reading->attributes(0, &start, &end);
        QCOMPARE(end - start, static_cast<int>(text.size()));
        QCOMPARE(iface->rect().size(), view->cellRect(cell).size());
    }
    static void verifyListedByItsParent(QAccessibleInterface* iface) {
        QAccessibleInterface* parent = iface->parent();
        QVERIFY(parent != nullptr);
        const int index = parent->indexOfChild(iface);
        QVERIFY2(index >= 0, qPrintable(iface->text(QAccessible::Name)));
        QCOMPARE(parent->child(index), iface);
    }
    QAccessibleInterface* tableOf() const {
        return QAccessible::queryAccessibleInterface(board(*m_form));
    }
    std::unique_ptr<Form1> m_form;
};

QTEST_MAIN(BoardAccessibleTest)
#include "board_accessible_test.moc"
