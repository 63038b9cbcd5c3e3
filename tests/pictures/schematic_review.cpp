// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the schematic's pictures for looking at them (the build target
// "review_schematic") into the folder named on the command line: the
// composites schematic_default.png with the default entries and
// schematic_opposite.png with air gaps everywhere, all coils with negative
// MMF and all fluxes up; the formula as formula.png and formula@2x.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "pictures/formula_drawing.h"
#include "pictures/schematic_rule.h"

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: schematic_review <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    struct Review {
        const char* file;
        magcirc::SchematicEntries entries;
    };
    const Review reviews[] = {
        {"schematic_default.png", {{{0, 139.5, 0}, {0, 21, 0}, {0.1, 0, 0}}}},
        {"schematic_opposite.png", {{{0.5, -1, 1}, {1, -2, 1}, {2, -3, 1}}}},
    };
    bool written = true;
    const auto save = [&](const QImage& image, const char* file) {
        const QString path = folder.filePath(QLatin1String(file));
        if (!image.save(path)) {
            std::fprintf(stderr, "schematic_review: cannot write %s\n", qPrintable(path));
            written = false;
        }
    };
    save(magcirc::RenderFormula(1.0), "formula.png");
    save(magcirc::RenderFormula(2.0), "formula@2x.png");
    for (const Review& review : reviews) {
        QImage group(magcirc::kSchematicGroupBox.size(), QImage::Format_RGB32);
        QPainter painter(&group);
        magcirc::PaintSchematicPictures(painter, review.entries, 1);
        painter.end();
        save(group, review.file);
    }
    return written ? 0 : 1;
}
