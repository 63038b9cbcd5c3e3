// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CurveGrid.h"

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
// A cell editor stays open while the keyboard works the menu bar (Alt,
// F10): the menu bar holds the focus only meanwhile and gives it back to the
// editor, so the user goes on typing where they were. Any other focus loss
// commits and closes the editor as usual.
//
// The editor is a field of its own outside the table's cells: it is named by
// its cell, so that a screen reader says which value is being typed.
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
