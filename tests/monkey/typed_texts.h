// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monkey's dice and the texts a student types, in the user's decimal
// separator; the random sequence depends only on the seed.
#include <QChar>
#include <QString>
#include <cstdint>

class QWidget;

namespace monkey {

// ---- Random choices that replay the same on any machine ----------------------

class Random {
public:
    explicit Random(std::uint64_t seed) : State(seed) {}

    std::uint64_t Next()
    {
        State += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = State;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class List>
    const auto& Pick(const List& items)
    {
        return items[Below(static_cast<int>(items.size()))];
    }

private:
    std::uint64_t State;
};

// The user's decimal separator as a text.
QString Sep();

// A number as a student would type it, in the user's separator.
QString PlausibleNumber(Random& random);

// Texts that are not numbers, or numbers at the edges of a double.
QString OddText(Random& random);

// Numbers that parse but overflow the calculation, or do not fit a double.
QString ExtremeNumber(Random& random);

// What goes into a circuit field: mostly plausible, sometimes extreme or odd.
QString FieldText(Random& random);

// What goes into the point-count edit: mostly 0..20, sometimes out of range or odd.
QString CountText(Random& random);

// One key press and release carrying the character, as a keyboard sends it.
void TypeCharacter(QWidget* widget, QChar character);
void TypeText(QWidget* widget, const QString& text);

}  // namespace monkey
