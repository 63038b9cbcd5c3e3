// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/monkey/typed_texts.h"

#include <QTest>
#include <QWidget>
#include <vector>

#include "ui/AppLocale.h"

namespace monkey {

QString Sep()
{
    // DecimalSeparator gives one character, and the monkey's texts use it so that typed numbers
    // follow the separator the program parses with.
    return QString(QLatin1Char(DecimalSeparator()));
}

// A number as a student would type it, in the user's separator.
QString PlausibleNumber(Random& random)
{
    // Below(7) picks one of seven shapes. With a comma separator, case 1 gives texts such as
    // "2,45" and case 4 texts such as "3E-2". The default pads a whole number with a space on each
    // side.
    switch (random.Below(7)) {
    case 0:
        return QString::number(random.Between(0, 2000));
    case 1:
        return QString::number(random.Between(0, 3)) + Sep() + QString::number(random.Between(0, 99));
    case 2:
        return QStringLiteral("-") + QString::number(random.Between(1, 300));
    case 3:
        return QStringLiteral("0") + Sep() + QString::number(random.Between(1, 999));
    case 4:
        return QString::number(random.Between(1, 9)) + (random.Chance(50) ? QStringLiteral("E") : QStringLiteral("e")) +
               QString::number(random.Between(-4, 4));
    case 5:
        // Both spellings of zero, so code that tests for a zero value meets each.
        return random.Chance(50) ? QStringLiteral("0") : QStringLiteral("0") + Sep() + QStringLiteral("0");
    default:
        return QStringLiteral(" ") + QString::number(random.Between(1, 50)) + QStringLiteral(" ");
    }
}

// Texts that are not numbers, or numbers at the edges of a double.
QString OddText(Random& random)
{
    static const std::vector<QString> fixed{
        QString(),
        QStringLiteral("-"),
        QStringLiteral(","),
        QStringLiteral("."),
        QStringLiteral("1.5"),
        QStringLiteral("1,5"),
        QStringLiteral("1e400"),
        QStringLiteral("-1E308"),
        QStringLiteral("1E308"),
        QStringLiteral("1E-320"),
        QStringLiteral("INF"),
        QStringLiteral("NAN"),
        QStringLiteral("$1F"),
        QStringLiteral("0x10"),
        QStringLiteral("1,2,3"),
        QStringLiteral("+"),
        QStringLiteral("e5"),
        QStringLiteral("5e"),
        QStringLiteral("ноль"),
        QStringLiteral("1 000"),
        QStringLiteral("99999999999999999999"),
        QStringLiteral("0,000000000000000000001"),
    };
    // Otherwise the text is one to six characters from a pool of digits, both separators, signs,
    // exponent letters, a dollar sign, a space and Latin and Cyrillic letters.
    if (random.Chance(60))
        return random.Pick(fixed);
    static const QString pool = QStringLiteral("0123456789,.-+eE $xaZжФ");
    QString text;
    for (int i = random.Between(1, 6); i > 0; --i)
        text += pool[random.Below(static_cast<int>(pool.size()))];
    return text;
}

// Numbers that parse but overflow the calculation, or do not fit a double.
QString ExtremeNumber(Random& random)
{
    static const std::vector<QString> extremes{
        QStringLiteral("1E308"), QStringLiteral("-1E308"), QStringLiteral("1E200"),  QStringLiteral("-3E250"),
        QStringLiteral("1e400"), QStringLiteral("1E-300"), QStringLiteral("5E-324"), QStringLiteral("1E160")};
    return random.Pick(extremes);
}

QString FieldText(Random& random)
{
    const int roll = random.Below(100);
    // A roll under 82 gives a plausible number, a roll from 82 to 87 an extreme one, and any
    // higher roll odd text.
    return roll < 82 ? PlausibleNumber(random) : roll < 88 ? ExtremeNumber(random) : OddText(random);
}

QString CountText(Random& random)
{
    // 2147483648 is one above the largest 32-bit int and -2147483648 is the smallest; the others
    // mix out-of-range counts with texts in other number notations, padding or the decimal
    // separator.
    static const std::vector<QString> odd{
        QStringLiteral("21"),
        QStringLiteral("-1"),
        QStringLiteral("100"),
        QStringLiteral("$A"),
        QStringLiteral("0x14"),
        QStringLiteral(" 7"),
        QStringLiteral("7 "),
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483648"),
        QStringLiteral("05"),
        QStringLiteral("1") + Sep() + QStringLiteral("5"),
    };
    // Chance(80) mostly gives a plain whole count and otherwise one of the odd texts.
    if (random.Chance(80))
        return QString::number(random.Between(0, 20));
    return random.Pick(odd);
}

// One key press and release carrying the character, as a keyboard sends it;
// QTest's own helpers only carry Latin-1.
void TypeCharacter(QWidget* widget, QChar character)
{
    Qt::Key key = Qt::Key_unknown;
    // Only ASCII characters get a key code: 'e' sends Qt::Key_E, since Qt's letter keys use the
    // upper-case code. A character such as 'ж' travels as text alone, with Key_unknown.
    if (character.unicode() < 128)
        key = static_cast<Qt::Key>(character.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
}

void TypeText(QWidget* widget, const QString& text)
{
    // Each character is its own press and release, so the widget sees the text one key at a time.
    for (const QChar character : text)
        TypeCharacter(widget, character);
}

}  // namespace monkey
