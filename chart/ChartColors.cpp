// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartColors.h"

QColor ColorFromPacked(std::uint32_t packed)
{
    // Red is the lowest byte, green the next and blue the third; any higher bits are dropped.
    return QColor(static_cast<int>(packed & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
                  static_cast<int>((packed >> 16) & 0xFFu));
}
