// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ColorPicker.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleOptionComboBox>

#include <vector>

#include "ui/controls/NamedColors.h"

namespace {

constexpr QSize kSwatchSize(14, 10);

// The colour with a black outline, set pixel by pixel: a painter would leave
// a paint engine behind in every swatch.
QIcon Swatch(const QColor& color)
{
    QImage image(kSwatchSize, QImage::Format_RGB32);
    image.fill(color);
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, 0, black);
        image.setPixel(x, image.height() - 1, black);
    }
    for (int y = 0; y < image.height(); ++y) {
        image.setPixel(0, y, black);
        image.setPixel(image.width() - 1, y, black);
    }
    return QIcon(QPixmap::fromImage(image));
}

// The list of named colours. A swatch is made when the list first shows it:
// the closed picker shows one item, and most runs never open it.
class NamedColorModel final : public QAbstractListModel {
public:
    explicit NamedColorModel(QObject* parent) : QAbstractListModel(parent), Colors(PickerColors())
    {
        Swatches.resize(Colors.size());
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(Colors.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount(QModelIndex()))
            return QVariant();
        const NamedColor& named = Colors[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return named.Name;
        case Qt::DecorationRole: {
            QIcon& swatch = Swatches[static_cast<std::size_t>(index.row())];
            if (swatch.isNull())
                swatch = Swatch(named.Color);
            return swatch;
        }
        case Qt::UserRole:
            return named.Color;
        // A screen reader says the colour's name, and the identifier shown
        // as well, for the text the user sees.
        case Qt::AccessibleTextRole:
            return named.Spoken;
        case Qt::AccessibleDescriptionRole:
            return named.Name;
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<NamedColor> Colors;
    mutable std::vector<QIcon> Swatches;
};

}  // namespace

ColorPicker::ColorPicker(QWidget* parent) : QComboBox(parent)
{
    // The icon size is given to the closed picker through its style option:
    // setting it on the picker would build the drop-down list, which is
    // then left to the first time it opens.
    setModel(new NamedColorModel(this));
    connect(this, &QComboBox::activated, this, &ColorPicker::Changed);
    // Qt's own announcement of the change carries the shown identifier; the
    // colour's name follows it.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        QAccessibleValueChangeEvent event(this, SpokenName());
        QAccessible::updateAccessibility(&event);
    });
}

QString ColorPicker::SpokenName() const
{
    return currentData(Qt::AccessibleTextRole).toString();
}

void ColorPicker::showPopup()
{
    if (iconSize() != kSwatchSize)
        setIconSize(kSwatchSize);
    QComboBox::showPopup();
}

void ColorPicker::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    option->iconSize = kSwatchSize;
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
