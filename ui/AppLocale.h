// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's decimal separator, read once from the system locale and handed
// to the calculation as a plain char: every number the windows print or parse
// goes through core's number text with this separator.
#include <QString>
#include <string>
#include <string_view>

char DecimalSeparator();

// The program's built-in field texts are written with a comma; this puts the
// user's separator in its place so that the defaults parse under any locale.
QString WithUserSeparator(const QString& builtInText);

// Qt strings to and from the UTF-8 text the calculation works with.
inline std::string ToStd(const QString& text)
{
    return text.toStdString();
}
inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
