// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two-row curve grid: row 0 holds H, row 1 holds B. Grid column 0 is the
// fixed, silver title column; columns 1..40 hold text at all times, and the
// column count only hides or shows them, so a cell keeps its text while a
// smaller count hides it. The fixed column is the table's vertical header,
// which therefore stays in place when the cells scroll sideways.
#include <QTableWidget>

#include "core/magnetization_curve.h"

class QAccessibleInterface;

class CurveGrid : public QTableWidget, public magcirc::CurveTable {
    Q_OBJECT

public:
    explicit CurveGrid(QWidget* parent = nullptr);

    // The curve store's view of the grid.
    std::string CellText(int column, int row) const override;
    void SetCellText(int column, int row, const std::string& text) override;
    void SetColumnCount(int count) override;

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // Columns shown, the fixed one included.
    int ColumnCount() const { return Shown; }

    // Writes the text of an open cell editor into its cell and closes it.
    void CommitEditor();
    // The text the cell shows now: while its editor is open, the editor's.
    QString ShownCell(int column, int row) const;

    // A cell of the table as a screen reader names it: "H, точка 3" for
    // column 4 of row 0 (column 1 holds the origin).
    static QString CellName(int column, int row);

signals:
    // The user changed what a cell shows: typed in its editor, or closed the
    // editor, keeping the text or going back to the cell's own.
    void ShownTextEdited();

protected:
    bool viewportEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTableWidgetItem* Item(int column, int row) const;

    int Shown = 0;
};

// For a screen reader an open cell editor belongs to the cell it edits: the
// cell is its parent, and the editor is the cell's controller, so that the
// reader meeting the editor finds the cell, its row and its column. Made by
// the program's accessibility factory for a grid's editor, nothing for any
// other object.
QAccessibleInterface* CurveGridEditorAccessibleInterface(QObject* object);
