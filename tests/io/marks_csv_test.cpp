// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/marks_csv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/error.h"

namespace magcirc {
namespace {

// Runs the action and returns the text of the Error it throws, or "(no error)" if it throws none;
// exceptions of other types pass through.
template <typename Action>
std::string MessageOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Answer keys by variant number, four figures each in the order Um, Φ1, Φ2, Φ3; variant 2 has
// negative keys.
const std::map<int, Figures> kKeys{{1, {65.42, -7.51, 5.79, 1.72}}, {2, {-10, 2, -3, 1}}};

// Answers a hair inside and a hair outside the tolerance, on both sides of
// the key and for negative keys.
TEST(MarkingTest, ToleranceEdges)
{
    for (const double tolerance : {0.02, 0.05}) {
        for (const auto& [variant, key] : kKeys) {
            for (std::size_t f = 0; f < kMarkedFigureCount; ++f) {
                // The allowed error is |key| * tolerance; 0.999 and 1.001 of it land just inside
                // and just outside on either side of the key.
                const double edge = std::abs(key[f]) * tolerance;
                for (const double side : {-1.0, 1.0}) {
                    EXPECT_TRUE(WithinTolerance(key[f] + side * edge * 0.999, key[f], tolerance));
                    EXPECT_FALSE(WithinTolerance(key[f] + side * edge * 1.001, key[f], tolerance));
                }
            }
        }
    }
    // With a zero key the allowed error is zero, so only an exact 0 passes; a NaN answer never
    // passes.
    EXPECT_TRUE(WithinTolerance(0, 0, 0.02));
    EXPECT_FALSE(WithinTolerance(1e-9, 0, 0.02));
    EXPECT_FALSE(WithinTolerance(std::nan(""), 1, 0.02));
}

TEST(MarkingTest, CommaDecimalsWithSemicolonsAndPointDecimalsWithCommas)
{
    // The first text has decimal commas, semicolons as separators, a header row and CRLF endings;
    // the second has no header and LF endings. Both must read as the same two answers, and the
    // quoted name keeps its semicolon.
    const std::string semicolons =
        "ФИО;Вариант;Um;Ф1;Ф2;Ф3\r\n"
        "Иванов И. И.;1;65,5;-7,5;5,8;1,7\r\n"
        "\"Петров; П.\";2;-10;2;-3;1,1\r\n";
    const std::string commas =
        "Иванов И. И.,1,65.5,-7.5,5.8,1.7\n"
        "\"Петров; П.\",2,-10,2,-3,1.1\n";
    for (const std::string& text : {semicolons, commas}) {
        const std::vector<StudentAnswer> answers = ReadStudentAnswers(text);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1].Name, "Петров; П.");
        EXPECT_EQ(answers[0].Values[0], 65.5);
        EXPECT_EQ(answers[0].Values[1], -7.5);
        const std::vector<StudentMarks> marks = MarkAnswers(answers, kKeys, kDefaultTolerance);
        EXPECT_EQ(marks[0].RightCount, 4);
        // Φ3 answered as 1.1 against a key of 1 is outside the tolerance, while 65.5 against 65.42
        // is inside it.
        EXPECT_EQ(marks[1].RightCount, 3);
        EXPECT_EQ(marks[1].Figure[3], Mark::Wrong);
        // The marks text uses commas and CRLF line endings, and the name containing a semicolon is
        // written without quotes.
        EXPECT_EQ(MarksCsv(marks), QByteArray("name,variant,Um,Φ1,Φ2,Φ3,right\r\n"
                                              "Иванов И. И.,1,верно,верно,верно,верно,4\r\n"
                                              "Петров; П.,2,верно,верно,верно,неверно,3\r\n"));
    }
}

TEST(MarkingTest, UnknownVariantIsMarkedAndCounted)
{
    const std::vector<StudentAnswer> answers = ReadStudentAnswers("Сидоров,7,1,2,3,4\n");
    // Variant 7 has no key, so each figure is marked as having no variant and none counts as
    // right.
    const std::vector<StudentMarks> marks = MarkAnswers(answers, kKeys, kDefaultTolerance);
    EXPECT_EQ(MarksCsv(marks), QByteArray("name,variant,Um,Φ1,Φ2,Φ3,right\r\n"
                                          "Сидоров,7,нет варианта,нет варианта,нет варианта,нет варианта,0\r\n"));
    EXPECT_EQ(MarksSummary(marks, 0.02),
              "Ответов: 1, допуск 2 %\n"
              "Все четыре величины верно: 0\n"
              "Um верно: 0\nΦ1 верно: 0\nΦ2 верно: 0\nΦ3 верно: 0\n"
              "Варианта нет среди заданий: 1\n");
}

TEST(MarkingTest, BadRowsNameTheirLineAndField)
{
    // Line and column numbers count from 1, and the column is the position of the field in the
    // row.
    EXPECT_EQ(MessageOf([] { ReadStudentAnswers("a,1,1,2,3,4\nb,2,1,x,3,4\n"); }),
              "строка 2, столбец 4: «x» — не число (Φ1)");
    EXPECT_EQ(MessageOf([] { ReadStudentAnswers("a,1,1,2,3\n"); }),
              "строка 1: нужно 6 полей (имя, вариант, Um, Φ1, Φ2, Φ3), а их 5; при десятичной запятой поля "
              "разделяются точкой с запятой");
    EXPECT_EQ(MessageOf([] { ReadStudentAnswers("name,variant,Um,F1,F2,F3\na,один,1,2,3,4\n"); }),
              "строка 2, столбец 2: «один» — не номер варианта");
    EXPECT_EQ(MessageOf([] { ReadStudentAnswers("\"a,1,1,2,3,4\n"); }), "строка 1: кавычка не закрыта");
}

}  // namespace
}  // namespace magcirc
