#!/usr/bin/python3
"""What a screen reader such as Orca gets over AT-SPI from the running program.

Starts the real executable (under scripts/display.sh --atspi), presses the
keys of the reader conversation (tests/data/conversation.txt) with xdotool
and reads through AT-SPI alone what its steps say, finding the controls by
the words of the layout table (controls.tsv). Then it writes a modulus into
the box for m, presses "QR" through its action, and puts every Table call to
every place of the new grid, every TableCell call to every child, and every
call to the ring of positions around the grid, as inspectors and scripted
readers do: Qt 6.4's bridge reads the cell it asks the table for without a
check, so a position without a cell would end the program. Fails with a
message naming what was wrong.

    display.sh --atspi atspi_reader_test.py <path to apqr> <controls.tsv>
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

sys.dont_write_bytecode = True  # no cache of the module below in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data"))
import conversation  # noqa: E402  pylint: disable=wrong-import-position


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, find, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    fail("no " + what + " within %d s" % seconds)


# Roles are compared by value: their names change between AT-SPI releases
# ("push button" became "button").
ROLES = {"TextBox": pyatspi.ROLE_TEXT, "Button": pyatspi.ROLE_PUSH_BUTTON,
         "GraphicalButton": pyatspi.ROLE_PUSH_BUTTON, "Board": pyatspi.ROLE_TABLE}


def descendant(root, role, name):
    """The first accessible of that role and name below root, breadth first."""
    queue = [root]
    while queue:
        acc = queue.pop(0)
        if acc.getRole() == role and acc.name == name:
            return acc
        if acc.getRole() != pyatspi.ROLE_TABLE:  # its children are the cells
            queue.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
    return None


def control(app, row):
    """The control of that row of the layout table, by its role and name."""
    return wait_for("'%s'" % row.spoken, lambda: descendant(app, ROLES[row.kind], row.spoken))


def press_action(button):
    """A button's Press action, to be called."""
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("button '%s' offers no Press action: %s" % (button.name, names))
    return lambda: action.doAction(names.index("Press"))


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def settles(what, read, expected, seconds=10):
    """A key or an action shows a moment later; meanwhile what is read may go."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if read() == expected:
                return
        except Exception:  # pylint: disable=broad-except
            pass
        time.sleep(0.05)
    expect(what, read(), expected)


def expect(what, actual, expected):
    if actual != expected:
        fail("%s: %r, expected %r" % (what, actual, expected))


# The grid: m = 60 fills rows 0 and 1, row 2 holds 50 … 59.
GRID_MODULUS = 60
COLUMNS = 25


class Grid:
    """Every call put to every place of the table; wrong answers and refused
    calls are gathered, so that all calls are put before the verdict: a call
    that ends the program matters most."""

    def __init__(self, table):
        self.table = table
        self.grid = table.queryTable()
        self.problems = []

    def ask(self, what, call):
        try:
            return call()
        except Exception as error:  # pylint: disable=broad-except
            self.problems.append("%s raised %s" % (what, error))
            return None

    def check(self, what, actual, expected):
        if actual != expected:
            self.problems.append("%s: %r, expected %r" % (what, actual, expected))

    def every_place(self):
        """Each Table call for each row, column and place; the answers that
        follow from the index rule n = 25 · row + column are checked. A
        residue's cell is named by it; a place past the last one is empty and
        not shown."""
        grid = self.grid
        for row in range(grid.nRows):
            for call in ("getRowDescription", "getRowHeader", "isRowSelected"):
                self.ask("%s(%d)" % (call, row), lambda c=call: getattr(grid, c)(row))
            for column in range(COLUMNS):
                place = "(%d, %d)" % (row, column)
                index = COLUMNS * row + column
                answers = {call: self.ask(call + place,
                                          lambda c=call: getattr(grid, c)(row, column))
                           for call in ("getAccessibleAt", "getIndexAt", "getRowExtentAt",
                                        "getColumnExtentAt", "isSelected")}
                self.check("index of " + place, answers["getIndexAt"], index)
                self.check("row and column of index %d" % index,
                           (self.ask("getRowAtIndex", lambda: grid.getRowAtIndex(index)),
                            self.ask("getColumnAtIndex", lambda: grid.getColumnAtIndex(index))),
                           (row, column))
                self.ask("getRowColumnExtentsAtIndex", lambda: grid.getRowColumnExtentsAtIndex(index))
                self.check("extents at " + place,
                           (answers["getRowExtentAt"], answers["getColumnExtentAt"]), (1, 1))
                self.check("selected at " + place, answers["isSelected"], False)
                cell = answers["getAccessibleAt"]
                shown = self.ask("cell" + place, lambda: (
                    cell.name, cell.getState().contains(pyatspi.STATE_SHOWING)))
                self.check("cell at " + place, shown,
                           (str(index), True) if index < GRID_MODULUS else ("", False))
        for column in range(COLUMNS):
            self.ask("getColumnDescription(%d)" % column, lambda: grid.getColumnDescription(column))
            self.check("column header %d" % column,
                       self.ask("getColumnHeader", lambda: grid.getColumnHeader(column).name),
                       str(column))
            self.ask("isColumnSelected(%d)" % column, lambda: grid.isColumnSelected(column))
        self.check("selection", self.ask("selection", lambda: (
            grid.nSelectedRows, grid.nSelectedColumns, list(grid.getSelectedRows()),
            list(grid.getSelectedColumns()))), (0, 0, [], []))

    def outside(self):
        """One ring of positions around the grid, indices before and past it,
        children and headers one step beyond each end: nothing there (no
        cell, no extent, not selected), each call answered or refused, and
        the program alive. Qt 6.4's bridge cannot say "no success" for an
        index without a crash elsewhere; it gets a stand-in at row and
        column -1 spanning nothing."""
        grid, rows, huge = self.grid, self.grid.nRows, 2**31 - 1
        ring = [(row, column) for row in range(-1, rows + 1) for column in range(-1, COLUMNS + 1)
                if not (0 <= row < rows and 0 <= column < COLUMNS)]
        for row, column in ring + [(huge, 0), (0, huge), (-huge, -huge)]:
            place = "(%d, %d)" % (row, column)
            for call in ("getAccessibleAt", "getIndexAt"):
                try:
                    answer = getattr(grid, call)(row, column)
                except Exception:  # pylint: disable=broad-except
                    answer = None  # refused: nothing there
                self.check(call + place, answer in (None, -1), True)
            self.check("extents at " + place, tuple(self.ask(call + place, lambda c=call: getattr(
                grid, c)(row, column)) for call in ("getRowExtentAt", "getColumnExtentAt")), (0, 0))
            self.check("selected at " + place, self.ask("isSelected" + place,
                                                        lambda: grid.isSelected(row, column)), False)
        for index in (-1, rows * COLUMNS, huge):
            answer = self.ask("getRowColumnExtentsAtIndex(%d)" % index,
                              lambda: tuple(grid.getRowColumnExtentsAtIndex(index)))
            self.check("extents at index %d" % index, answer is not None and (
                not answer[0] or answer[1:5] == (-1, -1, 0, 0)) and not answer[5], True)
        for index in (-1, self.table.childCount, huge):
            for call in ("getChildAtIndex", "getRowAtIndex", "getColumnAtIndex"):
                source = self.table if call == "getChildAtIndex" else grid
                try:
                    getattr(source, call)(index)
                except Exception:  # pylint: disable=broad-except
                    pass  # refused: nothing there
        for count, kind in ((rows, "Row"), (COLUMNS, "Column")):
            for at in (-1, count, huge):
                self.check("%s header %d" % (kind, at), self.ask(
                    "get%sHeader(%d)" % (kind, at), lambda: getattr(grid, "get%sHeader" % kind)(at)),
                    None)
                self.check("%s description %d" % (kind, at), self.ask(
                    "get%sDescription(%d)" % (kind, at),
                    lambda: getattr(grid, "get%sDescription" % kind)(at)), "")
                self.check("%s %d selected" % (kind, at), self.ask(
                    "is%sSelected(%d)" % (kind, at),
                    lambda: getattr(grid, "is%sSelected" % kind)(at)), False)

    def every_child(self):
        """Each TableCell call of each child the table lists, headers and
        editors included, and its way back to the table. Qt 6.4's bridge
        offers no TableCell interface. The calls go to libatspi directly, as
        its Python wrapper differs between releases; newer libatspi puts a
        success flag in front of a position."""
        table, cell = self.table, Atspi.TableCell
        for index in range(table.childCount):
            child = self.ask("child %d" % index, lambda: table.getChildAtIndex(index))
            if child is None:
                continue
            self.check("place of child %d" % index,
                       self.ask("getIndexInParent", child.getIndexInParent), index)
            if "TableCell" not in pyatspi.listInterfaces(child):
                continue
            self.check("position of child %d" % index,
                       self.ask("position", lambda: tuple(cell.get_position(child))[-2:]),
                       (index // COLUMNS, index % COLUMNS))
            self.check("spans of child %d" % index,
                       self.ask("spans", lambda: tuple(cell.get_row_column_span(child))[-2:]),
                       (1, 1))
            self.ask("headers of child %d" % index, lambda: [
                header.name for header in cell.get_row_header_cells(child) +
                cell.get_column_header_cells(child)])
            self.check("table of child %d" % index,
                       self.ask("table", lambda: cell.get_table(child)), table)


def check(app, words, grid, kind, fields):
    """A line of the conversation as AT-SPI reads it; a cell with all a reader
    asks of a cell it lands on (the board has no selection)."""
    first, second, third = (fields + ["", ""])[:3]
    if kind == "table":
        settles("size of the table", lambda: (str(grid.nRows), str(grid.nColumns)), (first, second))
    elif kind == "shows":
        settles("text of " + first, lambda: text_of(control(app, words[first])), second)
    elif kind == "cell":
        def reading():
            cell = grid.getAccessibleAt(*divmod(int(first), COLUMNS))
            text = cell.queryText()
            text.getAttributeRun(0, False)
            return (cell.getRole(), cell.name, cell.description, text_of(cell), text.caretOffset,
                    text.getNSelections(),
                    text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0],
                    cell.getState().contains(pyatspi.STATE_SELECTABLE))
        settles("cell " + first, reading,
                (pyatspi.ROLE_TABLE_CELL, first, second, third, 0, 0, third, False))


def main():
    words = conversation.controls(sys.argv[2])
    program = subprocess.Popen([sys.argv[1]])
    try:
        app = wait_for("application 'apqr'", lambda: next(
            (app for app in pyatspi.Registry.getDesktop(0) if app and app.name == "apqr"), None))
        # A reader names the window it enters by its title, as a frame.
        window = app.getChildAtIndex(0)
        expect("the window", (window.getRole(), window.name),
               (pyatspi.ROLE_FRAME, words["Form1"].spoken))
        table = control(app, words["picTafel"])
        grid = table.queryTable()
        conversation.focus_window(words["Form1"].spoken)
        for step in conversation.steps():
            conversation.press(step.keys, skip=conversation.SCREEN_READER_KEYS)
            for kind, fields in step.lines:
                check(app, words, grid, kind, fields)

        for button in (row for row in words.values() if row.kind.endswith("Button")):
            press_action(control(app, button))
        control(app, words["Text2"]).queryEditableText().setTextContents(str(GRID_MODULUS))
        press_action(control(app, words["Command3"]))()
        settles("rows of the board for m = 60", lambda: grid.nRows, 3)
        # Every child knows its place: the places of the grid, then the
        # headers and the cell editors, which name the table as their parent
        # too.
        children = [table.getChildAtIndex(i) for i in range(table.childCount)]
        expect("children's places", [child.getIndexInParent() for child in children],
               list(range(len(children))))
        header = grid.getColumnHeader(7)
        listed = table.getChildAtIndex(header.getIndexInParent())
        expect("column header 7 among the children", (listed.getRole(), listed.name),
               (header.getRole(), "7"))
        # Pointing at a cell on screen finds that cell.
        box = grid.getAccessibleAt(0, 7).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pointed = table.queryComponent().getAccessibleAtPoint(
            box.x + box.width // 2, box.y + box.height // 2, pyatspi.DESKTOP_COORDS)
        expect("cell under the pointer", pointed.name if pointed else None, "7")

        asked = Grid(table)
        asked.ask("the places", asked.every_place)
        asked.ask("the children", asked.every_child)
        asked.ask("outside the grid", asked.outside)
        time.sleep(0.5)
        if program.poll() is not None:
            fail("the program ended (status %d) after these calls:\n      %s"
                 % (program.returncode, "\n      ".join(asked.problems[:10])))
        if asked.problems:
            fail("\n      ".join(asked.problems))
        print("ok: the window, the board and its cells read as the conversation says; every"
              " place of a 3 × 25 grid and around it answered every call")
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait(timeout=10)


if __name__ == "__main__":
    main()
