// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/Desktop.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "magcirc_identity.h"
#include "ui/desktop/ScreenFit.h"

void SetUpCommandLine(QCommandLineParser& parser)
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(magcirc::kVersion));
    parser.setApplicationDescription(
        QStringLiteral("Программа расчета магнитной цепи при постоянных М.Д.С. (ТОЭ ч.2.)"));
    parser.addHelpOption();
    parser.addVersionOption();
}

bool LoadQtTranslation(QCoreApplication& application)
{
    // Every text of the program is Russian, whatever the user's language:
    // Qt's dialogs follow the program, not the system.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QIcon ApplicationIcon()
{
    // The build renders the SVG to every size the desktop asks for; Qt
    // picks the nearest and needs no SVG support at run time.
    QIcon icon;
    const QDir sizes(QStringLiteral(":/desktop/icons"));
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}

QString LicenceText()
{
    QFile file(QStringLiteral(":/desktop/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void SetUpDesktop(QGuiApplication& application)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(magcirc::kApplicationId));
    QGuiApplication::setWindowIcon(ApplicationIcon());
    LoadQtTranslation(application);
    application.installEventFilter(new KeepWindowsOnScreen(&application));
}
