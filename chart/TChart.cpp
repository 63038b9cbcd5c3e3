// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/TChart.h"

#include "chart/TChartParts.h"

#include "chart/ChartPainter.h"
#include "chart/LabelFormat.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <exception>
#include <optional>

namespace {

// Series added without a colour of their own get these in turn.
const QColor SeriesPalette[] = {
    QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
    QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
};

// Runs an event handler's body and drops whatever it throws: nothing may
// propagate into the event loop, and a chart has nobody to tell.
template <typename F>
void SwallowErrors(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

// The readout's decimals: enough that a move by one pixel shows, the
// last decimal's unit no larger than a pixel.
int ReadoutDecimals(const TAxisMap& map)
{
    // This is the value span of one pixel. Its power of ten picks the step: a pixel worth 0.037
    // gives log10 -1.43, floor -2, and step 0.01.
    const double pixel = std::fabs(map.ValueDistance(1));
    // A zero, NaN or infinite span, as on a collapsed axis, falls back to kLabelDecimals.
    if (!(pixel > 0) || !std::isfinite(pixel))
        return kLabelDecimals;
    return DecimalsForStep(std::pow(10.0, std::floor(std::log10(pixel))));
}

}  // namespace

// AxisList's unique_ptrs own the four axes; the named pointers only alias the same objects.
TChart::TChart(QWidget* parent)
    : QWidget(parent),
      BottomAxis(new TChartAxis(true)),
      TopAxis(new TChartAxis(true)),
      LeftAxis(new TChartAxis(false)),
      RightAxis(new TChartAxis(false)),
      // In the order of AxisPosition.
      AxisList{std::unique_ptr<TChartAxis>(BottomAxis), std::unique_ptr<TChartAxis>(TopAxis),
               std::unique_ptr<TChartAxis>(LeftAxis), std::unique_ptr<TChartAxis>(RightAxis)}
{
    // The separators are read from the system locale once here and used by every readout.
    const QLocale locale = QLocale::system();
    GroupSeparator = locale.groupSeparator();
    DecimalSeparator = locale.decimalPoint();
    Font = font();
    TZoomState::Axes axes;
    for (AxisPosition position : AxisPositions)
        axes[position] = Axis(position);
    // The zoomer gets callbacks rather than values, so it sees the current layout and the current
    // AllowZoom and AllowPanning each time it asks.
    Zoomer = new ChartZoomer(
        {this, axes, [this] { return Layout(); }, [this] { return AllowZoom; }, [this] { return AllowPanning; }});
    Keyboard = new ChartKeyboard(this, Zoomer, [this] { return Layout().Plot; });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // for the value readout
    // Hooks the initial parent's resizes, so an alClient chart can follow them.
    FollowParent();
}

TChart::~TChart()
{
    // Before the axes go: the zoomer holds them.
    delete Zoomer;
}

TLineSeries* TChart::AddSeries()
{
    auto series = std::make_unique<TLineSeries>();
    const std::size_t paletteSize = sizeof SeriesPalette / sizeof SeriesPalette[0];
    // Colours cycle by series count; with eight palette entries, the ninth series gets red again.
    series->SetSeriesColor(SeriesPalette[SeriesList.size() % paletteSize]);
    // Any change to the series drops the kept hover picture and schedules a full repaint.
    series->Changed = [this] { RedrawAll(); };
    SeriesList.push_back(std::move(series));
    RedrawAll();
    return SeriesList.back().get();
}

void TChart::SetMarks(std::vector<ChartMark> marks)
{
    // Unchanged marks keep the hover cache and avoid a repaint.
    if (marks == Overlay.Marks)
        return;
    Overlay.Marks = std::move(marks);
    RedrawAll();
}

void TChart::SetNote(ChartNote note)
{
    if (note == Overlay.Note)
        return;
    Overlay.Note = std::move(note);
    RedrawAll();
}

void TChart::ResetZoom()
{
    Zoomer->Reset();
}

ChartAxes TChart::PaintedAxes() const
{
    ChartAxes axes;
    for (AxisPosition position : AxisPositions)
        axes[position] = Axis(position);
    return axes;
}

std::vector<const TLineSeries*> TChart::PaintedSeries() const
{
    std::vector<const TLineSeries*> series;
    series.reserve(SeriesList.size());
    for (const auto& s : SeriesList)
        series.push_back(s.get());
    return series;
}

TChartLayout TChart::Layout() const
{
    // Labels are measured for the screen (null device) through the shared text cache, so repeated
    // layouts do not reshape the same texts.
    return ComputeChartLayout(
        ChartLayoutInput(*this, PaintedAxes(), PaintedSeries(), size(), MeasureOn(Font, nullptr, Texts)));
}

std::vector<PlacedMarkLabel> TChart::MarkLabels() const
{
    return PlaceMarkLabels(Overlay, PaintedSeries(), Layout(), Font, this, Texts);
}

void RenderChart(QPainter& painter, const TChart& chart, const QRect& target)
{
    RenderChart(painter, PaintedChartOf(chart), target);
}

void TChart::ForgetHover()
{
    HoverLayoutKept.reset();
    HoverBackdrop = QImage();
}

void TChart::RedrawAll()
{
    ForgetHover();
    update();
}

const TChartLayout& TChart::HoverLayout()
{
    // The backdrop is rebuilt when absent or when the widget's size or pixel ratio changes,
    // because it is stored in device pixels: a 400x300 widget at ratio 2 needs an 800x600 image.
    if (!HoverLayoutKept || HoverBackdrop.size() != size() * devicePixelRatio()) {
        HoverLayoutKept = Layout();
        HoverBackdrop = QImage(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        HoverBackdrop.setDevicePixelRatio(devicePixelRatio());
        QPainter painter(&HoverBackdrop);
        // The whole chart is painted into the backdrop once, so later readout-only repaints just
        // copy it.
        PaintChart(painter, *this, PaintedAxes(), PaintedSeries(), Overlay, *HoverLayoutKept, rect(), Texts);
    }
    return *HoverLayoutKept;
}

void TChart::paintEvent(QPaintEvent* event)
{
    SwallowErrors([this, event] {
        QPainter painter(this);
        // A repaint confined to the readout box, with a backdrop of the current size, reuses the
        // kept picture and layout; anything wider recomputes both.
        const bool readoutOnly = HoverLayoutKept && HoverLayoutKept->Readout.contains(event->rect()) &&
                                 HoverBackdrop.size() == size() * devicePixelRatio();
        if (!readoutOnly)  // painting it whole means the chart may have changed
            ForgetHover();
        const TChartLayout layout = readoutOnly ? *HoverLayoutKept : Layout();
        if (readoutOnly)
            painter.drawImage(QPoint(0, 0), HoverBackdrop);
        else
            PaintChart(painter, *this, PaintedAxes(), PaintedSeries(), Overlay, layout, rect(), Texts);
        // The zoom overlay and the readout go over either picture, so neither is ever baked into
        // the backdrop.
        Zoomer->PaintOverlay(painter);
        if (ReadoutShown && layout.Plot.contains(ReadoutAt)) {
            const QString text = ReadoutText(layout, ReadoutAt);
            painter.setFont(Font);
            PaintReadout(painter, layout.Readout, text);
        }
    });
}

QString TChart::ReadoutText(const TChartLayout& layout, QPoint at) const
{
    const TAxisMap& x = layout.Bottom().Map;
    const TAxisMap& y = layout.Left().Map;
    // X comes from the bottom axis and Y from the left axis; the top and right axes never appear
    // in the readout.
    return QStringLiteral("X: ") +
           FormatChartValue(x.ToValue(at.x()), ReadoutDecimals(x), GroupSeparator, DecimalSeparator) +
           QStringLiteral("    Y: ") +
           FormatChartValue(y.ToValue(at.y()), ReadoutDecimals(y), GroupSeparator, DecimalSeparator);
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    // Zoom and pan are the zoomer's; the press stays with the chart.
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    SwallowErrors([&] {
        const QPoint at = event->position().toPoint();
        // A drag repaints the chart whole at every move, so the picture kept
        // for moves that change only the readout would be painted in vain.
        std::optional<TChartLayout> dragLayout;
        // During a drag the layout is computed directly, so HoverLayout never paints a backdrop
        // there.
        if (event->buttons() != Qt::NoButton)
            dragLayout = Layout();
        const TChartLayout& layout = dragLayout ? *dragLayout : HoverLayout();
        const bool inside = layout.Plot.contains(at);
        // Leaving the plot repaints once to hide the readout, then does nothing until the pointer
        // is back inside.
        if (inside || ReadoutShown) {
            ReadoutAt = at;
            ReadoutShown = inside;
            // Only the readout box is invalidated, which lets paintEvent take its readout-only
            // path when nothing else is pending.
            update(layout.Readout);
        }
    });
}

void TChart::leaveEvent(QEvent* event)
{
    SwallowErrors([this] {
        if (ReadoutShown) {
            ReadoutShown = false;
            update();
        }
    });
    // The base handler runs even when the body threw, since SwallowErrors has already caught it.
    QWidget::leaveEvent(event);
}

void TChart::FollowParent()
{
    QWidget* parent = parentWidget();
    if (parent == WatchedParent)
        return;
    // The old parent's filter is removed so its resizes no longer move this chart.
    if (WatchedParent != nullptr)
        WatchedParent->removeEventFilter(this);
    WatchedParent = parent;
    if (WatchedParent != nullptr)
        WatchedParent->installEventFilter(this);
}

bool TChart::event(QEvent* event)
{
    // Texts for the screen were shaped at the old screen's resolution.
    if (event->type() == QEvent::ScreenChangeInternal)
        SwallowErrors([this] {
            Texts.Clear();
            RedrawAll();
        });
    // FollowParent runs before the geometry step below, so that step already sees the new parent.
    if (event->type() == QEvent::ParentChange)
        SwallowErrors([this] { FollowParent(); });
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        SwallowErrors([this] {
            // alClient fills the parent's contents rectangle, but only when the parent has no
            // layout of its own.
            if (Align == alClient && WatchedParent != nullptr && WatchedParent->layout() == nullptr)
                setGeometry(WatchedParent->contentsRect());
        });
    return QWidget::event(event);
}

void TChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        SwallowErrors([this] {
            Font = font();
            Texts.Clear();
            RedrawAll();
        });
    QWidget::changeEvent(event);
}

bool TChart::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the parent being watched are acted on; every event still reaches the base
    // filter.
    if (watched == WatchedParent && event->type() == QEvent::Resize)
        SwallowErrors([this] {
            // A parent with a layout places the chart itself.
            if (Align == alClient && WatchedParent->layout() == nullptr)
                setGeometry(WatchedParent->contentsRect());
        });
    return QWidget::eventFilter(watched, event);
}
