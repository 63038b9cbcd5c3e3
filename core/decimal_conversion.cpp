// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/decimal_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace magcirc {

namespace {

// A whole number of up to 5120 bits in 32-bit limbs, lowest first: enough
// for 800 significant digits times 10^343, or a double's significand times
// 5^1074, the largest values the conversions below meet.
class WholeNumber {
public:
    static constexpr int kCapacity = 160;

    explicit WholeNumber(std::uint64_t value = 0)
    {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    bool IsZero() const { return size_ == 0; }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = static_cast<std::uint64_t>(limbs_[i]) * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyByPowerOfFive(int power)
    {
        for (; power >= 13; power -= 13)
            MultiplyAdd(1220703125, 0);  // 5^13
        std::uint32_t rest = 1;
        for (; power > 0; --power)
            rest *= 5;
        MultiplyAdd(rest, 0);
    }

    void ShiftLeft(int bits)
    {
        if (IsZero() || bits == 0)
            return;
        const int whole = bits / 32;
        const int part = bits % 32;
        limbs_[size_] = 0;
        if (part != 0) {
            for (int i = size_; i > 0; --i)
                limbs_[i] = (limbs_[i] << part) | (limbs_[i - 1] >> (32 - part));
            limbs_[0] <<= part;
            ++size_;
        }
        if (whole != 0) {
            for (int i = size_ - 1; i >= 0; --i)
                limbs_[i + whole] = limbs_[i];
            std::fill(limbs_.begin(), limbs_.begin() + whole, 0u);
            size_ += whole;
        }
        Trim();
    }

    void ShiftRightOne()
    {
        for (int i = 0; i < size_; ++i)
            limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
        Trim();
    }

    int BitLength() const { return size_ == 0 ? 0 : 32 * (size_ - 1) + 32 - std::countl_zero(limbs_[size_ - 1]); }

    friend int Compare(const WholeNumber& a, const WholeNumber& b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // this -= other, for other <= this.
    void Subtract(const WholeNumber& other)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                                      (i < other.size_ ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        Trim();
    }

    // Divides by 10^9 and returns the remainder.
    std::uint32_t DivideByBillion()
    {
        std::uint64_t remainder = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    // All decimal digits, most significant first.
    std::string DecimalText() const
    {
        WholeNumber rest = *this;
        std::string reversed;
        while (!rest.IsZero()) {
            std::uint32_t chunk = rest.DivideByBillion();
            for (int i = 0; i < 9; ++i) {
                reversed += static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        }
        while (reversed.size() > 1 && reversed.back() == '0')
            reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    void Trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint32_t, kCapacity + 1> limbs_{};
    int size_ = 0;
};

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every significant digit of a finite nonzero double, and the decimal
// exponent of the first: m * 2^e is m * 2^e when e >= 0, or m * 5^-e * 10^e.
std::string AllDigits(double value, int& exponent)
{
    const std::uint64_t bits = BitsOf(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        binaryExponent = biased - 1075;
    }
    WholeNumber whole(significand);
    int decimalShift = 0;
    if (binaryExponent >= 0) {
        whole.ShiftLeft(binaryExponent);
    } else {
        whole.MultiplyByPowerOfFive(-binaryExponent);
        decimalShift = binaryExponent;
    }
    std::string digits = whole.DecimalText();
    exponent = static_cast<int>(digits.size()) - 1 + decimalShift;
    return digits;
}

// Keeps the first `wanted` of `digits`, rounded by what follows, a tie to even.
Decimal Rounded(bool negative, const std::string& digits, int exponent, int wanted)
{
    Decimal decimal;
    decimal.Negative = negative;
    decimal.Exponent = exponent;
    const int kept = std::min(wanted, static_cast<int>(digits.size()));
    std::copy(digits.begin(), digits.begin() + kept, decimal.Digits);
    decimal.Count = kept;
    if (static_cast<int>(digits.size()) > wanted) {
        const char next = digits[wanted];
        const bool beyondHalf = digits.find_first_not_of('0', wanted + 1) != std::string::npos;
        const bool up = next > '5' || (next == '5' && (beyondHalf || (decimal.Digits[wanted - 1] - '0') % 2 == 1));
        if (up) {
            int i = wanted - 1;
            while (i >= 0 && decimal.Digits[i] == '9')
                decimal.Digits[i--] = '0';
            if (i >= 0) {
                ++decimal.Digits[i];
            } else {
                decimal.Digits[0] = '1';
                ++decimal.Exponent;
            }
        }
    }
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    return decimal;
}

// The digits of a decimal, `count` of them, counting the missing ones as zeros.
std::string DigitsOf(const Decimal& decimal, int count)
{
    std::string digits(decimal.Digits, decimal.Digits + decimal.Count);
    digits.resize(static_cast<std::size_t>(count), '0');
    return digits;
}

double ValueOf(const Decimal& decimal)
{
    return NearestDouble(decimal.Negative, std::string_view(decimal.Digits, static_cast<std::size_t>(decimal.Count)),
                         decimal.Exponent - decimal.Count + 1);
}

}  // namespace

Decimal ExactDigits(double value, int wanted)
{
    int exponent = 0;
    const std::string digits = AllDigits(std::fabs(value), exponent);
    return Rounded(std::signbit(value), digits, exponent, wanted);
}

Decimal ShortestDigits(double value)
{
    int exponent = 0;
    const std::string digits = AllDigits(std::fabs(value), exponent);
    const bool negative = std::signbit(value);
    for (int wanted = 1; wanted < 17; ++wanted) {
        // The nearest decimal of this many digits; when it does not read
        // back, the one on the value's other side still may, where the
        // doubles below are twice as dense as those above.
        const Decimal nearest = Rounded(negative, digits, exponent, wanted);
        if (ValueOf(nearest) == value)
            return nearest;
        const Decimal truncated =
            Rounded(negative, digits.substr(0, static_cast<std::size_t>(wanted)), exponent, wanted);
        const bool roundedUp =
            DigitsOf(nearest, wanted) != DigitsOf(truncated, wanted) || nearest.Exponent != truncated.Exponent;
        if (roundedUp) {
            if (ValueOf(truncated) == value)
                return truncated;
            continue;
        }
        // Rounded down: the other side is one unit in the last digit up.
        std::string up = DigitsOf(truncated, wanted);
        int i = wanted - 1;
        while (i >= 0 && up[static_cast<std::size_t>(i)] == '9')
            up[static_cast<std::size_t>(i--)] = '0';
        int upExponent = exponent;
        if (i >= 0) {
            ++up[static_cast<std::size_t>(i)];
        } else {
            up.insert(up.begin(), '1');
            up.pop_back();
            ++upExponent;
        }
        const Decimal above = Rounded(negative, up, upExponent, wanted);
        if (ValueOf(above) == value)
            return above;
    }
    return Rounded(negative, digits, exponent, 17);
}

double NearestDouble(bool negative, std::string_view digits, long long exponent)
{
    const double zero = negative ? -0.0 : 0.0;
    const double infinity = negative ? -HUGE_VAL : HUGE_VAL;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return zero;
    digits.remove_prefix(first);
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits = digits.substr(0, last + 1);

    // Every halfway point between two doubles has at most 767 significant
    // digits, so the first 800 and a nonzero one for the rest, if any,
    // round exactly as the whole.
    constexpr std::size_t kKept = 800;
    std::string kept(digits.substr(0, std::min(digits.size(), kKept)));
    if (digits.size() > kKept) {
        exponent += static_cast<long long>(digits.size() - kKept);
        kept += '1';
        --exponent;
    }
    const long long leading = exponent + static_cast<long long>(kept.size()) - 1;
    if (leading > 309)
        return infinity;
    if (leading < -325)
        return zero;

    WholeNumber numerator;
    for (const char digit : kept)
        numerator.MultiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    WholeNumber denominator(1);
    if (exponent >= 0) {
        numerator.MultiplyByPowerOfFive(static_cast<int>(exponent));
        numerator.ShiftLeft(static_cast<int>(exponent));
    } else {
        denominator.MultiplyByPowerOfFive(static_cast<int>(-exponent));
        denominator.ShiftLeft(static_cast<int>(-exponent));
    }

    // The value is numerator / denominator; take 54 bits of it and more,
    // so that the quotient q times 2^scale lies in [2^53, 2^55), and keep
    // the last bit at 2^-1074 or above.
    int scale = numerator.BitLength() - denominator.BitLength() - 54;
    scale = std::max(scale, -1075);
    if (scale >= 0)
        denominator.ShiftLeft(scale);
    else
        numerator.ShiftLeft(-scale);
    // Long division, one quotient bit at a time.
    std::uint64_t quotient = 0;
    WholeNumber shifted = denominator;
    constexpr int kTopBit = 55;
    shifted.ShiftLeft(kTopBit);
    for (int bit = kTopBit; bit >= 0; --bit) {
        if (Compare(numerator, shifted) >= 0) {
            numerator.Subtract(shifted);
            quotient |= std::uint64_t{1} << bit;
        }
        shifted.ShiftRightOne();
    }
    bool sticky = !numerator.IsZero();
    // Down to 54 bits (53 and the rounding bit), never finer than 2^-1075.
    while (quotient >= (std::uint64_t{1} << 54)) {
        sticky = sticky || (quotient & 1) != 0;
        quotient >>= 1;
        ++scale;
    }
    std::uint64_t significand = quotient >> 1;
    const bool half = (quotient & 1) != 0;
    if (half && (sticky || (significand & 1) != 0))
        ++significand;
    const double magnitude = std::ldexp(static_cast<double>(significand), scale + 1);
    return negative ? -magnitude : magnitude;
}

}  // namespace magcirc
