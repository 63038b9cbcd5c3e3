// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/SubscriptLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

SubscriptLabel::SubscriptLabel(QWidget* parent) : QLabel(parent) {}

void SubscriptLabel::setSubscript(const QString& index)
{
    Index = index;
    // The size hint measures Index, so the layout must ask for it again before the repaint.
    updateGeometry();
    update();
}

void SubscriptLabel::setSubscriptPointSize(int points)
{
    IndexPoints = points;
    updateGeometry();
    update();
}

QFont SubscriptLabel::IndexFont() const
{
    QFont index = font();
    // A copy of the label's font keeps its family and weight; only the point size changes.
    index.setPointSize(IndexPoints);
    return index;
}

int SubscriptLabel::IndexDrop() const
{
    // The index baseline drops by the text font's descent, e.g. a descent of 3 puts it 3 pixels
    // below the text's baseline.
    return QFontMetrics(font()).descent();
}

QSize SubscriptLabel::sizeHint() const
{
    const QFontMetrics text(font());
    const QFontMetrics index(IndexFont());
    const QMargins margins = contentsMargins();
    const int width = text.horizontalAdvance(QLabel::text()) + index.horizontalAdvance(Index);
    // Tall enough for the text line or for the lowered index's descent, whichever reaches further
    // down.
    const int height = std::max(text.height(), text.ascent() + IndexDrop() + index.descent());
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize SubscriptLabel::minimumSizeHint() const
{
    // The label is never squeezed below its full text and index.
    return sizeHint();
}

// Laid out as a plain label lays out its text: from the left, the line
// centred vertically.
void SubscriptLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QFontMetrics text(painter.fontMetrics());
    // E.g. area top 0, height 20, text height 14, ascent 11: baseline 0 + 3 + 11 = 14.
    const int baseline = area.top() + (area.height() - text.height()) / 2 + text.ascent();
    painter.drawText(QPoint(area.left(), baseline), QLabel::text());
    painter.setFont(IndexFont());
    // The index starts where the text's advance ends.
    painter.drawText(QPoint(area.left() + text.horizontalAdvance(QLabel::text()), baseline + IndexDrop()), Index);
}
