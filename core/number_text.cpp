// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "core/error.h"
#include "core/messages.h"

namespace magcirc {

namespace {

constexpr int kSignificantDigits = 15;

// Only the space character counts as a blank; a tab or a line break is text
// the user did not mean as a number, so it makes the conversion fail.
constexpr char kBlank = ' ';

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

// The general layout of a value given as its significant digits: `scientific`
// is what std::to_chars writes in scientific form, already rounded to the
// digits wanted. Rounding first and choosing the layout after means
// 9.99999999999999999E-5 prints as 0,0001 and not as 1E-4.
std::string GeneralLayout(std::string_view scientific, char decimalSeparator)
{
    std::size_t pos = 0;
    const bool negative = scientific[pos] == '-';
    if (negative)
        ++pos;
    const std::size_t ePos = scientific.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i) {
        if (IsDigit(scientific[i]))
            digits += scientific[i];
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::from_chars(scientific.data() + ePos + 1 + (scientific[ePos + 1] == '+'), scientific.data() + scientific.size(),
                    exponent);

    std::string text;
    if (negative)
        text += '-';
    const int digitCount = static_cast<int>(digits.size());
    if (exponent < -4 || exponent >= kSignificantDigits) {
        text += digits[0];
        if (digitCount > 1) {
            text += decimalSeparator;
            text.append(digits, 1, std::string::npos);
        }
        text += 'E';
        text += std::to_string(exponent);
    } else if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            text += digits;
            text.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(integerDigits));
            text += decimalSeparator;
            text.append(digits, static_cast<std::size_t>(integerDigits), std::string::npos);
        }
    }
    return text;
}

// The texts every variant shares; empty for a finite nonzero value.
std::string SpecialText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero is still zero to the reader of a grid or a memo.
    if (value == 0)
        return "0";
    return {};
}

}  // namespace

std::string FormatSignificant(double value, int significantDigits, char decimalSeparator)
{
    if (std::string special = SpecialText(value); !special.empty())
        return special;
    const int digits =
        significantDigits < 1 ? 1 : (significantDigits > kSignificantDigits ? kSignificantDigits : significantDigits);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
    return GeneralLayout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), decimalSeparator);
}

std::string FormatGeneral(double value, char decimalSeparator)
{
    return FormatSignificant(value, kSignificantDigits, decimalSeparator);
}

std::string FormatExact(double value, char decimalSeparator)
{
    if (std::string special = SpecialText(value); !special.empty())
        return special;
    // Without a precision, to_chars gives the shortest digits that read back
    // as the same double (up to 17).
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return GeneralLayout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), decimalSeparator);
}

std::string WholeNumberText(std::int64_t value)
{
    return FormatGeneral(static_cast<double>(value), '.');
}

double ParseFloat(std::string_view text, char decimalSeparator)
{
    const std::size_t end = text.size();
    bool negative = false;
    std::size_t pos = SkipBlanksAndSign(text, negative);

    std::string integerDigits;
    std::string fractionDigits;
    while (pos < end && IsDigit(text[pos]))
        integerDigits += text[pos++];
    if (pos < end && text[pos] == decimalSeparator) {
        ++pos;
        while (pos < end && IsDigit(text[pos]))
            fractionDigits += text[pos++];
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

    const bool allZero = integerDigits.find_first_not_of('0') == std::string::npos &&
                         fractionDigits.find_first_not_of('0') == std::string::npos;
    if (allZero)
        return negative ? -0.0 : 0.0;

    // The converter only knows the C syntax, so it gets a normalised copy:
    // a point as separator and no plus sign. It rounds correctly.
    std::string normalised;
    if (negative)
        normalised += '-';
    normalised += integerDigits.empty() ? std::string("0") : integerDigits;
    if (!fractionDigits.empty()) {
        normalised += '.';
        normalised += fractionDigits;
    }
    normalised += 'e';
    normalised += std::to_string(exponent);

    double value = 0;
    const auto result = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: decide by where the first significant
        // digit sits. Too large is an error; too small quietly becomes zero.
        const std::string all = integerDigits + fractionDigits;
        const auto first = static_cast<long long>(all.find_first_not_of('0'));
        const long long leadingExponent = exponent + static_cast<long long>(integerDigits.size()) - 1 - first;
        if (leadingExponent > 0)
            throw Error(std::string(messages::FloatingPointOverflow.Text));
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != normalised.data() + normalised.size()) {
        ThrowNotFloat(text);
    }
    return value;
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

}  // namespace magcirc
