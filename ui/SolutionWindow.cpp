// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SolutionWindow.h"

#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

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

void SolutionWindow::FitToTextOnce()
{
    if (Fitted || Text->document()->isEmpty())
        return;
    Fitted = true;
    ensurePolished();
    const QFontMetrics metrics(Text->font(), Text->viewport());
    int widest = 0;
    const QStringList lines = Text->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Around the text: the document's margins, the text field's frame, room
    // for a scroll bar, the layout's margins, and a few characters and two
    // lines to spare for the longer numbers of a later build.
    const QMargins around = layout()->contentsMargins();
    const int frame = 2 * static_cast<int>(Text->document()->documentMargin()) + 2 * Text->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Text);
    const QSize wanted(
        widest + 4 * metrics.averageCharWidth() + frame + around.left() + around.right(),
        static_cast<int>(lines.size() + 2) * metrics.lineSpacing() + frame + around.top() + around.bottom());
    const QRect screen = this->screen()->availableGeometry();
    resize(std::min(wanted.width(), screen.width() * 9 / 10), std::min(wanted.height(), screen.height() * 9 / 10));
}
