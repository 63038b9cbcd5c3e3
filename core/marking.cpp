// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/marking.h"

#include <cmath>

#include "core/number_text.h"

namespace magcirc {

// Relative to the key: with tolerance 0.02 and key 100, answers from 98 to 102 are right. A key of
// zero accepts only an exact zero, and a NaN answer is never right because the comparison is
// false.
bool WithinTolerance(double answer, double key, double tolerance)
{
    return std::abs(answer - key) <= tolerance * std::abs(key);
}

std::vector<StudentMarks> MarkAnswers(const std::vector<StudentAnswer>& answers, const std::map<int, Figures>& keys,
                                      double tolerance)
{
    // Each mark points at its answer inside `answers`, so that vector must outlive the marks and
    // stay unchanged while they are used.
    std::vector<StudentMarks> marks;
    for (const StudentAnswer& answer : answers) {
        StudentMarks mark;
        mark.Answer = &answer;
        const auto key = keys.find(answer.Variant);
        for (std::size_t f = 0; f < kMarkedFigureCount; ++f) {
            // A variant with no key marks all four figures UnknownVariant and leaves RightCount at
            // zero.
            if (key == keys.end()) {
                mark.Figure[f] = Mark::UnknownVariant;
            } else if (WithinTolerance(answer.Values[f], key->second[f], tolerance)) {
                mark.Figure[f] = Mark::Right;
                ++mark.RightCount;
            } else {
                mark.Figure[f] = Mark::Wrong;
            }
        }
        marks.push_back(mark);
    }
    return marks;
}

std::string MarksSummary(const std::vector<StudentMarks>& marks, double tolerance)
{
    std::array<int, kMarkedFigureCount> right{};
    int allRight = 0;
    int unknown = 0;
    for (const StudentMarks& mark : marks) {
        for (std::size_t f = 0; f < kMarkedFigureCount; ++f)
            right[f] += mark.Figure[f] == Mark::Right ? 1 : 0;
        allRight += mark.RightCount == kMarkedFigureCount ? 1 : 0;
        // Checking the first figure is enough, since an unknown variant sets every figure alike.
        unknown += mark.Figure[0] == Mark::UnknownVariant ? 1 : 0;
    }
    // The tolerance prints as a percentage: 0.02 shows as "2 %".
    std::string text = "Ответов: " + WholeNumberText(static_cast<std::int64_t>(marks.size())) + ", допуск " +
                       FormatGeneral(tolerance * 100, '.') + " %\n";
    text += "Все четыре величины верно: " + WholeNumberText(allRight) + "\n";
    for (std::size_t f = 0; f < kMarkedFigureCount; ++f)
        text += std::string(kMarkedFigureNames[f]) + " верно: " + WholeNumberText(right[f]) + "\n";
    if (unknown > 0)
        text += "Варианта нет среди заданий: " + WholeNumberText(unknown) + "\n";
    return text;
}

}  // namespace magcirc
