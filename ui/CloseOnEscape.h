// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Escape closes the window, which for every window but the main one only
// hides it, as Escape closes a dialog.
void CloseOnEscape(QWidget* window);
