// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/formula_drawing.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace magcirc {
namespace {

// Sizes in pixels of the natural 425 x 33 drawing.
constexpr qreal kLetterSize = 22.0;
constexpr qreal kIndexSize = 14.0;
constexpr qreal kIndexDrop = 5.0;       // baseline of an index below the line's
constexpr qreal kItalicOverhang = 2.0;  // room after a slanted letter before an upright sign
constexpr qreal kMargin = 1.0;

enum class Style { Letter, Sign, Index };

struct Run {
    QString text;
    Style style;
};

// One installed family, asked for alone: a list of alternatives would make Qt
// sort every installed font for fallbacks, once per style and script.
// Liberation Serif has the metrics of Times New Roman; DejaVu Serif is the
// fallback every Linux desktop has. Both carry Cyrillic and Greek.
const QString& SerifFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& candidate :
             {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif")})
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        return QStringLiteral("Serif");
    }();
    return family;
}

QFont SerifFont(qreal pixelSize, bool italic)
{
    QFont font(SerifFamily());
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setItalic(italic);
    // The drawing is scaled freely, so it must not depend on hinted advances.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void AppendBranchTerm(QList<Run>& runs, const QString& index)
{
    runs.append({QStringLiteral("K"), Style::Letter});
    runs.append({index, Style::Index});
    runs.append({QStringLiteral("Ф"), Style::Letter});
    runs.append({index, Style::Index});
    runs.append({QStringLiteral("("), Style::Sign});
    runs.append({QStringLiteral("U"), Style::Letter});
    runs.append({QStringLiteral("M"), Style::Index});
    runs.append({QStringLiteral(")"), Style::Sign});
}

QList<Run> FormulaRuns()
{
    QList<Run> runs;
    runs.append({QStringLiteral("Σ"), Style::Sign});
    runs.append({QStringLiteral("Ф"), Style::Letter});
    runs.append({QStringLiteral("("), Style::Sign});
    runs.append({QStringLiteral("U"), Style::Letter});
    runs.append({QStringLiteral("M"), Style::Index});
    runs.append({QStringLiteral(")"), Style::Sign});
    runs.append({QStringLiteral(" = "), Style::Sign});
    AppendBranchTerm(runs, QStringLiteral("1"));
    runs.append({QStringLiteral(" + "), Style::Sign});
    AppendBranchTerm(runs, QStringLiteral("2"));
    runs.append({QStringLiteral(" + "), Style::Sign});
    AppendBranchTerm(runs, QStringLiteral("3"));
    return runs;
}

struct PlacedRun {
    QString text;
    QFont font;
    QPointF origin;  // of the baseline
    qreal scale;     // of the font's size
};

// The formula laid out in natural pixels: one line, its ink starting at the
// left margin and centred vertically in the 33-pixel height. The runs are
// drawn as text, not as outlines, so the glyphs come from the font engine's
// cache.
struct FormulaLayout {
    QList<PlacedRun> runs;
    QTransform place;  // from the line's own coordinates to natural pixels
};

FormulaLayout LayOutFormula()
{
    const QFont letterFont = SerifFont(kLetterSize, true);
    const QFont signFont = SerifFont(kLetterSize, false);
    // The indices are the letters' font drawn smaller: unhinted glyphs scale
    // exactly, and a font of its own would be one more font to load.
    const qreal indexScale = kIndexSize / kLetterSize;

    FormulaLayout layout;
    QRectF ink;
    qreal x = 0.0;
    Style previous = Style::Sign;
    for (const Run& run : FormulaRuns()) {
        const QFont& font = run.style == Style::Sign ? signFont : letterFont;
        const qreal scale = run.style == Style::Index ? indexScale : 1.0;
        if (run.style == Style::Sign && previous != Style::Sign)
            x += kItalicOverhang;
        const QPointF origin(x, run.style == Style::Index ? kIndexDrop : 0.0);
        const QFontMetricsF metrics(font);
        const QRectF runInk = metrics.tightBoundingRect(run.text);
        ink |= QRectF(runInk.topLeft() * scale, runInk.size() * scale).translated(origin);
        layout.runs.append({run.text, font, origin, scale});
        x += metrics.horizontalAdvance(run.text) * scale;
        previous = run.style;
    }

    const qreal room = kFormulaSize.width() - 2 * kMargin;
    const qreal scale = ink.width() > room ? room / ink.width() : 1.0;
    layout.place.translate(kMargin, kFormulaSize.height() / 2.0);
    layout.place.scale(scale, scale);
    layout.place.translate(-ink.left(), -ink.center().y());
    return layout;
}

}  // namespace

void PaintFormula(QPainter& painter, const QRectF& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const qreal scale = std::min(rect.width() / kFormulaSize.width(), rect.height() / kFormulaSize.height());
    const FormulaLayout layout = LayOutFormula();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(rect.left(), rect.top() + (rect.height() - kFormulaSize.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setTransform(layout.place, true);
    painter.setPen(QColor::fromRgb(kFormulaInk));
    for (const PlacedRun& run : layout.runs) {
        painter.save();
        painter.translate(run.origin);
        painter.scale(run.scale, run.scale);
        painter.setFont(run.font);
        painter.drawText(QPointF(0, 0), run.text);
        painter.restore();
    }
    painter.restore();
}

QImage RenderFormula(qreal devicePixelRatio)
{
    if (!(devicePixelRatio > 0))
        devicePixelRatio = 1.0;
    QImage image(static_cast<int>(std::ceil(kFormulaSize.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(kFormulaSize.height() * devicePixelRatio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintFormula(painter, QRectF(QPointF(0, 0), QSizeF(kFormulaSize)));
    return image;
}

}  // namespace magcirc
