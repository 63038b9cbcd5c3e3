// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AppLocale.h"

#include <QLocale>

char DecimalSeparator()
{
    static const char separator = [] {
        const QString point = QLocale::system().decimalPoint();
        // A separator outside ASCII cannot be typed into the fields as one
        // char; such locales fall back to the point.
        if (point.size() == 1 && point.at(0).unicode() < 0x80)
            return static_cast<char>(point.at(0).unicode());
        return '.';
    }();
    return separator;
}

QString WithUserSeparator(const QString& builtInText)
{
    QString text = builtInText;
    text.replace(QLatin1Char(','), QLatin1Char(DecimalSeparator()));
    return text;
}
