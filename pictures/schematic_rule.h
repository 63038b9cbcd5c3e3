// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pictures of the schematic show for the circuit's entries. The main
// window, the report and the tests all ask here, so that the screen and the
// page show the same circuit.
//
// Each picture of a branch is decided by one of the branch's entries: the
// gap (leg with or without a gap), the MMF (coil, current and MMF arrows) or
// the direction box (flux arrow). The window follows one entry at a time, so
// a field that does not read as a number leaves the pictures it decides as
// they are and the rest of the branch untouched.
#include <QString>

class QPainter;

#include <array>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "pictures/schematic_catalogue.h"

namespace magcirc {

// The entries of one branch the schematic follows.
struct SchematicBranch {
    double Gap = 0;          // δL, mm
    double Mmf = 0;          // F, A
    int DirectionIndex = 0;  // item index of the direction box (-1: a typed text)
};

using SchematicEntries = PerBranch<SchematicBranch>;

// The entry that decides a picture; the core shows always.
enum class SchematicRule { Always, Gap, Mmf, Direction };

SchematicRule RuleOf(SchematicImage image);

// Whether a picture of a branch shows for that branch's entries: a gap other
// than zero cuts the leg; an MMF of zero leaves the coil out, and its sign
// turns the current and MMF arrows; the flux points down for the box's first
// item ("Вниз") and up otherwise, a typed text included.
bool PictureShown(SchematicImage image, const SchematicBranch& branch);

// The same for a picture of the catalogue, looked up in its branch.
bool PictureShown(const SchematicPicture& picture, const SchematicEntries& entries);

// The entries of a parsed circuit: what the build used, a typed direction
// text shown as the direction it was built with.
SchematicEntries SchematicEntriesOf(const CircuitValue& circuit);

// The schematic group for these entries, in the group's own coordinates
// (kSchematicGroupBox's size): white, then each picture shown at its box in
// the catalogue's order, clipped by its box, drawn from its image at `scale`
// (1, or 2 for a finer device) at its natural size.
void PaintSchematicPictures(QPainter& painter, const SchematicEntries& entries, int scale);

// One sentence for a screen reader on what the schematic shows now: per
// branch its gap, its coil and the current's direction, and the direction of
// its flux.
QString SchematicDescription(const SchematicEntries& entries);

}  // namespace magcirc
