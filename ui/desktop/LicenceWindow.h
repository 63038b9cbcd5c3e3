// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The licence the program is distributed under, in a read-only text window
// of its own. It is made on first use, belongs to `owner` (the main window)
// and, like the program's other windows, closing it (Escape too) only
// hides it.
class QWidget;

QWidget& LicenceWindow(QWidget& owner);
void ShowLicenceWindow(QWidget& owner);
