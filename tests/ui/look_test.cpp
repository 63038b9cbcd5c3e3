// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's own controls draw themselves: the flat frame of the
// edits, the silver title column of the grid, the colour swatches, the
// labels with an index, and labels wide enough for their text.
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include <functional>

#include "tests/ui/ProgramFixture.h"
#include "ui/AutoSize.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/controls/NamedColors.h"

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void editsHaveAThinBlackFrameOnWhite();
    void titleColumnIsSilverWithGreyLines();
    void swatchesShowTheirColourInABlackOutline();
    void indexIsDrawnSmallerAndLowerAfterTheText();
    void aFittedLabelMakesRoomForItsIndex();
    void labelsAreWideEnoughForTheirText();
};

namespace {

QImage Picture(QWidget* widget)
{
    return widget->grab().toImage();
}

// The columns and rows holding any pixel of the colour, as a box.
QRect InkOf(const QImage& image, const std::function<bool(QColor)>& isInk)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

void LookTest::editsHaveAThinBlackFrameOnWhite()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->Edit_L1->clear();
    const QImage edit = Picture(Form1->Edit_L1);
    const int right = edit.width() - 1;
    const int bottom = edit.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        QCOMPARE(edit.pixelColor(corner), QColor(Qt::black));
    for (const QPoint edge : {QPoint(right / 2, 0), QPoint(0, bottom / 2), QPoint(right, bottom / 2)})
        QCOMPARE(edit.pixelColor(edge), QColor(Qt::black));
    // One pixel of frame, then white.
    for (const QPoint inside : {QPoint(1, 1), QPoint(right - 1, bottom - 1), QPoint(right / 2, bottom / 2)})
        QCOMPARE(edit.pixelColor(inside), QColor(Qt::white));
}

void LookTest::titleColumnIsSilverWithGreyLines()
{
    ProgramRun run;
    run.ShowMainWindow();
    QWidget* titles = Form1->StringGrid1->verticalHeader();
    const QImage column = Picture(titles);
    const QColor silver(0xc0, 0xc0, 0xc0);
    const QColor grey(0x80, 0x80, 0x80);
    QCOMPARE(column.width(), 36);
    QCOMPARE(column.pixelColor(column.width() - 1, 5), grey);  // right of the first title
    QCOMPARE(column.pixelColor(20, 19), grey);                 // below it
    QCOMPARE(column.pixelColor(0, 1), silver);
    QCOMPARE(column.pixelColor(34, 18), silver);
    // The titles are written in black from a little inside the left edge.
    const QRect text = InkOf(column, [](QColor c) { return c.lightness() < 80; });
    QVERIFY(!text.isNull());
    QCOMPARE_GE(text.left(), 2);
    QCOMPARE_LE(text.left(), 4);
    QCOMPARE_LT(text.bottom(), 40);
}

void LookTest::swatchesShowTheirColourInABlackOutline()
{
    ProgramRun run;
    const std::vector<NamedColor> colours = PickerColors();
    QCOMPARE(Form1->ColorBox1->count(), int(colours.size()));
    for (int i = 0; i < Form1->ColorBox1->count(); ++i) {
        const QColor colour = colours[std::size_t(i)].Color;
        QCOMPARE(Form1->ColorBox3->itemText(i), colours[std::size_t(i)].Name);
        QCOMPARE(Form1->ColorBox3->itemData(i).value<QColor>(), colour);
        const QImage swatch = Form1->ColorBox3->itemIcon(i).pixmap(QSize(14, 10), 1.0).toImage();
        QCOMPARE(swatch.size(), QSize(14, 10));
        const QRgb black = qRgb(0, 0, 0);
        QCOMPARE(swatch.pixel(0, 0), black);
        QCOMPARE(swatch.pixel(13, 9), black);
        QCOMPARE(swatch.pixel(7, 0), black);
        QCOMPARE(swatch.pixel(7, 5), colour.rgb());
        QCOMPARE(swatch.pixel(1, 1), colour.rgb());
    }
    // The open list shows them at the same size as the closed picker.
    run.ShowMainWindow();
    Form1->ColorBox2->showPopup();
    QCOMPARE(Form1->ColorBox2->view()->iconSize(), QSize(14, 10));
    Form1->ColorBox2->hidePopup();
}

// "Lδ" with a small "1" after it, sitting lower than the letters.
void LookTest::indexIsDrawnSmallerAndLowerAfterTheText()
{
    ProgramRun run;
    run.ShowMainWindow();
    SubscriptLabel* label = Form1->Label_dL1;
    QCOMPARE(label->text(), QStringLiteral("Lδ"));
    QCOMPARE(label->Subscript(), QStringLiteral("1"));
    const QImage picture = Picture(label);
    const QColor teal(0, 128, 128);
    const auto isInk = [&](QColor c) {
        return std::abs(c.red() - teal.red()) + std::abs(c.green() - teal.green()) + std::abs(c.blue() - teal.blue()) <
               90;
    };
    const QFontMetrics metrics(label->font());
    const int textEnd = metrics.horizontalAdvance(label->text());
    QImage text = picture.copy(0, 0, textEnd, picture.height());
    QImage index = picture.copy(textEnd, 0, picture.width() - textEnd, picture.height());
    const QRect textInk = InkOf(text, isInk);
    const QRect indexInk = InkOf(index, isInk);
    QVERIFY2(!textInk.isNull(), "the text is not drawn in the label's colour");
    QVERIFY2(!indexInk.isNull(), "no index after the text");
    QCOMPARE_LT(indexInk.height(), textInk.height());
    QCOMPARE_GT(indexInk.bottom(), textInk.bottom());
    QCOMPARE_GT(indexInk.top(), textInk.top());
    // And it is not cut off at the right.
    QCOMPARE_LT(textEnd + indexInk.right(), label->width() - 1);
}

void LookTest::aFittedLabelMakesRoomForItsIndex()
{
    QWidget window;
    auto* label = new SubscriptLabel(&window);
    label->setText(QStringLiteral("Lδ"));
    label->setSubscript(QStringLiteral("123"));
    label->setGeometry(0, 0, 5, 5);
    FitLabelsToText(&window);
    window.resize(200, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage picture = Picture(label);
    const QRect ink = InkOf(picture, [](QColor c) { return c.lightness() < 100; });
    QVERIFY(!ink.isNull());
    QCOMPARE_GE(ink.width(), QFontMetrics(label->font()).horizontalAdvance(label->text()) + 6);
    QCOMPARE_LT(ink.right(), picture.width() - 1);
    QCOMPARE_LT(ink.bottom(), picture.height() - 1);
}

// The installed fonts are wider than the ones the layouts were drawn with;
// no label may cut its text. The About window's labels are fitted when it is
// first shown.
void LookTest::labelsAreWideEnoughForTheirText()
{
    ProgramRun run;
    run.ShowMainWindow();
    Form1->N3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form_About));
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Form_About})
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QString where = label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(where));
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(where));
            QVERIFY2(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()), qPrintable(where));
        }
    QCOMPARE(Form_About->size(), QSize(344, 148));
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
