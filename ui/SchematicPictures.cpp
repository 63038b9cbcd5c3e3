#include "ui/SchematicPictures.h"

#include <QPainter>

#include "ui/controls/PictureBox.h"
#include "ui/pictures/formula_drawing.h"
#include "ui/pictures/schematic_catalogue.h"

void ShowSchematicPictures(QWidget& schematicGroup, PictureBox& formula)
{
    for (const magcirc::SchematicPicture& entry : magcirc::kSchematicPictures) {
        const QString name = QString::fromUtf8(entry.objectName.data(), qsizetype(entry.objectName.size()));
        if (auto* box = schematicGroup.findChild<PictureBox*>(name, Qt::FindDirectChildrenOnly))
            box->SetImage(magcirc::SchematicImagePicture(entry.image));
    }
    formula.SetDrawing([](QPainter& painter) {
        magcirc::PaintFormula(painter, QRectF(QPointF(0, 0), magcirc::kFormulaSize));
    });
}
