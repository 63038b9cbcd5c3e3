// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SchematicPictures.h"

#include <QPainter>

#include "pictures/formula_drawing.h"
#include "pictures/schematic_catalogue.h"
#include "ui/controls/PictureBox.h"

void ShowSchematicPictures(QWidget& schematicGroup, PictureBox& formula)
{
    for (const magcirc::SchematicPicture& entry : magcirc::kSchematicPictures) {
        const QString name = QString::fromUtf8(entry.objectName.data(), qsizetype(entry.objectName.size()));
        if (auto* box = schematicGroup.findChild<PictureBox*>(name, Qt::FindDirectChildrenOnly))
            box->SetImage(magcirc::SchematicImagePicture(entry.image),
                          [image = entry.image] { return magcirc::SchematicImagePicture(image, 2); });
    }
    // The schematic's group box covers the right end of the formula's box;
    // the formula is fitted into the part that stays in view.
    const qreal inView = std::min<qreal>(formula.width(), schematicGroup.x() - formula.x());
    formula.SetDrawing([inView, height = formula.height()](QPainter& painter) {
        magcirc::PaintFormula(painter, QRectF(0, 0, inView, height));
    });
}
