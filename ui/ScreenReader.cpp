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

namespace {

// Qt names a combo box on Linux by its current text and leaves the field's
// name to the label relation; the three direction boxes would all be called
// "Вниз" and the colour pickers "clGreen". Ours are named by what they
// choose, and their text is their value.
// Like Qt's own combo box interface, it opens the list on request and has
// the list among its children, where the screen reader finds the items.
class NamedComboBox final : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Box()->currentText();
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
    return nullptr;
}

// One branch's fields, the labels that name them and its pictures.
struct BranchWidgets {
    QLabel* GapLabel;
    FlatEdit* Gap;
    QLabel* LengthLabel;
    FlatEdit* Length;
    QLabel* SectionLabel;
    FlatEdit* Section;
    QLabel* MmfLabel;
    FlatEdit* Mmf;
    QLabel* DirectionLabel;
    EditableCombo* Direction;
    QLabel* WeightLabel;
    FlatEdit* Weight;
    UpDown* WeightSpinner;
    ColorPicker* Colour;
    PictureBox* PlainLeg;
    PictureBox* GappedLeg;
    PictureBox* Coil;
    PictureBox* CurrentRight;
    PictureBox* CurrentLeft;
    PictureBox* MmfUp;
    PictureBox* MmfDown;
    PictureBox* FluxDown;
    PictureBox* FluxUp;
};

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

void DescribeBranch(const BranchWidgets& w, int k)
{
    w.GapLabel->setBuddy(w.Gap);
    w.LengthLabel->setBuddy(w.Length);
    w.SectionLabel->setBuddy(w.Section);
    w.MmfLabel->setBuddy(w.Mmf);
    w.DirectionLabel->setBuddy(w.Direction);
    w.WeightLabel->setBuddy(w.Weight);

    Describe(w.Gap, ForBranch("Воздушный зазор δL%1, мм", k));
    Describe(w.Length, ForBranch("Длина L%1, м", k));
    Describe(w.Section, ForBranch("Сечение S%1, см²", k));
    Describe(w.Mmf, ForBranch("МДС F%1, А", k));
    Describe(w.Direction, ForBranch("Направление потока Ф%1", k));
    // The typing goes to the box's line edit, which has the focus then.
    Describe(w.Direction->lineEdit(), ForBranch("Направление потока Ф%1", k));
    Describe(w.Weight, ForBranch("Коэффициент K%1", k));
    Describe(w.WeightSpinner, ForBranch("Шаг коэффициента K%1", k));
    Describe(w.Colour, ForBranch("Цвет графика Ф%1(Um)", k));

    Describe(w.PlainLeg, ForBranch("Стержень %1 без зазора", k),
             ForBranch("Участок стержня ветви %1 без воздушного зазора: края стержня и средняя линия", k));
    Describe(w.GappedLeg, ForBranch("Воздушный зазор δL%1", k),
             ForBranch("Участок стержня ветви %1, разрезанный воздушным зазором", k));
    Describe(w.Coil, ForBranch("Катушка ветви %1", k),
             ForBranch("Катушка из трёх витков на стержне ветви %1: ток I%1, МДС F%1, число витков w%1", k));
    Describe(w.CurrentRight, ForBranch("Ток I%1 к катушке", k),
             ForBranch("Стрелка тока I%1 вправо по верхнему выводу, к катушке %1: F%1 больше нуля", k));
    Describe(w.CurrentLeft, ForBranch("Ток I%1 от катушки", k),
             ForBranch("Стрелка тока I%1 влево по верхнему выводу, от катушки %1: F%1 меньше нуля", k));
    Describe(w.MmfUp, ForBranch("МДС F%1 вверх", k),
             ForBranch("Стрелка МДС F%1 у катушки %1, направленная вверх: F%1 больше нуля", k));
    Describe(w.MmfDown, ForBranch("МДС F%1 вниз", k),
             ForBranch("Стрелка МДС F%1 у катушки %1, направленная вниз: F%1 меньше нуля", k));
    Describe(w.FluxDown, ForBranch("Поток Ф%1 вниз", k),
             ForBranch("Стрелка потока Ф%1 на средней линии стержня %1, направленная вниз", k));
    Describe(w.FluxUp, ForBranch("Поток Ф%1 вверх", k),
             ForBranch("Стрелка потока Ф%1 на средней линии стержня %1, направленная вверх", k));
}

}  // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(ProgramAccessibleInterfaces);
}

void DescribeMainWindow(TForm1& f)
{
    const std::array<BranchWidgets, 3> branches{{
        {f.Label_dL1,   f.Edit4,     f.Label_L1, f.Edit_L1, f.Label_S1, f.Edit_S1,   f.Label_F1, f.Edit_F1,
         f.Label_Flux1, f.ComboBox1, f.Label_K1, f.Edit1,   f.UpDown2,  f.ColorBox1, f.Image4,   f.Image5,
         f.Image3,      f.Image18,   f.Image19,  f.Image20, f.Image21,  f.Image12,   f.Image13},
        {f.Label_dL2,   f.Edit5,     f.Label_L2, f.Edit_L2, f.Label_S2, f.Edit_S2,   f.Label_F2, f.Edit_F2,
         f.Label_Flux2, f.ComboBox2, f.Label_K2, f.Edit2,   f.UpDown3,  f.ColorBox2, f.Image6,   f.Image7,
         f.Image11,     f.Image22,   f.Image23,  f.Image24, f.Image25,  f.Image14,   f.Image15},
        {f.Label_dL3,   f.Edit6,     f.Label_L3, f.Edit_L3, f.Label_S3, f.Edit_S3,   f.Label_F3, f.Edit_F3,
         f.Label_Flux3, f.ComboBox3, f.Label_K3, f.Edit3,   f.UpDown4,  f.ColorBox3, f.Image8,   f.Image9,
         f.Image10,     f.Image26,   f.Image27,  f.Image28, f.Image29,  f.Image16,   f.Image17},
    }};
    for (int k = 1; k <= 3; ++k)
        DescribeBranch(branches[std::size_t(k - 1)], k);

    f.Label40->setBuddy(f.Edit7);
    f.Label42->setBuddy(f.StringGrid1);
    Describe(f.Edit7, QStringLiteral("Число точек кривой"));
    Describe(f.UpDown1, QStringLiteral("Шаг числа точек кривой"));
    Describe(f.StringGrid1, QStringLiteral("Кривая намагничивания: H, А/м и B, Тл"),
             QStringLiteral("Строка H — напряжённость поля, строка B — индукция; столбец 1 — начало координат, "
                            "столбцы со второго — точки кривой"));
    Describe(f.Memo1, QStringLiteral("Журнал расчёта"));
    Describe(f.ColorBox4, QStringLiteral("Цвет графика ΣФ(Um)"));

    Describe(f.Image1, QStringLiteral("Магнитопровод"),
             QStringLiteral("Магнитопровод с двумя окнами: три стержня, ветви 1, 2 и 3, между верхним узлом d и "
                            "нижним узлом k; средние линии L1, L2, L3 и потоки Ф1, Ф2, Ф3"));
    Describe(f.Image2, QStringLiteral("Формула суммарной характеристики"),
             QStringLiteral("ΣФ(Uм) = K1·Ф1(Uм) + K2·Ф2(Uм) + K3·Ф3(Uм)"));
}

void DescribeCharacteristicsChart(TForm2& window)
{
    Describe(window.Chart1, QStringLiteral("Графики вебер-амперных характеристик"),
             QStringLiteral("Характеристики ветвей Ф1(Um), Ф2(Um), Ф3(Um) и их взвешенная сумма ΣФ(Um): поток в "
                            "Тл·см² в зависимости от магнитного напряжения Um в А; две линии отмечают оси координат"));
}

void DescribeCurveChart(TForm4& window)
{
    Describe(window.Chart1, QStringLiteral("График кривой намагничивания стали"),
             QStringLiteral("Индукция B в Тл в зависимости от напряжённости поля H в А/м: начало координат и точки "
                            "кривой из таблицы"));
}
