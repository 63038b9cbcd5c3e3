// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every widget asks for the installed stand-in of the family its layout
// names (pictures/font_families.h), from the start.
#include "pictures/font_families.h"

// From now on, whenever a widget's font changes, the widget asks for the
// stand-ins instead. Call it before the windows are created; calling it again
// does nothing.
void InstallFontResolution();
