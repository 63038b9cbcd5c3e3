// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of marking: the students' answers a teacher collects, and the
// marks written back per student and figure.
#include <QByteArray>

#include <string_view>
#include <vector>

#include "core/marking.h"

namespace magcirc {

// The students' answers: one row per student with name, variant, Um, Φ1, Φ2,
// Φ3; an optional header row; fields separated by semicolons when the first
// row holds one, else by commas; fields in double quotes as RFC 4180 writes
// them; numbers with a comma or a point. Throws Error naming the line and the
// field at fault.
std::vector<StudentAnswer> ReadStudentAnswers(std::string_view text);

// name,variant,Um,Φ1,Φ2,Φ3,right: "верно"/"неверно" per figure ("нет варианта"
// for a variant the keys lack), lines ending in CRLF as RFC 4180 has them.
QByteArray MarksCsv(const std::vector<StudentMarks>& marks);

}  // namespace magcirc
