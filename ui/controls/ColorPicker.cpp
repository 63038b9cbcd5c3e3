#include "ui/controls/ColorPicker.h"

#include <QPainter>
#include <QPixmap>

#include "ui/controls/NamedColors.h"

namespace {
QPixmap Swatch(const QColor& color)
{
    QPixmap pixmap(14, 10);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return pixmap;
}
}  // namespace

ColorPicker::ColorPicker(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(14, 10));
    for (const NamedColor& named : PickerColors())
        addItem(QIcon(Swatch(named.Color)), named.Name, named.Color);
    connect(this, &QComboBox::activated, this, &ColorPicker::Changed);
}

QColor ColorPicker::Selected() const
{
    return currentData().value<QColor>();
}

void ColorPicker::setSelectedName(const QString& name)
{
    const int index = findText(name, Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
}
