// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Formats an axis value with the pattern "#,##0.###": thousands grouped with
// groupSeparator, at most three decimals after decimalSeparator, trailing
// zeros dropped.
QString FormatChartValue(double value, const QString& groupSeparator, const QString& decimalSeparator);
