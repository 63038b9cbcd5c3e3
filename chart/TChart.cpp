#include "chart/TChart.h"

#include "chart/ChartPainter.h"
#include "chart/LabelFormat.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <exception>

namespace {

// Series added without a colour of their own get these in turn.
const QColor SeriesPalette[] = {
    QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0), QColor(0, 0, 255),
    QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
};

template <typename F>
void Guarded(F&& f)
{
    // Nothing may propagate into the event loop.
    try {
        f();
    } catch (...) {
    }
}

} // namespace

TChart::TChart(QWidget* parent)
    : QWidget(parent),
      BottomAxis(new TChartAxis(true)),
      TopAxis(new TChartAxis(true)),
      LeftAxis(new TChartAxis(false)),
      RightAxis(new TChartAxis(false)),
      Axes{std::unique_ptr<TChartAxis>(BottomAxis), std::unique_ptr<TChartAxis>(TopAxis),
           std::unique_ptr<TChartAxis>(LeftAxis), std::unique_ptr<TChartAxis>(RightAxis)}
{
    const QLocale locale = QLocale::system();
    GroupSeparator = locale.groupSeparator();
    DecimalSeparator = locale.decimalPoint();
    WidthCache = std::make_shared<QHash<QString, double>>();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // for the value readout
    FollowParent();
}

TChart::~TChart() = default;

TLineSeries* TChart::AddSeries()
{
    auto series = std::make_unique<TLineSeries>();
    const std::size_t paletteSize = sizeof SeriesPalette / sizeof SeriesPalette[0];
    series->SetSeriesColor(SeriesPalette[SeriesList.size() % paletteSize]);
    series->Changed = [this] { update(); };
    SeriesList.push_back(std::move(series));
    update();
    return SeriesList.back().get();
}

TZoomState::Axes TChart::AllAxes() const
{
    return {BottomAxis, TopAxis, LeftAxis, RightAxis};
}

void TChart::ResetZoom()
{
    Zoom.Restore(AllAxes());
    update();
}

TChartLayoutInput TChart::LayoutInput() const
{
    TChartLayoutInput input;
    input.Width = width();
    input.Height = height();
    input.Frame = BorderWidth + (BevelOuter != bvNone ? BevelWidth : 0) + (BevelInner != bvNone ? BevelWidth : 0);
    input.MarginLeft = MarginLeft;
    input.MarginTop = MarginTop;
    input.MarginRight = MarginRight;
    input.MarginBottom = MarginBottom;
    input.Axes = {BottomAxis, TopAxis, LeftAxis, RightAxis};
    input.Series.reserve(SeriesList.size());
    for (const auto& s : SeriesList)
        input.Series.push_back(s.get());
    const QFontMetricsF metrics(font());
    input.Measure.Width = [metrics, cache = WidthCache](const QString& text) {
        if (const auto found = cache->constFind(text); found != cache->constEnd())
            return *found;
        if (cache->size() > 4096) // panning keeps producing new texts
            cache->clear();
        const double width = metrics.horizontalAdvance(text);
        cache->insert(text, width);
        return width;
    };
    input.Measure.Height = metrics.height();
    input.GroupSeparator = GroupSeparator;
    input.DecimalSeparator = DecimalSeparator;
    return input;
}

TChartLayout TChart::Layout() const
{
    return ComputeChartLayout(LayoutInput());
}

void TChart::Render(QPainter& painter) const
{
    painter.setFont(font());
    const TChartLayout layout = Layout();
    PaintChart(painter, *this, layout);
    if (Band.Active())
        PaintRubberBand(painter, Band.Rect());
    if (ReadoutShown && layout.Plot.contains(ReadoutAt)) {
        const double x = layout.Bottom().Map.ToValue(ReadoutAt.x());
        const double y = layout.Left().Map.ToValue(ReadoutAt.y());
        const QString text = QStringLiteral("X: ") + FormatChartValue(x, GroupSeparator, DecimalSeparator) +
                             QStringLiteral("    Y: ") + FormatChartValue(y, GroupSeparator, DecimalSeparator);
        PaintReadout(painter, layout.Readout, text);
    }
}

void TChart::paintEvent(QPaintEvent*)
{
    Guarded([this] {
        QPainter painter(this);
        Render(painter);
    });
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] {
        const QPoint at = event->position().toPoint();
        const TChartLayout layout = Layout();
        if (!layout.Plot.contains(at))
            return;
        if (event->button() == Qt::LeftButton && AllowZoom) {
            Band.Start(at);
            update();
        } else if (event->button() == Qt::RightButton && AllowPanning != pmNone) {
            Pan.Start(at);
        }
    });
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] {
        const QPoint at = event->position().toPoint();
        const TChartLayout layout = Layout();
        const bool inside = layout.Plot.contains(at);
        if (Band.Active() && (event->buttons() & Qt::LeftButton)) {
            Band.Move(at);
            update();
        }
        if (Pan.Active() && (event->buttons() & Qt::RightButton)) {
            if (const auto delta = Pan.Move(at, inside)) {
                PanAxes(AllAxes(), layout.Maps(), *delta, AllowPanning == pmHorizontal || AllowPanning == pmBoth,
                        AllowPanning == pmVertical || AllowPanning == pmBoth, Zoom);
                update();
            }
        }
        if (inside || ReadoutShown) {
            ReadoutAt = at;
            ReadoutShown = inside;
            update(layout.Readout);
        }
    });
}

void TChart::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded([&] {
        const QPoint at = event->position().toPoint();
        if (event->button() == Qt::LeftButton && Band.Active()) {
            const QPoint from = Band.From();
            switch (Band.Finish(at)) {
            case TRubberBand::Zoom:
                ZoomAxesTo(AllAxes(), Layout().Maps(), from, at, Zoom);
                break;
            case TRubberBand::Restore:
                Zoom.Restore(AllAxes());
                break;
            case TRubberBand::Nothing:
                break;
            }
            update();
        } else if (event->button() == Qt::RightButton) {
            Pan.Stop();
        }
    });
}

void TChart::leaveEvent(QEvent* event)
{
    Guarded([this] {
        if (ReadoutShown) {
            ReadoutShown = false;
            update();
        }
    });
    QWidget::leaveEvent(event);
}

void TChart::FollowParent()
{
    QWidget* parent = parentWidget();
    if (parent == WatchedParent)
        return;
    if (WatchedParent != nullptr)
        WatchedParent->removeEventFilter(this);
    WatchedParent = parent;
    if (WatchedParent != nullptr)
        WatchedParent->installEventFilter(this);
}

bool TChart::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        Guarded([this] { FollowParent(); });
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        Guarded([this] {
            if (Align == alClient && WatchedParent != nullptr && WatchedParent->layout() == nullptr)
                setGeometry(WatchedParent->contentsRect());
        });
    return QWidget::event(event);
}

void TChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        Guarded([this] { WidthCache = std::make_shared<QHash<QString, double>>(); });
    QWidget::changeEvent(event);
}

bool TChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WatchedParent && event->type() == QEvent::Resize)
        Guarded([this] {
            // A parent with a layout places the chart itself.
            if (Align == alClient && WatchedParent->layout() == nullptr)
                setGeometry(WatchedParent->contentsRect());
        });
    return QWidget::eventFilter(watched, event);
}
