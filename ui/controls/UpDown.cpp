// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "core/error.h"
#include "core/number_text.h"
#include "ui/AppLocale.h"

UpDown::UpDown(QWidget* parent) : QWidget(parent), Up(new QToolButton(this)), Down(new QToolButton(this))
{
    // Like the platform's spinners, the arrows never take the focus: a click
    // leaves it where it was.
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : {Up, Down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setIconSize(QSize(7, 4));
    }
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    connect(Up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(Down, &QToolButton::clicked, this, [this] { StepDown(); });
}

void UpDown::Attach(QLineEdit* edit)
{
    if (Edit)
        Edit->removeEventFilter(this);
    Edit = edit;
    if (Edit)
        Edit->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    if (watched == Edit && event->type() == QEvent::Wheel) {
        Turn(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::wheelEvent(QWheelEvent* event)
{
    Turn(event);
}

void UpDown::Turn(QWheelEvent* event)
{
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    PendingWheel += event->angleDelta().y();
    const int steps = PendingWheel / kNotch;
    PendingWheel -= steps * kNotch;
    if (steps != 0)
        Step(steps);
    event->accept();
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int upper = height() / 2;
    Up->setGeometry(0, 0, width(), upper);
    Down->setGeometry(0, upper, width(), height() - upper);
}

void UpDown::Step(int delta)
{
    int start = Pos;
    if (Edit) {
        try {
            start = magcirc::ParseInteger(ToStd(Edit->text()));
        } catch (const magcirc::Error&) {
            // Not a number: the spinner goes on from its own position.
        }
    }
    start = std::clamp(start, Min, Max);
    Pos = std::clamp(start + delta, Min, Max);
    if (Edit)
        Edit->setText(ToQString(magcirc::FormatGeneral(Pos, DecimalSeparator())));
}
