// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layouts ask for the fonts the program was designed with: "MS Sans
// Serif", "Arial", "Times New Roman", "Symbol". Each of them stands for an
// installed family that carries Cyrillic and Greek letters, chosen once.
//
// Every widget asks for that installed family alone. A family fontconfig does
// not know, or a family with substitutes or alternatives, makes Qt sort all
// installed fonts for fallbacks, once for every family, style and script in
// use; at start-up those sorts cost more than everything else the windows do
// with text. With one installed family per font nothing is sorted until a
// character turns up that the family lacks.
#include <QString>
#include <QStringList>

class QFont;
// The installed family standing for a family the layouts ask for; any other
// family, and one whose stand-ins are all missing, comes back unchanged.
QString InstalledFamily(const QString& requested);

// The font with every family replaced by its installed stand-in, once each,
// and every other attribute kept.
QFont WithInstalledFamilies(const QFont& font);

// The families the layouts ask for that have stand-ins.
QStringList DesignedFamilies();
