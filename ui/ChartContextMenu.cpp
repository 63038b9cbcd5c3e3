// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartContextMenu.h"

#include <QMenu>

#include "chart/TChart.h"
#include "ui/ErrorReport.h"
#include "ui/ModalDialogs.h"

void AttachChartContextMenu(QWidget& window, TChart& chart)
{
    const auto open = [&window, &chart](QPoint at) {
        Guarded([&] {
            // Built at each request, so actions added or disabled since are as they are now.
            QMenu menu(&window);
            menu.addActions(window.actions());
            if (!menu.isEmpty())
                Dialogs().ShowMenu(menu, chart.mapToGlobal(at));
        });
    };
    QObject::connect(chart.MouseZoomer(), &ChartZoomer::RightClicked, &window, open);
    QObject::connect(chart.KeyboardHelper(), &ChartKeyboard::MenuRequested, &window, open);
}
