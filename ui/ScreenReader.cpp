// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <array>

#include "chart/TChart.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/controls/CurveGrid.h"

namespace {

// Qt names a combo box on Linux by its current text and leaves the field's
// name to the label relation; the three direction boxes would all be called
// "Вниз" and the colour pickers "clGreen". Ours are named by what they
// choose, and their current item is their value (a colour by its name).
// Like Qt's own combo box interface, it opens the list on request and has
// the list among its children, where the screen reader finds the items.
class NamedComboBox final : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            // A colour by its name, a direction as shown.
            const QString spoken = Box()->currentData(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? Box()->currentText() : spoken;
        }
        if (kind == QAccessible::Name && !Box()->accessibleName().isEmpty())
            return Box()->accessibleName();
        return QAccessibleWidget::text(kind);
    }

    // The list lives in a popup window of its own, which the widget's
    // children leave out; it comes after them.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(Box()->view());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child != nullptr && child->object() == Box()->view())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name != showMenuAction() && name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ProgramAccessibleInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String(EditableCombo::staticMetaObject.className()) ||
        className == QLatin1String(ColorPicker::staticMetaObject.className()))
        return new NamedComboBox(static_cast<QComboBox*>(object));
    // Plain widgets all, which Qt would expose as anonymous fillers.
    if (className == QLatin1String(TForm2::staticMetaObject.className()) ||
        className == QLatin1String(TForm4::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(TChart::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    if (className == QLatin1String(UpDown::staticMetaObject.className()))
        return UpDownAccessibleInterface(object);
    // The grid's cell editors, whatever line edit the delegate made, asked
    // for by the editor's own class name before Qt's factory takes it as a
    // line edit.
    if (className == QLatin1String(object->metaObject()->className()))
        return CurveGridEditorAccessibleInterface(object);
    return nullptr;
}

// The pattern with the branch number in place of %1 (every %1 of it).
QString ForBranch(const char* pattern, int branch)
{
    return QString::fromUtf8(pattern).arg(branch);
}

void Describe(QWidget* widget, const QString& name, const QString& description = QString())
{
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

void DescribeBranch(const TForm1::BranchWidgets& w, int k)
{
    w.GapLabel->setBuddy(w.GapEdit);
    w.LengthLabel->setBuddy(w.LengthEdit);
    w.SectionLabel->setBuddy(w.SectionEdit);
    w.MmfLabel->setBuddy(w.MmfEdit);
    w.DirectionLabel->setBuddy(w.Direction);
    w.WeightLabel->setBuddy(w.WeightEdit);

    Describe(w.GapEdit, ForBranch("Воздушный зазор δL%1, мм", k));
    Describe(w.LengthEdit, ForBranch("Длина L%1, м", k));
    Describe(w.SectionEdit, ForBranch("Сечение S%1, см²", k));
    Describe(w.MmfEdit, ForBranch("МДС F%1, А", k));
    Describe(w.Direction, ForBranch("Направление потока Φ%1", k));
    // The typing goes to the box's line edit, which has the focus then.
    Describe(w.Direction->lineEdit(), ForBranch("Направление потока Φ%1", k));
    Describe(w.WeightEdit, ForBranch("Коэффициент K%1", k));
    Describe(w.WeightSpinner, ForBranch("Шаг коэффициента K%1", k));
    Describe(w.Colour, ForBranch("Цвет графика Φ%1(Um)", k));
}

}  // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(ProgramAccessibleInterfaces);
}

void DescribeMainWindow(TForm1& f)
{
    for (std::size_t i = 0; i < f.Branches.size(); ++i)
        DescribeBranch(f.Branches[i], int(i) + 1);

    f.Label40->setBuddy(f.Edit7);
    f.Label42->setBuddy(f.StringGrid1);
    Describe(f.Edit7, QStringLiteral("Число точек кривой"));
    Describe(f.UpDown1, QStringLiteral("Шаг числа точек кривой"));
    Describe(f.StringGrid1, QStringLiteral("Кривая намагничивания: H, А/м и B, Тл"),
             QStringLiteral("Строка H — напряжённость поля, строка B — индукция; столбец 1 — начало координат, "
                            "столбцы со второго — точки кривой"));
    Describe(f.Memo1, QStringLiteral("Журнал расчёта"));
    Describe(f.ColorBox4, QStringLiteral("Цвет графика ΣΦ(Um)"));

    // The description says what the schematic shows now; the rules of the
    // schematic keep it so.
    Describe(f.Schematic, QStringLiteral("Схема магнитной цепи"));
    Describe(f.Image2, QStringLiteral("Формула суммарной характеристики"),
             QStringLiteral("ΣΦ(Uм) = K1·Φ1(Uм) + K2·Φ2(Uм) + K3·Φ3(Uм)"));
}

void DescribeCharacteristicsChart(TForm2& window)
{
    Describe(window.Chart1, QStringLiteral("Графики вебер-амперных характеристик"),
             QStringLiteral("Характеристики ветвей Φ1(Um), Φ2(Um), Φ3(Um) и их взвешенная сумма ΣΦ(Um): поток в "
                            "Тл·см² в зависимости от магнитного напряжения Um в А; две линии отмечают оси координат"));
}

void DescribeCurveChart(TForm4& window)
{
    Describe(window.Chart1, QStringLiteral("График кривой намагничивания стали"),
             QStringLiteral("Индукция B в Тл в зависимости от напряжённости поля H в А/м: начало координат и точки "
                            "кривой из таблицы"));
}
