// SPDX-License-Identifier: GPL-3.0-or-later
// The formula of Image2, drawn at run time. The build target
// review_schematic writes it out for looking at it.
#include "pictures/formula_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>

namespace magcirc {
namespace {

// The bounding box of everything that is not white.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(FormulaDrawing, FillsOneLineFromTheLeftEdgeWithoutBeingCut)
{
    const QImage image = RenderFormula(1.0);
    ASSERT_EQ(image.size(), kFormulaSize);
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isNull()) << "blank";
    EXPECT_LE(ink.left(), 3) << "must start at the left edge";
    EXPECT_GE(ink.width(), 300) << "the whole formula on one line is wide";
    EXPECT_LE(ink.right(), image.width() - 2) << "cut at the right";
    EXPECT_GE(ink.top(), 1) << "cut at the top";
    EXPECT_LE(ink.bottom(), image.height() - 2) << "cut at the bottom";
}

TEST(FormulaDrawing, IsInkOfTheFormulaColour)
{
    const QImage image = RenderFormula(1.0);
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest))
                darkest = image.pixel(x, y);
    EXPECT_NEAR(qRed(darkest), qRed(kFormulaInk), 3);
    EXPECT_NEAR(qGreen(darkest), qGreen(kFormulaInk), 3);
    EXPECT_NEAR(qBlue(darkest), qBlue(kFormulaInk), 3);
}

// At twice the pixel density the same formula comes out twice as large, not
// enlarged from the small one: the box scales and the strokes stay as thin.
TEST(FormulaDrawing, ScalesWithTheDevicePixelRatio)
{
    const QImage normal = RenderFormula(1.0);
    const QImage dense = RenderFormula(2.0);
    EXPECT_EQ(dense.size(), kFormulaSize * 2);
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    const QRect small = InkBox(normal);
    const QRect large = InkBox(dense);
    EXPECT_NEAR(large.left(), small.left() * 2, 3);
    EXPECT_NEAR(large.right(), small.right() * 2, 4);
    EXPECT_NEAR(large.top(), small.top() * 2, 3);
    EXPECT_NEAR(large.bottom(), small.bottom() * 2, 4);
    // Sharp edges: a large share of fully dark pixels among the inked ones.
    int inked = 0, solid = 0;
    for (int y = 0; y < dense.height(); ++y)
        for (int x = 0; x < dense.width(); ++x) {
            const int grey = qGray(dense.pixel(x, y));
            inked += grey < 200 ? 1 : 0;
            solid += grey < 60 ? 1 : 0;
        }
    EXPECT_GT(solid * 3, inked) << "blurred: looks enlarged from a bitmap";
}

}  // namespace
}  // namespace magcirc
