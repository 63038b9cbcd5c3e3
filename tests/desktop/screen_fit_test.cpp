// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on screens of every density: each opens inside the screen's
// free area (where its layout puts it, when it fits there), the About window
// keeps its pixel size, and at twice the density the schematic is drawn from
// its sharper pictures at the same layout size. Under the window manager each
// window gets the frame its border asks for.
//
// CTest runs this program on a 1920 x 1080 screen at the scale factors 1,
// 1.5 and 2 (QT_SCALE_FACTOR), headless and on a virtual X display under a
// window manager, which frames the windows only after they are shown; the
// cases that only mean something at one density say so and skip at the
// others.
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/controls/PictureBox.h"
#include "ui/desktop/Desktop.h"
#include "ui/desktop/LicenceWindow.h"
#include "ui/desktop/ScreenFit.h"

namespace {

qreal Scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The schematic group rendered at a device pixel ratio, as a screen of that
// density shows it.
QImage Render(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// The mean width, in pixels, of the soft ramps where ink meets paper: runs
// of half-tone pixels along the rows. An enlarged picture has every ramp
// doubled; a picture drawn at the finer density has ramps of about a pixel.
double MeanEdgeWidth(const QImage& image)
{
    long long pixels = 0;
    long long runs = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey > 48 && grey < 208) {
                ++run;
            } else if (run > 0) {
                pixels += run;
                ++runs;
                run = 0;
            }
        }
    }
    return runs == 0 ? 0.0 : double(pixels) / double(runs);
}

// Opens every window of the program as its user does: the main window, the
// About window, the two chart windows and the licence.
std::vector<QWidget*> ShowEveryWindow(ProgramRun& run)
{
    run.ShowMainWindow();
    Form1->N3Click();
    Form1->Button3Click();
    Form2->show();
    Form1->N13Click();
    return {Form1, Form2, Form_About, Form4, &LicenceWindow(*Form1)};
}

// A property of a window as the X server holds it, set by the program or by
// the window manager: the values xprop prints after the name (after '=', or
// ':' for a window), or nothing when the property is not set.
QStringList WindowProperty(const QWidget& window, const QString& name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-notype"), QStringLiteral("-id"), QString::number(window.winId()), name});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return {};
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    if (!line.startsWith(name))
        return {};
    const QString rest = line.mid(name.size()).trimmed();
    if (!rest.startsWith(QLatin1Char('=')) && !rest.startsWith(QLatin1Char(':')))
        return {};
    QStringList values = rest.mid(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& value : values)
        value = value.trimmed();
    return values;
}

// Motif hints, the frame a window asks of any window manager: the flags
// saying which fields count, the functions it allows, the decorations it
// wants.
struct MotifHints {
    unsigned Flags = 0;
    unsigned Functions = 0;
    unsigned Decorations = 0;
};

MotifHints ReadMotifHints(const QWidget& window)
{
    const QStringList values = WindowProperty(window, QStringLiteral("_MOTIF_WM_HINTS"));
    if (values.size() < 3)
        return {};
    return {values[0].toUInt(nullptr, 16), values[1].toUInt(nullptr, 16), values[2].toUInt(nullptr, 16)};
}

constexpr unsigned kMotifFunctionsGiven = 0x1;
constexpr unsigned kMotifDecorationsGiven = 0x2;
constexpr unsigned kMotifFunctionMinimize = 0x8;
constexpr unsigned kMotifFunctionMaximize = 0x10;
constexpr unsigned kMotifDecorationMinimize = 0x20;
constexpr unsigned kMotifDecorationMaximize = 0x40;

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void positionOnScreen_data();
    void positionOnScreen();
    void everyWindowOpensInsideTheFreeArea();
    void windowsThatFitKeepTheirPlaces();
    void tooSmallAScreenScrollsTheMainWindow();
    void dialogsOpenOverTheirWindow();
    void aboutWindowKeepsItsPixelSize();
    void schematicIsSharperAtTwiceTheDensity();
    void framesFollowTheBorders();
};

void ScreenFitTest::initTestCase()
{
    SetUpDesktop(*qApp);
    qInfo("screen %dx%d at scale %g", QGuiApplication::primaryScreen()->geometry().width(),
          QGuiApplication::primaryScreen()->geometry().height(), Scale());
}

void ScreenFitTest::positionOnScreen_data()
{
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 960, 540);
    const QRect belowPanel(0, 27, 960, 513);
    QTest::newRow("fits: kept") << QPoint(43, 87) << QSize(688, 453) << screen << QPoint(43, 87);
    QTest::newRow("touches the corner: kept") << QPoint(272, 87) << QSize(688, 453) << screen << QPoint(272, 87);
    QTest::newRow("off the right: moved left") << QPoint(374, 80) << QSize(688, 453) << screen << QPoint(272, 80);
    QTest::newRow("off the bottom: moved up") << QPoint(10, 310) << QSize(688, 453) << screen << QPoint(10, 87);
    QTest::newRow("off both") << QPoint(900, 500) << QSize(100, 100) << screen << QPoint(860, 440);
    QTest::newRow("left of and above the screen") << QPoint(-50, -9) << QSize(100, 100) << screen << QPoint(0, 0);
    QTest::newRow("under a top panel") << QPoint(244, 10) << QSize(344, 148) << belowPanel << QPoint(244, 27);
    QTest::newRow("taller than the area: top edge shown")
        << QPoint(43, 87) << QSize(848, 600) << belowPanel << QPoint(43, 27);
    QTest::newRow("second screen to the right")
        << QPoint(1900, 100) << QSize(400, 300) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 100);
}

void ScreenFitTest::positionOnScreen()
{
    QFETCH(QPoint, asked);
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(PositionOnScreen(asked, frame, available), placed);
}

void ScreenFitTest::everyWindowOpensInsideTheFreeArea()
{
    ProgramRun run;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* window : ShowEveryWindow(run)) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Under a window manager the window is fitted again once framed.
        QTRY_VERIFY2(available.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                                                 .arg(window->objectName())
                                                                                 .arg(window->x())
                                                                                 .arg(window->y())
                                                                                 .arg(window->width())
                                                                                 .arg(window->height())));
    }
}

// A window stays where its layout puts it whenever it fits there; on a
// 1920 x 1080 screen at 100 % they all do.
void ScreenFitTest::windowsThatFitKeepTheirPlaces()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->N3Click();
    Form1->Button3Click();
    Form2->show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const std::pair<QWidget*, QPoint> places[] = {
        {Form1, {43, 87}}, {Form2, {374, 310}}, {Form_About, {244, 257}}, {Form4, {213, 107}}};
    int kept = 0;
    for (const auto& [window, place] : places) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const bool fits = available.contains(QRect(place, window->frameGeometry().size()));
        if (fits)
            QTRY_COMPARE(window->pos(), place);
        else
            QVERIFY(window->pos() != place);
        kept += fits ? 1 : 0;
    }
    if (Scale() == 1) {
        QCOMPARE(kept, 4);
        QVERIFY(qobject_cast<QScrollArea*>(Form1->centralWidget()) == nullptr);
        QCOMPARE(Form1->centralWidget()->size(), QSize(848, 530));
    }
}

// At 200 % a 1920 x 1080 screen is 960 x 540 layout pixels, less than the
// main window's 848 x 530 and its menu: the window takes the screen's height
// and scrolls its unchanged content.
void ScreenFitTest::tooSmallAScreenScrollsTheMainWindow()
{
    if (Scale() < 2)
        QSKIP("the main window fits below 200 %");
    ProgramRun run;
    run.ShowMainWindow();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto* scroll = qobject_cast<QScrollArea*>(Form1->centralWidget());
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->widget()->size(), QSize(848, 530));
    // Its frame fills the area's height, title bar included.
    QTRY_COMPARE(Form1->frameGeometry().height(), available.height());
    QTRY_COMPARE(Form1->frameGeometry().top(), available.top());
    QCOMPARE(Form1->x(), 43);
    // The content went into the scroll area with the focus where it was: on
    // the build button, and Tab goes on from there in the window's order.
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    QTest::keyClick(Form1->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Memo1);
    // It scrolls one way only: there is room for the scroll bar beside it.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    // Every control is still there to reach: the last one of the window.
    QVERIFY(scroll->widget()->isAncestorOf(Form1->Button2));
    scroll->ensureWidgetVisible(Form1->Button2);
    const QRect button(Form1->Button2->mapTo(Form1, QPoint(0, 0)), Form1->Button2->size());
    QVERIFY(Form1->rect().contains(button));
}

// Windows without a place of their own are left to Qt, which opens a dialog
// over the middle of its window; the licence window opens there too.
void ScreenFitTest::dialogsOpenOverTheirWindow()
{
    ProgramRun run;
    run.ShowMainWindow();
    QDialog dialog(Form1);
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint middle = Form1->frameGeometry().center();
    QTRY_VERIFY2((dialog.frameGeometry().center() - middle).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("dialog at %1,%2 %3x%4, window's middle %5,%6")
                                .arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())
                                .arg(middle.x())
                                .arg(middle.y())));
    Form1->N13Click();
    QWidget& licence = LicenceWindow(*Form1);
    QVERIFY(QTest::qWaitForWindowExposed(&licence));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (available.contains(QRect(middle - licence.rect().center(), licence.frameGeometry().size())))
        QVERIFY((licence.frameGeometry().center() - middle).manhattanLength() <= 4);
}

// The About window is drawn in screen pixels: 344 x 148 of them at any
// density, its labels where the layout puts them.
void ScreenFitTest::aboutWindowKeepsItsPixelSize()
{
    ProgramRun run;
    Form1->N3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form_About));
    const qreal scale = Form_About->devicePixelRatioF();
    QCOMPARE(scale, Scale());
    const auto pixels = [scale](int length) { return qRound(length * scale); };
    QVERIFY(qAbs(pixels(Form_About->width()) - 344) <= 1);
    QVERIFY(qAbs(pixels(Form_About->height()) - 148) <= 1);
    QCOMPARE(Form_About->minimumSize(), Form_About->maximumSize());
    QVERIFY(qAbs(pixels(Form_About->Label1->x()) - 40) <= 1);
    QVERIFY(qAbs(pixels(Form_About->Button1->y()) - 120) <= 1);
    // The text is as tall in pixels as on an ordinary screen: a 10-point line
    // is about 16 pixels high, not 32.
    QVERIFY2(qAbs(pixels(Form_About->Label1->fontMetrics().height()) - 16) <= 3,
             qPrintable(QString::number(pixels(Form_About->Label1->fontMetrics().height()))));
    // Showing it again changes nothing.
    const QSize size = Form_About->size();
    Form_About->hide();
    Form1->N3Click();
    QCOMPARE(Form_About->size(), size);
}

void ScreenFitTest::schematicIsSharperAtTwiceTheDensity()
{
    if (Scale() != 2)
        QSKIP("compares the schematic at 200 %");
    ProgramRun run;
    run.ShowMainWindow();
    QWidget& group = *Form1->GroupBox6;
    QCOMPARE(Form1->Schematic->FindLayer(u"Image1")->Box().size(), QSize(369, 329));

    const QImage single = Render(group, 1);
    const QImage twice = Render(group, 2);
    QCOMPARE(twice.size(), single.size() * 2);
    const QImage enlarged = single.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QVERIFY(twice != enlarged);

    // The same layout: brought back to the ordinary size it is the ordinary
    // picture, give or take the antialiasing.
    const QImage reduced = twice.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long long difference = 0;
    for (int y = 0; y < single.height(); ++y)
        for (int x = 0; x < single.width(); ++x)
            difference += qAbs(qGray(reduced.pixel(x, y)) - qGray(single.pixel(x, y)));
    const double meanDifference = double(difference) / (single.width() * single.height());
    QVERIFY2(meanDifference < 8, qPrintable(QString::number(meanDifference)));

    // Sharper: its edges are narrower than those of the enlarged picture.
    const double sharp = MeanEdgeWidth(twice);
    const double blocky = MeanEdgeWidth(enlarged);
    qInfo("mean edge width: %.2f px drawn at 200 %%, %.2f px enlarged from 100 %%", sharp, blocky);
    QVERIFY2(sharp < 0.7 * blocky, qPrintable(QStringLiteral("%1 against %2").arg(sharp).arg(blocky)));
}

// The About window has a dialog's border: a dialog over the program, of
// fixed size, asking for neither a minimise nor a maximise box. The main
// window is of fixed size too; the chart windows and the licence are
// resizable and keep the manager's maximise.
void ScreenFitTest::framesFollowTheBorders()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("frames are a window manager's, on an X display");
    ProgramRun run;
    const std::vector<QWidget*> windows = ShowEveryWindow(run);
    const QString allowed = QStringLiteral("_NET_WM_ALLOWED_ACTIONS");
    const QString resize = QStringLiteral("_NET_WM_ACTION_RESIZE");
    const QStringList maximise = {QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"),
                                  QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")};
    const auto canMaximise = [&](const QStringList& actions) {
        return actions.contains(maximise[0]) || actions.contains(maximise[1]);
    };
    for (QWidget* window : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The manager lists what it lets the user do once it has framed the
        // window.
        QTRY_VERIFY(WindowProperty(*window, allowed).contains(QStringLiteral("_NET_WM_ACTION_CLOSE")));
        const QStringList actions = WindowProperty(*window, allowed);
        const bool fixed = window == Form1 || window == Form_About;
        const QString shown = window->objectName() + QStringLiteral(": ") + actions.join(QLatin1Char(' '));
        QVERIFY2(actions.contains(resize) != fixed, qPrintable(shown));
        QVERIFY2(canMaximise(actions) != fixed, qPrintable(shown));
    }

    const QStringList types = WindowProperty(*Form_About, QStringLiteral("_NET_WM_WINDOW_TYPE"));
    QVERIFY(!types.isEmpty());
    QCOMPARE(types.first(), QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    // Stacked over the program's windows: transient for the group the main
    // window leads, as Qt makes a dialog without a parent.
    const QStringList owner = WindowProperty(*Form_About, QStringLiteral("WM_TRANSIENT_FOR"));
    QCOMPARE(owner.size(), 1);
    QCOMPARE(owner, WindowProperty(*Form1, QStringLiteral("WM_CLIENT_LEADER")));
    // What the window asks of every manager; openbox keeps a minimise box
    // on every framed window whatever it is asked, and draws the maximise
    // box beside it disabled.
    const MotifHints hints = ReadMotifHints(*Form_About);
    QVERIFY(hints.Flags & kMotifFunctionsGiven);
    QVERIFY(hints.Flags & kMotifDecorationsGiven);
    QCOMPARE(hints.Functions & (kMotifFunctionMinimize | kMotifFunctionMaximize), 0u);
    QCOMPARE(hints.Decorations & (kMotifDecorationMinimize | kMotifDecorationMaximize), 0u);
    // The main window is a plain window of its own.
    QCOMPARE(WindowProperty(*Form1, QStringLiteral("_NET_WM_WINDOW_TYPE")).value(0),
             QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
