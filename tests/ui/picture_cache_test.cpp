// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up leaves for later must look exactly as if it had been done at
// once: the formula kept as a bitmap, the program's icon decoded when first
// asked for. Built twice, for a plain screen and for one of twice the
// density (a 200 % desktop).
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <algorithm>

#include "pictures/formula_drawing.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/controls/PictureBox.h"
#include "ui/desktop/Desktop.h"

class PictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void screenHasTheDensityAskedFor();
    void keptFormulaHasThePixelsOfOneDrawnDirectly();
    void deferredIconHasThePixelsOfTheDecodedOne();
};

namespace {

// The box as the screen shows it, drawn into an image of the screen's density.
QImage Shown(QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

void PictureCacheTest::screenHasTheDensityAskedFor()
{
    QCOMPARE(qApp->devicePixelRatio(), qreal(MAGCIRC_TEST_SCALE));
}

// The formula painted straight onto the box on every paint is the reference.
void PictureCacheTest::keptFormulaHasThePixelsOfOneDrawnDirectly()
{
    ProgramRun run;
    PictureBox& kept = *Form1->Image2;
    QWidget direct(kept.parentWidget());
    direct.setGeometry(kept.geometry());
    // Fitted into the part left in view, as the window fits it.
    const QRectF inView(0, 0, std::min(kept.width(), Form1->GroupBox6->x() - kept.x()), kept.height());
    struct Painted : QWidget {
        QRectF Area;
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            magcirc::PaintFormula(painter, Area);
        }
    };
    auto* formula = new Painted;
    formula->Area = inView;
    formula->setParent(&direct);
    formula->setGeometry(0, 0, kept.width(), kept.height());

    const QImage fromKept = Shown(kept);
    QCOMPARE(fromKept.devicePixelRatio(), qreal(MAGCIRC_TEST_SCALE));
    QCOMPARE(fromKept, Shown(direct));
    QCOMPARE(kept.RenderedDrawing().devicePixelRatio(), qreal(MAGCIRC_TEST_SCALE));
}

void PictureCacheTest::deferredIconHasThePixelsOfTheDecodedOne()
{
    const QIcon deferred = ApplicationIcon();
    const QIcon decoded = DecodedApplicationIcon();
    QCOMPARE(deferred.availableSizes(), decoded.availableSizes());
    QVERIFY(!deferred.isNull());
    for (const int size : {16, 22, 32, 48, 100, 256, 300})
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QString where = QStringLiteral("%1 px, mode %2").arg(size).arg(int(mode));
            QCOMPARE(deferred.actualSize(QSize(size, size), mode), decoded.actualSize(QSize(size, size), mode));
            for (const qreal ratio : {1.0, 2.0}) {
                const QPixmap ours = deferred.pixmap(QSize(size, size), ratio, mode);
                const QPixmap theirs = decoded.pixmap(QSize(size, size), ratio, mode);
                QVERIFY2(ours.devicePixelRatio() == theirs.devicePixelRatio(), qPrintable(where));
                QVERIFY2(ours.toImage() == theirs.toImage(), qPrintable(where));
            }
            QImage ours(QSize(size, size) * MAGCIRC_TEST_SCALE, QImage::Format_ARGB32_Premultiplied);
            ours.setDevicePixelRatio(MAGCIRC_TEST_SCALE);
            ours.fill(Qt::transparent);
            QImage theirs = ours;
            {
                QPainter painter(&ours);
                deferred.paint(&painter, QRect(0, 0, size, size), Qt::AlignCenter, mode);
            }
            {
                QPainter painter(&theirs);
                decoded.paint(&painter, QRect(0, 0, size, size), Qt::AlignCenter, mode);
            }
            QVERIFY2(ours == theirs, qPrintable(where));
        }
    // A copy that is changed takes an engine of its own (a clone, which the
    // engine ignores the added picture in), and shows the same.
    QIcon copy = deferred;
    copy.addPixmap(QPixmap(7, 7));
    QCOMPARE(copy.pixmap(32).toImage(), decoded.pixmap(32).toImage());
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(MAGCIRC_TEST_SCALE));
    QApplication application(argc, argv);
    PictureCacheTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "picture_cache_test.moc"
