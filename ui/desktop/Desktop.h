// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program presents itself on a Linux desktop: its id and version,
// its icon on every window, Qt's own dialogs in Russian, every window kept
// on the screen, and the licence text it is distributed under.
#include <QIcon>
#include <QString>

class QCoreApplication;
class QGuiApplication;
class QCommandLineParser;

// The program's options: --help and --version, which print and end the
// program; Qt's own options (-platform, -style...) are taken by QApplication.
void SetUpCommandLine(QCommandLineParser& parser);

// Loads Qt's Russian translation of its standard dialogs (file, print,
// message boxes) from Qt's translations folder. Returns false when it is not
// installed: the dialogs then speak English, everything else still works.
bool LoadQtTranslation(QCoreApplication& application);

// The desktop file name, the window icon of every window, the Qt
// translation, and the rule that windows open inside the screen.
void SetUpDesktop(QGuiApplication& application);

// The icon at all its rendered sizes, each decoded when first asked for.
QIcon ApplicationIcon();

// The same icon with every size decoded at once.
QIcon DecodedApplicationIcon();

// The GPL text shipped with the program, as embedded at build time.
QString LicenceText();
