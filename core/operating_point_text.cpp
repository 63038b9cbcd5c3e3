// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operating_point_text.h"

#include "core/number_text.h"

namespace magcirc {

namespace {

std::string Short(double value, char separator)
{
    return FormatSignificant(value, kOperatingPointBoxDigits, separator);
}

// Branches sit at indices from zero in OperatingPoint::Branch, but the text numbers them from one,
// so index 0 prints as "1".
std::string BranchNumber(int index)
{
    return WholeNumberText(index + 1);
}

std::string BranchLine(int index, const BranchState& state, char separator)
{
    const std::string k = BranchNumber(index);
    return "Φ" + k + " = " + Short(state.Flux, separator) + " Тл·см²   B" + k + " = " + Short(state.B, separator) +
           " Тл   H" + k + " = " + Short(state.H, separator) + " А/м";
}

}  // namespace

std::vector<std::string> OperatingPointBoxLines(const OperatingPointSolution& solution, char decimalSeparator)
{
    std::vector<std::string> lines;
    const std::size_t count = solution.Points.size();
    // Each point adds a title, a Um line and one line per branch, which is five lines when
    // kBranchCount is three.
    for (std::size_t r = 0; r < count; ++r) {
        const OperatingPoint& point = solution.Points[r];
        std::string title = "Рабочая точка";
        // A lone point keeps the bare title; with two or more, the second of three reads "Рабочая
        // точка 2 из 3".
        if (count > 1)
            title += " " + WholeNumberText(static_cast<std::int64_t>(r + 1)) + " из " +
                     WholeNumberText(static_cast<std::int64_t>(count));
        lines.push_back(title);
        lines.push_back("Um = " + Short(point.Um, decimalSeparator) + " А");
        for (int k = 0; k < kBranchCount; ++k)
            lines.push_back(BranchLine(k, point.Branch[k], decimalSeparator));
    }
    for (const ZeroInterval& zero : solution.ZeroIntervals) {
        lines.push_back("Рабочая точка: любое Um от " + Short(zero.From, decimalSeparator) + " до " +
                        Short(zero.To, decimalSeparator) + " А");
    }
    // The range line appears only when there are neither points nor intervals, so it never stands
    // beside a result.
    if (!solution.HasOperatingPoint()) {
        lines.push_back("Рабочей точки нет при Um от " + Short(solution.RangeFrom, decimalSeparator) + " до " +
                        Short(solution.RangeTo, decimalSeparator) + " А");
    }
    return lines;
}

std::string OperatingPointTable(const OperatingPointSolution& solution, char decimalSeparator)
{
    // Every cell carries its own leading tab, so a row starts with Um and ends without a trailing
    // tab before "\n".
    const auto cell = [decimalSeparator](double value) { return "\t" + FormatExact(value, decimalSeparator); };
    std::string text = "Um, А";
    // Columns are grouped by quantity, then by branch: the '%' in each template becomes the branch
    // number, giving Φ1, Φ2, Φ3 before the Вб columns.
    for (const char* column : {"Φ%, Тл·см²", "Φ%, Вб", "B%, Тл", "H%, А/м"}) {
        for (int k = 0; k < kBranchCount; ++k) {
            std::string name = column;
            name.replace(name.find('%'), 1, BranchNumber(k));
            text += "\t" + name;
        }
    }
    text += "\tНевязка, Тл·см²\n";
    for (const OperatingPoint& point : solution.Points) {
        text += FormatExact(point.Um, decimalSeparator);
        // The members are walked in the header's order, and each member's branches in index order,
        // so every value lands under its own column.
        for (double BranchState::*member :
             {&BranchState::Flux, &BranchState::FluxWb, &BranchState::B, &BranchState::H}) {
            for (const BranchState& state : point.Branch)
                text += cell(state.*member);
        }
        text += cell(point.Residual) + "\n";
    }
    for (const ZeroInterval& zero : solution.ZeroIntervals) {
        // "Любое Um от" fills the Um column, and the row has fewer cells than the header.
        text += "Любое Um от" + cell(zero.From) + "\tдо" + cell(zero.To) + "\n";
    }
    if (!solution.HasOperatingPoint()) {
        text += "Рабочей точки нет при Um от" + cell(solution.RangeFrom) + "\tдо" + cell(solution.RangeTo) + "\n";
    }
    return text;
}

}  // namespace magcirc
