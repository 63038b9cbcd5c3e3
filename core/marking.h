// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marking the students' answers against the variants' keys: Um and the three
// branch fluxes, each right when within a relative tolerance of the key.
#include <array>
#include <map>
#include <string>
#include <string_view>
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

// The students' answers: one row per student with name, variant, Um, Φ1, Φ2,
// Φ3; an optional header row; fields separated by semicolons when the first
// row holds one, else by commas; fields in double quotes as RFC 4180 writes
// them; numbers with a comma or a point. Throws Error naming the line and the
// field at fault.
std::vector<StudentAnswer> ReadStudentAnswers(std::string_view text);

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

// name,variant,Um,Φ1,Φ2,Φ3,right: "верно"/"неверно" per figure ("нет варианта"
// for a variant the keys lack), lines ending in CRLF as RFC 4180 has them.
std::string MarksCsv(const std::vector<StudentMarks>& marks);

// A few lines for the terminal: students, how many got all four right, and
// how many got each figure right.
std::string MarksSummary(const std::vector<StudentMarks>& marks, double tolerance);

}  // namespace magcirc
