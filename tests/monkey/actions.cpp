// SPDX-License-Identifier: GPL-3.0-or-later
// What the monkey does: one random user action per step, and the outcome
// each action itself promises (a click toggles, a load shows the file...).
#include "tests/monkey/monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace monkey {

void Monkey::Step()
{
    const int roll = Dice.Below(100);
    if (roll < 16)
        TypeIntoEdit();
    else if (roll < 22)
        CorrectAField();
    else if (roll < 35)
        EditCellInGrid();
    else if (roll < 39)
        SetCellDirectly();
    else if (roll < 46)
        LeaveGrid();
    else if (roll < 53)
        ClickSpinner();
    else if (roll < 56)
        ChooseDirection();
    else if (roll < 58)
        TypeDirection();
    else if (roll < 62)
        ToggleCheckBox();
    else if (roll < 66)
        PickColour();
    else if (roll < 74)
        Build();
    else if (roll < 76)
        RestoreScales();
    else if (roll < 78)
        ShowCurve();
    else if (roll < 80)
        About();
    else if (roll < 87)
        Load();
    else if (roll < 92)
        Save();
    else if (roll < 95)
        DragChart();
    else if (roll < 97)
        CloseAWindow();
    else if (roll < 98)
        TypeIntoMemo();
    else
        UseMenuItemsWithoutHandlers();
}

// A click on the main window makes it the active one first, as on a
// desktop; the focus change that follows is what ends a grid edit.
void Monkey::Activate()
{
    if (!Form1->isActiveWindow()) {
        Form1->activateWindow();
        if (!QTest::qWaitForWindowActive(Form1, 2000))
            Problems << QStringLiteral("the main window did not become active");
    }
}

void Monkey::ClickWidget(QWidget* widget)
{
    Activate();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(6, widget->width() / 2), widget->height() / 2));
}

std::vector<QLineEdit*> Monkey::Edits() const
{
    TForm1& f = *Form1;
    return {f.Edit4,   f.Edit5,   f.Edit6,   f.Edit_L1, f.Edit_L2, f.Edit_L3, f.Edit_S1, f.Edit_S2,
            f.Edit_S3, f.Edit_F1, f.Edit_F2, f.Edit_F3, f.Edit1,   f.Edit2,   f.Edit3,   f.Edit7};
}

void Monkey::TypeIntoEdit()
{
    QLineEdit* edit = Dice.Chance(20) ? Form1->Edit7 : Dice.Pick(Edits());
    const QString text = edit == Form1->Edit7 ? CountText(Dice) : FieldText(Dice);
    if (Dice.Chance(60))
        ClickWidget(edit);
    switch (Dice.Below(4)) {
    case 0:
    case 1:
        Action = QStringLiteral("type \"%1\" over %2").arg(text, edit->objectName());
        edit->selectAll();
        TypeText(edit, text);
        break;
    case 2: {
        const int count = Dice.Between(1, 4);
        Action = QStringLiteral("%1 backspaces in %2").arg(count).arg(edit->objectName());
        edit->end(false);
        for (int i = 0; i < count; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    }
    default: {
        const int at = Dice.Between(0, static_cast<int>(edit->text().size()));
        Action = QStringLiteral("insert \"%1\" at %2 in %3").arg(text).arg(at).arg(edit->objectName());
        edit->setCursorPosition(at);
        TypeText(edit, text);
    }
    }
}

// What a student does after an error message: retype the field it
// named, so that later builds get past the fields more often than not.
void Monkey::CorrectAField()
{
    std::vector<QLineEdit*> wrong;
    for (QLineEdit* edit : Edits()) {
        const bool count = edit == Form1->Edit7;
        bool fine = false;
        try {
            const std::int32_t n = magcirc::ParseInteger(ToStd(edit->text()));
            fine = !count || (n >= 0 && n <= magcirc::kMaxPointCount);
        } catch (const magcirc::Error&) {
        }
        if (!count)
            fine = Parsed(edit).has_value();
        if (!fine)
            wrong.push_back(edit);
    }
    if (wrong.empty()) {
        Action = QStringLiteral("no field to correct");
        return;
    }
    QLineEdit* edit = Dice.Pick(wrong);
    const QString text = edit == Form1->Edit7 ? QString::number(Dice.Between(1, 20)) : PlausibleNumber(Dice);
    Action = QStringLiteral("correct %1 to \"%2\"").arg(edit->objectName(), text);
    ClickWidget(edit);
    edit->selectAll();
    TypeText(edit, text);
}

// A cell of the visible columns, clicked or double-clicked, then typed
// into through the cell editor and left in one of the ways a user leaves it.
void Monkey::EditCellInGrid()
{
    CurveGrid* grid = Form1->StringGrid1;
    const int column = Dice.Between(1, grid->ColumnCount() - 1);
    const int row = Dice.Below(2);
    const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
    static const std::vector<QString> endings{QStringLiteral("Return"), QStringLiteral("Escape"), QStringLiteral("Tab"),
                                              QStringLiteral("nothing")};
    const QString ending = Dice.Pick(endings);
    const bool twice = Dice.Chance(30);
    Action = QStringLiteral("%1 cell (%2, %3), type \"%4\", then %5")
                 .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
                 .arg(column)
                 .arg(row)
                 .arg(text, ending);
    Activate();
    QTableWidgetItem* item = grid->item(row, column - 1);
    grid->scrollToItem(item);
    const QRect cell = grid->visualItemRect(item);
    if (cell.isEmpty()) {
        Problems << QStringLiteral("cell (%1, %2) of a shown column has no place on screen").arg(column).arg(row);
        return;
    }
    const QList<QWidget*> editors = grid->viewport()->findChildren<QWidget*>();
    const bool editorWasOpen =
        std::any_of(editors.begin(), editors.end(), [](const QWidget* editor) { return editor->isVisible(); });
    const QString before = grid->Cell(column, row);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    for (const QChar character : text)
        TypeCharacter(QApplication::focusWidget() ? QApplication::focusWidget() : grid, character);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
    if (ending == QStringLiteral("Return"))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (ending == QStringLiteral("Escape"))
        QTest::keyClick(focus, Qt::Key_Escape);
    else if (ending == QStringLiteral("Tab"))
        QTest::keyClick(focus, Qt::Key_Tab);
    // A fresh single-click edit replaces the cell's text on Return (the
    // editor commits once the event loop runs) and keeps it on Escape.
    if (!twice && !editorWasOpen && !text.isEmpty() &&
        (ending == QStringLiteral("Return") || ending == QStringLiteral("Escape")))
        ExpectedCell = {column, row, ending == QStringLiteral("Escape") ? before : text};
}

// Any of the forty text columns, the hidden ones included.
void Monkey::SetCellDirectly()
{
    const int column = Dice.Between(1, magcirc::kGridTextColumns - 1);
    const int row = Dice.Below(2);
    const QString text = Dice.Chance(80) ? PlausibleNumber(Dice) : OddText(Dice);
    Action = QStringLiteral("set cell (%1, %2) to \"%3\"").arg(column).arg(row).arg(text);
    Form1->StringGrid1->SetCell(column, row, text);
}

// After a grid exit without an error the store is the grid: n from the
// count, each point and its mirror image from its column, the origin (0, 0).
QString Monkey::StoreDiffersFromTheGrid() const
{
    const TForm1& f = *Form1;
    const magcirc::MagnetizationCurve& curve = f.Curve;
    const int n = curve.CurvePointCount;
    if (magcirc::ParseInteger(ToStd(f.Edit7->text())) != n || curve.CurveLastIndex != 2 * n)
        return QStringLiteral("after a grid exit the store has n = %1 with the count \"%2\"")
            .arg(n)
            .arg(f.Edit7->text());
    if (curve.CurveH[n] != 0 || curve.CurveB[n] != 0)
        return QStringLiteral("after a grid exit the origin is not (0, 0)");
    for (int k = 1; k <= n; ++k)
        for (int row = 0; row < 2; ++row) {
            const auto& entries = row == 0 ? curve.CurveH : curve.CurveB;
            const double cell = magcirc::ParseFloat(ToStd(f.StringGrid1->Cell(k + 1, row)), DecimalSeparator());
            if (entries[std::size_t(n + k)] != cell || entries[std::size_t(n - k)] != -cell)
                return QStringLiteral("after a grid exit the store differs from column %1, row %2").arg(k + 1).arg(row);
        }
    return {};
}

void Monkey::LeaveGrid()
{
    TForm1& f = *Form1;
    const std::vector<QWidget*> targets{f.Button1, f.Button2, f.Button3, f.Edit_L1,  f.Edit_S2,
                                        f.Edit7,   f.Edit2,   f.Memo1,   f.CheckBox2};
    QWidget* target = Dice.Pick(targets);
    const bool enterFirst = Dice.Chance(70);
    Action = QStringLiteral("%1leave the grid for %2")
                 .arg(enterFirst ? QStringLiteral("click into the grid and ") : QString(), target->objectName());
    if (enterFirst) {
        Activate();
        CurveGrid* grid = Form1->StringGrid1;
        grid->scrollToItem(grid->item(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
    }
    const QWidget* focus = QApplication::focusWidget();
    const bool fromGrid = focus == f.StringGrid1 || f.StringGrid1->isAncestorOf(focus);
    BeforeClick();
    ClickWidget(target);
    AfterClick(target);
    if (fromGrid && Run.Dialogs.Errors.size() == FirstNewMessage)
        if (const QString difference = StoreDiffersFromTheGrid(); !difference.isEmpty())
            Problems << difference;
}

void Monkey::ClickSpinner()
{
    TForm1& f = *Form1;
    const std::vector<UpDown*> spinners{f.UpDown1, f.UpDown1, f.UpDown2, f.UpDown3, f.UpDown4};
    UpDown* spinner = Dice.Pick(spinners);
    const bool up = Dice.Chance(50);
    const int clicks = Dice.Between(1, 3);
    Action = QStringLiteral("%1 × %2 on %3")
                 .arg(clicks)
                 .arg(up ? QStringLiteral("up") : QStringLiteral("down"), spinner->objectName());
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(up ? spinner->UpButton() : spinner->DownButton(), Qt::LeftButton);
    // The spinner writes a position of its range into its edit.
    QLineEdit* edit = spinner == f.UpDown1   ? f.Edit7
                      : spinner == f.UpDown2 ? f.Edit1
                      : spinner == f.UpDown3 ? f.Edit2
                                             : f.Edit3;
    bool number = false;
    const int shown = edit->text().toInt(&number);
    if (!number || shown < spinner->Minimum() || shown > spinner->Maximum() || shown != spinner->Position())
        Problems << QStringLiteral("%1 shows \"%2\" after a spinner click, position %3")
                        .arg(edit->objectName(), edit->text())
                        .arg(spinner->Position());
}

void Monkey::ChooseDirection()
{
    TForm1& f = *Form1;
    EditableCombo* box = Dice.Pick(std::vector<EditableCombo*>{f.ComboBox1, f.ComboBox2, f.ComboBox3});
    const bool down = Dice.Chance(50);
    Action =
        QStringLiteral("key %1 on %2").arg(down ? QStringLiteral("Down") : QStringLiteral("Up"), box->objectName());
    QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
}

void Monkey::TypeDirection()
{
    TForm1& f = *Form1;
    EditableCombo* box = Dice.Pick(std::vector<EditableCombo*>{f.ComboBox1, f.ComboBox2, f.ComboBox3});
    const QString text = Dice.Pick(std::vector<QString>{QStringLiteral("Вниз"), QStringLiteral("Вверх"),
                                                        QStringLiteral("вверх"), QStringLiteral("left"), QString()});
    Action = QStringLiteral("type \"%1\" into %2").arg(text, box->objectName());
    box->lineEdit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    else
        TypeText(box->lineEdit(), text);
}

void Monkey::ToggleCheckBox()
{
    TForm1& f = *Form1;
    QCheckBox* box = Dice.Pick(std::vector<QCheckBox*>{f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4});
    Action = QStringLiteral("click %1").arg(box->objectName());
    const bool before = box->isChecked();
    ClickWidget(box);
    // An error box raised by leaving the grid ends the click.
    const bool quiet = Run.Dialogs.Errors.size() == FirstNewMessage;
    if (box->isChecked() == before && quiet)
        Problems << QStringLiteral("a click on %1 did not toggle it").arg(box->objectName());
    if (box->isChecked() != before && !quiet)
        Problems << QStringLiteral("a click on %1 toggled it after an error box").arg(box->objectName());
}

void Monkey::PickColour()
{
    TForm1& f = *Form1;
    const int number = Dice.Between(1, 4);
    ColorPicker* picker = std::vector<ColorPicker*>{f.ColorBox1, f.ColorBox2, f.ColorBox3, f.ColorBox4}[number - 1];
    static const std::vector<std::pair<Qt::Key, QString>> keys{
        {Qt::Key_Down, QStringLiteral("Down")},         {Qt::Key_Up, QStringLiteral("Up")},
        {Qt::Key_PageDown, QStringLiteral("PageDown")}, {Qt::Key_PageUp, QStringLiteral("PageUp")},
        {Qt::Key_Home, QStringLiteral("Home")},         {Qt::Key_End, QStringLiteral("End")}};
    const auto& [key, name] = Dice.Pick(keys);
    Action = QStringLiteral("key %1 on %2").arg(name, picker->objectName());
    const int before = picker->currentIndex();
    QTest::keyClick(picker, key);
    if (picker->currentIndex() != before)
        Picked[number - 1] = true;
}

void Monkey::Build()
{
    Action = QStringLiteral("click \"Построить графики \"");
    BeforeClick();
    ClickWidget(Form1->Button1);
    AfterClick(Form1->Button1);
}

void Monkey::RestoreScales()
{
    Action = QStringLiteral("click \"Восстановить масштаб\"");
    BeforeClick();
    ClickWidget(Form1->Button2);
    AfterClick(Form1->Button2);
}

void Monkey::ShowCurve()
{
    Action = QStringLiteral("click \"Показать КНС\"");
    BeforeClick();
    ClickWidget(Form1->Button3);
    AfterClick(Form1->Button3);
}

// The buttons' own outcomes, given what the program showed on the way.
void Monkey::BeforeClick()
{
    MemoLinesBefore = Form1->Memo1->LineCount();
}

void Monkey::AfterClick(QWidget* target)
{
    TForm1& f = *Form1;
    const bool quiet = Run.Dialogs.Errors.size() == FirstNewMessage;
    if (target == f.Button1) {
        ++Builds;
        QuietBuilds += quiet ? 1 : 0;
    }
    if (target == f.Button1 && quiet) {
        const int entries = f.Curve.CurveLastIndex + 1;
        const std::array<QCheckBox*, 3> ticks{f.CheckBox1, f.CheckBox2, f.CheckBox3};
        for (int k = 0; k < 3; ++k) {
            const int expected = ticks[k]->isChecked() ? entries : 0;
            const TLineSeries* series = Form2->Series(magcirc::BranchSeries(k));
            if (series->Count() != expected)
                Problems << QStringLiteral("a quiet build left %1 points in Series%2, not %3")
                                .arg(series->Count())
                                .arg(k + 1)
                                .arg(expected);
        }
        // How many points the walk emits depends on the curve's order;
        // with a curve that does not rise it may emit none.
        if (!f.CheckBox4->isChecked() && Form2->Series4->Count() != 0)
            Problems << QStringLiteral("the sum series has %1 points with its box clear").arg(Form2->Series4->Count());
        if (Form2->Series5->Count() != 2 || Form2->Series6->Count() != 2)
            Problems << QStringLiteral("a quiet build drew axis lines of %1 and %2 points")
                            .arg(Form2->Series5->Count())
                            .arg(Form2->Series6->Count());
        if (f.Memo1->LineCount() != MemoLinesBefore + static_cast<qsizetype>(magcirc::kProbeVoltages.size()))
            Problems << QStringLiteral("a quiet build took the memo from %1 to %2 lines")
                            .arg(MemoLinesBefore)
                            .arg(f.Memo1->LineCount());
        if (!Form2->isVisible())
            Problems << QStringLiteral("a quiet build left the chart window hidden");
    }
    // An error box raised by leaving the grid ends the click: the button
    // does nothing, and it is not left pressed.
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isDown())
        Problems << QStringLiteral("%1 is left pressed").arg(target->objectName());
    if (!quiet)
        return;
    if (target == f.Button2) {
        for (TChart* chart : {Form2->Chart1, Form4->Chart1})
            if (!chart->ZoomState().Restored() || !chart->BottomAxis->Automatic || !chart->LeftAxis->Automatic)
                Problems << QStringLiteral("\"Восстановить масштаб\" left a chart zoomed");
    }
    if (target == f.Button3 && !Form4->isVisible())
        Problems << QStringLiteral("\"Показать КНС\" left the curve chart hidden");
}

void Monkey::About()
{
    const bool ok = Dice.Chance(70);
    Action = ok ? QStringLiteral("menu \"О программе\", then OK") : QStringLiteral("menu \"О программе\"");
    Form1->N3->trigger();
    QCoreApplication::processEvents();
    if (!Form_About->isVisible())
        Problems << QStringLiteral("the About window did not show");
    if (ok) {
        QTest::mouseClick(Form_About->Button1, Qt::LeftButton);
        if (Form_About->isVisible())
            Problems << QStringLiteral("OK left the About window shown");
    }
}

magcirc::KnsRecord Monkey::RandomRecord()
{
    magcirc::KnsRecord record;
    const int n = Dice.Between(0, magcirc::kMaxPointCount);
    record.Count = n;
    const bool rising = Dice.Chance(70);
    for (int k = 1; k <= n; ++k) {
        const double h = rising ? 10.0 * k * k : Dice.Between(-500, 3000);
        const double b = Dice.Between(-50, 250) / 100.0;
        record.H[n + k] = h;
        record.H[n - k] = -h;
        record.B[n + k] = b;
        record.B[n - k] = -b;
    }
    // A file may carry an origin other than (0, 0).
    if (Dice.Chance(20)) {
        record.H[n] = 5;
        record.B[n] = 0.01;
    }
    return record;
}

QString Monkey::WriteFile(const QByteArray& bytes)
{
    const QString path = QDir(Folder).filePath(QStringLiteral("load-%1.kns").arg(Index));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("monkey: cannot write a test file");
    return path;
}

QByteArray Monkey::Bytes(const magcirc::KnsRecord& record)
{
    const magcirc::KnsBytes bytes = magcirc::EncodeKnsRecord(record);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void Monkey::Load()
{
    static const std::vector<std::pair<FileKind, QString>> kinds{
        {FileKind::Valid, QStringLiteral("valid")},
        {FileKind::Valid, QStringLiteral("valid")},
        {FileKind::LongerValid, QStringLiteral("valid with bytes after the record")},
        {FileKind::NanAboveCurve, QStringLiteral("valid with NaN above 2n")},
        {FileKind::Saved, QStringLiteral("saved earlier")},
        {FileKind::Saved, QStringLiteral("saved earlier")},
        {FileKind::Truncated, QStringLiteral("truncated")},
        {FileKind::Empty, QStringLiteral("empty")},
        {FileKind::CountTooBig, QStringLiteral("count above 20")},
        {FileKind::CountNegative, QStringLiteral("negative count")},
        {FileKind::NanEntry, QStringLiteral("NaN in the curve")},
        {FileKind::InfiniteEntry, QStringLiteral("infinity in the curve")},
        {FileKind::Missing, QStringLiteral("missing")},
        {FileKind::Folder, QStringLiteral("a folder")},
        {FileKind::Cancel, QStringLiteral("cancelled")}};
    auto [kind, name] = Dice.Pick(kinds);
    if (kind == FileKind::Saved && SavedFiles.empty()) {
        kind = FileKind::Valid;
        name = QStringLiteral("valid");
    }

    magcirc::KnsRecord record = RandomRecord();
    const int n = record.Count;
    std::optional<QString> path;
    bool valid = true;
    switch (kind) {
    case FileKind::Valid:
        path = WriteFile(Bytes(record));
        break;
    case FileKind::LongerValid:
        path = WriteFile(Bytes(record) + QByteArray(Dice.Between(1, 700), '\x7f'));
        break;
    case FileKind::NanAboveCurve:
        record.H[magcirc::kCurveCapacity - 1] = std::numeric_limits<double>::quiet_NaN();
        record.B[std::min(2 * n + 1, magcirc::kCurveCapacity - 1)] = std::numeric_limits<double>::quiet_NaN();
        valid = n < magcirc::kMaxPointCount;
        path = WriteFile(Bytes(record));
        break;
    case FileKind::Saved: {
        path = Dice.Pick(SavedFiles);
        QFile file(*path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.read(magcirc::kKnsRecordSize);
        record = magcirc::DecodeKnsRecord(std::span<const std::uint8_t, magcirc::kKnsRecordSize>(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), magcirc::kKnsRecordSize));
        break;
    }
    case FileKind::Truncated:
        path = WriteFile(Bytes(record).left(Dice.Between(1, magcirc::kKnsRecordSize - 1)));
        valid = false;
        break;
    case FileKind::Empty:
        path = WriteFile({});
        valid = false;
        break;
    case FileKind::CountTooBig:
        record.Count = Dice.Chance(50) ? magcirc::kMaxPointCount + 1 : Dice.Between(22, 1 << 30);
        path = WriteFile(Bytes(record));
        valid = false;
        break;
    case FileKind::CountNegative:
        record.Count = -Dice.Between(1, 1 << 30);
        path = WriteFile(Bytes(record));
        valid = false;
        break;
    case FileKind::NanEntry:
    case FileKind::InfiniteEntry: {
        const double bad = kind == FileKind::NanEntry
                               ? std::numeric_limits<double>::quiet_NaN()
                               : (Dice.Chance(50) ? 1 : -1) * std::numeric_limits<double>::infinity();
        (Dice.Chance(50) ? record.H : record.B)[Dice.Between(0, 2 * n)] = bad;
        path = WriteFile(Bytes(record));
        valid = false;
        break;
    }
    case FileKind::Missing:
        path = QDir(Folder).filePath(QStringLiteral("no-such-%1.kns").arg(Index));
        valid = false;
        break;
    case FileKind::Folder:
        path = Folder;
        valid = false;
        break;
    case FileKind::Cancel:
        break;
    }
    Action = QStringLiteral("load %1 (%2)").arg(name, path.value_or(QStringLiteral("-")));

    TForm1& f = *Form1;
    const magcirc::MagnetizationCurve before = f.Curve;
    const qsizetype memoBefore = f.Memo1->LineCount();
    const QString countBefore = f.Edit7->text();
    Run.Dialogs.Paths.push_back(path);
    f.N11->trigger();
    ++Loads;
    const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;

    if (!path || !valid) {
        if (path && (shown != 1 || !Messages.LoadRefused(Run.Dialogs.Errors.back().Text, *path)))
            Problems << QStringLiteral("a refused load showed %1 messages, not one naming the file").arg(shown);
        if (!path && shown != 0)
            Problems << QStringLiteral("a cancelled load showed a message");
        if (!SameCurve(before, f.Curve) || f.Memo1->LineCount() != memoBefore || f.Edit7->text() != countBefore)
            Problems << QStringLiteral("a load that did not happen changed the curve, the memo or the count");
        return;
    }
    if (shown != 0) {
        Problems << QStringLiteral("a valid file's load showed a message");
        return;
    }
    ++LoadsAccepted;
    const int m = record.Count;
    if (f.Curve.CurvePointCount != m)
        Problems << QStringLiteral("a load of %1 points left n = %2").arg(m).arg(f.Curve.CurvePointCount);
    // The count text decides: a new text rebuilds from the grid just
    // written, the same text keeps the file's values bit for bit.
    const bool rebuilt = countBefore != Printed(m);
    for (int k = -m; k <= m; ++k) {
        const int i = m + k;
        double h = record.H[i];
        double b = record.B[i];
        if (rebuilt) {
            const int sign = k < 0 ? -1 : 1;
            h = k == 0 ? 0.0 : sign * ThroughCell(record.H[m + std::abs(k)]);
            b = k == 0 ? 0.0 : sign * ThroughCell(record.B[m + std::abs(k)]);
        }
        if (f.Curve.CurveH[i] != h || f.Curve.CurveB[i] != b) {
            Problems << QStringLiteral("after the load entry %1 is (%2, %3), not (%4, %5)")
                            .arg(i)
                            .arg(f.Curve.CurveH[i])
                            .arg(f.Curve.CurveB[i])
                            .arg(h)
                            .arg(b);
            break;
        }
    }
    for (int i = 0; i <= m; ++i)
        if (f.StringGrid1->Cell(i + 1, 0) != Printed(record.H[m + i]) ||
            f.StringGrid1->Cell(i + 1, 1) != Printed(record.B[m + i])) {
            Problems << QStringLiteral("after the load grid column %1 shows \"%2\" / \"%3\"")
                            .arg(i + 1)
                            .arg(f.StringGrid1->Cell(i + 1, 0), f.StringGrid1->Cell(i + 1, 1));
            break;
        }
    if (f.Memo1->LineCount() != memoBefore + 2 * m + 2)
        Problems << QStringLiteral("a load of %1 points took the memo from %2 to %3 lines")
                        .arg(m)
                        .arg(memoBefore)
                        .arg(f.Memo1->LineCount());
    if (f.Edit7->text() != Printed(m))
        Problems << QStringLiteral("after a load of %1 points the count shows \"%2\"").arg(m).arg(f.Edit7->text());
}

void Monkey::Save()
{
    enum class Target { NewName, WithExtension, Existing, NoFolder, Cancel };
    static const std::vector<std::pair<Target, QString>> targets{
        {Target::NewName, QStringLiteral("new name")},
        {Target::NewName, QStringLiteral("new name")},
        {Target::WithExtension, QStringLiteral("name ending in .kns")},
        {Target::Existing, QStringLiteral("over a saved file")},
        {Target::NoFolder, QStringLiteral("into a missing folder")},
        {Target::Cancel, QStringLiteral("cancelled")}};
    auto [target, name] = Dice.Pick(targets);
    if (target == Target::Existing && SavedFiles.empty())
        target = Target::NewName;
    std::optional<QString> chosen;
    switch (target) {
    case Target::NewName:
        chosen = QDir(Folder).filePath(QStringLiteral("saved-%1").arg(Index));
        break;
    case Target::WithExtension:
        chosen = QDir(Folder).filePath(QStringLiteral("saved-%1.kns").arg(Index));
        break;
    case Target::Existing:
        chosen = Dice.Pick(SavedFiles);
        break;
    case Target::NoFolder:
        chosen = QDir(Folder).filePath(QStringLiteral("no-such-folder/saved-%1").arg(Index));
        break;
    case Target::Cancel:
        break;
    }
    Action = QStringLiteral("save, %1 (%2)").arg(name, chosen.value_or(QStringLiteral("-")));

    TForm1& f = *Form1;
    const magcirc::MagnetizationCurve curve = f.Curve;
    Run.Dialogs.Paths.push_back(chosen);
    f.N12->trigger();
    const std::size_t shown = Run.Dialogs.Errors.size() - FirstNewMessage;
    if (!chosen) {
        if (shown != 0)
            Problems << QStringLiteral("a cancelled save showed a message");
        return;
    }
    const QString written = magcirc::KnsSaveFileName(*chosen);
    if (target == Target::NoFolder) {
        if (shown != 1 || !Messages.SaveRefused(Run.Dialogs.Errors.back().Text, written))
            Problems << QStringLiteral("a save into a missing folder showed %1 messages, not one naming the file")
                            .arg(shown);
        return;
    }
    if (shown != 0) {
        Problems << QStringLiteral("a save into the test folder showed a message");
        return;
    }
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly) || file.size() != static_cast<qint64>(magcirc::kKnsRecordSize)) {
        Problems << QStringLiteral("the save left no file of one record at %1").arg(written);
        return;
    }
    const QByteArray bytes = file.readAll();
    const magcirc::KnsRecord record = magcirc::DecodeKnsRecord(std::span<const std::uint8_t, magcirc::kKnsRecordSize>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), magcirc::kKnsRecordSize));
    bool same = record.Count == curve.CurvePointCount;
    for (int i = 0; same && i <= curve.CurveLastIndex; ++i)
        same = SameBits(record.H[i], curve.CurveH[i]) && SameBits(record.B[i], curve.CurveB[i]);
    if (!same)
        Problems << QStringLiteral("the saved file does not hold the curve of the store");
    if (!SavedFiles.contains(written))
        SavedFiles.push_back(written);
}

void Monkey::DragChart()
{
    std::vector<TChart*> shown;
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form4)})
        if (window->isVisible())
            shown.push_back(window == Form2 ? Form2->Chart1 : Form4->Chart1);
    if (shown.empty()) {
        Action = QStringLiteral("no chart shown to drag");
        return;
    }
    TChart* chart = Dice.Pick(shown);
    const Qt::MouseButton button = Dice.Chance(70) ? Qt::LeftButton : Qt::RightButton;
    const QPoint from(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
    const QPoint to(Dice.Between(0, chart->width() - 1), Dice.Between(0, chart->height() - 1));
    Action = QStringLiteral("%1 drag on %2 from (%3, %4) to (%5, %6)")
                 .arg(button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("right"),
                      chart == Form2->Chart1 ? QStringLiteral("Form2") : QStringLiteral("Form4"))
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y());
    const bool inPlot = chart->Layout().Plot.contains(from);
    const bool wasRestored = chart->ZoomState().Restored();
    Drag(chart, button, from, to);
    // A left drag of more than 16 pixels each way that starts on the plot
    // zooms (right and down) or restores (any other way); a shorter one or
    // one from outside the plot changes nothing.
    if (button != Qt::LeftButton)
        return;
    const QPoint moved = to - from;
    const bool counts = inPlot && std::abs(moved.x()) > 16 && std::abs(moved.y()) > 16;
    const bool zoom = counts && moved.x() > 0 && moved.y() > 0;
    const bool restored = chart->ZoomState().Restored();
    const bool automatic = chart->BottomAxis->Automatic && chart->LeftAxis->Automatic;
    if (zoom && (restored || automatic))
        Problems << QStringLiteral("a zoom left the chart restored or automatic");
    if (counts && !zoom && !(restored && automatic))
        Problems << QStringLiteral("a restoring drag left the chart zoomed");
    if (!counts && restored != wasRestored)
        Problems << QStringLiteral("a drag that does not count changed the zoom state");
}

void Monkey::CloseAWindow()
{
    QWidget* window = Dice.Pick(std::vector<QWidget*>{Form2, Form4, Form_About});
    Action = QStringLiteral("close %1").arg(window->objectName());
    window->close();
    if (window->isVisible())
        Problems << QStringLiteral("closing %1 did not hide it").arg(window->objectName());
}

void Monkey::TypeIntoMemo()
{
    const QString text = OddText(Dice);
    Action = QStringLiteral("type \"%1\" at the end of the memo").arg(text);
    Form1->Memo1->moveCursor(QTextCursor::End);
    TypeText(Form1->Memo1, text);
}

void Monkey::UseMenuItemsWithoutHandlers()
{
    Action = QStringLiteral("menu \"Новый\", \"Открыть...\", \"Сохранить...\"");
    const magcirc::MagnetizationCurve before = Form1->Curve;
    for (QAction* item : {Form1->N4, Form1->N5, Form1->N6})
        item->trigger();
    if (!SameCurve(before, Form1->Curve) || Run.Dialogs.Errors.size() != FirstNewMessage)
        Problems << QStringLiteral("a menu item without a handler did something");
}

}  // namespace monkey
