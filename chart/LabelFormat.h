// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The decimals the label pattern "#,##0.###" shows at most.
inline constexpr int kLabelDecimals = 3;

// Formats an axis value with the pattern "#,##0.###" widened to `decimals`
// (never fewer than three): thousands grouped with groupSeparator, at most
// that many decimals after decimalSeparator, trailing zeros dropped; at most
// the fifteen digits of the program's number text, which writes values from
// 1E15 on and below 1E-4 in its scientific form.
QString FormatChartValue(double value, int decimals, const QString& groupSeparator, const QString& decimalSeparator);
inline QString FormatChartValue(double value, const QString& groupSeparator, const QString& decimalSeparator)
{
    return FormatChartValue(value, kLabelDecimals, groupSeparator, decimalSeparator);
}

// The decimals that tell apart values `step` apart: three, or more where
// the step is finer than the pattern shows.
int DecimalsForStep(double step);
