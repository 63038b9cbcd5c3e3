// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the windows: every field named with its
// unit, the labels tied to the fields they name, the pictures and the charts
// described.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <optional>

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
    void colourBoxesSayTheirColour();
    void cellEditorIsNamedByItsCell();
    void spinnersAreSpinBoxes();
    void valueChangesAreAnnounced();
    void cellEditorOnTheAccessibilityBus();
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

// Qt hands announcements on, and answers on the accessibility bus, only
// while its bridge to a screen reader is on: CTest runs this program once
// more on the accessibility bus, which the tests that need it ask for.
bool OnTheAccessibilityBus()
{
    return qEnvironmentVariableIsSet("MAGCIRC_TEST_ACCESSIBILITY_BUS");
}

// Shows the main window and waits for Qt's bridge, which switches itself on
// once it has found the accessibility bus.
bool ShowWithTheBridgeOn(ProgramRun& run)
{
    run.ShowMainWindow();
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
}

// An object on the accessibility bus: its application's bus name and its
// path there.
struct BusObject {
    QString Service;
    QString Path;
    bool operator==(const BusObject&) const = default;
};

BusObject ReadObject(const QDBusArgument& argument)
{
    BusObject object;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> object.Service >> path;
    argument.endStructure();
    object.Path = path.path();
    return object;
}

// A screen reader's side of the accessibility bus: a connection of its own
// on which it asks the program's bridge, as any reader does. The bridge
// answers from this program's event loop, which runs while a call waits.
class BusReader {
public:
    BusReader() : Bus(QDBusConnection::connectToBus(Address(), QStringLiteral("reader"))) {}
    ~BusReader() { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); }
    BusReader(const BusReader&) = delete;
    BusReader& operator=(const BusReader&) = delete;

    bool Connected() const { return Bus.isConnected(); }

    QDBusMessage Ask(const BusObject& object, const QString& method, const QVariantList& arguments = {},
                     const QString& interface = QStringLiteral("org.a11y.atspi.Accessible"))
    {
        QDBusMessage call = QDBusMessage::createMethodCall(object.Service, object.Path, interface, method);
        call.setArguments(arguments);
        QDBusPendingCall pending = Bus.asyncCall(call, 5000);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 6000))
            return call.createErrorReply(QDBusError::Timeout, QStringLiteral("no answer"));
        return pending.reply();
    }

    QVariant Property(const BusObject& object, const QString& name)
    {
        const QDBusMessage reply =
            Ask(object, QStringLiteral("Get"), {QStringLiteral("org.a11y.atspi.Accessible"), name},
                QStringLiteral("org.freedesktop.DBus.Properties"));
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
    }
    QString Name(const BusObject& object) { return Property(object, QStringLiteral("Name")).toString(); }
    BusObject Parent(const BusObject& object)
    {
        return ReadObject(qvariant_cast<QDBusArgument>(Property(object, QStringLiteral("Parent"))));
    }
    uint Role(const BusObject& object) { return Ask(object, QStringLiteral("GetRole")).arguments().value(0).toUInt(); }

    // The application of that name among those the registry knows.
    std::optional<BusObject> Application(const QString& name)
    {
        const BusObject desktop{QStringLiteral("org.a11y.atspi.Registry"),
                                QStringLiteral("/org/a11y/atspi/accessible/root")};
        const QDBusArgument children =
            qvariant_cast<QDBusArgument>(Ask(desktop, QStringLiteral("GetChildren")).arguments().value(0));
        std::vector<BusObject> applications;
        children.beginArray();
        while (!children.atEnd())
            applications.push_back(ReadObject(children));
        children.endArray();
        for (const BusObject& application : applications)
            if (Name(application) == name)
                return application;
        return std::nullopt;
    }

    // The object's relations: each type with its targets.
    std::vector<std::pair<uint, std::vector<BusObject>>> Relations(const BusObject& object)
    {
        const QDBusArgument set =
            qvariant_cast<QDBusArgument>(Ask(object, QStringLiteral("GetRelationSet")).arguments().value(0));
        std::vector<std::pair<uint, std::vector<BusObject>>> relations;
        set.beginArray();
        while (!set.atEnd()) {
            uint type = 0;
            std::vector<BusObject> targets;
            set.beginStructure();
            set >> type;
            set.beginArray();
            while (!set.atEnd())
                targets.push_back(ReadObject(set));
            set.endArray();
            set.endStructure();
            relations.emplace_back(type, targets);
        }
        set.endArray();
        return relations;
    }

private:
    static QString Address()
    {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        return reply.arguments().value(0).toString();
    }

    QDBusConnection Bus;
};

// AT-SPI's numbers for what the test looks for.
constexpr uint kAtspiRoleTableCell = 56;
constexpr uint kAtspiRelationControllerFor = 3;

// A value change as the screen reader's bridge is told of it: the object,
// the value the event carries, and the value the bridge then reads from the
// object's interface.
struct Announcement {
    QObject* Object;
    QVariant Value;
    QString Read;
};

std::vector<Announcement> announcements;

void Record(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::ValueChanged)
        return;
    QAccessibleInterface* changed = event->accessibleInterface();
    announcements.push_back({event->object(), static_cast<QAccessibleValueChangeEvent*>(event)->value(),
                             changed != nullptr ? changed->text(QAccessible::Value) : QString()});
}

// Takes the bridge's place for the lifetime of the object: every event
// the program sends is recorded instead.
class RecordedAnnouncements {
public:
    RecordedAnnouncements()
    {
        announcements.clear();
        QAccessible::installUpdateHandler(Record);
    }
    ~RecordedAnnouncements() { QAccessible::installUpdateHandler(nullptr); }
    RecordedAnnouncements(const RecordedAnnouncements&) = delete;
    RecordedAnnouncements& operator=(const RecordedAnnouncements&) = delete;

    // The values announced for the object since the last call, in order.
    std::vector<Announcement> TakeFor(const QObject* object)
    {
        std::vector<Announcement> taken;
        std::erase_if(announcements, [&](const Announcement& a) {
            if (a.Object != object)
                return false;
            taken.push_back(a);
            return true;
        });
        return taken;
    }
};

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
        expected.emplace_back(directions[i], BranchName("Направление потока Φ%1", k));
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
    // The schematic is one picture, described as it shows the entries now.
    QCOMPARE(Form1->GroupBox6->findChildren<PictureBox*>().size(), 0);
    QAccessibleInterface* schematic = QAccessible::queryAccessibleInterface(Form1->Schematic);
    QCOMPARE(schematic->text(QAccessible::Name), QStringLiteral("Схема магнитной цепи"));
    QCOMPARE(schematic->text(QAccessible::Description),
             QStringLiteral("Схема магнитной цепи; ветвь 1: без зазора, катушка, МДС направлена вверх, поток направлен "
                            "вниз; ветвь 2: без зазора, катушка, МДС направлена вверх, поток направлен вниз; ветвь 3: "
                            "с воздушным зазором, без катушки, поток направлен вниз."));
    Form1->Edit_F3->setText(Local(QStringLiteral("-2")));
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    const QString changed = schematic->text(QAccessible::Description);
    QVERIFY2(changed.contains(QStringLiteral("ветвь 3: с воздушным зазором, катушка, МДС направлена вниз")),
             qPrintable(changed));
    QVERIFY2(
        changed.contains(QStringLiteral("ветвь 1: без зазора, катушка, МДС направлена вверх, поток направлен вверх")),
        qPrintable(changed));
    // The keyboard reaches it after the last field's button.
    run.ShowMainWindow();
    Form1->Button3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->Button3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Schematic);

    QAccessibleInterface* formula = QAccessible::queryAccessibleInterface(Form1->Image2);
    QVERIFY(!formula->text(QAccessible::Name).isEmpty());
    QVERIFY(!formula->text(QAccessible::Description).isEmpty());

    for (QWidget* chart : {static_cast<QWidget*>(Form2->Chart1), static_cast<QWidget*>(Form4->Chart1)}) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(chart);
        QVERIFY(!shown->text(QAccessible::Name).isEmpty());
        QVERIFY(!shown->text(QAccessible::Description).isEmpty());
    }
    QVERIFY(Form2->Chart1->accessibleName() != Form4->Chart1->accessibleName());
}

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

// A colour box says the colour it shows by name, the new one after a
// change; in its list each colour is named too. (The announcement of a
// change is below.)
void ScreenReaderTest::colourBoxesSayTheirColour()
{
    ProgramRun run;
    run.ShowMainWindow();
    const std::pair<ColorPicker*, const char*> boxes[] = {{Form1->ColorBox1, "зелёный"},
                                                          {Form1->ColorBox2, "зелёный"},
                                                          {Form1->ColorBox3, "зелёный"},
                                                          {Form1->ColorBox4, "тёмно-синий"}};
    for (const auto& [box, colour] : boxes) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(field->text(QAccessible::Value), QString::fromUtf8(colour));
        QVERIFY(field->text(QAccessible::Name).startsWith(QStringLiteral("Цвет графика")));
    }

    ColorPicker* box = Form1->ColorBox1;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->SelectedName(), QStringLiteral("clOlive"));
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), QStringLiteral("оливковый"));

    // The list: every colour by its Russian name, the identifier beside it.
    box->showPopup();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box->view());
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item->role() != QAccessible::ListItem)
            continue;
        names << item->text(QAccessible::Name);
        QVERIFY2(!item->text(QAccessible::Name).startsWith(QLatin1String("cl")),
                 qPrintable(item->text(QAccessible::Name)));
        QVERIFY(item->text(QAccessible::Description).startsWith(QLatin1String("cl")));
    }
    box->hidePopup();
    QCOMPARE(names.size(), box->count());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QVERIFY(names.contains(QStringLiteral("чёрный")));
    QVERIFY(names.contains(QStringLiteral("системный цвет: тёмная тень объёмных элементов")));
}

// The curve grid's cell editor is a field of its own: it is named by the
// cell it edits, and belongs to that cell, so that a screen reader meeting
// the editor finds the cell's row and column in the table. The reader reads
// and writes the typed number through the editor.
void ScreenReaderTest::cellEditorIsNamedByItsCell()
{
    ProgramRun run;
    run.ShowMainWindow();
    const struct {
        int Column;  // of the grid, the title column being 0
        int Row;
        const char* Name;
    } cells[] = {{4, 0, "H, точка 3"}, {2, 1, "B, точка 1"}, {1, 0, "H, начало координат"}};
    CurveGrid* grid = Form1->StringGrid1;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    for (const auto& cell : cells) {
        const QRect rect = grid->visualItemRect(grid->item(cell.Row, cell.Column - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        TypeToFocus(Local(QStringLiteral("5,2")));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor != grid && grid->isAncestorOf(editor));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QString::fromUtf8(cell.Name));
        QVERIFY(field->text(QAccessible::Description).contains(QStringLiteral("столбец %1").arg(cell.Column)));

        // Its parent is its cell, one of the table's cells, which it controls.
        QAccessibleInterface* owner = field->parent();
        QVERIFY(owner != nullptr);
        QCOMPARE(owner->role(), QAccessible::Cell);
        QCOMPARE(owner, table->tableInterface()->cellAt(cell.Row, cell.Column - 1));
        QCOMPARE(owner->tableCellInterface()->rowIndex(), cell.Row);
        QCOMPARE(owner->tableCellInterface()->columnIndex(), cell.Column - 1);
        QCOMPARE(owner->parent(), table);
        const auto controlled = field->relations(QAccessible::Controlled);
        QCOMPARE(controlled.size(), 1);
        QCOMPARE(controlled.first().first, owner);
        QCOMPARE(controlled.first().second, QAccessible::Controlled);

        // The text as typed, the user's separator in it.
        QAccessibleTextInterface* text = field->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), Local(QStringLiteral("5,2")));
        QCOMPARE(field->text(QAccessible::Value), Local(QStringLiteral("5,2")));
        QCOMPARE(text->cursorPosition(), 3);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), Local(QStringLiteral("5,2")));
        const QRect first = text->characterRect(0);
        const QRect last = text->characterRect(2);
        QVERIFY(first.isValid() && last.left() > first.left());
        QVERIFY(QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size()).contains(first.center()));
        QCOMPARE(text->offsetAtPoint(first.center()), 0);
        QAccessibleEditableTextInterface* editing = field->editableTextInterface();
        QVERIFY(editing != nullptr);
        editing->insertText(0, QStringLiteral("1"));
        QCOMPARE(text->characterCount(), 4);
        text->setSelection(0, 1, 4);
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 4));

        // Escape leaves the cell as it was; the next cell opens on the
        // number it holds.
        const QString before = grid->Cell(cell.Column, cell.Row);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(grid->Cell(cell.Column, cell.Row), before);
    }

    // What the reader writes is the cell's text once the editor closes.
    const QRect rect = grid->visualItemRect(grid->item(0, 4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    TypeToFocus(QStringLiteral("7"));
    QWidget* editor = QApplication::focusWidget();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor);
    field->editableTextInterface()->replaceText(0, 1, Local(QStringLiteral("7,5")));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the editor has had the key.
    QTRY_COMPARE(grid->Cell(5, 0), Local(QStringLiteral("7,5")));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// The point count's and the weights' spinners are spin boxes whose value is
// their edit's number; their arrows say what they do.
void ScreenReaderTest::spinnersAreSpinBoxes()
{
    ProgramRun run;
    run.ShowMainWindow();
    const std::pair<UpDown*, QLineEdit*> spinners[] = {{Form1->UpDown1, Form1->Edit7},
                                                       {Form1->UpDown2, Form1->Edit1},
                                                       {Form1->UpDown3, Form1->Edit2},
                                                       {Form1->UpDown4, Form1->Edit3}};
    for (const auto& [spinner, edit] : spinners) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(spinner);
        QCOMPARE(field->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = field->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->currentValue().toDouble(), edit->text().toDouble());
        QCOMPARE(value->minimumValue().toInt(), spinner->Minimum());
        QCOMPARE(value->maximumValue().toInt(), spinner->Maximum());
        QCOMPARE(field->text(QAccessible::Value), edit->text());

        QTest::mouseClick(spinner->UpButton(), Qt::LeftButton);
        QCOMPARE(value->currentValue().toDouble(), edit->text().toDouble());

        QStringList arrows;
        for (int i = 0; i < field->childCount(); ++i)
            arrows << field->child(i)->text(QAccessible::Name);
        QCOMPARE(arrows, (QStringList{QStringLiteral("Увеличить на 1"), QStringLiteral("Уменьшить на 1")}));
    }
    // Set through the interface, the value is written into the edit.
    QAccessible::queryAccessibleInterface(Form1->UpDown2)->valueInterface()->setCurrentValue(-4);
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("-4"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// A change of value is announced with the new value: a colour box's by the
// colour's Russian name, a spinner's as its edit's number, whether typed or
// stepped.
void ScreenReaderTest::valueChangesAreAnnounced()
{
    if (!OnTheAccessibilityBus())
        QSKIP("announcements need the accessibility bus");
    ProgramRun run;
    QVERIFY(ShowWithTheBridgeOn(run));
    RecordedAnnouncements recorded;

    // A colour box: the event carries the colour's name, and what the
    // bridge reads of the box after any announcement is that name too.
    const std::pair<ColorPicker*, const char*> colours[] = {{Form1->ColorBox1, "оливковый"},
                                                            {Form1->ColorBox4, "фиолетовый"}};
    for (const auto& [box, colour] : colours) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        const std::vector<Announcement> said = recorded.TakeFor(box);
        QVERIFY(!said.empty());
        const QString name = QString::fromUtf8(colour);
        QVERIFY(std::any_of(said.begin(), said.end(),
                            [&name](const Announcement& a) { return a.Value.toString() == name; }));
        for (const Announcement& a : said)
            QCOMPARE(a.Read, name);
    }

    // A spinner: stepped with its arrow, then typed into its edit, each
    // change announced with the edit's new number.
    const struct {
        UpDown* Spinner;
        QLineEdit* Edit;
        const char* Typed;  // with a comma for the decimal separator
        double Value;
    } spinners[] = {{Form1->UpDown1, Form1->Edit7, "8", 8}, {Form1->UpDown3, Form1->Edit2, "-2,5", -2.5}};
    for (const auto& spinner : spinners) {
        const double before = spinner.Edit->text().toDouble();
        QTest::mouseClick(spinner.Spinner->UpButton(), Qt::LeftButton);
        std::vector<Announcement> said = recorded.TakeFor(spinner.Spinner);
        QCOMPARE(said.size(), std::size_t(1));
        QCOMPARE(said.back().Value.toDouble(), before + 1);

        TypeInto(spinner.Edit, Local(QString::fromUtf8(spinner.Typed)));
        said = recorded.TakeFor(spinner.Spinner);
        QVERIFY(!said.empty());
        QCOMPARE(said.back().Value.toDouble(), spinner.Value);
        QCOMPARE(said.back().Read, spinner.Edit->text());
    }
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// What a screen reader learns of an open cell editor on the accessibility
// bus: its parent is its cell, a cell of the curve table (found among the
// table's children where the cell says it is), and the editor is the cell's
// controller.
void ScreenReaderTest::cellEditorOnTheAccessibilityBus()
{
    if (!OnTheAccessibilityBus())
        QSKIP("asks the program on the accessibility bus");
    ProgramRun run;
    QVERIFY(ShowWithTheBridgeOn(run));
    BusReader reader;
    QVERIFY(reader.Connected());
    const std::optional<BusObject> application = reader.Application(QCoreApplication::applicationName());
    QVERIFY(application.has_value());

    CurveGrid* grid = Form1->StringGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 3)).center());
    TypeToFocus(QStringLiteral("5"));
    // The bridge names every object by its accessibility id; a reader
    // learns the editor's path from the focus event.
    const QAccessible::Id id =
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(QApplication::focusWidget()));
    const BusObject editor{application->Service, QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id)};
    QCOMPARE(reader.Name(editor), QStringLiteral("B, точка 3"));

    const BusObject cell = reader.Parent(editor);
    QCOMPARE(cell.Service, application->Service);
    QCOMPARE(reader.Role(cell), kAtspiRoleTableCell);
    QCOMPARE(reader.Name(cell), grid->Cell(4, 1));
    const BusObject table = reader.Parent(cell);
    QCOMPARE(reader.Name(table), QStringLiteral("Кривая намагничивания: H, А/м и B, Тл"));
    const int index = reader.Ask(cell, QStringLiteral("GetIndexInParent")).arguments().value(0).toInt();
    const QDBusMessage child = reader.Ask(table, QStringLiteral("GetChildAtIndex"), {index});
    QCOMPARE(ReadObject(qvariant_cast<QDBusArgument>(child.arguments().value(0))), cell);

    const auto relations = reader.Relations(editor);
    QVERIFY(std::find(relations.begin(), relations.end(),
                      std::pair(kAtspiRelationControllerFor, std::vector<BusObject>{cell})) != relations.end());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
