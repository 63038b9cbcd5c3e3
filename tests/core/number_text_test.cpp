// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"

namespace magcirc {
namespace {

// Compares bit patterns: a text must give exactly the correctly rounded
// double, and the sign of a zero matters.
::testing::AssertionResult SameDouble(double expected, double actual)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, &expected, sizeof a);
    std::memcpy(&b, &actual, sizeof b);
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::hexfloat << expected << ", got " << actual;
}

std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "<no error>";
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------- format

struct FormatCase {
    double value;
    char separator;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c)
{
    return out << c.value << " with '" << c.separator << "'";
}

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, PrintsTheGeneralFormat)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.separator), c.expected);
    // The buffer form is what the memo gets; a stale tail of an earlier,
    // longer text must not show through.
    NumberBuffer buffer;
    buffer.fill('#');
    EXPECT_EQ(FormatGeneral(-1.23456789012345e-100, c.separator, buffer).size(), 22u);
    EXPECT_EQ(FormatGeneral(c.value, c.separator, buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGeneralTest,
    ::testing::Values(
        // Whole numbers carry no separator; a negative zero is plain zero.
        FormatCase{0.0, ',', "0"}, FormatCase{-0.0, ',', "0"}, FormatCase{10, ',', "10"}, FormatCase{1200, '.', "1200"},
        FormatCase{-1200, ',', "-1200"}, FormatCase{1e14, ',', "100000000000000"},
        FormatCase{999999999999999.0, ',', "999999999999999"},
        // Fractions with either separator, trailing zeros dropped.
        FormatCase{0.22, ',', "0,22"}, FormatCase{0.22, '.', "0.22"}, FormatCase{1.6, ',', "1,6"},
        FormatCase{-1.6, ',', "-1,6"}, FormatCase{-27.54, '.', "-27.54"}, FormatCase{123456.789, ',', "123456,789"},
        // Fifteen significant digits, rounded.
        FormatCase{1.0 / 3.0, ',', "0,333333333333333"}, FormatCase{2.0 / 3.0, ',', "0,666666666666667"},
        FormatCase{0.1 + 0.2, ',', "0,3"}, FormatCase{123456789012345.6, ',', "123456789012346"},
        FormatCase{102.57747154594767, '.', "102.577471545948"},
        // Values whose shortest digits end in a 5 just past the fifteenth:
        // the double's exact value decides the rounding, either way.
        FormatCase{4.765946971628985, ',', "4,76594697162898"}, FormatCase{3.548790441871845, '.', "3.54879044187184"},
        FormatCase{-3.893492007561025, ',', "-3,89349200756102"},
        FormatCase{3.667163208255975, ',', "3,66716320825598"}, FormatCase{2.018537319347815, ',', "2,01853731934782"},
        // The fixed layout reaches down to 0.0001 ...
        FormatCase{0.0001, ',', "0,0001"}, FormatCase{0.00012345, ',', "0,00012345"},
        FormatCase{-0.0001, '.', "-0.0001"},
        // ... and the scientific one takes over below it and from 1E15 on.
        FormatCase{5e-5, ',', "5E-5"}, FormatCase{-1.5e-5, ',', "-1,5E-5"}, FormatCase{-1.5e-5, '.', "-1.5E-5"},
        FormatCase{1e15, ',', "1E15"}, FormatCase{1.5e15, ',', "1,5E15"}, FormatCase{-1e15, ',', "-1E15"},
        FormatCase{123456789012345678.0, ',', "1,23456789012346E17"}, FormatCase{1e100, ',', "1E100"},
        FormatCase{1e-100, ',', "1E-100"}, FormatCase{std::numeric_limits<double>::max(), ',', "1,79769313486232E308"},
        FormatCase{std::numeric_limits<double>::denorm_min(), ',', "4,94065645841247E-324"},
        // The layout follows the rounded digits, not the unrounded value.
        FormatCase{0.000099999999999999999, ',', "0,0001"}, FormatCase{999999999999999.875, ',', "1E15"},
        FormatCase{9.999999999999996, ',', "10"}, FormatCase{-0.09999999999999999, '.', "-0.1"},
        FormatCase{-1.23456789012345e-100, ',', "-1,23456789012345E-100"},
        // Values without digits.
        FormatCase{kInf, ',', "INF"}, FormatCase{-kInf, ',', "-INF"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), ',', "NAN"}));

// ---------------------------------------------------------------- ParseFloat

struct FloatCase {
    const char* text;
    char separator;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const FloatCase& c)
{
    return out << "\"" << c.text << "\" with '" << c.separator << "'";
}

class ParseFloatAccepts : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloatAccepts, GivesTheCorrectlyRoundedDouble)
{
    const FloatCase& c = GetParam();
    EXPECT_TRUE(SameDouble(c.expected, ParseFloat(c.text, c.separator))) << "text: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFloatAccepts,
    ::testing::Values(FloatCase{"0,16", ',', 0.16}, FloatCase{"0.16", '.', 0.16}, FloatCase{"139,5", ',', 139.5},
                      FloatCase{"0", ',', 0.0}, FloatCase{"-0", ',', -0.0}, FloatCase{"+2", ',', 2.0},
                      FloatCase{"-0,5", ',', -0.5}, FloatCase{",5", ',', 0.5}, FloatCase{"5,", ',', 5.0},
                      FloatCase{"-,5", ',', -0.5}, FloatCase{"00012", ',', 12.0},
                      // Blanks before and after.
                      FloatCase{"  1,5", ',', 1.5}, FloatCase{"1,5   ", ',', 1.5}, FloatCase{" -7 ", '.', -7.0},
                      // Exponents.
                      FloatCase{"1E3", ',', 1000.0}, FloatCase{"1e-3", ',', 0.001}, FloatCase{"1,5E+2", ',', 150.0},
                      FloatCase{"-2,5e0", ',', -2.5}, FloatCase{"0,0000000000000000000001e22", ',', 1.0},
                      // Correct rounding, including the halfway case and a long exact text.
                      FloatCase{"9007199254740993", ',', 9007199254740992.0},
                      FloatCase{"9007199254740995", ',', 9007199254740996.0},
                      // More digits than a 64-bit whole number holds; leading zeros that are not significant.
                      FloatCase{"18446744073709551617", ',', 18446744073709551616.0},
                      FloatCase{"0000000000000000000000000,5", ',', 0.5},
                      FloatCase{"2,2250738585072011e-308", ',', 2.2250738585072011e-308},
                      FloatCase{"0,1000000000000000055511151231257827021181583404541015625", ',', 0.1},
                      FloatCase{"1,7976931348623157E308", ',', std::numeric_limits<double>::max()},
                      // Too small: subnormal or zero, silently, with the sign kept.
                      FloatCase{"4,9406564584124654E-324", ',', std::numeric_limits<double>::denorm_min()},
                      FloatCase{"2,5e-320", ',', 2.5e-320}, FloatCase{"1e-400", ',', 0.0},
                      FloatCase{"-1e-400", ',', -0.0}, FloatCase{"1E-99999999999999999999", ',', 0.0},
                      FloatCase{"0e99999", ',', 0.0}));

struct BadFloatCase {
    const char* text;
    char separator;
};

std::ostream& operator<<(std::ostream& out, const BadFloatCase& c)
{
    return out << "\"" << c.text << "\" with '" << c.separator << "'";
}

class ParseFloatRefuses : public ::testing::TestWithParam<BadFloatCase> {};

TEST_P(ParseFloatRefuses, NamesTheTextAsGiven)
{
    const BadFloatCase& c = GetParam();
    EXPECT_EQ(MessageOf([&] { ParseFloat(c.text, c.separator); }),
              "'" + std::string(c.text) + "' is not a valid floating point value");
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseFloatRefuses,
                         ::testing::Values(
                             // The other separator is no separator at all.
                             BadFloatCase{"0,1", '.'}, BadFloatCase{"0.5", ','}, BadFloatCase{"1.000,5", ','},
                             // Nothing to read.
                             BadFloatCase{"", ','}, BadFloatCase{"   ", ','}, BadFloatCase{",", ','},
                             BadFloatCase{"+", ','}, BadFloatCase{"-", ','}, BadFloatCase{"E5", ','},
                             // Broken exponents.
                             BadFloatCase{"1e", ','}, BadFloatCase{"1E+", ','}, BadFloatCase{"1e5,5", ','},
                             BadFloatCase{"1e 5", ','},
                             // Anything else in or around the number.
                             BadFloatCase{"1,2,3", ','}, BadFloatCase{"1 000", ','}, BadFloatCase{"- 5", ','},
                             BadFloatCase{"--1", ','}, BadFloatCase{"12a", ','}, BadFloatCase{"abc", ','},
                             BadFloatCase{"0x10", ','}, BadFloatCase{"INF", ','}, BadFloatCase{"-INF", ','},
                             BadFloatCase{"NAN", ','}, BadFloatCase{"\t1", ','}, BadFloatCase{"1\t", ','},
                             BadFloatCase{"1\n", ','}, BadFloatCase{" 1,5 x ", ','}));

// A field may hold far more digits than any value needs; the reading must
// neither cut them nor run past its working space.
TEST(ParseFloatLongText, ReadsEveryDigit)
{
    const std::string zeros(300, '0');
    EXPECT_TRUE(SameDouble(1.0, ParseFloat("0," + zeros + "1e301", ',')));
    EXPECT_TRUE(SameDouble(1.0, ParseFloat("1" + zeros + "e-300", ',')));
    EXPECT_TRUE(SameDouble(-0.0, ParseFloat("-0," + zeros + "1e-100", ',')));
    EXPECT_TRUE(SameDouble(0.1, ParseFloat("0.1" + zeros, '.')));
    EXPECT_EQ(MessageOf([&] { ParseFloat("1" + zeros + "e10", ','); }), "Floating point overflow");
    const std::string broken = "1" + zeros + "x";
    EXPECT_EQ(MessageOf([&] { ParseFloat(broken, ','); }), "'" + broken + "' is not a valid floating point value");
}

TEST(ParseFloatOverflow, BeyondTheRangeOfADoubleIsAnOverflow)
{
    for (const char* text :
         {"1e309", "-1e309", "1,8E308", "1,7976931348623159E308", "1E99999999999999999999", "100000e304",
          // The first significant digit in the fraction decides as well.
          "0,00001e314", "-,0001E313"}) {
        EXPECT_EQ(MessageOf([&] { ParseFloat(text, ','); }), "Floating point overflow") << text;
    }
}

TEST(NumberTextRoundTrip, FifteenDigitValuesSurvivePrintingAndParsing)
{
    for (const char separator : {',', '.'}) {
        for (const double value :
             {0.22, 1.57, -1200.0, 102.577471545948, 5e-5, -1.5e-5, 1e15, 123456789012345.0, 0.0001, 7.8, -27.04}) {
            EXPECT_TRUE(SameDouble(value, ParseFloat(FormatGeneral(value, separator), separator)))
                << value << " with '" << separator << "'";
        }
    }
}

// ---------------------------------------------------------------- rounding

// A number text reduced to what it says: sign, significant digits without
// trailing zeros, and the decimal exponent of the first. Reads the general
// layout and the C library's scientific form alike.
std::string Significance(std::string_view text)
{
    std::string digits;
    bool negative = false;
    int pointAt = -1;
    int exponent = 0;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == 'e' || c == 'E') {
            exponent = std::stoi(std::string(text.substr(i + 1)));
            break;
        } else {
            pointAt = static_cast<int>(digits.size());
        }
    }
    if (pointAt < 0)
        pointAt = static_cast<int>(digits.size());
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    const int leading = pointAt - 1 - static_cast<int>(first) + exponent;
    digits = digits.substr(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return (negative ? "-" : "") + digits + "e" + std::to_string(leading);
}

// The exact decimal value rounded to `digits` significant digits by the C
// library, which rounds the exact binary value, a tie to even.
std::string ExactlyRounded(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return Significance(buffer);
}

// The quick tier settles most roundings by one scaling and leaves the rest to
// the exact digits; a tie it rounds the wrong way would be off by one unit
// in the last digit, which only a comparison with the exact digits sees.
// Every precision, over values of every magnitude and over values at and
// next to a decimal tie (a digit string ending in 5 one place past the
// precision).
TEST(FormatSignificant, AgreesWithTheExactDigitsAtEveryPrecision)
{
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> decade(-30, 30);
    std::uniform_real_distribution<double> unit(1, 10);
    std::vector<double> values;
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t pattern = bits(random);
        double any = 0;
        std::memcpy(&any, &pattern, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
        values.push_back(unit(random) * std::pow(10.0, decade(random)));
    }
    std::vector<std::pair<double, int>> ties;
    for (int digits = 1; digits <= 15; ++digits) {
        std::uniform_int_distribution<std::uint64_t> lead(1, 9);
        for (int i = 0; i < 2000; ++i) {
            // d.ddd5 x 10^e: exact in binary for small e and few digits,
            // and otherwise the double nearest to the tie.
            std::string text = std::to_string(lead(random));
            for (int k = 1; k < digits; ++k)
                text += static_cast<char>('0' + bits(random) % 10);
            text += "5e" + std::to_string(decade(random) / 3 - digits);
            const double tie = std::strtod(text.c_str(), nullptr);
            for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, kInf)})
                ties.emplace_back(bits(random) % 2 ? -v : v, digits);
        }
    }
    for (const double v : {0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.00005, 1e23, 5e-324, 2.2250738585072014e-308,
                           1.7976931348623157e308, 9.5, 99.5, 999999999999999.5})
        for (int digits = 1; digits <= 15; ++digits)
            ties.emplace_back(v, digits);

    int failures = 0;
    const auto check = [&](double value, int digits) {
        const std::string shown = Significance(FormatSignificant(value, digits, '.'));
        const std::string exact = ExactlyRounded(value, digits);
        if (shown != exact && ++failures <= 20) {
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " to " << digits << " digits: shown "
                          << shown << ", exactly " << exact;
        }
    };
    for (const double value : values)
        for (int digits = 1; digits <= 15; ++digits)
            check(value, digits);
    for (const auto& [value, digits] : ties)
        check(value, digits);
    EXPECT_EQ(failures, 0);
}

// ---------------------------------------------------------------- ParseInteger

struct IntegerCase {
    const char* text;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const IntegerCase& c)
{
    return out << "\"" << c.text << "\"";
}

class ParseIntegerAccepts : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerAccepts, ReadsTheCount)
{
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseIntegerAccepts,
                         ::testing::Values(IntegerCase{"10", 10}, IntegerCase{"0", 0}, IntegerCase{"007", 7},
                                           IntegerCase{"   12", 12}, IntegerCase{"+7", 7}, IntegerCase{"-3", -3},
                                           // Hexadecimal after $, x or 0x, in either case.
                                           IntegerCase{"$14", 20}, IntegerCase{"x14", 20}, IntegerCase{"X14", 20},
                                           IntegerCase{"0x14", 20}, IntegerCase{"0X1f", 31}, IntegerCase{"$fF", 255},
                                           IntegerCase{"-$10", -16}, IntegerCase{" +0xA", 10},
                                           // The ends of the 32-bit range.
                                           IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                                           IntegerCase{"$7FFFFFFF", 2147483647}, IntegerCase{"-$80000000", INT32_MIN}));

class ParseIntegerRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseIntegerRefuses, NamesTheTextAsGiven)
{
    const std::string text = GetParam();
    EXPECT_EQ(MessageOf([&] { ParseInteger(text); }), "'" + text + "' is not a valid integer value");
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseIntegerRefuses,
                         ::testing::Values(
                             // The empty text occurs while the user retypes the count.
                             "", " ", "-", "+",
                             // Nothing may follow, not even a blank.
                             "10 ", "1 0", "1.0", "1,0", "1e3", "12a", "\t5",
                             // Broken hexadecimal.
                             "$", "x", "0x", "$1G", "0x-5", "$ 5", "00x5",
                             // Signs.
                             "- 5", "+-1", "--1",
                             // Beyond 32 bits.
                             "2147483648", "-2147483649", "$80000000", "$FFFFFFFF", "99999999999999999999"));

}  // namespace
}  // namespace magcirc

// Numbers for CSV files: the general format where its 15 digits read back
// exactly, else the shortest text that does, as to_chars writes it without a
// format (the page's build has no such to_chars and writes it itself).
TEST(FormatDataNumber, GeneralWhereItReadsBackElseTheShortestExactText)
{
    const std::vector<std::pair<double, std::string>> cases{
        {0.1, "0.1"},
        {-1200, "-1200"},
        {5E-5, "5E-5"},
        {1E300, "1E300"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5.7916017966028654, "5.7916017966028654"},
        {-0.000751027459346993, "-0.000751027459346993"},
        {0.00017186727968670644, "0.00017186727968670644"},
        {1.0000000000000002, "1.0000000000000002"},
        // Whole numbers in fixed form show their exact digits.
        {308506075042139136.0, "308506075042139136"},
        {-1022251462738875904.0, "-1022251462738875904"},
        {1.4251008704872614E186, "1.4251008704872614e+186"},
        {-4.372130822740202E-101, "-4.372130822740202e-101"},
        {1.2345678901234566E-7, "1.2345678901234566e-07"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(magcirc::FormatDataNumber(value), text) << text;
}
