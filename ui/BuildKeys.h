// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys that build besides the button itself. Enter in a field of the
// circuit (its values, the flux directions, the weights) presses
// «Построить графики », as a dialog's default button takes Enter; F5 builds
// from anywhere in the main window. From the curve grid, F5 first takes the
// edited cell into the curve, as leaving the grid does, and builds only when
// the curve reads.
class TForm1;

void InstallBuildKeys(TForm1& window);
