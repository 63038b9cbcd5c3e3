// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the windows: every field named with its
// unit, the labels tied to the fields they name, the pictures and the charts
// described.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTest>

#include "chart/TChart.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void everyFocusableObjectHasAName();
    void fieldsAreNamedWithTheirUnits();
    void labelsNameTheirFields();
    void picturesAndChartsAreDescribed();
    void choiceBoxesOpenTheirListOnRequest();
};

namespace {

struct Found {
    QString Path;  // the roles and names from the window down, for messages
    QAccessibleInterface* Interface;
};

// Every object of the tree below the interface that is shown and can take
// the focus.
void CollectFocusable(QAccessibleInterface* node, const QString& path, std::vector<Found>& found)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        const QString here =
            path + QStringLiteral(" / %1 '%2'").arg(int(child->role())).arg(child->text(QAccessible::Name));
        if (child->state().focusable)
            found.push_back({here, child});
        CollectFocusable(child, here, found);
    }
}

QString BranchName(const char* pattern, int branch)
{
    return QString::fromUtf8(pattern).arg(branch);
}

}  // namespace

// Walks the main window's accessibility tree as a screen reader does: no
// object that takes the focus goes without a name, and no two of the
// window's fields share one, so each can be told from the others by ear.
void ScreenReaderTest::everyFocusableObjectHasAName()
{
    ProgramRun run;
    run.ShowMainWindow();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
    QVERIFY(window != nullptr);
    std::vector<Found> focusable;
    CollectFocusable(window, QStringLiteral("Form1"), focusable);
    QVERIFY(focusable.size() > 30);

    QHash<QString, QString> fieldByName;
    for (const Found& item : focusable) {
        const QString name = item.Interface->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(item.Path));
        // The grid's cells are named by their contents, which may repeat;
        // the fields themselves are widgets. A direction box's line edit,
        // which has the focus while the user types, is part of that field.
        const auto* widget = qobject_cast<QWidget*>(item.Interface->object());
        const auto* box = widget ? qobject_cast<const QComboBox*>(widget->parentWidget()) : nullptr;
        if (widget == nullptr || (box != nullptr && box->lineEdit() == widget))
            continue;
        QVERIFY2(!fieldByName.contains(name),
                 qPrintable(QStringLiteral("%1 and %2").arg(fieldByName.value(name), item.Path)));
        fieldByName.insert(name, item.Path);
    }
}

void ScreenReaderTest::fieldsAreNamedWithTheirUnits()
{
    ProgramRun run;
    std::vector<std::pair<QWidget*, QString>> expected{
        {Form1->Edit7, "Число точек кривой"},
        {Form1->StringGrid1, "Кривая намагничивания: H, А/м и B, Тл"},
        {Form1->Memo1, "Журнал расчёта"},
    };
    const std::array<QWidget*, 3> gaps{Form1->Edit4, Form1->Edit5, Form1->Edit6};
    const std::array<QWidget*, 3> lengths{Form1->Edit_L1, Form1->Edit_L2, Form1->Edit_L3};
    const std::array<QWidget*, 3> sections{Form1->Edit_S1, Form1->Edit_S2, Form1->Edit_S3};
    const std::array<QWidget*, 3> mmfs{Form1->Edit_F1, Form1->Edit_F2, Form1->Edit_F3};
    const std::array<QWidget*, 3> directions{Form1->ComboBox1, Form1->ComboBox2, Form1->ComboBox3};
    const std::array<QWidget*, 3> weights{Form1->Edit1, Form1->Edit2, Form1->Edit3};
    for (int k = 1; k <= 3; ++k) {
        const std::size_t i = std::size_t(k - 1);
        expected.emplace_back(gaps[i], BranchName("Воздушный зазор δL%1, мм", k));
        expected.emplace_back(lengths[i], BranchName("Длина L%1, м", k));
        expected.emplace_back(sections[i], BranchName("Сечение S%1, см²", k));
        expected.emplace_back(mmfs[i], BranchName("МДС F%1, А", k));
        expected.emplace_back(directions[i], BranchName("Направление потока Ф%1", k));
        expected.emplace_back(weights[i], BranchName("Коэффициент K%1", k));
    }
    for (const auto& [widget, name] : expected) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(field->text(QAccessible::Name), name);
    }
}

// A label that names a field is tied to it, so a screen reader reading the
// field also knows its label.
void ScreenReaderTest::labelsNameTheirFields()
{
    ProgramRun run;
    const std::vector<std::pair<QLabel*, QWidget*>> buddies{
        {Form1->Label_dL1, Form1->Edit4},       {Form1->Label_dL2, Form1->Edit5},
        {Form1->Label_dL3, Form1->Edit6},       {Form1->Label_L1, Form1->Edit_L1},
        {Form1->Label_L2, Form1->Edit_L2},      {Form1->Label_L3, Form1->Edit_L3},
        {Form1->Label_S1, Form1->Edit_S1},      {Form1->Label_S2, Form1->Edit_S2},
        {Form1->Label_S3, Form1->Edit_S3},      {Form1->Label_F1, Form1->Edit_F1},
        {Form1->Label_F2, Form1->Edit_F2},      {Form1->Label_F3, Form1->Edit_F3},
        {Form1->Label_Flux1, Form1->ComboBox1}, {Form1->Label_Flux2, Form1->ComboBox2},
        {Form1->Label_Flux3, Form1->ComboBox3}, {Form1->Label_K1, Form1->Edit1},
        {Form1->Label_K2, Form1->Edit2},        {Form1->Label_K3, Form1->Edit3},
        {Form1->Label40, Form1->Edit7},         {Form1->Label42, Form1->StringGrid1},
    };
    for (const auto& [label, field] : buddies) {
        QCOMPARE(label->buddy(), field);
        // The table's interface reports no relations; its name says it all.
        if (field == Form1->StringGrid1)
            continue;
        QAccessibleInterface* fieldInterface = QAccessible::queryAccessibleInterface(field);
        bool labelled = false;
        for (const auto& [other, relation] : fieldInterface->relations(QAccessible::Label))
            labelled = labelled || other->object() == label;
        QVERIFY2(labelled, qPrintable(label->objectName()));
    }
}

void ScreenReaderTest::picturesAndChartsAreDescribed()
{
    ProgramRun run;
    QList<PictureBox*> pictures = Form1->GroupBox6->findChildren<PictureBox*>();
    pictures << Form1->Image2;
    QCOMPARE(pictures.size(), 29);
    QSet<QString> names;
    for (const PictureBox* picture : pictures) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(const_cast<PictureBox*>(picture));
        QVERIFY2(!shown->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
        QVERIFY2(!shown->text(QAccessible::Description).isEmpty(), qPrintable(picture->objectName()));
        names.insert(shown->text(QAccessible::Name));
    }
    // Each picture says which of them it is.
    QCOMPARE(names.size(), 29);
    QVERIFY(Form1->Image13->accessibleDescription().contains(QStringLiteral("вверх")));
    QVERIFY(Form1->Image12->accessibleDescription().contains(QStringLiteral("вниз")));
    QVERIFY(Form1->Image10->accessibleName().contains(QLatin1Char('3')));

    for (QWidget* chart : {static_cast<QWidget*>(Form2->Chart1), static_cast<QWidget*>(Form4->Chart1)}) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(chart);
        QVERIFY(!shown->text(QAccessible::Name).isEmpty());
        QVERIFY(!shown->text(QAccessible::Description).isEmpty());
    }
    QVERIFY(Form2->Chart1->accessibleName() != Form4->Chart1->accessibleName());
}

QTEST_MAIN(ScreenReaderTest)
// A screen reader user opens a direction or colour box by its action and
// finds the choices in the list the box has among its children.
void ScreenReaderTest::choiceBoxesOpenTheirListOnRequest()
{
    ProgramRun run;
    run.ShowMainWindow();
    for (QComboBox* box : std::initializer_list<QComboBox*>{Form1->ComboBox2, Form1->ColorBox4}) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(box);
        QAccessibleActionInterface* actions = field->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

        QAccessibleInterface* list = field->child(field->childCount() - 1);
        QVERIFY(list != nullptr);
        QCOMPARE(list->object(), static_cast<QObject*>(box->view()));
        QCOMPARE(field->indexOfChild(list), field->childCount() - 1);

        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(box->view()->isVisible());
        QVERIFY(!list->state().invisible);
        QVERIFY(list->childCount() >= box->count());
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(field->text(QAccessible::Name), box->accessibleName());
    }
}

#include "screen_reader_test.moc"
