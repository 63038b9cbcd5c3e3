// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's actions on the main window's fields: typing, correcting a
// field an error named, the spinners, the direction boxes, the check boxes
// and the colour pickers.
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

// Sixteen line edits that the monkey types into and corrects. Edit7 is the count field, and the
// methods below treat it apart from the rest.
std::vector<QLineEdit*> Monkey::Edits() const
{
    TForm1& f = *Form1;
    return {f.Edit4,   f.Edit5,   f.Edit6,   f.Edit_L1, f.Edit_L2, f.Edit_L3, f.Edit_S1, f.Edit_S2,
            f.Edit_S3, f.Edit_F1, f.Edit_F2, f.Edit_F3, f.Edit1,   f.Edit2,   f.Edit3,   f.Edit7};
}

void Monkey::TypeIntoEdit()
{
    // Edit7 gets an extra Chance(20) on top of its own place in Edits(). It is also the only field
    // that gets CountText; every other field gets FieldText.
    QLineEdit* edit = Dice.Chance(20) ? Form1->Edit7 : Dice.Pick(Edits());
    const QString text = edit == Form1->Edit7 ? CountText(Dice) : FieldText(Dice);
    // Skipping the click leaves focus where it was, so some fields are typed into without first
    // being entered.
    if (Dice.Chance(60))
        ClickWidget(edit);
    // Cases 0 and 1 both overwrite the field, so replacing the whole text takes two of the four
    // outcomes of Below(4).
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
        // end(false) moves the cursor to the end without selecting, so each backspace removes one
        // character from the tail. On an empty text the backspaces remove nothing.
        edit->end(false);
        for (int i = 0; i < count; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    }
    default: {
        // The upper bound is the text's length, so the insert can also land after the last
        // character.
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
    // Collects every field whose current text would not pass. For Edit7 that means it does not
    // parse as an integer within 0..kMaxPointCount; for the other fields, it means Parsed gives no
    // value.
    std::vector<QLineEdit*> wrong;
    for (QLineEdit* edit : Edits()) {
        const bool count = edit == Form1->Edit7;
        bool fine = false;
        try {
            const std::int32_t n = magcirc::ParseInteger(ToStd(edit->text()));
            // For the count field, a thrown parse error leaves fine false. For any other field,
            // the value set here is replaced by the Parsed check just below.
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
    // The count field gets a whole number from 1 to 20, and any other field gets PlausibleNumber's
    // text. Either text replaces the whole field through selectAll.
    const QString text = edit == Form1->Edit7 ? QString::number(Dice.Between(1, 20)) : PlausibleNumber(Dice);
    Action = QStringLiteral("correct %1 to \"%2\"").arg(edit->objectName(), text);
    ClickWidget(edit);
    edit->selectAll();
    TypeText(edit, text);
}

void Monkey::ClickSpinner()
{
    TForm1& f = *Form1;
    // UpDown1 is listed twice, so it is drawn twice as often as each of the other spinners.
    const std::vector<UpDown*> spinners{f.UpDown1, f.UpDown1, f.UpDown2, f.UpDown3, f.UpDown4};
    UpDown* spinner = Dice.Pick(spinners);
    const bool up = Dice.Chance(50);
    const int clicks = Dice.Between(1, 3);
    Action = QStringLiteral("%1 × %2 on %3")
                 .arg(clicks)
                 .arg(up ? QStringLiteral("up") : QStringLiteral("down"), spinner->objectName());
    // Each click goes to the spinner's own arrow button, not to its edit, and may run into a bound
    // of its range.
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(up ? spinner->UpButton() : spinner->DownButton(), Qt::LeftButton);
    // The spinner writes a position of its range into its edit.
    QLineEdit* edit = spinner == f.UpDown1   ? f.Edit7
                      : spinner == f.UpDown2 ? f.Edit1
                      : spinner == f.UpDown3 ? f.Edit2
                                             : f.Edit3;
    // UpDown1 writes into Edit7, UpDown2 into Edit1, UpDown3 into Edit2 and UpDown4 into Edit3.
    // The edit must show an integer inside the spinner's range that equals its position; for
    // example, position 5 needs the text "5".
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
    // The arrow key steps the box's selection. What the chosen direction does is left to later
    // builds.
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
    // The list mixes the box's spellings with a lower-case variant, a foreign word and an empty
    // text, so the editable text can end up outside the item list.
    const QString text = Dice.Pick(std::vector<QString>{QStringLiteral("Вниз"), QStringLiteral("Вверх"),
                                                        QStringLiteral("вверх"), QStringLiteral("left"), QString()});
    Action = QStringLiteral("type \"%1\" into %2").arg(text, box->objectName());
    box->lineEdit()->selectAll();
    // An empty text cannot be typed, so Delete clears the selected text instead.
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
    // Two outcomes count as problems: a quiet click that left the box as it was, and a click that
    // raised an error and still toggled the box.
    if (box->isChecked() == before && quiet)
        Problems << QStringLiteral("a click on %1 did not toggle it").arg(box->objectName());
    if (box->isChecked() != before && !quiet)
        Problems << QStringLiteral("a click on %1 toggled it after an error box").arg(box->objectName());
}

void Monkey::PickColour()
{
    TForm1& f = *Form1;
    // number runs from 1 to 4 and indexes both the picker list and Picked, where the slot is
    // number - 1.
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
    // Picked is set only when the key actually moved the selection. For example, Up or Home on the
    // first item leaves it unchanged.
    if (picker->currentIndex() != before)
        Picked[number - 1] = true;
}

}  // namespace monkey
