// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/font_families.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

namespace {

// Liberation has the metrics of the fonts the layouts were drawn with; DejaVu
// is what every Linux desktop has. Greek letters come from Unicode code
// points, so "Symbol" needs no symbol font.
struct StandIn {
    // Matched against requested families case-insensitively.
    const char* requested;
    bool serif;
};
constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", false},
    {"Arial", false},
    {"Symbol", false},
    {"Times New Roman", true},
};

// The first candidate in list order wins, returned in the list's spelling; the result is empty
// when none is installed.
QString FirstInstalled(const QStringList& candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : candidates)
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    return QString();
}

QString StandInFor(const QString& requested)
{
    for (const StandIn& standIn : kStandIns) {
        if (requested.compare(QLatin1String(standIn.requested), Qt::CaseInsensitive) != 0)
            continue;
        // These are static locals, so the font database is queried once, at the first match, and
        // the result is reused for every later family.
        static const QString sans = FirstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        static const QString serif =
            FirstInstalled({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        const QString& installed = standIn.serif ? serif : sans;
        return installed.isEmpty() ? requested : installed;
    }
    return requested;
}

}  // namespace

QString InstalledFamily(const QString& requested)
{
    static QHash<QString, QString> chosen;
    auto found = chosen.constFind(requested);
    if (found == chosen.constEnd())
        found = chosen.insert(requested, StandInFor(requested));
    return *found;
}

QFont WithInstalledFamilies(const QFont& font)
{
    QStringList families;
    for (const QString& family : font.families()) {
        const QString installed = InstalledFamily(family);
        if (!families.contains(installed, Qt::CaseInsensitive))
            families << installed;
    }
    // When nothing changed, the font is returned as given.
    if (families == font.families())
        return font;
    QFont resolved(font);
    resolved.setFamilies(families);
    return resolved;
}

QStringList DesignedFamilies()
{
    QStringList families;
    // The families are listed in table order.
    for (const StandIn& standIn : kStandIns)
        families << QLatin1String(standIn.requested);
    return families;
}
