// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psSolid:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

QPen MakePen(const QColor& color, TPenStyle style, int width)
{
    QPen pen(color, std::max(1, width), QtPenStyle(style), Qt::FlatCap, Qt::MiterJoin);
    // Nothing is ever scaled, so a cosmetic pen looks the same and takes
    // the raster engine's much faster line path.
    pen.setCosmetic(true);
    return pen;
}

QPen MakePen(const TChartPen& pen)
{
    return MakePen(pen.Color, pen.Style, pen.Width);
}

constexpr double MarkRingRadius = 5;
constexpr int MarkRingPen = 2;

bool Draws(const TChartPen& pen)
{
    return pen.Visible && pen.Style != psClear;
}

// Cuts a segment to a rectangle (Liang-Barsky). Zoomed far in, points map
// to pixels far outside the widget, which the raster engine handles badly.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Positions of grid lines: on the labels, or halfway between them.
std::vector<double> GridPositions(const TAxisLayout& axis, bool centered)
{
    std::vector<double> positions;
    const TAxisLabels& labels = axis.Labels;
    if (labels.Labels.empty())
        return positions;
    if (!centered) {
        for (const TAxisLabel& label : labels.Labels)
            positions.push_back(label.Pixel);
        return positions;
    }
    const double halfStep =
        axis.Map.ToPixel(labels.Labels.front().Value + labels.Step / 2) - labels.Labels.front().Pixel;
    const double low = std::min(axis.Map.StartPixel(), axis.Map.EndPixel());
    const double high = std::max(axis.Map.StartPixel(), axis.Map.EndPixel());
    for (double p : {labels.Labels.front().Pixel - halfStep})
        if (p >= low && p <= high)
            positions.push_back(p);
    for (const TAxisLabel& label : labels.Labels) {
        const double p = label.Pixel + halfStep;
        if (p >= low && p <= high)
            positions.push_back(p);
    }
    return positions;
}

// Where each axis line sits and which way "outside" is.
struct AxisGeometry {
    double Position;  // x of a vertical axis line, y of a horizontal one
    double Outward;   // +1 or -1 in pixels across the axis
};

AxisGeometry GeometryOf(AxisPosition position, const QRectF& plot)
{
    switch (position) {
    case AxisPosition::Bottom:
        return {plot.bottom(), +1};
    case AxisPosition::Top:
        return {plot.top(), -1};
    case AxisPosition::Left:
        return {plot.left(), -1};
    case AxisPosition::Right:
        return {plot.right(), +1};
    }
    return {plot.bottom(), +1};
}

// Whether the painter strokes exactly as the raster engine does on whole
// device pixels: a raster device, no scaling, no smoothing. There the pixels
// of a thin solid line along a pixel row or column are known, and filling
// them as a rectangle costs a fraction of the stroker's work.
bool FillsThinLines(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           !painter.testRenderHint(QPainter::Antialiasing) && transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
}

bool IsThinSolid(const QPen& pen)
{
    return pen.style() == Qt::SolidLine && pen.isCosmetic() && pen.widthF() <= 1 &&
           pen.brush().style() == Qt::SolidPattern;
}

// The rectangles of thin lines filled in one call per colour. The raster
// engine sets a colour's fill up anew for every filled rectangle, and that
// set-up cost more than filling a grid line's pixels; gathered, it is set up
// once for all of them. Whatever else is drawn must wait until what was
// gathered before it has been filled.
class ThinLineFills {
public:
    explicit ThinLineFills(QPainter& painter) : painter_(painter), rasterPixels_(FillsThinLines(painter)) {}
    ThinLineFills(const ThinLineFills&) = delete;
    ThinLineFills& operator=(const ThinLineFills&) = delete;
    ~ThinLineFills() { Fill(); }

    // Whether a stroke of `pen` along a pixel row or column can be filled here.
    bool Takes(const QPen& pen) const { return rasterPixels_ && IsThinSolid(pen); }

    void Add(const QRect& rect, const QColor& color)
    {
        if (!rects_.isEmpty() && color != color_)
            Fill();
        color_ = color;
        rects_.append(rect);
    }

    void Fill()
    {
        if (rects_.isEmpty())
            return;
        const QPen pen = painter_.pen();
        const QBrush brush = painter_.brush();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color_);
        painter_.drawRects(rects_.constData(), static_cast<int>(rects_.size()));
        painter_.setPen(pen);
        painter_.setBrush(brush);
        rects_.clear();
    }

private:
    QPainter& painter_;
    bool rasterPixels_;
    QColor color_;
    QVarLengthArray<QRect, 64> rects_;
};

// A line with the painter's pen, vertical at x = across or horizontal at
// y = across, from `from` to `to` along it. A one-pixel cosmetic stroke
// there covers the pixel column (row) under `across` and the pixels whose
// centres lie between the ends; a rectangle filled over them draws the same.
void DrawStraightLine(QPainter& painter, ThinLineFills& fills, bool vertical, double across, double from, double to)
{
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    constexpr double reach = 1e6;  // whole pixels convert to int safely
    if (high > low && std::fabs(across) < reach && std::fabs(low) < reach && std::fabs(high) < reach &&
        fills.Takes(painter.pen())) {
        const int line = static_cast<int>(std::floor(across));
        const int first = static_cast<int>(std::floor(low + 0.5));
        const int length = static_cast<int>(std::floor(high + 0.5)) - first;
        if (length > 0)
            fills.Add(vertical ? QRect(line, first, 1, length) : QRect(first, line, length, 1), painter.pen().color());
        return;
    }
    fills.Fill();
    if (vertical)
        painter.drawLine(QLineF(across, from, across, to));
    else
        painter.drawLine(QLineF(from, across, to, across));
}

void DrawTick(QPainter& painter, ThinLineFills& fills, bool horizontal, double along, double position, double from,
              double to)
{
    DrawStraightLine(painter, fills, horizontal, along, position + from, position + to);
}

void PaintGrid(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const QRectF& plot)
{
    if (!layout.Used || !Draws(axis.Grid))
        return;
    painter.setPen(MakePen(axis.Grid.Color, axis.Grid.Style, 1));
    ThinLineFills fills(painter);
    for (double p : GridPositions(layout, axis.GridCentered)) {
        if (axis.Horizontal)
            DrawStraightLine(painter, fills, true, p, plot.top(), plot.bottom());
        else
            DrawStraightLine(painter, fills, false, p, plot.left(), plot.right());
    }
}

void PaintTicks(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g)
{
    if (!layout.Used)
        return;
    const TAxisLabels& labels = layout.Labels;
    // The axis line is centred on the plot's edge; ticks start past it.
    const double start = axis.Axis.Visible ? axis.Axis.Width / 2.0 : 0.0;
    ThinLineFills fills(painter);
    if (Draws(axis.Ticks) && axis.TickLength > 0) {
        painter.setPen(MakePen(axis.Ticks));
        for (const TAxisLabel& label : labels.Labels)
            if (label.Shown || !axis.TickOnLabelsOnly)
                DrawTick(painter, fills, axis.Horizontal, label.Pixel, g.Position, g.Outward * start,
                         g.Outward * (start + axis.TickLength));
    }
    if (Draws(axis.TicksInner) && axis.TickInnerLength > 0) {
        painter.setPen(MakePen(axis.TicksInner));
        for (const TAxisLabel& label : labels.Labels)
            if (label.Shown || !axis.TickOnLabelsOnly)
                DrawTick(painter, fills, axis.Horizontal, label.Pixel, g.Position, 0,
                         -g.Outward * axis.TickInnerLength);
    }
    if (Draws(axis.MinorTicks) && axis.MinorTickLength > 0 && axis.MinorTickCount > 0 && !labels.Labels.empty()) {
        painter.setPen(MakePen(axis.MinorTicks));
        const TAxisMap& map = layout.Map;
        const double low = std::min(map.StartPixel(), map.EndPixel());
        const double high = std::max(map.StartPixel(), map.EndPixel());
        const double minorStep = labels.Step / (axis.MinorTickCount + 1);
        // One interval before the first label and after each label.
        const double firstValue = labels.Labels.front().Value - labels.Step;
        const int intervals = static_cast<int>(labels.Labels.size()) + 1;
        for (int i = 0; i < intervals; ++i)
            for (int m = 1; m <= axis.MinorTickCount; ++m) {
                const double p = map.ToPixel(firstValue + i * labels.Step + m * minorStep);
                if (p >= low && p <= high)
                    DrawTick(painter, fills, axis.Horizontal, p, g.Position, g.Outward * start,
                             g.Outward * (start + axis.MinorTickLength));
            }
    }
}

// A label shaped and laid out once. Shaping is most of what drawing a label
// costs, and every repaint draws the same few texts again.
struct LaidOutLabel {
    QTextLayout Layout;
    double Width = 0;   // the line's natural width
    double Height = 0;  // its ascent and descent
};

// The labels laid out in one font for one kind of device at one resolution.
struct LabelLayouts {
    QFont Font;
    int DeviceType = 0;
    int Dpi = 0;
    QHash<QString, std::shared_ptr<const LaidOutLabel>> Labels;
};

// The text laid out as QPainter::drawText lays out one line: no wrapping,
// trailing spaces kept, in the font as resolved for the device (as it is
// when the device is null, for QFontMetricsF without a device).
std::shared_ptr<const LaidOutLabel> LaidOut(const QString& text, const QFont& font, const QPaintDevice* device)
{
    // A few fonts and devices are in use at a time: the windows', an
    // image's, perhaps a printer's.
    static std::vector<std::unique_ptr<LabelLayouts>> kept;
    const int deviceType = device != nullptr ? device->devType() : -1;
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& layouts) {
        return layouts->DeviceType == deviceType && layouts->Dpi == dpi && layouts->Font == font;
    });
    if (found == kept.end()) {
        constexpr std::size_t keptMost = 8;
        if (kept.size() == keptMost)
            kept.erase(kept.begin());
        kept.push_back(std::make_unique<LabelLayouts>(LabelLayouts{font, deviceType, dpi, {}}));
        found = kept.end() - 1;
    }
    QHash<QString, std::shared_ptr<const LaidOutLabel>>& labels = (*found)->Labels;
    if (const auto known = labels.constFind(text); known != labels.constEnd())
        return *known;
    if (labels.size() > 4096)  // panning keeps producing new texts
        labels.clear();

    auto label = std::make_shared<LaidOutLabel>();
    label->Layout.setText(text);
    label->Layout.setFont(device != nullptr ? QFont(font, device) : font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    label->Layout.setTextOption(option);
    label->Layout.setCacheEnabled(true);
    label->Layout.beginLayout();
    QTextLine line = label->Layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    label->Layout.endLayout();
    label->Width = line.naturalTextWidth();
    label->Height = line.ascent() + line.descent();
    labels.insert(text, label);
    return label;
}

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
    return !lines.join(QString()).isEmpty() && std::all_of(lines.begin(), lines.end(), PlainLine);
}

// Several lines placed as drawText places the lines of one text: each on
// the whole pixel at or below the previous one's bottom and the leading.
struct LaidOutLines {
    std::vector<std::shared_ptr<const LaidOutLabel>> Lines;
    std::vector<double> Tops;
    double Width = 0;
    double Height = 0;
};

LaidOutLines LaidOut(const QStringList& lines, const QFont& font, const QPaintDevice* device)
{
    LaidOutLines laid;
    const double leading = QFontMetricsF(device != nullptr ? QFont(font, device) : font).leading();
    double height = -leading;
    for (const QString& text : lines) {
        std::shared_ptr<const LaidOutLabel> line = LaidOut(text, font, device);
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
    const bool clip = !box.contains(QRectF(box.x() + x, box.y() + y, label.Width, label.Height));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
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

void PaintLabels(QPainter& painter, const TChartAxis& axis, const TAxisLayout& layout, const AxisGeometry& g,
                 double labelGap)
{
    if (!layout.Used || layout.Labels.Labels.empty())
        return;
    const double height = QFontMetricsF(painter.font(), painter.device()).height();
    const double offset = (axis.Axis.Visible ? axis.Axis.Width / 2.0 : 0.0) + std::max(0, axis.TickLength) + labelGap;
    // Boxes wide enough for any label; the alignment places the text.
    constexpr double room = 1000.0;
    painter.setPen(QColor(0, 0, 0));
    for (const TAxisLabel& label : layout.Labels.Labels) {
        if (!label.Shown)
            continue;
        if (axis.Horizontal) {
            const double y = g.Outward > 0 ? g.Position + offset : g.Position - offset - height;
            DrawLabelText(painter, QRectF(label.Pixel - room / 2, y, room, height), Qt::AlignHCenter | Qt::AlignVCenter,
                          label.Text);
        } else if (g.Outward < 0) {
            DrawLabelText(painter, QRectF(g.Position - offset - room, label.Pixel - height / 2, room, height),
                          Qt::AlignRight | Qt::AlignVCenter, label.Text);
        } else {
            DrawLabelText(painter, QRectF(g.Position + offset, label.Pixel - height / 2, room, height),
                          Qt::AlignLeft | Qt::AlignVCenter, label.Text);
        }
    }
}

void PaintMarker(QPainter& painter, ThinLineFills& fills, const TSeriesPointer& pointer, const QPointF& at,
                 const QColor& color)
{
    const double h = pointer.HorizSize;
    const double v = pointer.VertSize;
    switch (pointer.Style) {
    case psCross:
    case psDiagCross: {
        if (!pointer.Pen.Visible || pointer.Pen.Style == psClear)
            return;
        QPen pen = MakePen(color, pointer.Pen.Style, pointer.Pen.Width);
        pen.setCapStyle(Qt::SquareCap);  // strokes reach the marker's last pixel
        if (pointer.Style == psCross && fills.Takes(pen)) {
            // `at` is on whole pixels: the two strokes cover exactly these.
            const int x = static_cast<int>(at.x());
            const int y = static_cast<int>(at.y());
            const int hs = static_cast<int>(h);
            const int vs = static_cast<int>(v);
            if (hs == h && vs == v && hs > 0 && vs > 0) {
                fills.Add(QRect(x - hs, y, 2 * hs + 1, 1), color);
                fills.Add(QRect(x, y - vs, 1, 2 * vs + 1), color);
                return;
            }
        }
        fills.Fill();
        painter.setPen(pen);
        if (pointer.Style == psCross) {
            painter.drawLine(QLineF(at.x() - h, at.y(), at.x() + h, at.y()));
            painter.drawLine(QLineF(at.x(), at.y() - v, at.x(), at.y() + v));
        } else {
            painter.drawLine(QLineF(at.x() - h, at.y() - v, at.x() + h, at.y() + v));
            painter.drawLine(QLineF(at.x() - h, at.y() + v, at.x() + h, at.y() - v));
        }
        return;
    }
    case psTriangle:
    case psRectangle: {
        fills.Fill();
        const QColor fill = IsDefaultColor(pointer.Brush.Color) ? color : pointer.Brush.Color;
        const QColor outline = IsDefaultColor(pointer.Pen.Color) ? color : pointer.Pen.Color;
        painter.setBrush(pointer.Brush.Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(fill));
        if (pointer.Pen.Visible)
            painter.setPen(MakePen(outline, pointer.Pen.Style, pointer.Pen.Width));
        else
            painter.setPen(Qt::NoPen);
        if (pointer.Style == psTriangle) {
            const QPointF corners[3] = {{at.x() - h, at.y() + v}, {at.x() + h, at.y() + v}, {at.x(), at.y() - v}};
            painter.drawPolygon(corners, 3);
        } else {
            painter.drawRect(QRectF(at.x() - h, at.y() - v, 2 * h, 2 * v));
        }
        painter.setBrush(Qt::NoBrush);
        return;
    }
    }
}

void PaintSeries(QPainter& painter, const TLineSeries& series, const TAxisMap& xMap, const TAxisMap& yMap,
                 const QRectF& bounds)
{
    const int count = series.Count();
    if (count == 0)
        return;
    std::vector<QPointF> points(static_cast<std::size_t>(count));
    std::vector<QColor> colors(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points[static_cast<std::size_t>(i)] =
            QPointF(xMap.ToPixel(series.XValues.Value(i)), yMap.ToPixel(series.YValues.Value(i)));
        colors[static_cast<std::size_t>(i)] = series.ValueColor(i);
    }

    if (Draws(series.LinePen) && count > 1) {
        // Segments take the colour of their later point; runs of one colour
        // go to the painter together.
        std::vector<QLineF> run;
        QColor runColor = colors[1];
        auto flush = [&] {
            if (run.empty())
                return;
            painter.setPen(MakePen(runColor, series.LinePen.Style, series.LinePen.Width));
            painter.drawLines(run.data(), static_cast<int>(run.size()));
            run.clear();
        };
        for (int i = 1; i < count; ++i) {
            const QColor& c = colors[static_cast<std::size_t>(i)];
            if (c != runColor) {
                flush();
                runColor = c;
            }
            QPointF a = points[static_cast<std::size_t>(i - 1)];
            QPointF b = points[static_cast<std::size_t>(i)];
            if (ClipSegment(a, b, bounds))
                run.emplace_back(a, b);
        }
        flush();
    }

    if (series.Pointer.Visible) {
        // Markers are small: drawn crisp on whole pixels they read better
        // than smoothed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const double reach = std::max(series.Pointer.HorizSize, series.Pointer.VertSize) + 2.0;
        const QRectF markerBounds = bounds.adjusted(-reach, -reach, reach, reach);
        ThinLineFills fills(painter);
        for (int i = 0; i < count; ++i) {
            const QPointF& p = points[static_cast<std::size_t>(i)];
            if (markerBounds.contains(p))
                PaintMarker(painter, fills, series.Pointer, QPointF(std::round(p.x()), std::round(p.y())),
                            colors[static_cast<std::size_t>(i)]);
        }
        // Filled while smoothing is still off, as they were gathered.
        fills.Fill();
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
}

void PaintBevel(QPainter& painter, const ChartLook& look, QSize size)
{
    if (look.BevelOuter == bvNone || look.BevelWidth <= 0)
        return;
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const QColor& topLeft = look.BevelOuter == bvRaised ? light : dark;
    const QColor& bottomRight = look.BevelOuter == bvRaised ? dark : light;
    const int w = size.width();
    const int h = size.height();
    for (int i = 0; i < look.BevelWidth; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(i, i, w - 1 - i, i);
        painter.drawLine(i, i, i, h - 1 - i);
        painter.setPen(bottomRight);
        painter.drawLine(w - 1 - i, i, w - 1 - i, h - 1 - i);
        painter.drawLine(i, h - 1 - i, w - 1 - i, h - 1 - i);
    }
}

// Marks are drawn crisp on whole pixels, like the series markers.
void PaintMark(QPainter& painter, const ChartMark& mark, const TChartLayout& layout)
{
    const QRectF& plot = layout.Plot;
    const double x = std::round(layout.Bottom().Map.ToPixel(mark.X));
    if (!std::isfinite(x))
        return;
    switch (mark.Kind) {
    case ChartMark::Shape::VerticalLine: {
        painter.setPen(MakePen(mark.Color, psDot, 1));
        painter.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
        return;
    }
    case ChartMark::Shape::Ring: {
        const double y = std::round(layout.Left().Map.ToPixel(mark.Y));
        if (!std::isfinite(y))
            return;
        painter.setPen(MakePen(mark.Color, psSolid, MarkRingPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, y), MarkRingRadius, MarkRingRadius);
        return;
    }
    }
}

void PaintNote(QPainter& painter, const ChartNote& note, const QRectF& plot)
{
    if (note.Lines.isEmpty())
        return;
    const QSizeF textBox = TextLinesSize(note.Lines, painter.font());
    constexpr double padding = 3;
    constexpr double inset = 4;
    const QSizeF size(std::ceil(textBox.width()) + 2 * padding, std::ceil(textBox.height()) + 2 * padding);
    const bool left = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::BottomLeft;
    const bool top = note.Corner == ChartCorner::TopLeft || note.Corner == ChartCorner::TopRight;
    const double x = left ? std::ceil(plot.left()) + inset : std::floor(plot.right()) - inset - size.width();
    const double y = top ? std::ceil(plot.top()) + inset : std::floor(plot.bottom()) - inset - size.height();
    const QRectF box(QPointF(x, y), size);
    painter.setPen(MakePen(clGray, psSolid, 1));
    painter.setBrush(clWhite);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(clBlack);
    DrawTextLines(painter, box.adjusted(padding, padding, -padding, -padding), note.Lines);
}

// Over the series, always inside the plotting rectangle whatever ClipPoints
// says: marks and note belong to the plot.
void PaintOverlay(QPainter& painter, const ChartOverlay& overlay, const TChartLayout& layout)
{
    if (overlay.Marks.empty() && overlay.Note.Lines.isEmpty())
        return;
    painter.save();
    painter.setClipRect(layout.Plot.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChartMark& mark : overlay.Marks)
        PaintMark(painter, mark, layout);
    PaintNote(painter, overlay.Note, layout.Plot);
    painter.restore();
}

}  // namespace

namespace {

// Label widths by text for one font at one resolution: every layout measures
// the same few texts again, and shaping them is most of a layout's work.
struct MeasuredWidths {
    QFont Font;
    int Dpi = 0;  // 0: the screen's
    QHash<QString, double> Widths;
};

std::shared_ptr<MeasuredWidths> WidthsFor(const QFont& font, int dpi)
{
    // A few fonts and resolutions are in use at a time: the windows' and
    // perhaps a printer's.
    static std::vector<std::shared_ptr<MeasuredWidths>> kept;
    for (const auto& widths : kept)
        if (widths->Dpi == dpi && widths->Font == font)
            return widths;
    constexpr std::size_t keptMost = 8;
    if (kept.size() == keptMost)
        kept.erase(kept.begin());
    kept.push_back(std::make_shared<MeasuredWidths>(MeasuredWidths{font, dpi, {}}));
    return kept.back();
}

}  // namespace

TLabelMeasure MeasureOn(const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    TLabelMeasure measure;
    // The metrics depend on the device through its vertical resolution only.
    measure.Width = [metrics,
                     cache = WidthsFor(font, device != nullptr ? device->logicalDpiY() : 0)](const QString& text) {
        QHash<QString, double>& widths = cache->Widths;
        if (const auto found = widths.constFind(text); found != widths.constEnd())
            return *found;
        if (widths.size() > 4096)  // panning keeps producing new texts
            widths.clear();
        const double width = metrics.horizontalAdvance(text);
        widths.insert(text, width);
        return width;
    };
    measure.Height = metrics.height();
    return measure;
}

void PaintChart(QPainter& painter, const ChartLook& look, const ChartAxes& axes,
                const std::vector<const TLineSeries*>& series, const ChartOverlay& overlay, const TChartLayout& layout,
                const QRect& target)
{
    painter.save();
    // The layout is in the target's own coordinates.
    painter.translate(target.topLeft());
    const QRect local(QPoint(0, 0), target.size());
    painter.setClipRect(local, Qt::IntersectClip);
    painter.setFont(look.Font);
    painter.fillRect(local, look.Color);
    PaintBevel(painter, look, target.size());

    const QRectF& plot = layout.Plot;
    if (look.BackWall.Brush.Style != bsClear)
        painter.fillRect(plot, look.BackWall.Brush.Color);

    for (AxisPosition position : AxisPositions)
        PaintGrid(painter, *axes[position], layout.Axes[position], plot);

    if (Draws(look.BackWall.Pen)) {
        painter.setPen(MakePen(look.BackWall.Pen));
        painter.drawRect(plot);
    }

    for (AxisPosition position : AxisPositions) {
        const TChartAxis& axis = *axes[position];
        if (!axis.Visible || !Draws(axis.Axis))
            continue;
        const AxisGeometry g = GeometryOf(position, plot);
        painter.setPen(MakePen(axis.Axis));
        if (axis.Horizontal)
            painter.drawLine(QLineF(plot.left(), g.Position, plot.right(), g.Position));
        else
            painter.drawLine(QLineF(g.Position, plot.top(), g.Position, plot.bottom()));
    }

    for (AxisPosition position : AxisPositions) {
        const TChartAxis& axis = *axes[position];
        if (!axis.Visible)
            continue;
        const AxisGeometry g = GeometryOf(position, plot);
        PaintTicks(painter, axis, layout.Axes[position], g);
        PaintLabels(painter, axis, layout.Axes[position], g, layout.LabelGap);
    }

    // Clipped: the plotting rectangle, edges included. Unclipped: the target,
    // widened a little so segments leaving it keep their slope.
    const QRectF bounds = look.ClipPoints ? plot.adjusted(-0.5, -0.5, 0.5, 0.5)
                                          : QRectF(-100, -100, target.width() + 200, target.height() + 200);
    painter.save();
    if (look.ClipPoints)
        painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TAxisMap& xMap = layout.Bottom().Map;
    const TAxisMap& yMap = layout.Left().Map;
    for (const TLineSeries* s : series)
        PaintSeries(painter, *s, xMap, yMap, bounds);
    painter.restore();

    PaintOverlay(painter, overlay, layout);
    painter.restore();
}

void DrawLabelText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty() || !PlainLine(text)) {
        painter.drawText(box, int(alignment), text);
        return;
    }
    DrawLabel(painter, box, alignment, *LaidOut(text, painter.font(), painter.device()));
}

QSizeF TextLinesSize(const QStringList& lines, const QFont& font)
{
    if (!PlainLines(lines))
        return QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')))
            .size();
    const LaidOutLines laid = LaidOut(lines, font, nullptr);
    return QSizeF(laid.Width, laid.Height);
}

void DrawTextLines(QPainter& painter, const QRectF& box, const QStringList& lines)
{
    if (!PlainLines(lines)) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
        return;
    }
    const LaidOutLines laid = LaidOut(lines, painter.font(), painter.device());
    const bool clip = !box.contains(QRectF(box.topLeft(), QSizeF(laid.Width, laid.Height)));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (std::size_t i = 0; i < laid.Lines.size(); ++i)
        laid.Lines[i]->Layout.lineAt(0).draw(&painter, QPointF(box.x(), box.y() + laid.Tops[i]));
    if (clip)
        painter.restore();
}

void PaintReadout(QPainter& painter, const QRect& strip, const QString& text)
{
    if (strip.height() <= 0 || text.isEmpty())
        return;
    painter.save();
    painter.setPen(QColor(96, 96, 96));
    painter.drawText(strip.adjusted(4, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
}
