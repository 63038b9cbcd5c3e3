// SPDX-License-Identifier: GPL-3.0-or-later
// draw_schematic: draws the twelve images of the main window's circuit
// schematic and writes them as baseline JPEG files into a directory, each at
// its natural size ("core.jpg") and at twice the pixels ("core@2x.jpg").
//
// Regenerate the committed pictures (needs no display) with
//
//     cmake --build build --target schematic_artwork
//
// which builds this tool and runs it as `draw_schematic <repo>/resources`.
// Then rebuild; the pictures are embedded through resources/schematic.qrc.
//
// Every coordinate below is a position in the schematic group box GroupBox6,
// derived from the boxes of the pictures. Each image is drawn in group
// coordinates and cut out at the box of the picture that shows it, so that
// the pieces line up when the window lays them out. The images of the legs
// and arrows are shared by the three branches, whose boxes are not spaced
// quite evenly (141 to 143 pixels apart, depending on the picture); each is
// drawn for the branches where the default entries need the pieces to meet
// exactly, and is one pixel off on the remaining branch. The coils are
// separate images and drawn each for its own branch.

#include "pictures/schematic_catalogue.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "tools/jpeg_writer.h"

namespace {

using magcirc::SchematicImage;

// ---------------------------------------------------------------------------
// Geometry, in pixels of the group box.

const magcirc::SchematicPicture& Picture(std::string_view name)
{
    const magcirc::SchematicPicture* picture = magcirc::FindSchematicPicture(name);
    if (picture == nullptr) {
        std::fprintf(stderr, "draw_schematic: no picture %s in the catalogue\n", std::string(name).c_str());
        std::exit(2);
    }
    return *picture;
}

// The blue flux arrows stand on the mean lines with their shaft in column 7
// of their 15-pixel width; that fixes the legs. A leg is 47 pixels across,
// with 2-pixel edges, and its mean line is its middle column.
constexpr int kArrowShaftColumn = 7;
constexpr int kLegWidth = 47;
constexpr int kEdge = 2;
constexpr int kLegMeanOffset = 23;

int LegLeft(int branch)
{
    static const char* const arrows[] = {"Image12", "Image14", "Image16"};
    return Picture(arrows[branch - 1]).box.left() + kArrowShaftColumn - kLegMeanOffset;
}
int LegMean(int branch)
{
    return LegLeft(branch) + kLegMeanOffset;
}
int LegRight(int branch)
{
    return LegLeft(branch) + kLegWidth - 1;
}  // last column

// Yokes: the top one ends above the pieces that close the legs just below it.
constexpr int kTopYokeOuter = 40;  // first row of the outer edge
constexpr int kTopYokeInner = 85;  // first row of the inner edge
constexpr int kTopMean = 63;
constexpr int kBottomYokeInner = 284;
constexpr int kBottomYokeOuter = 329;
constexpr int kBottomMean = 307;

// The legs are open over the rows of the plain piece; the piece itself or
// the gapped piece (which is a little taller) closes them.
int OpeningTop()
{
    return Picture("Image4").box.top();
}
int OpeningBottom()
{
    return OpeningTop() + magcirc::SchematicImageSize(SchematicImage::PlainLeg).height();
}

// The air gap: two faces across the leg, the air between them.
int GapFaceTop()
{
    return Picture("Image7").box.top() + 8;
}
constexpr int kGapAir = 7;

// Lead wires of the coils: the upper one runs through the middle of the
// current arrows' boxes, the lower one just under the MMF arrows.
constexpr int kWire = 2;
int UpperLeadTop()
{
    return Picture("Image18").box.top() + 4;
}  // rows 147, 148
int LowerLeadTop()
{
    const QRect mmf = Picture("Image20").box;
    return mmf.top() + magcirc::SchematicImageSize(SchematicImage::MmfUp).height() + 1;
}
int LeadStart(int branch)
{
    static const char* const arrows[] = {"Image18", "Image22", "Image26"};
    return Picture(arrows[branch - 1]).box.left() + 3;
}
constexpr double kTurnReach = 6.0;  // how far a turn stands out of the leg

const QColor kInk(0, 0, 0);
const QColor kFluxBlue(0, 0, 255);
const QColor kPaper(255, 255, 255);

// ---------------------------------------------------------------------------
// Drawing helpers, all in group coordinates.

void FillRows(QPainter& p, int x, int y, int width, int height, const QColor& colour = kInk)
{
    if (width > 0 && height > 0)
        p.fillRect(QRect(x, y, width, height), colour);
}

// Dashes are phased by the absolute coordinate, so that a dashed line
// continues without a hiccup from one picture into the next.
constexpr int kDashPeriod = 8;
constexpr int kDashOn = 5;

void DashedVertical(QPainter& p, int x, int yFrom, int yTo)  // yTo exclusive
{
    for (int y = yFrom; y < yTo; ++y)
        if (((y % kDashPeriod) + kDashPeriod) % kDashPeriod < kDashOn)
            FillRows(p, x, y, 1, 1);
}

void DashedHorizontal(QPainter& p, int xFrom, int xTo, int y)
{
    for (int x = xFrom; x < xTo; ++x)
        if (((x % kDashPeriod) + kDashPeriod) % kDashPeriod < kDashOn)
            FillRows(p, x, y, 1, 1);
}

void Triangle(QPainter& p, QPointF apex, QPointF baseA, QPointF baseB, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({apex, baseA, baseB}));
    p.restore();
}

QFont LabelFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setItalic(true);
    return font;
}

constexpr int kLetterPixels = 17;
constexpr int kIndexPixels = 12;
constexpr int kIndexDrop = 4;

// An italic letter with a smaller index below the line, as in "I₁".
// Returns the width drawn.
double IndexedLabel(QPainter& p, QPointF baseline, const QString& letter, const QString& index,
                    const QColor& colour = kInk)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(colour);
    const QFont letterFont = LabelFont(kLetterPixels);
    const QFont indexFont = LabelFont(kIndexPixels);
    p.setFont(letterFont);
    p.drawText(baseline, letter);
    double width = QFontMetricsF(letterFont).horizontalAdvance(letter);
    if (!index.isEmpty()) {
        p.setFont(indexFont);
        p.drawText(baseline + QPointF(width, kIndexDrop), index);
        width += QFontMetricsF(indexFont).horizontalAdvance(index);
    }
    p.restore();
    return width;
}

void ThinLine(QPainter& p, QPointF from, QPointF to)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
    p.restore();
}

// Both edges of leg `branch` and its mean line over rows [yFrom, yTo).
void LegStretch(QPainter& p, int branch, int yFrom, int yTo)
{
    FillRows(p, LegLeft(branch), yFrom, kEdge, yTo - yFrom);
    FillRows(p, LegRight(branch) - kEdge + 1, yFrom, kEdge, yTo - yFrom);
    DashedVertical(p, LegMean(branch), yFrom, yTo);
}

// ---------------------------------------------------------------------------
// The twelve images.

void DrawCore(QPainter& p)
{
    const int left = LegLeft(1);
    const int right = LegRight(3);

    // Outer outline: the yokes' outer edges and the outer edges of legs 1 and 3,
    // the latter open over the rows the leg pieces fill.
    FillRows(p, left, kTopYokeOuter, right - left + 1, kEdge);
    FillRows(p, left, kBottomYokeOuter, right - left + 1, kEdge);
    for (int x : {left, right - kEdge + 1}) {
        FillRows(p, x, kTopYokeOuter, kEdge, OpeningTop() - kTopYokeOuter);
        FillRows(p, x, OpeningBottom(), kEdge, kBottomYokeOuter + kEdge - OpeningBottom());
    }

    // The two windows: yoke inner edges and the inner edges of the legs.
    for (int window = 1; window <= 2; ++window) {
        const int wl = LegRight(window) - kEdge + 1;  // left edge column of the window's frame
        const int wr = LegLeft(window + 1);           // right edge column
        FillRows(p, wl, kTopYokeInner, wr + kEdge - wl, kEdge);
        FillRows(p, wl, kBottomYokeInner, wr + kEdge - wl, kEdge);
        for (int x : {wl, wr}) {
            FillRows(p, x, kTopYokeInner, kEdge, OpeningTop() - kTopYokeInner);
            FillRows(p, x, OpeningBottom(), kEdge, kBottomYokeInner + kEdge - OpeningBottom());
        }
    }

    // Mean magnetic paths: along both yokes and down every leg.
    DashedHorizontal(p, LegMean(1), LegMean(3) + 1, kTopMean);
    DashedHorizontal(p, LegMean(1), LegMean(3) + 1, kBottomMean);
    for (int branch = 1; branch <= 3; ++branch) {
        DashedVertical(p, LegMean(branch), kTopMean, OpeningTop());
        DashedVertical(p, LegMean(branch), OpeningBottom(), kBottomMean + 1);
    }

    // Nodes d (top) and k (bottom) where the middle leg meets the yokes, with
    // arrowheads on the mean lines pointing into each.
    const double nodeX = LegMean(2) + 0.5;
    for (int row : {kTopMean, kBottomMean}) {
        const double y = row + 0.5;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(nodeX, y), 3.5, 3.5);
        p.restore();
        Triangle(p, {nodeX - 20, y}, {nodeX - 28, y - 3.5}, {nodeX - 28, y + 3.5}, kInk);
        Triangle(p, {nodeX + 20, y}, {nodeX + 28, y - 3.5}, {nodeX + 28, y + 3.5}, kInk);
    }
    IndexedLabel(p, {nodeX - 14, kTopMean - 6.0}, QStringLiteral("d"), QString());
    IndexedLabel(p, {nodeX + 5, kBottomMean + 16.0}, QStringLiteral("k"), QString());

    // "L1", "L2", "L3" above the top yoke, on leaders down to the legs' mean lines.
    for (int branch = 1; branch <= 3; ++branch) {
        const double landX = LegMean(branch) + 0.5;
        const QPointF land(landX, kTopYokeInner - 3.0);
        // Steep enough to pass between node d and its arrowheads.
        const QPointF foot(landX + 26.0, kTopYokeOuter - 10.0);
        ThinLine(p, foot, land);
        ThinLine(p, foot, foot + QPointF(8.0, 0.0));
        IndexedLabel(p, foot + QPointF(1.0, -3.0), QStringLiteral("L"), QString::number(branch));
    }

    // "Ф1", "Ф2", "Ф3" in blue, right of the lower part of each leg.
    for (int branch = 1; branch <= 3; ++branch)
        IndexedLabel(p, {LegRight(branch) + 6.0, 262.0}, QStringLiteral("Ф"), QString::number(branch), kFluxBlue);
}

void DrawPlainLeg(QPainter& p, int branch)
{
    LegStretch(p, branch, OpeningTop() - 2, OpeningBottom() + 2);
}

void DrawGappedLeg(QPainter& p, int branch)
{
    const QRect box = Picture("Image7").box;
    const int top = box.top();
    const int bottom = box.top() + magcirc::SchematicImageSize(SchematicImage::GappedLeg).height();
    const int faceTop = GapFaceTop();
    const int faceBottom = faceTop + kEdge + kGapAir;  // first row of the lower face
    const int left = LegLeft(branch);
    const int width = LegRight(branch) - left + 1;
    // Steel above and below the gap, the two faces across the leg.
    FillRows(p, left, top, kEdge, faceTop - top);
    FillRows(p, left + width - kEdge, top, kEdge, faceTop - top);
    FillRows(p, left, faceTop, width, kEdge);
    FillRows(p, left, faceBottom, width, kEdge);
    FillRows(p, left, faceBottom, kEdge, bottom - faceBottom);
    FillRows(p, left + width - kEdge, faceBottom, kEdge, bottom - faceBottom);
    // The mean path crosses the gap.
    DashedVertical(p, LegMean(branch), top, bottom);
}

void DrawCoil(QPainter& p, int branch)
{
    const QRect box = Picture(branch == 1 ? "Image3" : branch == 2 ? "Image11" : "Image10").box;
    const int boxBottom = box.top() + magcirc::SchematicImageSize(SchematicImage::Coil1).height();
    LegStretch(p, branch, box.top(), boxBottom);

    const double centre = LegMean(branch) + 0.5;
    const double reach = (kLegWidth / 2.0) + kTurnReach;
    const double yStart = UpperLeadTop() + kWire / 2.0;
    const double yEnd = LowerLeadTop() + kWire / 2.0;
    const int turns = 3;
    const double pitch = (yEnd - yStart) / turns;
    const double bulge = 5.5;  // half the height of a turn seen from slightly above
    const double frontDrop = 3.0;

    // A helix round the leg: t = 0 at the left edge of the first turn; for
    // sin t > 0 the wire passes in front of the leg, else behind it, where only
    // the bits outside the leg's edges show. The wire descends mostly behind
    // the leg, and there with an easing that is flat at both ends, so that the
    // turns show round loops at both sides instead of a straight stub.
    auto at = [&](double t) {
        const int turn = std::min(static_cast<int>(t / (2.0 * std::numbers::pi)), turns - 1);
        const double tau = t - 2.0 * std::numbers::pi * turn;
        double descent;
        if (tau <= std::numbers::pi) {
            descent = frontDrop * tau / std::numbers::pi;
        } else {
            const double u = (tau - std::numbers::pi) / std::numbers::pi;
            const double eased = u - std::sin(2.0 * std::numbers::pi * u) / (2.0 * std::numbers::pi);
            descent = frontDrop + (pitch - frontDrop) * eased;
        }
        return QPointF(centre - reach * std::cos(t), yStart + pitch * turn + descent + bulge * std::sin(t));
    };
    QPainterPath front;
    QPainterPath back;
    const int steps = 900;
    bool wasFront = true;
    for (int i = 0; i <= steps; ++i) {
        const double t = 2.0 * std::numbers::pi * turns * i / steps;
        const QPointF point = at(t);
        const bool isFront = std::sin(t) >= 0.0 && i < steps;
        QPainterPath& path = isFront ? front : back;
        if (i == 0 || isFront != wasFront) {
            if (i > 0)
                (isFront ? back : front).lineTo(point);  // close the seam of the other half
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        wasFront = isFront;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QRegion outsideLeg(QRect(-1000, -1000, 3000, 3000));
    outsideLeg -= QRegion(QRect(LegLeft(branch), box.top(), kLegWidth, boxBottom - box.top()));
    p.setClipRegion(outsideLeg);
    p.drawPath(back);
    p.setClipping(false);
    p.drawPath(front);
    p.restore();

    // Leads to the left from the top and the bottom turn.
    const int leadEnd = static_cast<int>(std::lround(centre - reach));
    FillRows(p, LeadStart(branch), UpperLeadTop(), leadEnd - LeadStart(branch) + 1, kWire);
    FillRows(p, LeadStart(branch), LowerLeadTop(), leadEnd - LeadStart(branch) + 1, kWire);

    const QString index = QString::number(branch);
    const double leadMiddle = (LeadStart(branch) + leadEnd) / 2.0;
    IndexedLabel(p, {leadMiddle - 8.0, UpperLeadTop() - 8.0}, QStringLiteral("I"), index);
    static const char* const mmfArrows[] = {"Image20", "Image24", "Image28"};
    const QRect mmf = Picture(mmfArrows[branch - 1]).box;
    IndexedLabel(p, {mmf.left() + 15.0, mmf.top() + 28.0}, QStringLiteral("F"), index);
    IndexedLabel(p, {centre + reach + 5.0, (yStart + yEnd) / 2.0 + 5.0}, QStringLiteral("w"), index);
}

// An upright arrow filling `box`: a shaft `thickness` pixels wide in the
// middle columns, and a filled head whose tip touches the box's top or bottom.
void VerticalArrow(QPainter& p, const QRect& box, bool down, const QColor& colour, int thickness, double headLength,
                   double headHalfWidth)
{
    const int x = box.left() + box.width() / 2 - thickness / 2;
    const double mid = x + thickness / 2.0;
    if (down) {
        const double tip = box.bottom() + 1.0;
        const double base = tip - headLength;
        FillRows(p, x, box.top(), thickness, static_cast<int>(base) - box.top() + 1, colour);
        Triangle(p, {mid, tip}, {mid - headHalfWidth, base}, {mid + headHalfWidth, base}, colour);
    } else {
        const double tip = box.top();
        const double base = tip + headLength;
        const int from = static_cast<int>(base) - 1;
        FillRows(p, x, from, thickness, box.bottom() + 1 - from, colour);
        Triangle(p, {mid, tip}, {mid - headHalfWidth, base}, {mid + headHalfWidth, base}, colour);
    }
}

void DrawFluxArrow(QPainter& p, bool down)
{
    const QRect box(Picture("Image12").box.topLeft(),
                    magcirc::SchematicImageSize(down ? SchematicImage::FluxDown : SchematicImage::FluxUp));
    // Three pixels centre on the mean line's column.
    VerticalArrow(p, box, down, kFluxBlue, 3, 15.0, 6.0);
}

void DrawCurrentArrow(QPainter& p, bool right)
{
    const QRect picture = Picture("Image18").box;
    const QSize size = magcirc::SchematicImageSize(right ? SchematicImage::CurrentRight : SchematicImage::CurrentLeft);
    const int start = LeadStart(1);
    FillRows(p, start, UpperLeadTop(), picture.left() + size.width() - start, kWire);
    const double y = UpperLeadTop() + kWire / 2.0;
    const double length = 11.0;
    const double half = 4.5;
    if (right) {
        const double tip = picture.left() + 34.0;
        Triangle(p, {tip, y}, {tip - length, y - half}, {tip - length, y + half}, kInk);
    } else {
        const double tip = picture.left() + 15.0;
        Triangle(p, {tip, y}, {tip + length, y - half}, {tip + length, y + half}, kInk);
    }
}

void DrawMmfArrow(QPainter& p, bool up)
{
    const QRect box(Picture("Image20").box.topLeft(),
                    magcirc::SchematicImageSize(up ? SchematicImage::MmfUp : SchematicImage::MmfDown));
    // Two pixels do not centre in eleven; the shaft takes columns 5 and 6.
    const QRect shaftBox(box.left() + 1, box.top(), box.width(), box.height());
    VerticalArrow(p, shaftBox, !up, kInk, kWire, 12.0, 4.5);
}

// ---------------------------------------------------------------------------
// Rendering and writing.

// The image for `which`, cut out of the group at `origin`, at `scale` times
// its natural size: the same drawing in finer pixels, so that lines keep
// their width on the screen and edges and letters come out sharper.
template <typename Draw>
QImage Render(SchematicImage which, QPoint origin, int scale, Draw draw)
{
    QImage image(magcirc::SchematicImageSize(which) * scale, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    p.scale(scale, scale);
    p.translate(-origin);
    draw(p);
    p.end();
    return image;
}

// Baseline JPEG without chroma subsampling: the pictures are thin black and
// blue lines on white, which 4:2:0 would smear into coloured fringes.
magcirc::JpegOptions JpegRules(int scale)
{
    magcirc::JpegOptions options;
    options.quality = 98;
    options.subsampleChroma = false;
    options.optimizeHuffman = true;
    options.dotsPerInch = 96 * scale;
    return options;
}

bool WriteJpeg(const QImage& image, int scale, const QString& path)
{
    const QByteArray jpeg = magcirc::EncodeJpeg(image, JpegRules(scale));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(jpeg) == jpeg.size();
}

}  // namespace

int main(int argc, char** argv)
{
    // Painting text needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: draw_schematic <output directory>\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "draw_schematic: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    struct Job {
        SchematicImage image;
        const char* picture;  // the picture whose box the image is cut at
        std::function<void(QPainter&)> draw;
    };
    const Job jobs[] = {
        {SchematicImage::Core, "Image1", [](QPainter& p) { DrawCore(p); }},
        {SchematicImage::Coil1, "Image3", [](QPainter& p) { DrawCoil(p, 1); }},
        {SchematicImage::Coil2, "Image11", [](QPainter& p) { DrawCoil(p, 2); }},
        {SchematicImage::Coil3, "Image10", [](QPainter& p) { DrawCoil(p, 3); }},
        // Exact on branches 1 and 2, one pixel off on branch 3.
        {SchematicImage::PlainLeg, "Image4", [](QPainter& p) { DrawPlainLeg(p, 1); }},
        // Exact on branches 2 and 3, one pixel off on branch 1.
        {SchematicImage::GappedLeg, "Image7", [](QPainter& p) { DrawGappedLeg(p, 2); }},
        {SchematicImage::FluxDown, "Image12", [](QPainter& p) { DrawFluxArrow(p, true); }},
        {SchematicImage::FluxUp, "Image13", [](QPainter& p) { DrawFluxArrow(p, false); }},
        {SchematicImage::CurrentRight, "Image18", [](QPainter& p) { DrawCurrentArrow(p, true); }},
        {SchematicImage::CurrentLeft, "Image19", [](QPainter& p) { DrawCurrentArrow(p, false); }},
        {SchematicImage::MmfUp, "Image20", [](QPainter& p) { DrawMmfArrow(p, true); }},
        {SchematicImage::MmfDown, "Image21", [](QPainter& p) { DrawMmfArrow(p, false); }},
    };
    for (const Job& job : jobs) {
        for (const int scale : magcirc::kSchematicScales) {
            const QImage image = Render(job.image, Picture(job.picture).box.topLeft(), scale, job.draw);
            const QString name = QString::fromStdString(magcirc::SchematicImageFileName(job.image, scale));
            if (!WriteJpeg(image, scale, out.filePath(name))) {
                std::fprintf(stderr, "draw_schematic: cannot write %s\n", qPrintable(out.filePath(name)));
                return 1;
            }
        }
    }
    return 0;
}
