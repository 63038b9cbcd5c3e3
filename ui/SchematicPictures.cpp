// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SchematicPictures.h"

#include <QPainter>

#include "pictures/formula_drawing.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/SchematicView.h"

void ShowSchematicPictures(SchematicView& schematic, const QWidget& schematicGroup, PictureBox& formula)
{
    schematic.LoadPictures();
    // The schematic's group box covers the right end of the formula's box;
    // the formula is fitted into the part that stays in view.
    const qreal inView = std::min<qreal>(formula.width(), schematicGroup.x() - formula.x());
    formula.SetDrawing([inView, height = formula.height()](QPainter& painter) {
        magcirc::PaintFormula(painter, QRectF(0, 0, inView, height));
    });
}
