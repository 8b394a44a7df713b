// A restless person at the window: a seeded storm of random actions drawn
// from everything a person can reach (every button, the scan with more
// actions at its event turns, arrows, troughs, drags, keys and the wheel on
// the three scroll bars, typing and pasting ordinary and hostile texts into
// the boxes and cells, the board's keys, resizing, hiding and showing, and
// closing at the end). After every action it checks what must always hold,
// computed here from the window's own state rather than by the program's
// procedures. It prints its seed; the same seed replays the same storm.
//
//   APQR_STORM_SEED=<n>      one seed instead of the fixed ones
//   APQR_STORM_ACTIONS=<n>   actions per seed (default 5000)
//   APQR_STORM_MINUTES=<n>   soak: storm seed after seed for that long
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <random>

#include "accessibility.h"
#include "board/board_scrolling.h"
#include "form_driver.h"

namespace apqr::ui::test {
namespace {

constexpr int kDefaultActions = 5000;

// What a person might type or paste besides plain numbers.
QStringList hostileTexts() {
    return {QString(),
            QStringLiteral("   "),
            QStringLiteral("1e999"),
            QStringLiteral("-1e999"),
            QStringLiteral("&HFFFF"),
            QStringLiteral("&O"),
            QStringLiteral("1e-320"),
            QString::fromUtf8("٣"),
            QStringLiteral("\x01\x02\t\n\x1b\x7f"),
            QString(100000, QLatin1Char('9')),
            QString(100000, QLatin1Char('x')),
            QString::fromUtf8("模数 مودول μ 𝔪"),
            QStringLiteral("-0"),
            QStringLiteral("2.5"),
            QStringLiteral("32767"),
            QStringLiteral("32768"),
            QStringLiteral("1e300"),
            QStringLiteral("&H7FFF")};
}

std::vector<bool> squaresModulo(int m) {
    std::vector<bool> square(static_cast<std::size_t>(m), false);
    for (long long j = 0; j < m; ++j) square[static_cast<std::size_t>(j * j % m)] = true;
    return square;
}

bool isPrime(long long p) {
    if (p < 2) return false;
    for (long long q = 2; q * q <= p; ++q) {
        if (p % q == 0) return false;
    }
    return true;
}

// The difference a cell shows, reduced modulo m; none unless the text is a
// whole number as the program writes them (digits, maybe a minus sign).
std::optional<int> reducedDifference(const std::string& text, int m) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    if (text.size() == first) return std::nullopt;
    long long rest = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        rest = (rest * 10 + (text[i] - '0')) % m;
    }
    return static_cast<int>(negative ? (m - rest) % m : rest);
}

// A screen reader in the same process: on every accessibility update it
// reads what a reader reads of the object the update is about (name,
// description, role, state, text, value, its place in its parent), the
// board's table with a few random cells and their headers, and again some
// objects it kept from earlier updates, which may be gone by now. Every
// object it reads must be listed by its parent where it says it is.
class Reader {
public:
    explicit Reader(unsigned seed) : m_rng(seed) {
        s_reader = this;
        QAccessible::installUpdateHandler(&Reader::onUpdate);
    }
    ~Reader() {
        QAccessible::installUpdateHandler(nullptr);
        s_reader = nullptr;
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void watch(QWidget* board) { m_board = board; }
    [[nodiscard]] const QString& failure() const { return m_failure; }
    [[nodiscard]] long long reads() const { return m_reads; }

private:
    static void onUpdate(QAccessibleEvent* event) { s_reader->read(event); }

    void read(QAccessibleEvent* event) {
        if (!m_failure.isEmpty()) return;
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            readObject(iface);
            if (iface->isValid()) m_kept[m_next++ % m_kept.size()] = QAccessible::uniqueId(iface);
        }
        for (const QAccessible::Id id : m_kept) {
            // Gone objects have no interface any more; a cell past a smaller
            // board is no longer valid, and must say so safely.
            if (QAccessibleInterface* kept =
                    id != 0 ? QAccessible::accessibleInterface(id) : nullptr)
                readObject(kept);
        }
        readTable();
    }

    void readObject(QAccessibleInterface* iface) {
        ++m_reads;
        if (!iface->isValid()) return;
        const QString what =
            QStringLiteral("%1 %2").arg(iface->role()).arg(iface->text(QAccessible::Name));
        (void)iface->text(QAccessible::Description);
        (void)iface->text(QAccessible::Value);
        (void)iface->state();
        (void)iface->rect();
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            (void)text->text(0, text->characterCount());
            (void)text->cursorPosition();
        }
        if (QAccessibleValueInterface* value = iface->valueInterface()) (void)value->currentValue();
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
            for (QAccessibleInterface* header :
                 cell->columnHeaderCells() + cell->rowHeaderCells()) {
                (void)header->text(QAccessible::Name);
                checkListed(header, what + QStringLiteral("'s header"));
            }
        }
        checkListed(iface, what);
    }

    void checkListed(QAccessibleInterface* iface, const QString& what) {
        QAccessibleInterface* parent = iface->parent();
        if (parent == nullptr || iface->role() == QAccessible::Window) return;
        // Qt's application object lists the top-level windows that exist.
        // Qt 6.8's message box tells of its new title before it has a window,
        // naming the application as its parent already: Qt's own tree, not
        // ours, and listed once it is shown.
        const auto* widget = qobject_cast<const QWidget*>(iface->object());
        if (parent->role() == QAccessible::Application && widget != nullptr &&
            widget->windowHandle() == nullptr) {
            return;
        }
        const int index = parent->indexOfChild(iface);
        if (index < 0 || parent->child(index) != iface) {
            m_failure =
                QStringLiteral("%1 not listed by its parent (index %2)").arg(what).arg(index);
        }
    }

    void readTable() {
        if (m_board == nullptr) return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(m_board);
        QAccessibleTableInterface* grid = table != nullptr ? table->tableInterface() : nullptr;
        if (grid == nullptr || grid->rowCount() == 0) return;
        for (int n = 0; n < 3; ++n) {
            const int row = std::uniform_int_distribution<int>(0, grid->rowCount() - 1)(m_rng);
            const int column =
                std::uniform_int_distribution<int>(0, grid->columnCount() - 1)(m_rng);
            if (QAccessibleInterface* cell = grid->cellAt(row, column)) readObject(cell);
        }
    }

    static inline Reader* s_reader = nullptr;
    std::mt19937 m_rng;
    QPointer<QWidget> m_board;
    std::array<QAccessible::Id, 16> m_kept{};
    std::size_t m_next = 0;
    long long m_reads = 0;
    QString m_failure;
};

struct Snapshot {
    std::vector<std::pair<CellColor, std::string>> cells;
    std::string text2, text3, text5;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class Storm : public QObject {
public:
    Storm(unsigned seed, int actions, Reader* reader = nullptr)
        : m_rng(seed), m_seed(seed), m_actions(actions), m_reader(reader) {
        // A refused modulus opens a warning box; the person reads it and
        // presses OK. Closed from the box's own event loop, in order.
        qApp->installEventFilter(this);
    }
    ~Storm() override { qApp->removeEventFilter(this); }
    Storm(const Storm&) = delete;
    Storm& operator=(const Storm&) = delete;

    // Runs the storm; returns the first broken rule, empty when all held.
    QString run() {
        open();
        while (m_done < m_actions && m_failure.isEmpty()) {
            // A scan runs within the action that starts it and is over when
            // that action returns.
            m_stopPending = false;
            act(false);
            if (m_form->isScanning()) fail(QStringLiteral("a scan outlived its click"));
            if (m_failure.isEmpty()) checkAlways();
            if (m_failure.isEmpty()) checkShowsTheModel();
            if (m_reader != nullptr && !m_reader->failure().isEmpty()) fail(m_reader->failure());
        }
        if (m_failure.isEmpty()) closeAtTheEnd();
        // Printed directly: Qt Test stops passing messages on after a couple
        // of thousand, which a soak reaches.
        std::printf("seed %u: %d actions, %d rebuilds, %d scan cycles, %d refused moduli\n", m_seed,
                    m_done, m_rebuilds, m_cycles, m_boxesShown);
        return m_failure.isEmpty() ? QString()
                                   : QStringLiteral("seed %1, action %2: %3\nlast actions:\n%4")
                                         .arg(m_seed)
                                         .arg(m_done)
                                         .arg(m_failure, m_log.join(QLatin1Char('\n')));
    }

    [[nodiscard]] int done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++m_boxesShown;
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        }
        return false;
    }

private:
    // --- the window -------------------------------------------------------

    void open() {
        m_form = std::make_unique<Form1>();
        if (m_reader != nullptr) m_reader->watch(board(*m_form));
        m_form->resize(px(15075), px(10755));
        m_form->show();
        m_form->activateWindow();
        connect(m_form.get(), &Form1::boardRebuilt, this, &Storm::onRebuilt);
        connect(m_form.get(), &Form1::scanCycleFinished, this, &Storm::onScanCycle);
        connect(board(*m_form), &BoardView::cellTextEdited, this,
                [this](int index, const QString&) { m_typed.insert(index); });
        // Markings counted after the window's own handler has run.
        for (const char* marking : {"Command2", "Command5"}) {
            connect(control<QPushButton>(*m_form, marking), &QPushButton::clicked, this,
                    [this] { ++m_markings; });
        }
        connect(control<QPushButton>(*m_form, "Command4"), &QPushButton::clicked, this, [this] {
            if (m_form->isScanning() && !m_stopPending) {
                m_stopPending = true;
                m_cyclesSinceStop = 0;
            }
        });
    }

    void closeAtTheEnd() {
        log(QStringLiteral("close"));
        if (pick(2) == 0) {
            // Closed while a scan runs: the scan ends at its next turn.
            m_closeInTurn = true;
            if (!m_form->isVisible()) m_form->show();
            control<QScrollBar>(*m_form, "VScroll1")->setValue(1540);
            m_stopPending = false;
            click("Command1");
            if (m_form->isScanning()) fail(QStringLiteral("the scan outlived the closed window"));
        } else {
            m_form->close();
        }
        QApplication::processEvents();
        m_form.reset();
    }

    // --- drawing actions --------------------------------------------------

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    void log(const QString& what) {
        m_log.push_back(QStringLiteral("%1 %2").arg(m_done).arg(what));
        if (m_log.size() > 40) m_log.removeFirst();
    }

    QString someNumber() {
        switch (pick(10)) {
            case 0:
                return QString::number(between(-5, 1));
            case 1:
                return QString::number(between(3001, 32767));
            case 2:
                return QString::number(between(200, 3000));
            default:
                return QString::number(between(2, 200));
        }
    }

    QString someText() {
        if (pick(5) == 0) {
            const QStringList hostile = hostileTexts();
            return hostile[pick(static_cast<int>(hostile.size()))];
        }
        return someNumber();
    }

    // One action; `inTurn` when delivered at an event turn of a scan.
    void act(bool inTurn) {
        ++m_done;
        if (!m_form->isVisible() && !inTurn) {
            log(QStringLiteral("show"));
            m_form->show();
            return;
        }
        static const std::discrete_distribution<int> kinds{
            //  buttons, bars, boxes, cells, board keys, focus keys, resize, hide
            {24, 22, 16, 10, 12, 8, 3, 1}};
        switch (std::discrete_distribution<int>(kinds)(m_rng)) {
            case 0:
                clickSomeButton(inTurn);
                break;
            case 1:
                moveSomeScrollBar();
                break;
            case 2:
                typeIntoSomeBox();
                break;
            case 3:
                editSomeCell();
                break;
            case 4:
                pressBoardKeys();
                break;
            case 5:
                pressFocusKeys();
                break;
            case 6: {
                const QSize size(between(120, 1100), between(90, 800));
                log(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
                m_form->resize(size);
                break;
            }
            default:
                log(QStringLiteral("hide"));
                m_form->hide();
                if (!inTurn) m_form->show();
                break;
        }
    }

    void click(const char* name) {
        QTest::mouseClick(control<QPushButton>(*m_form, name), Qt::LeftButton);
    }

    void clickSomeButton(bool inTurn) {
        static const std::array<const char*, 5> kButtons{"Command3", "Command5", "Command2",
                                                         "Command1", "Command4"};
        static const std::discrete_distribution<int> kWeights{{30, 25, 25, 8, 12}};
        const char* name =
            kButtons[static_cast<std::size_t>(std::discrete_distribution<int>(kWeights)(m_rng))];
        log(QStringLiteral("click %1").arg(QLatin1String(name)));

        const Snapshot before = snapshot();
        const int boxes = m_boxesShown;
        const int cycles = m_cycles;
        const int done = m_done;
        click(name);
        // Actions that ran inside this click (at a scan's turns) change the
        // window on their own; a refusal among them is judged by the click
        // that made it.
        if (m_boxesShown != boxes && m_done == done && snapshot() != before) {
            fail(QStringLiteral("a refused modulus changed the window"));
        }
        if (inTurn && std::string_view(name) == "Command1" && m_cycles != cycles) {
            fail(QStringLiteral("a second scan ran inside the first"));
        }
    }

    void moveSomeScrollBar() {
        static const std::array<const char*, 3> kBars{"VScroll1", "VScroll2", "VScroll3"};
        const char* name = kBars[static_cast<std::size_t>(pick(3))];
        auto* bar = control<QScrollBar>(*m_form, name);
        switch (pick(4)) {
            case 0: {
                const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
                const QPoint to(from.x(), from.y() + between(-200, 200));
                log(QStringLiteral("%1 drag %2").arg(QLatin1String(name)).arg(to.y() - from.y()));
                QTest::mousePress(bar, Qt::LeftButton, {}, from);
                QTest::mouseMove(bar, (from + to) / 2);
                QTest::mouseMove(bar, to);
                QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
                break;
            }
            case 1: {
                const int notches = between(-3, 3);
                log(QStringLiteral("%1 wheel %2").arg(QLatin1String(name)).arg(notches));
                turnWheel(bar, notches);
                break;
            }
            default: {
                const auto action =
                    static_cast<BarAction>(pick(static_cast<int>(BarAction::Count)));
                log(QStringLiteral("%1 action %2")
                        .arg(QLatin1String(name))
                        .arg(static_cast<int>(action)));
                // A trough squeezed to nothing by the thumb cannot be clicked.
                const bool trough =
                    action == BarAction::UpperTrough || action == BarAction::LowerTrough;
                const auto part = action == BarAction::UpperTrough ? QStyle::SC_ScrollBarSubPage
                                                                   : QStyle::SC_ScrollBarAddPage;
                if (trough && scrollBarPart(bar, part).isEmpty()) break;
                bar->setFocus(Qt::TabFocusReason);
                actOn(bar, action);
                break;
            }
        }
    }

    // Types, or pastes what no one would type by hand on a plain keyboard:
    // long texts, control characters and other scripts.
    void enter(QWidget* box, const QString& text) {
        if (text.size() > 40 || std::any_of(text.begin(), text.end(), [](QChar c) {
                return !c.isPrint() || c.unicode() > 0x7e;
            })) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, text);
        }
    }

    void typeIntoSomeBox() {
        static const std::array<const char*, 3> kBoxes{"Text2", "Text5", "Text3"};
        const char* name = kBoxes[static_cast<std::size_t>(pick(3))];
        const QString text = someText();
        log(QStringLiteral("type %1 into %2").arg(text.left(20)).arg(QLatin1String(name)));
        auto* box = control<QLineEdit>(*m_form, name);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        enter(box, text);
        if (m_form->board().text2() != control<QLineEdit>(*m_form, "Text2")->text().toStdString()) {
            fail(QStringLiteral("the modulus box and the model disagree"));
        }
    }

    void editSomeCell() {
        auto* view = board(*m_form);
        const int index = pick(view->board().cellCount());
        const QString text = pick(3) == 0 ? someText() : QString::number(between(0, 99));
        log(QStringLiteral("edit cell %1: %2").arg(index).arg(text.left(20)));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(index).center());
        if (view->editedCell() != index) return;  // the click fell outside the window
        view->editor()->selectAll();
        enter(view->editor(), text);
        static const std::array<Qt::Key, 5> kEnds{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                                                  Qt::Key_Up, Qt::Key_Down};
        QTest::keyClick(view->editor(), kEnds[static_cast<std::size_t>(pick(5))]);
    }

    void pressBoardKeys() {
        auto* view = board(*m_form);
        view->setFocus(Qt::TabFocusReason);
        static const std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, 13> kKeys{{
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_Home, Qt::ControlModifier},
            {Qt::Key_End, Qt::ControlModifier},
            {Qt::Key_PageUp, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_F2, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_7, {}},
        }};
        for (int n = between(1, 6); n > 0; --n) {
            const auto& [key, modifiers] = kKeys[static_cast<std::size_t>(pick(13))];
            log(QStringLiteral("board key %1 %2").arg(key).arg(modifiers.toInt()));
            QTest::keyClick(
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : view, key,
                modifiers);
        }
    }

    // Tab around and press what has the focus, as a keyboard user does.
    void pressFocusKeys() {
        for (int n = between(1, 4); n > 0; --n) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr) focused = m_form.get();
            switch (pick(4)) {
                case 0:
                    log(QStringLiteral("tab"));
                    QTest::keyClick(focused, Qt::Key_Tab);
                    break;
                case 1:
                    log(QStringLiteral("shift+tab"));
                    QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
                    break;
                case 2:
                    log(QStringLiteral("space on %1").arg(focused->objectName()));
                    QTest::keyClick(focused, Qt::Key_Space);
                    break;
                default:
                    log(QStringLiteral("return on %1").arg(focused->objectName()));
                    QTest::keyClick(focused, Qt::Key_Return);
                    break;
            }
        }
    }

    // --- the scan's event turns -------------------------------------------

    void onScanCycle() {
        ++m_cycles;
        if (m_inTurnAction) fail(QStringLiteral("a second scan ran inside the first"));
        if (m_stopPending && ++m_cyclesSinceStop > 1) {
            fail(QStringLiteral("the scan went on for more than one cycle after the stop"));
        }
        m_markings = 1;  // rebuilt, then searched once
        checkAlways();
        checkMarked();
        if (m_closeInTurn) {
            QTimer::singleShot(0, this, [this] { m_form->close(); });
            return;
        }
        // Most cycles end with a stop at the next turn, so that scans stay
        // short; some get other actions first.
        const int turn = pick(10);
        if (turn < 4) {
            QTimer::singleShot(0, this, [this] { actInTurn(true); });
        } else if (turn < 8) {
            QTimer::singleShot(0, this, [this] {
                log(QStringLiteral("stop in a turn"));
                ++m_done;
                click("Command4");
            });
        }
    }

    void actInTurn(bool more) {
        if (!m_failure.isEmpty() || QApplication::activeModalWidget() != nullptr) return;
        m_inTurnAction = true;
        act(true);
        m_inTurnAction = false;
        if (m_failure.isEmpty()) checkAlways();
        if (more && pick(2) == 0) actInTurn(false);
    }

    // --- what must hold ---------------------------------------------------

    void fail(const QString& what) {
        if (m_failure.isEmpty()) m_failure = what;
    }

    Snapshot snapshot() const {
        Snapshot s;
        const Board& b = m_form->board();
        for (const Cell& cell : b.cells()) s.cells.emplace_back(cell.color, cell.text);
        s.text2 = b.text2();
        s.text3 = b.text3();
        s.text5 = b.text5();
        return s;
    }

    void onRebuilt() {
        const int m = static_cast<int>(m_form->state().m);
        ++m_rebuilds;
        m_markings = 0;
        // Cells 0 and 1 keep their texts through a rebuild for 2.
        std::set<int> kept;
        if (m == 2)
            std::copy_if(m_typed.begin(), m_typed.end(), std::inserter(kept, kept.end()),
                         [](int i) { return i < 2; });
        m_typed = kept;
        checkAlways();
        const Board& b = m_form->board();
        for (const Cell& cell : b.cells()) {
            if (cell.color == CellColor::Red)
                return fail(QStringLiteral("red right after a rebuild"));
        }
        checkFactorization(m, b.text3());
    }

    void checkFactorization(int m, const std::string& text) {
        // Built piece by piece: GCC 12 warns falsely about operator+ here.
        std::string head(1, ' ');
        head += std::to_string(m);
        head += " =";
        if (text.rfind(head, 0) != 0)
            return fail(QStringLiteral("factorization %1 for m = %2")
                            .arg(QString::fromStdString(text))
                            .arg(m));
        long long product = 1;
        long long previous = 2;
        std::size_t at = head.size();
        while (at < text.size()) {
            // " p" and, between factors, " *".
            if (text.compare(at, 2, " *") == 0) at += 2;
            if (at >= text.size() || text[at] != ' ') break;
            std::size_t end = at + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            const long long factor = std::stoll(text.substr(at + 1, end - at - 1));
            if (!isPrime(factor) || factor < previous) break;
            product *= factor;
            previous = factor;
            at = end;
        }
        if (at != text.size() || product != m) {
            fail(QStringLiteral("factorization %1 for m = %2")
                     .arg(QString::fromStdString(text))
                     .arg(m));
        }
    }

    void checkAlways() {
        if (!m_form || !m_failure.isEmpty()) return;
        const Board& b = m_form->board();
        const double m = m_form->state().m;
        if (!(m >= 2 && m <= 32767) || b.cellCount() != static_cast<int>(m)) {
            return fail(QStringLiteral("%1 cells for m = %2").arg(b.cellCount()).arg(m));
        }
        const int modulusBar = control<QScrollBar>(*m_form, "VScroll1")->value();
        if (modulusBar < 2 || modulusBar > 3000) {
            return fail(QStringLiteral("modulus bar at %1").arg(modulusBar));
        }
        if (b.cell(0).color == CellColor::Default) return;  // not yet built

        // Only the quadratic residues are coloured, in yellow or red.
        const std::vector<bool> square = squaresModulo(b.cellCount());
        for (const Cell& cell : b.cells()) {
            if ((cell.color != CellColor::White) != square[static_cast<std::size_t>(cell.index)]) {
                return fail(QStringLiteral("cell %1 coloured against its residue").arg(cell.index));
            }
        }
        checkMarked();

        // During a scan the board shows the modulus of the last frame.
        auto* view = board(*m_form);
        if (view->currentCell() < 0 || view->currentCell() >= view->board().cellCount()) {
            return fail(
                QStringLiteral("current cell %1 outside the board").arg(view->currentCell()));
        }

        const int boardBar = control<QScrollBar>(*m_form, "VScroll3")->value();
        if (view->y() != boardTopAt(boardBar) && view->y() != px(-30)) {
            return fail(
                QStringLiteral("board at %1 with its bar at %2").arg(view->y()).arg(boardBar));
        }
    }

    // Once an action is over, scan or not, every control shows the model.
    void checkShowsTheModel() {
        const Board& model = m_form->board();
        const Board& shown = board(*m_form)->board();
        const auto boxShows = [this](const char* box, const std::string& text) {
            return control<QLineEdit>(*m_form, box)->text().toStdString() == text;
        };
        bool same = shown.cellCount() == model.cellCount() && boxShows("Text2", model.text2()) &&
                    boxShows("Text3", model.text3()) && boxShows("Text5", model.text5());
        for (int i = 0; same && i < model.cellCount(); ++i) {
            same = shown.cell(i).color == model.cell(i).color &&
                   shown.cell(i).text == model.cell(i).text;
        }
        if (!same) fail(QStringLiteral("the window does not show the model"));
    }

    // Every red cell lies on a progression of its written difference whose
    // four cells are red; after a single marking since the rebuild, all four
    // also show that difference. Cells typed into are passed over.
    void checkMarked() {
        const Board& b = m_form->board();
        const int m = b.cellCount();
        for (const Cell& cell : b.cells()) {
            if (cell.color != CellColor::Red || m_typed.count(cell.index) != 0) continue;
            const std::optional<int> d = reducedDifference(cell.text, m);
            if (!d)
                return fail(QStringLiteral("red cell %1 shows %2")
                                .arg(cell.index)
                                .arg(QString::fromStdString(cell.text)));
            bool found = false;
            for (int k0 = 0; k0 < 4 && !found; ++k0) {
                const long long start = ((cell.index - 1LL * k0 * *d) % m + m) % m;
                bool all = true;
                for (int k = 0; k < 4 && all; ++k) {
                    const Cell& term = b.cell(static_cast<int>((start + 1LL * k * *d) % m));
                    all = term.color == CellColor::Red &&
                          (m_markings > 1 || m_typed.count(term.index) != 0 ||
                           term.text == cell.text);
                }
                found = all;
            }
            if (!found) {
                return fail(QStringLiteral("red cell %1 with %2 on no red progression")
                                .arg(cell.index)
                                .arg(QString::fromStdString(cell.text)));
            }
        }
    }

    std::mt19937 m_rng;
    unsigned m_seed;
    int m_actions;
    Reader* m_reader;
    int m_done = 0;
    std::unique_ptr<Form1> m_form;
    QString m_failure;
    QStringList m_log;  // the last actions, for the report

    int m_boxesShown = 0;
    int m_rebuilds = 0;
    int m_cycles = 0;
    int m_markings = 0;     // markings since the last rebuild
    std::set<int> m_typed;  // cells typed into since the last rebuild
    bool m_inTurnAction = false;
    bool m_stopPending = false;
    int m_cyclesSinceStop = 0;
    bool m_closeInTurn = false;
};

}  // namespace

class StormTest : public QObject {
    Q_OBJECT
private slots:
    void theWindowSurvivesAStorm_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("actions");
        const int actions = qEnvironmentVariableIsSet("APQR_STORM_ACTIONS")
                                ? qEnvironmentVariableIntValue("APQR_STORM_ACTIONS")
                                : kDefaultActions;
        if (qEnvironmentVariableIsSet("APQR_STORM_SEED")) {
            const auto seed =
                static_cast<unsigned>(qEnvironmentVariableIntValue("APQR_STORM_SEED"));
            QTest::addRow("seed %u", seed) << seed << actions;
            return;
        }
        for (const unsigned seed : {1U, 2U, 3U, 4U})
            QTest::addRow("seed %u", seed) << seed << actions;
    }
    void theWindowSurvivesAStorm() {
        QFETCH(unsigned, seed);
        QFETCH(int, actions);
        qInfo("storm seed %u, %d actions", seed, actions);
        Storm storm(seed, actions);
        const QString failure = storm.run();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The same with a screen reader reading along, which needs Qt's
    // accessibility switched on: scripts/display.sh --atspi.
    void aReaderFollowsTheStorm() {
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("needs the AT-SPI bus: run under scripts/display.sh --atspi");
        installAccessibleInterfaces();
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        const auto seed =
            qEnvironmentVariableIsSet("APQR_STORM_SEED")
                ? static_cast<unsigned>(qEnvironmentVariableIntValue("APQR_STORM_SEED"))
                : 5U;
        const int actions = qEnvironmentVariableIsSet("APQR_STORM_ACTIONS")
                                ? qEnvironmentVariableIntValue("APQR_STORM_ACTIONS")
                                : 2000;
        qInfo("storm seed %u with a reader, %d actions", seed, actions);
        Reader reader(seed);
        Storm storm(seed, actions, &reader);
        const QString failure = storm.run();
        std::printf("reader: %lld objects read\n", reader.reads());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A long run for a soak: seed after seed until the time is up.
    void soak() {
        const int minutes = qEnvironmentVariableIntValue("APQR_STORM_MINUTES");
        if (minutes <= 0) QSKIP("set APQR_STORM_MINUTES for a soak");
        auto seed = static_cast<unsigned>(qEnvironmentVariableIntValue("APQR_STORM_SEED"));
        if (seed == 0) seed = 1000;
        QElapsedTimer clock;
        clock.start();
        long long total = 0;
        for (; clock.elapsed() < minutes * 60000LL; ++seed) {
            Storm storm(seed, kDefaultActions);
            const QString failure = storm.run();
            total += storm.done();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        std::printf("soak: seeds up to %u, %lld actions in %lld s\n", seed - 1, total,
                    clock.elapsed() / 1000);
    }
};

}  // namespace apqr::ui::test

int main(int argc, char* argv[]) {
    // A soak runs as long as asked, past Qt Test's five-minute watchdog.
    const int minutes = qEnvironmentVariableIntValue("APQR_STORM_MINUTES");
    if (minutes > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((minutes + 10) * 60000LL));
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    apqr::ui::test::StormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "storm_test.moc"
