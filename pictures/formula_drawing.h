// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formula of the summed characteristic, shown by picture Image2:
//     ΣФ(U_M) = K_1Ф_1(U_M) + K_2Ф_2(U_M) + K_3Ф_3(U_M)
// drawn as text at run time, at the resolution of whatever it is drawn on, so
// it stays sharp at any scale.
#include <QtGui/qrgb.h>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace magcirc {

inline constexpr QSize kFormulaSize{425, 33};
inline constexpr QRgb kFormulaInk = qRgb(35, 40, 43);

// Paints the formula on one line from the left edge of rect, scaled uniformly
// from its natural 425 x 33 so that it fits rect, and centred vertically.
// Leaves the painter's state as it found it; paints no background.
void PaintFormula(QPainter& painter, const QRectF& rect);

// The formula on white at its natural size of 425 x 33 logical pixels, with
// devicePixelRatio physical pixels per logical one (2 on a 200 % screen).
QImage RenderFormula(qreal devicePixelRatio = 1.0);

}  // namespace magcirc
