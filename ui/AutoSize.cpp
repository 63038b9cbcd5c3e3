// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AutoSize.h"

#include <QLabel>

void FitLabelsToText(QWidget* window)
{
    // A label only grows: any width or height already larger than its size hint is kept.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QSize fit = label->sizeHint();
        label->resize(std::max(label->width(), fit.width()), std::max(label->height(), fit.height()));
    }
}
