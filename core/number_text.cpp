// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "core/decimal_conversion.h"
#include "core/error.h"
#include "core/extended.h"
#include "core/messages.h"

namespace magcirc {

namespace {

constexpr int kSignificantDigits = 15;

// Only the space character counts as a blank; a tab or a line break is text
// the user did not mean as a number, so it makes the conversion fail.
constexpr char kBlank = ' ';

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Both number syntaxes open with blanks and an optional sign.
std::size_t SkipBlanksAndSign(std::string_view text, bool& negative)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == kBlank)
        ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return pos;
}

[[noreturn]] void ThrowNotFloat(std::string_view text)
{
    throw Error(FillMessage(messages::NotAFloat, {{"text", text}}));
}

[[noreturn]] void ThrowNotInteger(std::string_view text)
{
    throw Error(FillMessage(messages::NotAnInteger, {{"text", text}}));
}

}  // namespace

namespace {

// The digits come from the C++ library where it converts floating-point
// numbers (to_chars and from_chars, exact and fast), and from the core's own
// exact arithmetic where it does not, as with Emscripten's; the two agree
// digit for digit wherever both exist.
#if defined(__cpp_lib_to_chars) && !defined(MAGCIRC_FORCE_OWN_DECIMAL_CONVERSION)

// Reads what std::to_chars writes in scientific form: an optional minus, one
// digit, optionally a point and more digits, then 'e', a sign and at least
// two exponent digits.
Decimal ScientificDigits(std::string_view scientific)
{
    Decimal decimal;
    const char* p = scientific.data();
    const char* const end = p + scientific.size();
    decimal.Negative = *p == '-';
    p += decimal.Negative ? 1 : 0;
    decimal.Digits[decimal.Count++] = *p++;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p)
            decimal.Digits[decimal.Count++] = *p;
    }
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    ++p;  // 'e'
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    decimal.Exponent = negativeExponent ? -exponent : exponent;
    return decimal;
}

// Without a precision, to_chars gives the shortest digits that read back as
// the same double (up to 17).
Decimal FewestDigits(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return ScientificDigits(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Decimal DigitsRoundedTo(double value, int wanted)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, wanted - 1);
    return ScientificDigits(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// What to_chars writes without a format: the shortest digits, fixed or
// scientific, whichever is shorter.
std::string ShortestPlainText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

#else

Decimal FewestDigits(double value)
{
    return ShortestDigits(value);
}

Decimal DigitsRoundedTo(double value, int wanted)
{
    return ExactDigits(value, wanted);
}

// The text to_chars writes without a format, from the shortest digits:
// fixed or scientific ("1.5e-07", at least two exponent digits), whichever
// is shorter, fixed when both are as long. Finite nonzero values only.
std::string ShortestPlainText(double value)
{
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    const Decimal decimal = FewestDigits(value);
    const std::string digits(decimal.Digits, static_cast<std::size_t>(decimal.Count));
    const int e = decimal.Exponent;
    std::string fixed;
    if (e >= decimal.Count - 1 && e < 24) {
        // A whole number in fixed form shows all its exact digits, not the
        // shortest ones padded with zeros (below 10^24 it fits 128 bits).
        auto whole = static_cast<unsigned __int128>(std::fabs(value));
        do {
            fixed.insert(fixed.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
            whole /= 10;
        } while (whole != 0);
    } else if (e >= decimal.Count - 1)
        fixed = digits + std::string(static_cast<std::size_t>(e - decimal.Count + 1), '0');
    else if (e >= 0)
        fixed =
            digits.substr(0, static_cast<std::size_t>(e + 1)) + "." + digits.substr(static_cast<std::size_t>(e + 1));
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    std::string exponent = std::to_string(e < 0 ? -e : e);
    if (exponent.size() < 2)
        exponent.insert(0, "0");
    const std::string scientific =
        digits.substr(0, 1) + (decimal.Count > 1 ? "." + digits.substr(1) : "") + (e < 0 ? "e-" : "e+") + exponent;
    const std::string sign = decimal.Negative ? "-" : "";
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

#endif

// The powers of ten up to 1E27, each exact in the extended format (5^27 < 2^64).
const std::array<Extended, 28>& ExtendedPowersOfTen()
{
    static const std::array<Extended, 28> powers = [] {
        std::array<Extended, 28> table{};
        Extended power = 1;
        for (Extended& entry : table) {
            entry = power;
            power = power * 10;
        }
        return table;
    }();
    return powers;
}

// The value rounded to `wanted` significant digits (1..15) by scaling it in
// the extended format, where every power of ten up to 1E27 is exact: one
// multiplication or division, rounded once, lands within 2^-14 of the exact
// scaled value, which is below 1E15. Unless that lies within 2^-10 of a
// rounding tie, the nearest whole number to it is the correctly rounded
// digit string, without the exact digits. Empty when it cannot say: near
// ties, subnormals and values beyond the powers held exactly.
std::optional<Decimal> ScaledDigits(double value, int wanted)
{
    const std::array<Extended, 28>& powersOfTen = ExtendedPowersOfTen();
    constexpr int kLargestPower = 27;
    // Adding and taking away 2^63 rounds a value below 2^63 to a whole
    // number, a tie to even, since the sum has no fraction bits left.
    const Extended kWholeRounding = 9223372036854775808.0;
    // A fraction this close to one half is too close to a tie to trust.
    const Extended kHalfLessMargin = 0.5 - 1.0 / 1024;

    const double magnitude = std::fabs(value);
    if (!(magnitude >= std::numeric_limits<double>::min()) || !(magnitude <= std::numeric_limits<double>::max()))
        return std::nullopt;
    // floor(e2 * log10(2)) is the decimal exponent or one less; a scaled
    // value of wanted + 1 digits says it was one less.
    const int binaryExponent = static_cast<int>(BitsOf(magnitude) >> 52) - 1023;
    int exponent = (binaryExponent * 78913) >> 18;
    const Extended lowest = powersOfTen[wanted - 1];
    const Extended beyond = powersOfTen[wanted];
    Extended scaled = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int power = wanted - 1 - exponent;
        if (power > kLargestPower || power < -kLargestPower)
            return std::nullopt;
        scaled = power >= 0 ? Extended(magnitude) * powersOfTen[power] : Extended(magnitude) / powersOfTen[-power];
        if (scaled < beyond)
            break;
        ++exponent;
    }
    if (!(scaled >= lowest && scaled < beyond))
        return std::nullopt;
    Extended whole = (scaled + kWholeRounding) - kWholeRounding;
    const Extended fraction = scaled - whole;
    if (fraction > kHalfLessMargin || fraction < -kHalfLessMargin)
        return std::nullopt;
    if (whole == beyond) {
        whole = powersOfTen[wanted - 1];
        ++exponent;
    }

    Decimal decimal;
    decimal.Negative = value < 0;
    decimal.Exponent = exponent;
    decimal.Count = wanted;
    // Two digits per division: the string is written from its last digit.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // Below 1E15, so the double holds it exactly.
    auto remaining = static_cast<std::uint64_t>(static_cast<double>(whole));
    int i = wanted;
    while (i >= 2) {
        const std::uint64_t pair = remaining % 100;
        remaining /= 100;
        decimal.Digits[--i] = kPairs[2 * pair + 1];
        decimal.Digits[--i] = kPairs[2 * pair];
    }
    if (i == 1)
        decimal.Digits[0] = static_cast<char>('0' + remaining);
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    return decimal;
}

// The value rounded correctly (an exact tie to the even digit, as the
// C library rounds) to `wanted` significant digits, 1..15: the scaling where
// it settles the rounding, the exact digits everywhere else.
Decimal RoundedDigits(double value, int wanted)
{
    if (const std::optional<Decimal> scaled = ScaledDigits(value, wanted))
        return *scaled;
    return DigitsRoundedTo(value, wanted);
}

// The general layout of a value given as its significant digits, already
// rounded to the digits wanted, written into `text`; returns its length.
// Rounding first and choosing the layout after means 9.99999999999999999E-5
// prints as 0,0001 and not as 1E-4. At most 24 characters: a sign, 17
// digits, the separator and a three-digit exponent with its sign, or "0,000"
// before 17 digits.
std::size_t LayOut(const Decimal& decimal, char decimalSeparator, NumberBuffer& text)
{
    const char* const digits = decimal.Digits;
    const int digitCount = decimal.Count;
    const int exponent = decimal.Exponent;
    char* out = text.data();
    const auto put = [&out](const char* from, int count) {
        for (int i = 0; i < count; ++i)
            *out++ = from[i];
    };
    const auto zeros = [&out](int count) {
        for (int i = 0; i < count; ++i)
            *out++ = '0';
    };
    if (decimal.Negative)
        *out++ = '-';
    if (exponent < -4 || exponent >= kSignificantDigits) {
        *out++ = digits[0];
        if (digitCount > 1) {
            *out++ = decimalSeparator;
            put(digits + 1, digitCount - 1);
        }
        *out++ = 'E';
        out = std::to_chars(out, text.data() + text.size(), exponent).ptr;
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = decimalSeparator;
        zeros(-exponent - 1);
        put(digits, digitCount);
    } else {
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            put(digits, digitCount);
            zeros(integerDigits - digitCount);
        } else {
            put(digits, integerDigits);
            *out++ = decimalSeparator;
            put(digits + integerDigits, digitCount - integerDigits);
        }
    }
    return static_cast<std::size_t>(out - text.data());
}

// The texts every variant shares; null for a finite nonzero value.
const char* SpecialText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero is still zero to the reader of a grid or a memo.
    if (value == 0)
        return "0";
    return nullptr;
}

std::string_view SignificantText(double value, int significantDigits, char decimalSeparator, NumberBuffer& buffer)
{
    if (const char* special = SpecialText(value)) {
        const std::string_view text(special);
        std::copy(text.begin(), text.end(), buffer.begin());
        return {buffer.data(), text.size()};
    }
    const int digits =
        significantDigits < 1 ? 1 : (significantDigits > kSignificantDigits ? kSignificantDigits : significantDigits);
    return {buffer.data(), LayOut(RoundedDigits(value, digits), decimalSeparator, buffer)};
}

}  // namespace

std::string FormatSignificant(double value, int significantDigits, char decimalSeparator)
{
    NumberBuffer buffer;
    return std::string(SignificantText(value, significantDigits, decimalSeparator, buffer));
}

std::string FormatGeneral(double value, char decimalSeparator)
{
    return FormatSignificant(value, kSignificantDigits, decimalSeparator);
}

std::string_view FormatGeneral(double value, char decimalSeparator, NumberBuffer& buffer)
{
    return SignificantText(value, kSignificantDigits, decimalSeparator, buffer);
}

std::string FormatExact(double value, char decimalSeparator)
{
    if (const char* special = SpecialText(value))
        return special;
    NumberBuffer buffer;
    return std::string(buffer.data(), LayOut(FewestDigits(value), decimalSeparator, buffer));
}

std::string WholeNumberText(std::int64_t value)
{
    return FormatGeneral(static_cast<double>(value), '.');
}

namespace {

// The significant digits of a field as one whole number, gathered while its
// digits are read. Most fields hold a few digits: 0,16 or 139,5. Their digits
// as a whole number are exact in a double, and so is a power of ten up to
// 1E22, so one multiplication or division, rounded correctly as every IEEE
// operation is, gives the correctly rounded value without the general
// converter.
class SignificantDigits {
public:
    void Add(char digit)
    {
        if (count_ == 0 && digit == '0')
            return;
        ++count_;
        mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    bool AllZero() const { return count_ == 0; }

    // The value of the digits times 10^power, or empty when that may not be
    // exact: too many digits or too large a power.
    std::optional<double> ExactlyRepresentable(long long power) const
    {
        constexpr int kExactDigits = 15;  // 10^15 < 2^53
        constexpr int kExactPowers = 22;  // 10^22 = 5^22 * 2^22 and 5^22 < 2^53
        static constexpr double kPowersOfTen[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // A whole number of more digits may have wrapped; the count turns
        // it away before it is used.
        if (count_ > kExactDigits || power < -kExactPowers || power > kExactPowers)
            return std::nullopt;
        const auto whole = static_cast<double>(mantissa_);
        return power >= 0 ? whole * kPowersOfTen[power] : whole / kPowersOfTen[-power];
    }

private:
    std::uint64_t mantissa_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

double ParseFloat(std::string_view text, char decimalSeparator)
{
    const std::size_t end = text.size();
    bool negative = false;
    std::size_t pos = SkipBlanksAndSign(text, negative);

    SignificantDigits significant;
    const std::size_t integerStart = pos;
    while (pos < end && IsDigit(text[pos]))
        significant.Add(text[pos++]);
    const std::string_view integerDigits = text.substr(integerStart, pos - integerStart);
    std::string_view fractionDigits;
    if (pos < end && text[pos] == decimalSeparator) {
        ++pos;
        const std::size_t fractionStart = pos;
        while (pos < end && IsDigit(text[pos]))
            significant.Add(text[pos++]);
        fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty())
        ThrowNotFloat(text);

    // The exponent saturates: beyond a few hundred it only decides between
    // overflow and underflow, and the converter must never see an int overflow.
    constexpr long long kExponentLimit = 1'000'000'000;
    long long exponent = 0;
    if (pos < end && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool exponentNegative = false;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        if (pos >= end || !IsDigit(text[pos]))
            ThrowNotFloat(text);
        while (pos < end && IsDigit(text[pos])) {
            if (exponent < kExponentLimit)
                exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (pos < end && text[pos] == kBlank)
        ++pos;
    if (pos != end)
        ThrowNotFloat(text);

    if (significant.AllZero())
        return negative ? -0.0 : 0.0;

    if (const std::optional<double> quick =
            significant.ExactlyRepresentable(exponent - static_cast<long long>(fractionDigits.size()))) {
        return negative ? -*quick : *quick;
    }

#if defined(__cpp_lib_to_chars) && !defined(MAGCIRC_FORCE_OWN_DECIMAL_CONVERSION)
    // The converter only knows the C syntax, so it gets a normalised copy:
    // a point as separator and no plus sign. It rounds correctly. The copy
    // of a field as typed fits a buffer on the stack; only a very long text
    // takes the heap.
    char local[96];
    std::string heap;
    const std::size_t needed = integerDigits.size() + fractionDigits.size() + 32;
    char* const normalised = needed <= sizeof local ? local : (heap.resize(needed), heap.data());
    char* out = normalised;
    if (negative)
        *out++ = '-';
    if (integerDigits.empty())
        *out++ = '0';
    out = std::copy(integerDigits.begin(), integerDigits.end(), out);
    if (!fractionDigits.empty()) {
        *out++ = '.';
        out = std::copy(fractionDigits.begin(), fractionDigits.end(), out);
    }
    *out++ = 'e';
    out = std::to_chars(out, normalised + needed, exponent).ptr;

    double value = 0;
    const auto result = std::from_chars(normalised, out, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: decide by where the first significant
        // digit sits. Too large is an error; too small quietly becomes zero.
        const auto firstIn = [](std::string_view digits) {
            const std::size_t at = digits.find_first_not_of('0');
            return at == std::string_view::npos ? static_cast<long long>(digits.size()) : static_cast<long long>(at);
        };
        const long long first = integerDigits.find_first_not_of('0') != std::string_view::npos
                                    ? firstIn(integerDigits)
                                    : static_cast<long long>(integerDigits.size()) + firstIn(fractionDigits);
        const long long leadingExponent = exponent + static_cast<long long>(integerDigits.size()) - 1 - first;
        if (leadingExponent > 0)
            throw Error(std::string(messages::FloatingPointOverflow.Text));
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != out) {
        ThrowNotFloat(text);
    }
    return value;
#else
    // The digits as one string and the exponent of the last: the exact
    // conversion rounds correctly and says infinity for too large a value.
    std::string digits(integerDigits);
    digits.append(fractionDigits);
    const double value = NearestDouble(negative, digits, exponent - static_cast<long long>(fractionDigits.size()));
    if (std::isinf(value))
        throw Error(std::string(messages::FloatingPointOverflow.Text));
    return value;
#endif
}

std::int32_t ParseInteger(std::string_view text)
{
    const std::size_t end = text.size();
    bool negative = false;
    std::size_t pos = SkipBlanksAndSign(text, negative);

    int base = 10;
    if (pos < end && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < end && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }

    // The magnitude may reach 2^31 for the most negative value; anything
    // beyond cannot be a 32-bit count and fails like any other bad text.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    const std::size_t firstDigit = pos;
    while (pos < end) {
        const int digit = base == 16 ? HexDigitValue(text[pos]) : (IsDigit(text[pos]) ? text[pos] - '0' : -1);
        if (digit < 0)
            break;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > kLimit)
            ThrowNotInteger(text);
        ++pos;
    }
    if (pos == firstDigit || pos != end)
        ThrowNotInteger(text);
    if (!negative && magnitude == kLimit)
        ThrowNotInteger(text);

    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

std::string FormatDataNumber(double value)
{
    std::string general = FormatGeneral(value, '.');
    if (!std::isfinite(value))
        return general;
    try {
        const double back = ParseFloat(general, '.');
        if (back == value && std::signbit(back) == std::signbit(value))
            return general;
    } catch (const Error&) {
    }
    return ShortestPlainText(value);
}

}  // namespace magcirc
