// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marking the students' answers against the variants' keys: Um and the three
// branch fluxes, each right when within a relative tolerance of the key.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace magcirc {

// The figures a student answers, in the order of the answer file's columns.
inline constexpr int kMarkedFigureCount = 4;  // Um, Φ1, Φ2, Φ3
inline constexpr std::array<const char*, kMarkedFigureCount> kMarkedFigureNames{"Um", "Φ1", "Φ2", "Φ3"};

inline constexpr double kDefaultTolerance = 0.02;

using Figures = std::array<double, kMarkedFigureCount>;  // Um in A, Φk in Тл·см²

struct StudentAnswer {
    int Line = 0;  // in the answer file, from 1
    std::string Name;
    int Variant = 0;
    Figures Values{};
};

enum class Mark { Right, Wrong, UnknownVariant };

struct StudentMarks {
    const StudentAnswer* Answer = nullptr;
    std::array<Mark, kMarkedFigureCount> Figure{};
    int RightCount = 0;
};

// Right when |answer − key| ≤ tolerance·|key|.
bool WithinTolerance(double answer, double key, double tolerance);

std::vector<StudentMarks> MarkAnswers(const std::vector<StudentAnswer>& answers, const std::map<int, Figures>& keys,
                                      double tolerance);

// A few lines for the terminal: students, how many got all four right, and
// how many got each figure right.
std::string MarksSummary(const std::vector<StudentMarks>& marks, double tolerance);

}  // namespace magcirc
