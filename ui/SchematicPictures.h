// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes the schematic's pictures into its view and puts the formula
// drawing into its own box, fitted into the part of it the schematic's group
// leaves in view. Throws JpegDecodeError should a picture be damaged.
class QWidget;
class PictureBox;
class SchematicView;

void ShowSchematicPictures(SchematicView& schematic, const QWidget& schematicGroup, PictureBox& formula);
