// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/LabelFormat.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The program's number text keeps fifteen significant digits.
constexpr int MostDigits = 15;
constexpr int MostDecimals = 340;  // below the smallest double

QString Grouped(const std::string& digits, const QString& groupSeparator)
{
    QString out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += groupSeparator;
        out += QLatin1Char(digits[i]);
    }
    return out;
}

}  // namespace

QString FormatChartValue(double value, int decimals, const QString& groupSeparator, const QString& decimalSeparator)
{
    if (!std::isfinite(value))
        return QString::fromStdString(magcirc::FormatGeneral(value, '.'));
    decimals = std::clamp(decimals, kLabelDecimals, MostDecimals);
    // A value that rounds to zero prints as zero, without a sign; the unit
    // of the last decimals asked for may itself be below the smallest double.
    const double unit = std::pow(10.0, -decimals);
    if (value == 0 || std::fabs(value) < unit / 2)
        return QStringLiteral("0");
    // Significant digits up to the last decimal shown; one where the value
    // rounds up to the last decimal's unit.
    const int whole = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const int digits = std::clamp(whole + decimals, 1, MostDigits);
    const double rounded = whole + decimals < 1 ? std::copysign(unit, value) : value;
    const std::string text = magcirc::FormatSignificant(rounded, digits, '.');
    if (text.find('E') != std::string::npos) {
        QString out = QString::fromStdString(text);
        out.replace(QLatin1Char('.'), decimalSeparator);
        return out;
    }
    const bool negative = text.front() == '-';
    const std::size_t point = text.find('.');
    const std::string integer =
        text.substr(negative ? 1 : 0, point == std::string::npos ? std::string::npos : point - (negative ? 1 : 0));
    QString out = Grouped(integer, groupSeparator);
    if (point != std::string::npos)
        out += decimalSeparator + QString::fromStdString(text.substr(point + 1));
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

int DecimalsForStep(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return kLabelDecimals;
    // The first count of decimals at which the step is a whole number of
    // the last decimal's units, within the step's own rounding.
    int decimals = kLabelDecimals;
    while (decimals < MostDecimals) {
        const double units = step * std::pow(10.0, decimals);
        if (units >= 1 && std::fabs(units - std::round(units)) <= units * 1e-9)
            break;
        ++decimals;
    }
    return decimals;
}
