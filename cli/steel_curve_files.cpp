// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the built-in steel curves as curve files into the folder given,
// exactly as the program's save writes them from a fresh run.
#include <QDir>
#include <QString>

#include <cstdio>

#include "core/error.h"
#include "core/steel_curves.h"
#include "io/kns_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: steel_curve_files <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "steel_curve_files: cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        for (const magcirc::SteelCurve& steel : magcirc::SteelGrades()) {
            // The record buffer of a fresh run is all zero; the save fills it
            // from the store and writes it whole.
            magcirc::KnsRecord record;
            magcirc::FillKnsRecord(record, magcirc::SteelMagnetizationCurve(steel));
            const QString name = QString::fromStdString(magcirc::SteelCurveFileName(steel));
            magcirc::WriteKnsFile(folder.filePath(name), record);
        }
    } catch (const magcirc::Error& error) {
        std::fprintf(stderr, "steel_curve_files: %s\n", error.what());
        return 1;
    }
    return 0;
}
