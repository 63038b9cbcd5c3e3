// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/schematic_rule.h"

#include <QPainter>
#include <QStringList>

#include "core/default_circuit.h"

namespace magcirc {

// Follows the cases PictureShown reads: legs go by the gap, coils and current and MMF arrows by
// the MMF, flux arrows by the direction. A value outside the enum falls through to Always.
SchematicRule RuleOf(SchematicImage image)
{
    switch (image) {
    case SchematicImage::Core:
        return SchematicRule::Always;
    case SchematicImage::PlainLeg:
    case SchematicImage::GappedLeg:
        return SchematicRule::Gap;
    case SchematicImage::Coil1:
    case SchematicImage::Coil2:
    case SchematicImage::Coil3:
    case SchematicImage::CurrentRight:
    case SchematicImage::CurrentLeft:
    case SchematicImage::MmfUp:
    case SchematicImage::MmfDown:
        return SchematicRule::Mmf;
    case SchematicImage::FluxDown:
    case SchematicImage::FluxUp:
        return SchematicRule::Direction;
    }
    return SchematicRule::Always;
}

bool PictureShown(SchematicImage image, const SchematicBranch& branch)
{
    // Exact comparisons with zero: any nonzero gap, negative included, cuts the leg. An MMF of
    // exactly zero makes coil false, which hides the coil and all four arrows, since each of them
    // also needs coil.
    const bool gap = branch.Gap != 0;
    const bool coil = branch.Mmf != 0;
    const bool positive = branch.Mmf > 0;
    // A typed text has index -1, which is not kDirectionDown, so its flux arrow points up.
    const bool down = branch.DirectionIndex == kDirectionDown;
    switch (image) {
    case SchematicImage::Core:
        return true;
    case SchematicImage::PlainLeg:
        return !gap;
    case SchematicImage::GappedLeg:
        return gap;
    case SchematicImage::Coil1:
    case SchematicImage::Coil2:
    case SchematicImage::Coil3:
        return coil;
    case SchematicImage::CurrentRight:
    case SchematicImage::MmfUp:
        return coil && positive;
    case SchematicImage::CurrentLeft:
    case SchematicImage::MmfDown:
        return coil && !positive;
    case SchematicImage::FluxDown:
        return down;
    case SchematicImage::FluxUp:
        return !down;
    }
    return false;
}

bool PictureShown(const SchematicPicture& picture, const SchematicEntries& entries)
{
    // Branch 0 is the core, shown always; other branches index from zero, so branch 3 reads
    // entries[2].
    if (picture.branch == 0)
        return true;
    return PictureShown(picture.image, entries[static_cast<std::size_t>(picture.branch - 1)]);
}

SchematicEntries SchematicEntriesOf(const CircuitValue& circuit)
{
    SchematicEntries entries;
    for (int k = 0; k < kBranchCount; ++k) {
        // The direction comes from the parsed FluxDirection, not from the box, so DirectionIndex
        // here is never -1.
        entries[k] = {.Gap = circuit.Parameters.GapLength[k],
                      .Mmf = circuit.Parameters.Mmf[k],
                      .DirectionIndex = circuit.Direction[k] == FluxDirection::Up ? kDirectionUp : kDirectionDown};
    }
    return entries;
}

void PaintSchematicPictures(QPainter& painter, const SchematicEntries& entries, int scale)
{
    // Fills the whole group in its own coordinates, the same coordinates as the catalogue's boxes.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(kSchematicGroupBox.size())), Qt::white);
    for (const SchematicPicture& picture : kSchematicPictures) {
        if (!PictureShown(picture, entries))
            continue;
        // Saving and restoring around each clip keeps one picture's clip from narrowing the next
        // one's.
        painter.save();
        painter.setClipRect(picture.box);
        // The target is the natural size, not the box, so a coil 131 wide in a 129-wide box loses
        // its last two columns to the clip. At scale 2 an image with twice the pixels fills the
        // same logical rectangle.
        painter.drawImage(QRectF(picture.box.topLeft(), QSizeF(picture.naturalSize())),
                          SchematicImagePicture(picture.image, scale));
        painter.restore();
    }
}

// Asks PictureShown with one image of each rule, so the text always agrees with what is painted.
// Coil1 stands for every coil, because all three coils are decided the same way.
QString SchematicDescription(const SchematicEntries& entries)
{
    QStringList branches;
    for (int k = 0; k < kBranchCount; ++k) {
        const SchematicBranch& branch = entries[k];
        QString text = QStringLiteral("ветвь %1: ").arg(k + 1);
        text += PictureShown(SchematicImage::GappedLeg, branch) ? QStringLiteral("с воздушным зазором")
                                                                : QStringLiteral("без зазора");
        if (!PictureShown(SchematicImage::Coil1, branch))
            text += QStringLiteral(", без катушки");
        else if (PictureShown(SchematicImage::MmfUp, branch))
            text += QStringLiteral(", катушка, МДС направлена вверх");
        else
            text += QStringLiteral(", катушка, МДС направлена вниз");
        text += PictureShown(SchematicImage::FluxDown, branch) ? QStringLiteral(", поток направлен вниз")
                                                               : QStringLiteral(", поток направлен вверх");
        branches << text;
    }
    return QStringLiteral("Схема магнитной цепи; ") + branches.join(QStringLiteral("; ")) + QLatin1Char('.');
}

}  // namespace magcirc
