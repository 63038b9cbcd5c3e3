// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the schematic's images into the picture boxes of the main window's
// layout, looked up by object name in the picture catalogue, and the formula
// drawing into its own box.
class QWidget;
class PictureBox;

void ShowSchematicPictures(QWidget& schematicGroup, PictureBox& formula);
