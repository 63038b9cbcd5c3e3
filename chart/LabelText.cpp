// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/LabelText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// Panning keeps producing new texts.
constexpr qsizetype KeptTextsMost = 4096;
// Up to eight font and device pairs are kept. The oldest is dropped first.
constexpr std::size_t KeptFontsMost = 8;

// Texts that drawText changes before laying them out (line breaks, tabs)
// or does not lay out at all (no text) go through drawText itself.
bool PlainLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
    });
}

bool PlainLines(const QStringList& lines)
{
    // Lines that join to nothing (no lines, or only empty ones) count as not plain and go through
    // drawText. For example, {"", ""} joins to "".
    return !lines.join(QString()).isEmpty() && std::all_of(lines.begin(), lines.end(), PlainLine);
}

// The text laid out as QPainter::drawText lays out one line: no wrapping,
// trailing spaces kept, in the font as resolved for the device (as it is
// when the device is null, for QFontMetricsF without a device).
std::shared_ptr<const LaidOutLabel> LayOut(const QString& text, const QFont& font, const QPaintDevice* device)
{
    auto label = std::make_shared<LaidOutLabel>();
    label->Layout.setText(text);
    label->Layout.setFont(device != nullptr ? QFont(font, device) : font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    label->Layout.setTextOption(option);
    // Caching keeps the shaped line, so drawing the same label again reuses it.
    label->Layout.setCacheEnabled(true);
    label->Layout.beginLayout();
    QTextLine line = label->Layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    label->Layout.endLayout();
    label->Width = line.naturalTextWidth();
    // The height is ascent plus descent, without leading. LayOutLines adds the leading between
    // lines.
    label->Height = line.ascent() + line.descent();
    return label;
}

// Several lines placed as drawText places the lines of one text: each on
// the whole pixel at or below the previous one's bottom and the leading.
struct LaidOutLines {
    std::vector<std::shared_ptr<const LaidOutLabel>> Lines;
    std::vector<double> Tops;
    double Width = 0;
    double Height = 0;
};

LaidOutLines LayOutLines(const QStringList& lines, const QFont& font, const QPaintDevice* device, LabelTextCache& cache)
{
    LaidOutLines laid;
    const double leading = QFontMetricsF(device != nullptr ? QFont(font, device) : font).leading();
    double height = -leading;
    for (const QString& text : lines) {
        std::shared_ptr<const LaidOutLabel> line = cache.Layout(text, font, device);
        height = std::ceil(height + leading);
        laid.Tops.push_back(height);
        height += line->Height;
        laid.Width = std::max(laid.Width, line->Width);
        laid.Lines.push_back(std::move(line));
    }
    laid.Height = height;
    return laid;
}

// QPainter::drawText's own arithmetic for one line.
void DrawLabel(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const LaidOutLabel& label)
{
    const QTextLine line = label.Layout.lineAt(0);
    double y = 0;
    if (alignment & Qt::AlignBottom)
        y = box.height() - label.Height;
    else if (alignment & Qt::AlignVCenter)
        y = (box.height() - label.Height) / 2;
    double x = 0;
    if (alignment & Qt::AlignRight)
        x = box.width() - label.Width;
    else if (alignment & Qt::AlignHCenter)
        x = (box.width() - label.Width) / 2;
    // The clip, with its save and restore, is paid only when the text overflows the box.
    const bool clip = !box.contains(QRectF(box.x() + x, box.y() + y, label.Width, label.Height));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // Horizontal placement uses the line's advance, which counts trailing spaces; the clip test
    // above used the natural width.
    const double advance = line.horizontalAdvance();
    x = 0;
    if (alignment & Qt::AlignRight)
        x = box.width() - advance;
    else if (alignment & Qt::AlignHCenter)
        x = (box.width() - advance) / 2;
    line.draw(&painter, QPointF(box.x() + x, box.y() + y));
    if (clip)
        painter.restore();
}

}  // namespace

LabelTextCache::ForFont& LabelTextCache::For(const QFont& font, const QPaintDevice* device)
{
    // A null device is keyed as type -1 at 0 dpi, apart from every real device.
    const int deviceType = device != nullptr ? device->devType() : -1;
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    const auto found = std::find_if(Kept.begin(), Kept.end(), [&](const auto& kept) {
        return kept->DeviceType == deviceType && kept->Dpi == dpi && kept->Font == font;
    });
    if (found != Kept.end())
        return **found;
    // Entries are held by unique_ptr, so references to the others stay valid when the vector
    // grows. Evicting still deletes the oldest entry.
    if (Kept.size() == KeptFontsMost)
        Kept.erase(Kept.begin());
    Kept.push_back(std::make_unique<ForFont>(ForFont{font, deviceType, dpi, {}, {}}));
    return *Kept.back();
}

std::shared_ptr<const LaidOutLabel> LabelTextCache::Layout(const QString& text, const QFont& font,
                                                           const QPaintDevice* device)
{
    QHash<QString, std::shared_ptr<const LaidOutLabel>>& layouts = For(font, device).Layouts;
    if (const auto known = layouts.constFind(text); known != layouts.constEnd())
        return *known;
    // Past the limit the whole table is cleared, not one entry. Labels already handed out live on
    // through their shared_ptr.
    if (layouts.size() > KeptTextsMost)
        layouts.clear();
    std::shared_ptr<const LaidOutLabel> label = LayOut(text, font, device);
    layouts.insert(text, label);
    return label;
}

double LabelTextCache::Width(const QString& text, const QFont& font, const QPaintDevice* device)
{
    QHash<QString, double>& widths = For(font, device).Widths;
    if (const auto known = widths.constFind(text); known != widths.constEnd())
        return *known;
    if (widths.size() > KeptTextsMost)
        widths.clear();
    const QFontMetricsF metrics = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    const double width = metrics.horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

TLabelMeasure MeasureOn(const QFont& font, const QPaintDevice* device, LabelTextCache& cache)
{
    TLabelMeasure measure;
    // The function keeps a reference to the cache, so the measure must not outlive it.
    measure.Width = [font, device, &cache](const QString& text) { return cache.Width(text, font, device); };
    measure.Height = (device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font)).height();
    return measure;
}

void DrawLabelText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text,
                   LabelTextCache& cache)
{
    // Empty or multi-line text, or text with tabs, goes through drawText unchanged.
    if (text.isEmpty() || !PlainLine(text)) {
        painter.drawText(box, int(alignment), text);
        return;
    }
    DrawLabel(painter, box, alignment, *cache.Layout(text, painter.font(), painter.device()));
}

QSizeF TextLinesSize(const QStringList& lines, const QFont& font, LabelTextCache& cache)
{
    // Without a device, everything is measured for the font as it stands, while DrawTextLines lays
    // out for the painter's device.
    if (!PlainLines(lines))
        return QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')))
            .size();
    const LaidOutLines laid = LayOutLines(lines, font, nullptr, cache);
    return QSizeF(laid.Width, laid.Height);
}

void DrawTextLines(QPainter& painter, const QRectF& box, const QStringList& lines, LabelTextCache& cache)
{
    if (!PlainLines(lines)) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
        return;
    }
    const LaidOutLines laid = LayOutLines(lines, painter.font(), painter.device(), cache);
    // As with one label, the clip is set only when the lines overflow the box.
    const bool clip = !box.contains(QRectF(box.topLeft(), QSizeF(laid.Width, laid.Height)));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // Each line is drawn at the box's left edge, at its own whole-pixel top from LayOutLines.
    for (std::size_t i = 0; i < laid.Lines.size(); ++i)
        laid.Lines[i]->Layout.lineAt(0).draw(&painter, QPointF(box.x(), box.y() + laid.Tops[i]));
    if (clip)
        painter.restore();
}
