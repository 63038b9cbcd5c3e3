// SPDX-License-Identifier: GPL-3.0-or-later
// A picture box draws its drawing once and keeps the result, at the box's
// size and the screen's pixel density. The whole run has twice as many
// pixels per logical pixel as a plain screen, as on a 200 % desktop.
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/controls/PictureBox.h"

class PictureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void drawsOnceUntilItsSizeChanges();
    void anotherDrawingReplacesTheKeptOne();
    void formulaIsKeptAtThePixelDensity();
};

namespace {

// A box on a window of its own, and how often its drawing has run.
struct CountingBox {
    QWidget window;
    PictureBox* box = new PictureBox(&window);
    int drawn = 0;

    CountingBox()
    {
        window.resize(200, 100);
        box->setGeometry(10, 10, 60, 20);
        box->SetDrawing([this](QPainter& painter) {
            ++drawn;
            painter.fillRect(QRect(0, 0, 10, 10), Qt::black);
        });
        window.show();
    }
};

}  // namespace

void PictureBoxTest::drawsOnceUntilItsSizeChanges()
{
    CountingBox counting;
    QVERIFY(QTest::qWaitForWindowExposed(&counting.window));
    counting.box->repaint();
    counting.box->repaint();
    counting.window.repaint();
    QCOMPARE(counting.drawn, 1);

    counting.box->resize(80, 20);
    counting.box->repaint();
    QCOMPARE(counting.drawn, 2);
    QCOMPARE(counting.box->RenderedDrawing().size(), QSize(80, 20) * counting.box->devicePixelRatioF());

    // Hidden and shown again, it shows what it kept.
    counting.box->hide();
    counting.box->show();
    counting.box->repaint();
    QCOMPARE(counting.drawn, 2);
}

void PictureBoxTest::anotherDrawingReplacesTheKeptOne()
{
    CountingBox counting;
    QVERIFY(QTest::qWaitForWindowExposed(&counting.window));
    counting.box->repaint();
    counting.box->SetDrawing([](QPainter& painter) { painter.fillRect(QRect(0, 0, 60, 20), Qt::red); });
    counting.box->repaint();
    const QImage kept = counting.box->RenderedDrawing();
    const qreal ratio = kept.devicePixelRatio();
    QCOMPARE(kept.pixelColor(int(50 * ratio), int(15 * ratio)), QColor(Qt::red));
    QCOMPARE(counting.drawn, 1);
}

// The formula is kept as sharp as the screen can show it: twice the pixels,
// with strokes still a few device pixels thick and solid in the middle, not
// a natural-size picture blown up.
void PictureBoxTest::formulaIsKeptAtThePixelDensity()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    ProgramRun run;
    run.ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->Image2->repaint();
    const QImage& kept = Form1->Image2->RenderedDrawing();
    QCOMPARE(kept.devicePixelRatio(), 2.0);
    QCOMPARE(kept.size(), Form1->Image2->size() * 2);

    int inked = 0;
    int solid = 0;
    for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) {
            const int alpha = qAlpha(kept.pixel(x, y));
            inked += alpha > 55 ? 1 : 0;
            solid += alpha > 195 ? 1 : 0;
        }
    QVERIFY2(inked > 2000, "no formula drawn");
    QVERIFY2(solid * 3 > inked, "blurred: looks enlarged from a bitmap");

    // What the window shows is what was kept.
    const QImage shown = Form1->Image2->grab().toImage();
    QCOMPARE(shown.size(), kept.size());
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    PictureBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "picture_box_test.moc"
