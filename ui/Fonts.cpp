// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace {

// Liberation has the metrics of the fonts the layouts were drawn with; DejaVu
// is what every Linux desktop has. Greek letters come from Unicode code
// points, so "Symbol" needs no symbol font.
struct StandIn {
    const char* requested;
    bool serif;
};
constexpr StandIn kStandIns[] = {
    {"MS Sans Serif", false},
    {"Arial", false},
    {"Symbol", false},
    {"Times New Roman", true},
};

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
        static const QString sans = FirstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        static const QString serif =
            FirstInstalled({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        const QString& installed = standIn.serif ? serif : sans;
        return installed.isEmpty() ? requested : installed;
    }
    return requested;
}

// Sees every font change of every widget, before the widget itself does, so
// the widget lays out its text in the installed family from the start.
class FontResolver final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QFont resolved = WithInstalledFamilies(widget->font());
            if (resolved.families() != widget->font().families())
                widget->setFont(resolved);
        }
        return false;
    }
};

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
    if (families == font.families())
        return font;
    QFont resolved(font);
    resolved.setFamilies(families);
    return resolved;
}

void InstallFontResolution()
{
    static QPointer<FontResolver> installed;
    if (installed || qApp == nullptr)
        return;
    installed = new FontResolver(qApp);
    qApp->installEventFilter(installed);
    // Fonts made in code rather than taken from a widget (rich text naming a
    // family, say) find the same stand-ins.
    for (const StandIn& standIn : kStandIns) {
        const QString requested = QLatin1String(standIn.requested);
        const QString installedFamily = InstalledFamily(requested);
        if (installedFamily != requested)
            QFont::insertSubstitution(requested, installedFamily);
    }
}
