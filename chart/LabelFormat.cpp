// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/LabelFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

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

// Values this large have no meaningful decimals and would make labels
// dozens of digits wide: print them as mantissa and exponent.
QString Scientific(double value, const QString& decimalSeparator)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 3);
    std::string s(buf, result.ptr);
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::stoi(s.substr(e + 1));
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    QString out;
    for (char c : mantissa)
        out += c == '.' ? decimalSeparator : QString(QLatin1Char(c));
    out += QLatin1Char('E');
    out += QString::fromStdString(std::to_string(exponent));
    return out;
}

}  // namespace

QString FormatChartValue(double value, const QString& groupSeparator, const QString& decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (std::fabs(value) >= 1e15)
        return Scientific(value, decimalSeparator);

    // to_chars ignores the C locale, which a Qt program sets from the user's.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 3);
    const std::string s(buf, result.ptr);
    const std::size_t point = s.find('.');
    const std::string whole = s.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    QString out = Grouped(whole, groupSeparator);
    if (!fraction.empty())
        out += decimalSeparator + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    // A value that rounds to zero prints without a sign.
    if (value < 0 && (whole != "0" || !fraction.empty()))
        out.prepend(QLatin1Char('-'));
    return out;
}
