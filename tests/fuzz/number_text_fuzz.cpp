// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the text of a field or a grid cell. Each input is parsed as a
// floating-point number with both decimal separators and as an integer, and
// every outcome is checked against an independent reading of the same text:
//
// - the grammar is recognised here by hand, so a text is accepted exactly
//   when it is a number, and refused with exactly the one message the user
//   sees otherwise;
// - the value must be bit for bit what the C library's strtod makes of the
//   same digits (its rounding is correct and shares no code with ours);
// - a finite value printed in the general format must parse back, to the
//   same text and to within the 15 significant digits that were printed
//   (unless the printed text itself lies beyond the range of a double).
//
// A failed check aborts, which libFuzzer reports with the input.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace {

using magcirc::Error;

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& detail)
{
    std::fprintf(stderr, "number_text fuzz: %s\n  text (%zu bytes): '", what, text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", byte);
        }
    }
    std::fprintf(stderr, "'\n  %s\n", detail.c_str());
    std::abort();
}

std::string Hex(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a (%.17g)", value, value);
    return buffer;
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// What a float text means, read without the parser under test.
struct FloatReading {
    bool valid = false;
    std::string cNumber;  // the same number in the C locale's syntax, for strtod
};

FloatReading ReadFloat(std::string_view text, char separator)
{
    FloatReading reading;
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            reading.cNumber += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < end && Digit(text[i]))
        reading.cNumber += text[i++], ++digits;
    if (i < end && text[i] == separator) {
        reading.cNumber += '.';
        ++i;
        while (i < end && Digit(text[i]))
            reading.cNumber += text[i++], ++digits;
    }
    if (digits == 0)
        return reading;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        reading.cNumber += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            reading.cNumber += text[i++];
        if (i == end || !Digit(text[i]))
            return reading;
        while (i < end && Digit(text[i]))
            reading.cNumber += text[i++];
    }
    while (i < end && text[i] == ' ')
        ++i;
    reading.valid = i == end;
    return reading;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckRoundTrip(double value, char separator, std::string_view input)
{
    const std::string printed = magcirc::FormatGeneral(value, separator);

    // The printed form: optional minus, digits with at most one separator,
    // optional E exponent without plus sign or leading zeros; at most 15
    // significant digits, and the other separator never appears.
    std::size_t significant = 0;
    bool seenNonZero = false;
    for (const char c : printed) {
        if (c == 'E')
            break;
        if (Digit(c) && (seenNonZero || c != '0')) {
            seenNonZero = true;
            ++significant;
        }
    }
    if (significant > 15)
        Fail("more than 15 significant digits printed", input, printed);
    const char other = separator == ',' ? '.' : ',';
    if (printed.find(other) != std::string::npos)
        Fail("printed with the wrong separator", input, printed);
    if (printed.find('+') != std::string::npos)
        Fail("printed with a plus sign", input, printed);

    // Fifteen digits can round the very largest doubles up past the range
    // ("1,79769313486232E308" for the largest one). Such a text is an
    // overflow like any other, and only such a text may fail.
    std::string cPrinted = printed;
    for (char& c : cPrinted) {
        if (c == separator)
            c = '.';
    }
    const bool beyondRange = std::isinf(std::strtod(cPrinted.c_str(), nullptr));

    double again = 0;
    try {
        again = magcirc::ParseFloat(printed, separator);
    } catch (const Error& error) {
        if (beyondRange && error.what() == magcirc::messages::FloatingPointOverflow.Text)
            return;
        Fail("a printed finite value does not parse back", input,
             "printed '" + printed + "' from " + Hex(value) + ": " + error.what());
    }
    if (beyondRange)
        Fail("a text beyond the range of a double parses", input, printed);
    // Printing rounds to 15 significant digits (half a unit of the 15th
    // digit is at most 5E-15 of the value) and the parse rounds once more to
    // the nearest double (at most 2^-53 of it); below the normal range only
    // the absolute spacing of the subnormals is left.
    const double bound = (5e-15 + 0x1p-52) * std::fabs(value) + std::numeric_limits<double>::denorm_min();
    if (!(std::fabs(again - value) <= bound)) {
        Fail("the printed value parses back too far away", input,
             "value " + Hex(value) + ", printed '" + printed + "', parsed back " + Hex(again));
    }
    const std::string reprinted = magcirc::FormatGeneral(again, separator);
    if (reprinted != printed) {
        Fail("printing the parsed-back value gives another text", input, "'" + printed + "' then '" + reprinted + "'");
    }
}

void CheckFloat(std::string_view text, char separator)
{
    const FloatReading reading = ReadFloat(text, separator);
    const std::string notValid = "'" + std::string(text) + "' is not a valid floating point value";

    double value = 0;
    try {
        value = magcirc::ParseFloat(text, separator);
    } catch (const Error& error) {
        // what() is a C string: a text with a NUL byte shows up to it.
        const std::string message = error.what();
        if (message == notValid.c_str()) {
            if (reading.valid)
                Fail("a valid float text is refused", text, message);
            return;
        }
        if (message == magcirc::messages::FloatingPointOverflow.Text) {
            if (!reading.valid)
                Fail("an invalid float text reports an overflow", text, message);
            errno = 0;
            const double reference = std::strtod(reading.cNumber.c_str(), nullptr);
            if (!std::isinf(reference)) {
                Fail("an overflow where the value fits in a double", text, "strtod gives " + Hex(reference));
            }
            return;
        }
        Fail("an unexpected error message", text, message);
    }

    if (!reading.valid)
        Fail("an invalid float text is accepted", text, "value " + Hex(value));
    errno = 0;
    const double reference = std::strtod(reading.cNumber.c_str(), nullptr);
    if (std::isinf(reference)) {
        Fail("no overflow where the value does not fit in a double", text, "value " + Hex(value));
    }
    if (!SameBits(value, reference)) {
        Fail("the value is not the correctly rounded double", text,
             "parsed " + Hex(value) + ", strtod gives " + Hex(reference));
    }
    CheckRoundTrip(value, separator, text);
}

int HexValue(char c)
{
    if (Digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The integer the text means, or false; computed in a wider type with
// saturation so that the 32-bit limits are checked independently.
bool ReadInteger(std::string_view text, std::int64_t& value)
{
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (end - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == end)
        return false;
    std::int64_t magnitude = 0;
    for (; i < end; ++i) {
        const int digit = base == 16 ? HexValue(text[i]) : (Digit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0)
            return false;
        magnitude = std::min<std::int64_t>(magnitude * base + digit, std::int64_t{1} << 40);
    }
    value = negative ? -magnitude : magnitude;
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

void CheckInteger(std::string_view text)
{
    std::int64_t expected = 0;
    const bool valid = ReadInteger(text, expected);
    std::int32_t value = 0;
    try {
        value = magcirc::ParseInteger(text);
    } catch (const Error& error) {
        const std::string message = error.what();
        const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
        if (message != expected.c_str()) {
            Fail("an unexpected integer error message", text, message);
        }
        if (valid)
            Fail("a valid integer text is refused", text, message);
        return;
    }
    if (!valid)
        Fail("an invalid integer text is accepted", text, std::to_string(value));
    if (value != expected) {
        Fail("the wrong integer", text, std::to_string(value) + " instead of " + std::to_string(expected));
    }
    // The point count a curve load writes into its edit is read back by the
    // rebuild: the printed integer must parse to itself.
    const std::string printed = magcirc::FormatGeneral(value, ',');
    std::int32_t again = 0;
    try {
        again = magcirc::ParseInteger(printed);
    } catch (const Error& error) {
        Fail("a printed integer does not parse back", text, printed + ": " + error.what());
    }
    if (again != value)
        Fail("a printed integer parses to another value", text, printed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFloat(text, ',');
    CheckFloat(text, '.');
    CheckInteger(text);
    return 0;
}
