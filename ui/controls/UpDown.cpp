// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/UpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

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
    Up->setAccessibleName(QStringLiteral("Увеличить на 1"));
    Down->setAccessibleName(QStringLiteral("Уменьшить на 1"));
    connect(Up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(Down, &QToolButton::clicked, this, [this] { StepDown(); });
}

void UpDown::Attach(QLineEdit* edit)
{
    if (Edit)
        Edit->removeEventFilter(this);
    Edit = edit;
    if (Edit) {
        Edit->installEventFilter(this);
        // Whatever changes the number, typing or a step, changes the value.
        connect(Edit, &QLineEdit::textChanged, this, [this] {
            QAccessibleValueChangeEvent event(this, Value());
            QAccessible::updateAccessibility(&event);
        });
    }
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

namespace {

// The edit's number as the point count's and the weights' readers take it:
// a decimal with the user's separator, or a whole number in any of the
// integer forms ($1A included); nothing when it is neither.
std::optional<double> TypedValue(const QString& text)
{
    const std::string typed = ToStd(text);
    try {
        return magcirc::ParseFloat(typed, DecimalSeparator());
    } catch (const magcirc::Error&) {
    }
    try {
        return magcirc::ParseInteger(typed);
    } catch (const magcirc::Error&) {
    }
    return std::nullopt;
}

}  // namespace

double UpDown::Value() const
{
    return Edit ? TypedValue(Edit->text()).value_or(Pos) : Pos;
}

void UpDown::Step(int delta)
{
    // The typed number is where the user is, whatever the arrows did before;
    // a fraction lies between two positions, and a step goes to the next one
    // in its direction.
    const double start = std::clamp(Value(), double(Min), double(Max));
    const double whole = delta > 0 ? std::floor(start) : std::ceil(start);
    Pos = std::clamp(int(whole) + delta, Min, Max);
    if (Edit)
        Edit->setText(ToQString(magcirc::FormatGeneral(Pos, DecimalSeparator())));
}

namespace {

class SpinnerInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinnerInterface(UpDown* spinner) : QAccessibleWidget(spinner, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && Spinner()->Buddy() != nullptr)
            return Spinner()->Buddy()->text();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Spinner()->Value(); }
    // A value set from outside is written into the edit as a step writes it.
    void setCurrentValue(const QVariant& value) override
    {
        if (QLineEdit* edit = Spinner()->Buddy()) {
            const int position = std::clamp(value.toInt(), Spinner()->Minimum(), Spinner()->Maximum());
            edit->setText(ToQString(magcirc::FormatGeneral(position, DecimalSeparator())));
        }
    }
    QVariant maximumValue() const override { return Spinner()->Maximum(); }
    QVariant minimumValue() const override { return Spinner()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    UpDown* Spinner() const { return static_cast<UpDown*>(widget()); }
};

}  // namespace

QAccessibleInterface* UpDownAccessibleInterface(QObject* object)
{
    return new SpinnerInterface(static_cast<UpDown*>(object));
}
