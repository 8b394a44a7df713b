// The control factory: Qt controls made from rows of the layout table.
#include "window/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "qt_conversions.h"
#include "widgets/fixed_colors.h"
#include "widgets/graphical_button.h"
#include "widgets/twips.h"
#include "widgets/upward_scroll_bar.h"

namespace apqr::ui {
namespace {

// Picks the surface that applyColors paints for a kind: text boxes and cells are painted as a box,
// both button kinds as a button, and every other kind as a panel.
Surface surfaceOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::Cell:
            return Surface::Box;
        case ControlKind::Button:
        case ControlKind::GraphicalButton:
            return Surface::Button;
        case ControlKind::Label:
        case ControlKind::HeaderLabel:
        case ControlKind::ScrollBar:
        case ControlKind::Frame:
        case ControlKind::Board:
            return Surface::Panel;
    }
    // Reached only for a value outside the listed kinds, since each named kind returns inside the
    // switch.
    return Surface::Panel;
}

}  // namespace

QRect pixelGeometry(const ControlRow& row) {
    const TwipRect& g = row.geometry;
    return twips::toPixelRect(g.left, g.top, g.width, g.height);
}

// Sets what every kind shares; each make function calls it right after construction and then adds
// its own properties. An empty tooltip leaves both the tooltip and the accessible description as
// Qt has them.
void applyCommon(QWidget* widget, const ControlRow& row) {
    widget->setObjectName(qText(row.name));
    widget->setGeometry(pixelGeometry(row));
    if (!row.toolTip.empty()) {
        widget->setToolTip(qText(row.toolTip));
        widget->setAccessibleDescription(qText(row.toolTip));
    }
    // Qt names a control by its caption already, and follows it when it
    // changes.
    if (const std::string_view name = spokenName(row); name != row.text) {
        // Only a spoken name that differs from the caption is set; where they match, Qt's own
        // naming from the caption stays in charge.
        widget->setAccessibleName(qText(name));
    }
    // A row with no font family keeps the inherited font; otherwise fontOf builds the row's font
    // on top of the widget's current one.
    if (!row.font.family.empty()) widget->setFont(fontOf(row.font, widget->font()));
    if (row.colors) {
        const Surface surface = surfaceOf(row.kind);
        applyColors(widget, *row.colors, surface);
        // The board fills its exposed region itself, once per paint; boxes
        // and buttons draw their own faces.
        widget->setAutoFillBackground(surface == Surface::Panel && row.kind != ControlKind::Board);
    }
}

QLabel* makeLabel(const ControlRow& row, QWidget* parent) {
    auto* label = new QLabel(qText(row.text), parent);
    applyCommon(label, row);
    label->setAlignment(row.alignment);
    return label;
}

QLineEdit* makeTextBox(const ControlRow& row, QWidget* parent) {
    auto* box = new QLineEdit(qText(row.text), parent);
    applyCommon(box, row);
    box->setAlignment(row.alignment);
    return box;
}

QPushButton* makeButton(const ControlRow& row, QWidget* parent) {
    auto* button = new QPushButton(qText(row.text), parent);
    applyCommon(button, row);
    // Off, so that the button does not become the default button that Return presses once it has
    // the focus in a dialog.
    button->setAutoDefault(false);
    return button;
}

GraphicalButton* makeGraphicalButton(const ControlRow& row, QWidget* parent) {
    auto* button = new GraphicalButton(parent);
    button->setText(qText(row.text));
    applyCommon(button, row);
    button->setAutoDefault(false);
    return button;
}

QScrollBar* makeScrollBar(const ControlRow& row, QWidget* parent) {
    const ScrollRange& s = row.scroll;
    // A row whose top end is larger gets the upward bar. The range is stored low to high either
    // way: topEnd 100 and bottomEnd 2 give the range 2..100.
    QScrollBar* bar =
        s.topEnd > s.bottomEnd ? new UpwardScrollBar(parent) : new QScrollBar(Qt::Vertical, parent);
    applyCommon(bar, row);
    bar->setRange(std::min(s.topEnd, s.bottomEnd), std::max(s.topEnd, s.bottomEnd));
    bar->setSingleStep(s.step);
    // The page step equals the single step, so a click in the trough moves as far as an arrow
    // does.
    bar->setPageStep(s.step);
    bar->setValue(s.value);
    // Reached with Tab and moved with the arrow keys; a click on an arrow
    // leaves the focus where the typing is.
    bar->setFocusPolicy(Qt::TabFocus);
    return bar;
}

// Clones element 0 of a label array for element `index`. With "Label1(0)" and index 3, the array
// name is "Label1" and the new name is "Label1(3)"; a name without '(' is used whole.
QLabel* makeHeaderLabel(const ControlRow& element0, int index, const HeaderLabel& header,
                        QWidget* parent) {
    QLabel* label = makeLabel(element0, parent);
    const std::string_view arrayName = element0.name.substr(0, element0.name.find('('));
    label->setObjectName(QStringLiteral("%1(%2)").arg(qText(arrayName)).arg(index));
    // Moved after applyCommon's setGeometry, so element 0's size stays and only the position comes
    // from the header.
    label->move(twips::toPixels(header.left), twips::toPixels(header.top));
    label->setText(qText(header.caption));
    return label;
}

// Decides which kinds Form1 puts into the tab chain; cells and header labels stay out of it.
bool takesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ScrollBar:
        case ControlKind::Button:
        case ControlKind::GraphicalButton:
        case ControlKind::Board:  // one stop for all its cells, as a grid
            return true;
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Cell:
        case ControlKind::HeaderLabel:
            return false;
    }
    return false;
}

}  // namespace apqr::ui
