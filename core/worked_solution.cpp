// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worked_solution.h"

#include <algorithm>
#include <cmath>

#include "core/branch_flux_lookup.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace magcirc {

namespace {

using Row = std::vector<std::string>;

// Table rows shown on each side of the piece that holds a root.
constexpr int kRowsAroundRoot = 2;

class Writer {
public:
    // The writer keeps references to the build, its parameters and its operating points, so the
    // build must outlive it. The lookup is built once here from the build's branch tables and last
    // index, and every flux in the sheet is read through it.
    Writer(const CompletedBuild& build, char separator)
        : parameters_(build.Circuit().Parameters),
          build_(build),
          solution_(build.OperatingPoints()),
          separator_(separator),
          lookup_(build.Branches(), build.LastIndex())
    {
    }

    // The sections come in a fixed order: the given data, the equations, one block per root, then
    // a note for each interval where the sum stays zero. A final note is added only when the
    // solution has no operating point at all. The collected lines are moved out at the end, so one
    // Writer yields one sheet.
    std::vector<std::string> Lines()
    {
        Given();
        Equations();
        // Each point gets its own block; with more than one point, Root numbers the block as "r of
        // count".
        for (std::size_t r = 0; r < solution_.Points.size(); ++r)
            Root(r);
        for (const ZeroInterval& zero : solution_.ZeroIntervals) {
            Add("");
            Add("Сумма K1·Φ1 + K2·Φ2 + K3·Φ3 равна нулю при всех Um от " + N(zero.From) + " до " + N(zero.To) +
                " А: рабочей точкой может быть любое Um этого участка.");
        }
        if (!solution_.HasOperatingPoint()) {
            Add("");
            Add("Сумма K1·Φ1 + K2·Φ2 + K3·Φ3 не меняет знак при Um от " + N(solution_.RangeFrom) + " до " +
                N(solution_.RangeTo) + " А: в пределах характеристик рабочей точки нет.");
        }
        return std::move(lines_);
    }

private:
    // Every number on the sheet goes through this formatter, with kSolutionDigits significant
    // digits and the caller's decimal separator.
    std::string N(double value) const { return FormatSignificant(value, kSolutionDigits, separator_); }
    // Branch indices 0..2 are shown as 1..3.
    static std::string K(int k) { return WholeNumberText(k + 1); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }

    // The gap term's factor: Hδ·δ = B/μ0 · δ, with δ in mm, is B·δ·10⁴/(4π) A.
    double GapFactor(int k) const
    {
        // The product and the division are done in Extended and narrowed only at the end. For δ =
        // 1 mm this gives 10000/(4π) ≈ 795.775, so the branch equation reads "… + 795.775·B".
        return static_cast<double>(static_cast<Extended>(parameters_.GapLength[k]) * 10000.0L / kFourPi);
    }

    bool Up(int k) const { return build_.Circuit().Direction[k] == FluxDirection::Up; }

    void Given()
    {
        Add("Решение методом двух узлов");
        Add("");
        Add("Дано:");
        Table({{"Ветвь", "δ, мм", "L, м", "S, см²", "F, А", "K", "Направление Φ"},
               GivenRow(0),
               GivenRow(1),
               GivenRow(2)});
        Add("Кривая намагничивания стали B(H) задана таблицей; μ0 = 4π·10⁻⁷ Гн/м.");
    }

    // The Weight parameter fills the "K" column, and the direction is shown as a word.
    Row GivenRow(int k) const
    {
        return {K(k),
                N(parameters_.GapLength[k]),
                N(parameters_.SteelLength[k]),
                N(parameters_.CrossSection[k]),
                N(parameters_.Mmf[k]),
                N(parameters_.Weight[k]),
                Up(k) ? "вверх" : "вниз"};
    }

    void Equations()
    {
        Add("");
        Add("1. Уравнения ветвей. Магнитное напряжение между узлами Um по закону полного тока для ветви k:");
        Add("   Um = Fk + Hk·Lk + Hδk·δk,  Hδk = Bk/μ0,  Φk = ±Bk·Sk");
        Add("   (знак «+» — поток вниз, «−» — поток вверх, по выбранному направлению). Для этой цепи:");
        for (int k = 0; k < kBranchCount; ++k) {
            const std::string i = K(k);
            // The sign is written only for an upward flux, matching the "±" rule in the line
            // above. For example, F = 100, L = 0.5, δ = 1 with a downward flux gives "Um = 100 +
            // 0.5·H1 + 795.775·B1,   Φ1 = S·B1 Тл·см²".
            Add("   Um = " + N(parameters_.Mmf[k]) + " + " + N(parameters_.SteelLength[k]) + "·H" + i + " + " +
                N(GapFactor(k)) + "·B" + i + ",   Φ" + i + " = " + (Up(k) ? "−" : "") + N(parameters_.CrossSection[k]) +
                "·B" + i + " Тл·см²");
        }
        Add("   Задаваясь точками кривой B(H), получаем вебер-амперные характеристики Φ1(Um), Φ2(Um), Φ3(Um).");
        Add("");
        Add("2. Первый закон Кирхгофа для узла: K1·Φ1(Um) + K2·Φ2(Um) + K3·Φ3(Um) = 0.");
        Add("   Между табличными значениями Um каждая характеристика линейна, поэтому сумма ΣKΦ тоже");
        Add("   линейна на каждом участке, и корень находится линейной интерполяцией на участке смены знака.");
    }

    // The weighted sum of the three branch fluxes at a voltage, accumulated in Extended. It uses
    // the build's Weights(), not parameters_.Weight, and both the table column and the
    // interpolation are taken from it.
    Extended SumAt(double um)
    {
        Extended sum = 0;
        for (int k = 0; k < kBranchCount; ++k)
            sum = sum + static_cast<Extended>(build_.Weights()[k]) * lookup_.At(k, um);
        return sum;
    }

    void Root(std::size_t r)
    {
        const OperatingPoint& point = solution_.Points[r];
        const std::size_t count = solution_.Points.size();
        const std::string title = count > 1 ? " " + WholeNumberText(static_cast<std::int64_t>(r + 1)) + " из " +
                                                  WholeNumberText(static_cast<std::int64_t>(count))
                                            : "";
        // std::upper_bound below requires these knots in ascending order.
        const std::vector<double> knots = TableVoltages(build_);
        // The piece [knots[j], knots[j + 1]] that holds the root.
        const auto above = std::upper_bound(knots.begin(), knots.end(), point.Um);
        // j is the index of the last knot not above Um, or 0 when Um lies below every knot. For
        // example, knots {0, 10, 20, 30} with Um = 14: upper_bound points at 20 (index 2), so j =
        // 1 and the piece is [10, 20].
        const std::size_t j = above == knots.begin() ? 0 : static_cast<std::size_t>(above - knots.begin()) - 1;
        // The rows run from j−1 to j+2, clipped to the table. For example, with j = 5 in ten
        // knots, rows 4..7 are shown; with j = 1 in four knots, first is 0 and last is 3.
        const std::size_t first = j >= kRowsAroundRoot ? j - kRowsAroundRoot + 1 : 0;
        const std::size_t last = std::min(knots.size() - 1, j + kRowsAroundRoot);

        Add("");
        Add("3. Рабочая точка" + title + ". Потоки при табличных значениях Um вокруг корня, Тл·см²:");
        std::vector<Row> rows{{"Um, А", "Φ1", "Φ2", "Φ3", "ΣKΦ"}};
        for (std::size_t i = first; i <= last; ++i) {
            Row row{N(knots[i])};
            for (int k = 0; k < kBranchCount; ++k)
                row.push_back(N(lookup_.At(k, knots[i])));
            row.push_back(N(static_cast<double>(SumAt(knots[i]))));
            rows.push_back(std::move(row));
        }
        Table(rows);

        const double a = knots[j];
        // No interpolation is written when the root sits exactly on a knot or on the last knot,
        // because no right-hand piece exists there.
        if (point.Um == a || j + 1 == knots.size()) {
            Add("   Сумма ΣKΦ обращается в нуль при табличном значении Um = " + N(point.Um) + " А.");
        } else {
            const double b = knots[j + 1];
            // Both ends of the piece are recomputed here only to write out the formula; the result
            // shown is the solution's own Um. For example, a = 10, b = 20, ΣKΦ' = 2, ΣKΦ'' = −3
            // gives 10 + 10·2/5 = 14.
            const double ga = static_cast<double>(SumAt(a));
            const double gb = static_cast<double>(SumAt(b));
            Add("   Сумма меняет знак на участке от Um = " + N(a) + " А до Um = " + N(b) + " А:");
            Add("   Um = Um' + (Um'' − Um')·ΣKΦ' / (ΣKΦ' − ΣKΦ'') = " + N(a) + " + (" + N(b) + " − " + N(a) + ")·" +
                Parenthesised(ga) + " / (" + N(ga) + " − " + Parenthesised(gb) + ") = " + N(point.Um) + " А.");
        }

        Add("");
        Add("4. Потоки, индукции и напряжённости поля ветвей при Um = " + N(point.Um) + " А:");
        std::vector<Row> states{{"Ветвь", "Φ, Тл·см²", "Φ, Вб", "B, Тл", "H, А/м"}};
        for (int k = 0; k < kBranchCount; ++k) {
            const BranchState& state = point.Branch[k];
            states.push_back({K(k), N(state.Flux), N(state.FluxWb), N(state.B), N(state.H)});
        }
        Table(states);

        Add("");
        Add("5. Проверка.");
        // The check line uses the entered weights and the residual stored with the point; it does
        // not recompute the residual.
        Add("   ΣKΦ = " + N(parameters_.Weight[0]) + "·" + Parenthesised(point.Branch[0].Flux) + " + " +
            N(parameters_.Weight[1]) + "·" + Parenthesised(point.Branch[1].Flux) + " + " + N(parameters_.Weight[2]) +
            "·" + Parenthesised(point.Branch[2].Flux) + " = " + N(point.Residual) + " Тл·см² ≈ 0");
        for (int k = 0; k < kBranchCount; ++k) {
            const BranchState& state = point.Branch[k];
            // The branch's magnetic voltage is recomputed from its own H and B in Extended
            // precision. It equals Um only while the branch is inside its table.
            const Extended balance = static_cast<Extended>(parameters_.Mmf[k]) +
                                     static_cast<Extended>(parameters_.SteelLength[k]) * state.H +
                                     static_cast<Extended>(GapFactor(k)) * state.B;
            const std::string sum = "   Ветвь " + K(k) + ": F + H·L + Hδ·δ = " + N(parameters_.Mmf[k]) + " + " +
                                    Parenthesised(state.H) + "·" + N(parameters_.SteelLength[k]) + " + " +
                                    N(GapFactor(k)) + "·" + Parenthesised(state.B) + " = " +
                                    N(static_cast<double>(balance)) + " А";
            // Beyond its table a branch keeps the flux of the table's end,
            // where the balance gives the end's voltage, not Um.
            const auto& um = build_.Branches().BranchUm[k];
            // The comparison is strict, so a root exactly at either end of the branch's table also
            // gets the saturation note.
            if (point.Um > um[0] && point.Um < um[build_.LastIndex()]) {
                Add(sum + " = Um");
            } else {
                Add(sum + " — конец таблицы ветви: при Um = " + N(point.Um) +
                    " А ветвь насыщена, её поток равен крайнему значению характеристики Φ" + K(k) + " = " +
                    N(state.Flux) + " Тл·см²");
            }
        }
    }

    // A negative number in parentheses, as it is written after an operator.
    std::string Parenthesised(double value) const
    {
        // Only text that starts with '-' is wrapped; zero and positive values stay bare.
        const std::string text = N(value);
        return text.starts_with('-') ? "(" + text + ")" : text;
    }

    // Columns padded with blanks to their widest cell, counted in characters.
    void Table(const std::vector<Row>& rows)
    {
        // Counts UTF-8 code points by skipping continuation bytes of the form 10xxxxxx. "S, см²"
        // is 9 bytes but 6 characters, so Cyrillic letters and superscripts do not widen a column.
        const auto width = [](const std::string& text) {
            return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        };
        std::vector<std::ptrdiff_t> widths;
        for (const Row& row : rows) {
            // The width vector grows to the longest row, so rows of different lengths are allowed.
            widths.resize(std::max(widths.size(), row.size()));
            for (std::size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], width(row[c]));
        }
        for (const Row& row : rows) {
            std::string line = "  ";
            for (std::size_t c = 0; c < row.size(); ++c) {
                const std::string pad(static_cast<std::size_t>(widths[c] - width(row[c])), ' ');
                // The first column is left-aligned with its padding after it. Every later column
                // gets two blanks plus left padding, which right-aligns numbers. Each line starts
                // with two blanks.
                line += c == 0 ? row[c] + pad : "  " + pad + row[c];
            }
            Add(std::move(line));
        }
    }

    const CircuitParameters& parameters_;
    const CompletedBuild& build_;
    const OperatingPointSolution& solution_;
    char separator_;
    BranchFluxLookup lookup_;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> WorkedSolutionLines(const CompletedBuild& build, char decimalSeparator)
{
    // A temporary Writer lives only for this full expression, and the build is referenced for that
    // time.
    return Writer(build, decimalSeparator).Lines();
}

std::string WorkedSolutionText(const CompletedBuild& build, char decimalSeparator)
{
    std::string text;
    for (const std::string& line : WorkedSolutionLines(build, decimalSeparator))
        text += line + "\n";
    return text;
}

}  // namespace magcirc
