// SPDX-License-Identifier: GPL-3.0-or-later
// The core's own exact decimal conversions: fixed results on every
// processor, and the C++ library's converters as the reference wherever the
// library has them.
#include "core/decimal_conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace magcirc {
namespace {

std::uint64_t BitsOf(double value)
{
    // Compares by bit pattern, so that -0 differs from 0 and the last bit counts. EXPECT_EQ on
    // doubles would treat the two zeros as equal.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The only callers sit inside the __cpp_lib_to_chars block, so without that feature this function
// would be unused.
[[maybe_unused]] double DoubleOf(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// "-1.2345e-7" for reading a failure and comparing two results.
std::string Text(const Decimal& decimal)
{
    std::string text = decimal.Negative ? "-" : "";
    // Digits holds characters, Count of them in use, and Exponent belongs to the leading digit.
    // For example, -1200 with digits "12" and Exponent 3 reads "-1.2e3".
    text += decimal.Digits[0];
    if (decimal.Count > 1) {
        text += '.';
        text.append(decimal.Digits + 1, decimal.Digits + decimal.Count);
    }
    return text + "e" + std::to_string(decimal.Exponent);
}

TEST(DecimalConversion, GivesTheKnownDigits)
{
    // ShortestDigits gives the fewest digits that read back to the same double. The literal
    // 9007199254740993.0 is already the double 9007199254740992, so its digits end in 992.
    EXPECT_EQ(Text(ShortestDigits(0.1)), "1e-1");
    EXPECT_EQ(Text(ShortestDigits(-1200.0)), "-1.2e3");
    EXPECT_EQ(Text(ShortestDigits(1e23)), "1e23");
    EXPECT_EQ(Text(ShortestDigits(5e-324)), "5e-324");
    EXPECT_EQ(Text(ShortestDigits(0x1p-1022)), "2.2250738585072014e-308");
    EXPECT_EQ(Text(ShortestDigits(1.7976931348623157e308)), "1.7976931348623157e308");
    EXPECT_EQ(Text(ShortestDigits(0.30000000000000004)), "3.0000000000000004e-1");
    EXPECT_EQ(Text(ShortestDigits(9007199254740993.0)), "9.007199254740992e15");
    // ExactDigits rounds the exact binary value to the given count of significant digits.
    EXPECT_EQ(Text(ExactDigits(2.675, 3)), "2.67e0") << "2.675 lies just below the tie";
    EXPECT_EQ(Text(ExactDigits(0.125, 2)), "1.2e-1") << "an exact tie goes to even";
    EXPECT_EQ(Text(ExactDigits(0.375, 2)), "3.8e-1");
    // 9.5 rounded to one digit is a tie that goes to the even 10, and the carry raises the
    // exponent to 1.
    EXPECT_EQ(Text(ExactDigits(9.5, 1)), "1e1");
    EXPECT_EQ(Text(ExactDigits(5e-324, 17)), "4.9406564584124654e-324");
    EXPECT_EQ(Text(ExactDigits(-1e23, 17)), "-9.9999999999999992e22");
}

TEST(DecimalConversion, ReadsTheNearestDouble)
{
    // Each case reads `digits` times ten to the power `exponent`. Leading zeros, ties, the ends of
    // the range, and both sides of the underflow to zero are covered.
    const struct {
        const char* digits;
        long long exponent;
        double expected;
    } cases[] = {
        {"1", -1, 0.1},
        {"0000123", 0, 123},
        {"9007199254740993", 0, 9007199254740992.0},  // a tie, to even
        {"9007199254740995", 0, 9007199254740996.0},  // a tie, to even
        {"90071992547409930000000000000000000000000000000000001", -37, 9007199254740994.0},
        {"17976931348623157", 292, 1.7976931348623157e308},
        {"17976931348623158", 292, 1.7976931348623157e308},
        {"17976931348623159", 292, std::numeric_limits<double>::infinity()},
        {"1", 400, std::numeric_limits<double>::infinity()},
        {"24703282292062327", -340, 0},  // just below half the smallest subnormal
        {"24703282292062328", -340, 5e-324},
        {"1", -400, 0},
        {"22250738585072011", -324, 2.225073858507201e-308},
        {"0", 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitsOf(NearestDouble(false, c.digits, c.exponent)), BitsOf(c.expected))
            << c.digits << "e" << c.exponent;
        // The negated read must match bit for bit, so a negative text that underflows has to give
        // -0.
        EXPECT_EQ(BitsOf(NearestDouble(true, c.digits, c.exponent)), BitsOf(-c.expected))
            << "-" << c.digits << "e" << c.exponent;
    }
    // A text longer than any halfway point: the digits past the 800th still count.
    std::string longTie = "9007199254740993";
    // 900 zeros with an exponent of -900 keep the value at the exact tie ...993, which goes to
    // even. One more '1' with the exponent lowered by one lifts it just above the tie, so digit
    // 917 decides.
    longTie.append(900, '0');
    EXPECT_EQ(NearestDouble(false, longTie, -900), 9007199254740992.0);
    longTie += '1';
    EXPECT_EQ(NearestDouble(false, longTie, -901), 9007199254740994.0);
}

#if defined(__cpp_lib_to_chars)

// Turns to_chars scientific output into a Decimal. A negative precision asks for the shortest
// round-trip form. Otherwise precision - 1 digits after the point give `precision` significant
// digits.
Decimal LibraryDigits(double value, int precision)
{
    char buffer[64];
    const auto result =
        precision < 0
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    std::string text(buffer, result.ptr);
    Decimal decimal;
    std::size_t i = 0;
    decimal.Negative = text[0] == '-';
    i += decimal.Negative ? 1 : 0;
    for (; text[i] != 'e'; ++i) {
        if (text[i] != '.')
            decimal.Digits[decimal.Count++] = text[i];
    }
    // Both texts are compared without trailing zeros, and at least one digit always stays.
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    decimal.Exponent = std::stoi(text.substr(i + 1));
    return decimal;
}

// Random doubles of every kind, subnormals and the ends of the range among
// them: the shortest digits and the digits at every precision as to_chars
// gives them.
TEST(DecimalConversion, WritesTheLibrarysDigits)
{
    std::mt19937_64 random(31337);
    std::uniform_int_distribution<std::uint64_t> bits;
    int failures = 0;
    // The loop stops after ten failures, so a broken converter does not flood the log.
    for (int i = 0; i < 8000 && failures < 10; ++i) {
        std::uint64_t pattern = bits(random);
        // Shifting right by 12 clears the sign and all 11 exponent bits, which leaves a subnormal
        // or zero.
        if (i % 5 == 0)
            pattern >>= 12;  // subnormals
        const double value = DoubleOf(pattern);
        // Infinities, NaNs and zeros are skipped, and only finite non-zero values are compared.
        if (!std::isfinite(value) || value == 0)
            continue;
        const std::string shortest = Text(ShortestDigits(value));
        if (shortest != Text(LibraryDigits(value, -1))) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << value << ": " << shortest << ", the library "
                          << Text(LibraryDigits(value, -1));
        }
        // Precisions run from 1 to 17 digits.
        const int wanted = 1 + static_cast<int>(pattern % 17);
        if (Text(ExactDigits(value, wanted)) != Text(LibraryDigits(value, wanted))) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << value << " to " << wanted
                          << " digits: " << Text(ExactDigits(value, wanted)) << ", the library "
                          << Text(LibraryDigits(value, wanted));
        }
    }
}

// Texts at, just below and just above the halfway points between
// neighbouring doubles, and random texts of up to 40 digits, read as
// from_chars reads them.
TEST(DecimalConversion, ReadsAsTheLibraryReads)
{
    std::mt19937_64 random(4711);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> exponent(-360, 330);
    int failures = 0;
    // Reads `digits` e `power` with from_chars as the reference and compares bit patterns. Each
    // mismatch counts, but only the first ten are reported.
    const auto check = [&](const std::string& digits, long long power) {
        const std::string text = digits + "e" + std::to_string(power);
        double expected = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
        // On out_of_range, from_chars leaves `expected` as it was, so strtod supplies the value.
        if (result.ec == std::errc::result_out_of_range)
            expected = std::strtod(text.c_str(), nullptr);  // the infinity or the zero
        const double mine = NearestDouble(false, digits, power);
        if (BitsOf(mine) != BitsOf(expected) && ++failures <= 10)
            ADD_FAILURE() << text << ": " << std::hexfloat << mine << ", the library " << expected;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        const int count = length(random);
        for (int k = 0; k < count; ++k)
            digits += static_cast<char>('0' + bits(random) % 10);
        check(digits, exponent(random));
    }
#if LDBL_MANT_DIG == 64
    for (int i = 0; i < 3000; ++i) {
        // Dropping the top bit clears the sign, so every value here is positive.
        std::uint64_t pattern = bits(random) >> 1;
        if (i % 4 == 0)
            pattern >>= 12;
        const double low = DoubleOf(pattern);
        // The largest double is skipped because the next value up is infinity.
        if (!std::isfinite(low) || low == std::numeric_limits<double>::max())
            continue;
        // The halfway point, exact in the extended format, all its digits.
        const long double half = (static_cast<long double>(low) + std::nextafter(low, HUGE_VAL)) / 2;
        char buffer[1200];
        std::snprintf(buffer, sizeof buffer, "%.800Le", half);
        std::string text(buffer);
        const std::size_t e = text.find('e');
        // The printed exponent belongs to the first digit. Reading all 801 digits as a whole
        // number lowers it by 800.
        const long long power = std::stoll(text.substr(e + 1)) - 800;
        std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
        digits.erase(digits.find_last_not_of('0') + 1);
        // `tail` counts the trailing zeros removed, which are added back to the exponent. For
        // example, 795 digits left means a tail of 6.
        const long long tail = static_cast<long long>(801 - digits.size());
        check(digits, power + tail);
        check(digits + "1", power + tail - 1);
        std::string below = digits;
        std::size_t k = below.size() - 1;
        while (below[k] == '0')
            below[k--] = '9';
        --below[k];
        // Subtracting one from the last non-zero digit and appending '9' lands just below the
        // halfway point. For example, "...25" becomes "...249".
        check(below + "9", power + tail - 1);
    }
#endif
    // Every failure of this test is counted here, since check reports at most ten of them.
    EXPECT_EQ(failures, 0);
}

#endif

}  // namespace
}  // namespace magcirc
