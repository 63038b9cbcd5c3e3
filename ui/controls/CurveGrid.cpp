// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CurveGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kRows = 2;
constexpr int kColumnWidth = 36;
constexpr int kRowHeight = 20;

// An item view repaints its whole viewport whenever its window is activated
// or deactivated, for the colours of the active and inactive groups may
// differ. Where the palette has the same colours in both, the repaint would
// draw exactly what is there (where they differ, every widget repaints on
// its own anyway); the focus frame of the current cell, which does follow
// the activation, is repainted by the focus change itself.
bool ActivationChangesNothing(const QEvent* event, const QWidget& view)
{
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
           view.palette().isEqual(QPalette::Active, QPalette::Inactive);
}

// Sections as large as the grid sets them, never as their contents: while
// the table is set up it asks both headers for their size hint again and
// again, and each time a header would measure every one of its forty
// sections through the style.
class FixedHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int) const override { return QSize(kColumnWidth, kRowHeight); }

    bool viewportEvent(QEvent* event) override
    {
        if (ActivationChangesNothing(event, *this))
            return QAbstractScrollArea::viewportEvent(event);
        return QHeaderView::viewportEvent(event);
    }
};

// The fixed title column: silver, with a grey line right and below each
// title. Painted here rather than by a style sheet, which would put the
// whole grid through the CSS machinery.
class TitleColumn final : public FixedHeader {
public:
    explicit TitleColumn(QWidget* parent) : FixedHeader(Qt::Vertical, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, QColor(0xc0, 0xc0, 0xc0));
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(Qt::black);
        const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        painter->drawText(rect.adjusted(2, 0, -1, -1), int(defaultAlignment()), title);
        painter->restore();
    }
};

// The grid whose cell the line edit edits: its editors live on its
// viewport.
CurveGrid* GridOfEditor(QObject* object)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    QObject* viewport = edit != nullptr ? edit->parent() : nullptr;
    auto* grid = viewport != nullptr ? qobject_cast<CurveGrid*>(viewport->parent()) : nullptr;
    return grid != nullptr && grid->viewport() == viewport ? grid : nullptr;
}

// A grid's cell editor as a screen reader meets it: a line edit, as Qt's own
// interface for one (which is not public) presents it, that belongs to its
// cell. Everything the reader asks of the text goes to the line edit.
class CellEditorInterface final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit CellEditorInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The cell, once the grid holds the editor there; while the editor is
    // being opened or closed, the widget it lies on.
    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* cell = Cell();
        return cell != nullptr ? cell : QAccessibleWidget::parent();
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if (match & QAccessible::Controlled)
            if (QAccessibleInterface* cell = Cell())
                related.emplace_back(cell, QAccessible::Controlled);
        return related;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Edit()->displayText();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The text.
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return Edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Edit()->displayText().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    // An offset of -2 stands for the cursor's.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(AtCursor(offset), boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(AtCursor(offset), boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(AtCursor(offset), boundary, startOffset, endOffset);
    }
    // A line edit's text has no attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The one selection a line edit has.
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText())
            return;
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // On the screen: measured along the one line from the cursor, whose
    // place the line edit tells as a rectangle around it.
    QRect characterRect(int offset) const override
    {
        const QString shown = Edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(Edit()->font());
        const QRect cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
        const QRect local(x, cursor.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return local.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    // Editing, as if typed.
    void deleteText(int startOffset, int endOffset) override
    {
        Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { Edit()->setText(Edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    int AtCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    QAccessibleInterface* Cell() const
    {
        CurveGrid* grid = GridOfEditor(object());
        if (grid == nullptr)
            return nullptr;
        // Editing goes on at the current cell.
        const QModelIndex current = grid->currentIndex();
        if (!current.isValid() || grid->indexWidget(current) != widget())
            return nullptr;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
        return cells != nullptr ? cells->cellAt(current.row(), current.column()) : nullptr;
    }
};

// A cell editor stays open while the keyboard works the menu bar (Alt,
// F10): the menu bar holds the focus only meanwhile and gives it back to the
// editor, so the user goes on typing where they were. Any other focus loss
// commits and closes the editor as usual.
//
// The editor is a field of its own on top of the table's cells: it is named
// by its cell, so that a screen reader says which value is being typed, and
// belongs to the cell for the reader.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor != nullptr) {
            editor->setAccessibleName(CurveGrid::CellName(index.column() + 1, index.row()));
            editor->setAccessibleDescription(
                QStringLiteral("Ячейка таблицы кривой намагничивания: строка %1, столбец %2")
                    .arg(index.row() == 0 ? QStringLiteral("H") : QStringLiteral("B"))
                    .arg(index.column() + 1));
        }
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (auto* grid = qobject_cast<CurveGrid*>(this->parent()); line != nullptr && grid != nullptr)
            connect(line, &QLineEdit::textEdited, grid, &CurveGrid::ShownTextEdited);
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};
}  // namespace

CurveGrid::CurveGrid(QWidget* parent) : QTableWidget(parent)
{
    // The headers are in place before the rows and columns exist.
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);

    auto* titles = new TitleColumn(this);
    setVerticalHeader(titles);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setMinimumSectionSize(1);
    titles->setDefaultSectionSize(kRowHeight);
    titles->setFixedWidth(kColumnWidth);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionsClickable(false);
    setRowCount(kRows);
    setColumnCount(magcirc::kGridTextColumns - 1);
    for (int row = 0; row < kRows; ++row) {
        setVerticalHeaderItem(row, new QTableWidgetItem());
        verticalHeader()->resizeSection(row, kRowHeight);
    }
    for (int column = 0; column < columnCount(); ++column)
        for (int row = 0; row < kRows; ++row)
            setItem(row, column, new QTableWidgetItem());

    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setItemDelegate(new CellDelegate(this));
    // Tab leaves the grid for the next control, as from any other field.
    setTabKeyNavigation(false);
    SetColumnCount(12);
}

QString CurveGrid::CellName(int column, int row)
{
    const QString quantity = row == 0 ? QStringLiteral("H") : QStringLiteral("B");
    if (column == 1)
        return quantity + QStringLiteral(", начало координат");
    return quantity + QStringLiteral(", точка %1").arg(column - 1);
}

QTableWidgetItem* CurveGrid::Item(int column, int row) const
{
    return column == 0 ? verticalHeaderItem(row) : item(row, column - 1);
}

QString CurveGrid::Cell(int column, int row) const
{
    return Item(column, row)->text();
}

void CurveGrid::SetCell(int column, int row, const QString& text)
{
    Item(column, row)->setText(text);
}

std::string CurveGrid::CellText(int column, int row) const
{
    return Cell(column, row).toStdString();
}

void CurveGrid::SetCellText(int column, int row, const std::string& text)
{
    SetCell(column, row, QString::fromStdString(text));
}

void CurveGrid::SetColumnCount(int count)
{
    Shown = std::max(count, 1);
    for (int column = 1; column < magcirc::kGridTextColumns; ++column)
        setColumnHidden(column - 1, column >= Shown);
}

void CurveGrid::CommitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QString CurveGrid::ShownCell(int column, int row) const
{
    const QModelIndex current = currentIndex();
    if (state() == QAbstractItemView::EditingState && current.row() == row && current.column() == column - 1) {
        if (const auto* editor = qobject_cast<const QLineEdit*>(indexWidget(current)))
            return editor->text();
    }
    return Cell(column, row);
}

bool CurveGrid::viewportEvent(QEvent* event)
{
    if (ActivationChangesNothing(event, *this))
        return QAbstractScrollArea::viewportEvent(event);
    return QTableWidget::viewportEvent(event);
}

// Tab and Shift+Tab in an open cell editor leave the grid as they leave any
// other field: the cell keeps its new text and the focus moves on to the
// neighbouring control, which counts as leaving the grid.
void CurveGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableWidget::closeEditor(editor, hint);
        emit ShownTextEdited();
        return;
    }
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit ShownTextEdited();
    focusNextPrevChild(next);
}

QAccessibleInterface* CurveGridEditorAccessibleInterface(QObject* object)
{
    if (GridOfEditor(object) == nullptr)
        return nullptr;
    return new CellEditorInterface(static_cast<QLineEdit*>(object));
}
