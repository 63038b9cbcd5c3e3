// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <cstdint>

// Colours of the chart. A window layout stores a colour as one number,
// blue * 65536 + green * 256 + red; ColorFromPacked turns it into a QColor.

QColor ColorFromPacked(std::uint32_t packed);

inline const QColor clBlack{0, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGray{128, 128, 128};

// The "default colour" of a point or of a marker pen/brush: an invalid QColor.
// It stands for the series colour at drawing time.
inline const QColor clDefault{};

inline bool IsDefaultColor(const QColor& c)
{
    return !c.isValid();
}
