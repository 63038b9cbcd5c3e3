// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SolutionWindow.h"

#include <QFont>
#include <QScrollBar>

#include "ui/AppLocale.h"
#include "ui/CloseOnEscape.h"

SolutionWindow::SolutionWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    // The tables of the solution stand in columns only in a fixed pitch.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setPointSize(10);
    Text->setFont(fixed);
    CloseOnEscape(this);
}

void SolutionWindow::ShowSolution(const std::string& text)
{
    const int scrolled = Text->verticalScrollBar()->value();
    Text->setPlainText(ToQString(text));
    // A rebuild while the student reads keeps the place in the text.
    Text->verticalScrollBar()->setValue(scrolled);
}
