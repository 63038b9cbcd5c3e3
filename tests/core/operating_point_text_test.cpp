// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/operating_point_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number_text.h"

namespace magcirc {
namespace {

using Lines = std::vector<std::string>;

// A point whose numbers need more than five digits, with a negative flux
// (an "up" branch) and a small field strength that takes the exponent form.
OperatingPoint SamplePoint(double um)
{
    OperatingPoint point;
    point.Um = um;
    // The three fluxes sum to zero (9.4253871234 − 3.1 − 6.3253871234 = 0). Each FluxWb is its
    // Flux times 1e-4, the factor between T·cm² and Wb.
    point.Branch[0] = {.Flux = 9.4253871234, .FluxWb = 9.4253871234e-4, .B = 1.2083829645, .H = 612.34567};
    point.Branch[1] = {.Flux = -3.1, .FluxWb = -3.1e-4, .B = 0.63265306122449, .H = 160};
    point.Branch[2] = {.Flux = -6.3253871234, .FluxWb = -6.3253871234e-4, .B = -1.5060445532, .H = 0.000012345678};
    point.Residual = 4.4e-16;
    return point;
}

OperatingPointSolution WithPoints(std::vector<OperatingPoint> points)
{
    // Both range ends have to be printed by the "no point" and "any Um" lines, so the .5 in
    // RangeTo shows which decimal separator was used.
    return {.Points = std::move(points), .ZeroIntervals = {}, .RangeFrom = -1000, .RangeTo = 2500.5};
}

TEST(FormatSignificant, RoundsToTheDigitsAndKeepsTheGeneralLayout)
{
    // Five significant digits: 12345.678 rounds to 12346 and 123456.78 to 123460, still without an
    // exponent. 9.99996 carries to 10.000, and its trailing zeros are dropped.
    EXPECT_EQ(FormatSignificant(12345.678, 5, ','), "12346");
    EXPECT_EQ(FormatSignificant(123456.78, 5, '.'), "123460");
    EXPECT_EQ(FormatSignificant(9.99996, 5, ','), "10");
    // A small negative value stays in fixed form here, while 0.0000123456 switches to the E form
    // with a bare, unpadded exponent.
    EXPECT_EQ(FormatSignificant(-0.000123456, 5, ','), "-0,00012346");
    EXPECT_EQ(FormatSignificant(0.0000123456, 5, '.'), "1.2346E-5");
    // Negative zero is printed without its sign.
    EXPECT_EQ(FormatSignificant(-0.0, 5, ','), "0");
    EXPECT_EQ(FormatSignificant(1.5, 1, '.'), "2");
    // On a rounding boundary of its shortest digits the exact value decides:
    // 2.675 is a little below, 1.00005 a little above, 0.125 exactly on it.
    EXPECT_EQ(FormatSignificant(2.675, 3, ','), "2,67");
    EXPECT_EQ(FormatSignificant(1.00005, 5, ','), "1,0001");
    // An exact tie goes to the even digit: 0.125 gives 0.12, as 1.5 gives 2 above.
    EXPECT_EQ(FormatSignificant(0.125, 2, '.'), "0.12");
    // Beyond the general format's own digits it is the general format.
    EXPECT_EQ(FormatSignificant(0.1 + 0.2, 40, '.'), FormatGeneral(0.1 + 0.2, '.'));
}

TEST(FormatExact, GivesTheShortestTextThatReadsBack)
{
    // The shortest text that reads back may need all seventeen digits, as 0.1 + 0.2 does. Large
    // and tiny magnitudes take the E form.
    EXPECT_EQ(FormatExact(0.1 + 0.2, ','), "0,30000000000000004");
    EXPECT_EQ(FormatExact(0.1, '.'), "0.1");
    EXPECT_EQ(FormatExact(-139.5, ','), "-139,5");
    EXPECT_EQ(FormatExact(1e15, '.'), "1E15");
    EXPECT_EQ(FormatExact(4.4e-16, ','), "4,4E-16");
}

TEST(OperatingPointBoxLines, OnePointUnderBothSeparators)
{
    // The box has a title, then Um to five digits, then one line per branch with three spaces
    // between its columns. The small H3 takes the E form.
    const OperatingPointSolution solution = WithPoints({SamplePoint(145.678912)});
    EXPECT_EQ(OperatingPointBoxLines(solution, ','),
              (Lines{"Рабочая точка", "Um = 145,68 А", "Φ1 = 9,4254 Тл·см²   B1 = 1,2084 Тл   H1 = 612,35 А/м",
                     "Φ2 = -3,1 Тл·см²   B2 = 0,63265 Тл   H2 = 160 А/м",
                     "Φ3 = -6,3254 Тл·см²   B3 = -1,506 Тл   H3 = 1,2346E-5 А/м"}));
    EXPECT_EQ(OperatingPointBoxLines(solution, '.'),
              (Lines{"Рабочая точка", "Um = 145.68 А", "Φ1 = 9.4254 Тл·см²   B1 = 1.2084 Тл   H1 = 612.35 А/м",
                     "Φ2 = -3.1 Тл·см²   B2 = 0.63265 Тл   H2 = 160 А/м",
                     "Φ3 = -6.3254 Тл·см²   B3 = -1.506 Тл   H3 = 1.2346E-5 А/м"}));
}

TEST(OperatingPointBoxLines, SeveralPointsAreNumberedInOrder)
{
    // Each point takes five lines (title, Um, three branches), so three points give 15 lines with
    // titles at 0, 5 and 10, each numbered "k из n".
    const Lines lines = OperatingPointBoxLines(WithPoints({SamplePoint(-20), SamplePoint(0), SamplePoint(30.5)}), ',');
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Рабочая точка 1 из 3");
    EXPECT_EQ(lines[1], "Um = -20 А");
    EXPECT_EQ(lines[5], "Рабочая точка 2 из 3");
    EXPECT_EQ(lines[6], "Um = 0 А");
    EXPECT_EQ(lines[10], "Рабочая точка 3 из 3");
    EXPECT_EQ(lines[11], "Um = 30,5 А");
}

TEST(OperatingPointBoxLines, NoPointAndAnIntervalAreOneLineEach)
{
    // With neither points nor intervals, the box is one line naming the searched range. With a
    // zero interval it is one line saying any Um in it works.
    EXPECT_EQ(OperatingPointBoxLines(WithPoints({}), ','), (Lines{"Рабочей точки нет при Um от -1000 до 2500,5 А"}));
    OperatingPointSolution flat = WithPoints({});
    flat.ZeroIntervals = {{.From = -1000, .To = 2500.5}};
    EXPECT_EQ(OperatingPointBoxLines(flat, '.'), (Lines{"Рабочая точка: любое Um от -1000 до 2500.5 А"}));
}

TEST(OperatingPointTable, TabSeparatedWithEveryDigit)
{
    // Fourteen tab-separated columns; the flux comes in T·cm² and in Wb, and the residual comes
    // last.
    const std::string header =
        "Um, А\tΦ1, Тл·см²\tΦ2, Тл·см²\tΦ3, Тл·см²\tΦ1, Вб\tΦ2, Вб\tΦ3, Вб\tB1, Тл\tB2, Тл\tB3, Тл"
        "\tH1, А/м\tH2, А/м\tH3, А/м\tНевязка, Тл·см²\n";
    const OperatingPointSolution solution = WithPoints({SamplePoint(145.678912)});
    // The table writes every digit with the exact format, so H3 keeps 1.2345678E-5 where the box
    // rounded it.
    EXPECT_EQ(OperatingPointTable(solution, ','),
              header +
                  "145,678912\t9,4253871234\t-3,1\t-6,3253871234\t0,00094253871234\t-0,00031\t-0,00063253871234"
                  "\t1,2083829645\t0,63265306122449\t-1,5060445532\t612,34567\t160\t1,2345678E-5\t4,4E-16\n");
    EXPECT_EQ(OperatingPointTable(solution, '.'),
              header +
                  "145.678912\t9.4253871234\t-3.1\t-6.3253871234\t0.00094253871234\t-0.00031\t-0.00063253871234"
                  "\t1.2083829645\t0.63265306122449\t-1.5060445532\t612.34567\t160\t1.2345678E-5\t4.4E-16\n");
}

TEST(OperatingPointTable, IntervalsAndNoPointFollowTheHeader)
{
    OperatingPointSolution flat = WithPoints({});
    flat.ZeroIntervals = {{.From = -1000, .To = 0.5}, {.From = 7, .To = 2500.5}};
    const std::string table = OperatingPointTable(flat, ',');
    // Each zero interval gets its own row right after the header, with the label and both ends in
    // separate tab-separated cells.
    EXPECT_NE(table.find("\tНевязка, Тл·см²\nЛюбое Um от\t-1000\tдо\t0,5\nЛюбое Um от\t7\tдо\t2500,5\n"),
              std::string::npos)
        << table;
    const std::string none = OperatingPointTable(WithPoints({}), '.');
    EXPECT_NE(none.find("\tНевязка, Тл·см²\nРабочей точки нет при Um от\t-1000\tдо\t2500.5\n"), std::string::npos)
        << none;
}

}  // namespace
}  // namespace magcirc
