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

void InstallFontResolution()
{
    static QPointer<FontResolver> installed;
    if (installed || qApp == nullptr)
        return;
    installed = new FontResolver(qApp);
    qApp->installEventFilter(installed);
    // Fonts made in code rather than taken from a widget (rich text naming a
    // family, say) find the same stand-ins.
    for (const QString& requested : DesignedFamilies()) {
        const QString installedFamily = InstalledFamily(requested);
        if (installedFamily != requested)
            QFont::insertSubstitution(requested, installedFamily);
    }
}
