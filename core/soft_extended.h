// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x87 double-extended arithmetic in software, for processors whose long
// double is something else (aarch64's quadruple, WebAssembly's and MSVC's
// double): a 64-bit significand with its leading bit explicit, every + - * /
// rounded once to nearest, ties to even, and the narrowing to double rounded
// once, subnormals included, exactly as the x87 rounds when it stores a double.
//
// The exponent is a plain int: the calculation multiplies at most a few
// doubles and divides by differences of them, so its values stay thousands
// of binary orders inside the x87 range, where the x87 neither overflows nor
// loses precision to denormals. Not-a-number follows the x87 too: an invalid
// operation gives the negative default, and an operand that is no number is
// passed on quietened, the larger significand when both are.
#include <bit>
#include <cstdint>
#include <limits>

// The operations are small and a build runs thousands of them: inlined, they
// cost a fraction of a call each.
#if defined(__GNUC__) || defined(__clang__)
#define MAGCIRC_SOFT_EXTENDED_INLINE [[gnu::always_inline]] inline
#else
#define MAGCIRC_SOFT_EXTENDED_INLINE inline
#endif

namespace magcirc {

namespace soft_extended {

// The high and low halves of a 64 x 64-bit product.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

inline Wide Multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__) && !defined(MAGCIRC_SOFT_EXTENDED_HALVES)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    // Four products of 32-bit halves, where the compiler has no 128-bit integer.
    constexpr std::uint64_t kMask = 0xFFFFFFFFu;
    const std::uint64_t aHigh = a >> 32, aLow = a & kMask;
    const std::uint64_t bHigh = b >> 32, bLow = b & kMask;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & kMask) + (lowHigh & kMask);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & kMask)};
#endif
}

// (high * 2^64 + low) / divisor for high < divisor and a divisor whose top bit
// is set: the quotient fits 64 bits. Two 64-bit divisions of 32-bit digits
// (Knuth's algorithm D), as every processor has them, where the processor
// has no 128-bit division.
inline std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(MAGCIRC_SOFT_EXTENDED_HALVES)
    // x86-64 divides 128 by 64 bits in one instruction; high < divisor keeps
    // the quotient within 64 bits, so it cannot fault.
    std::uint64_t quotient = 0;
    __asm__("divq %[divisor]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [divisor] "rm"(divisor) : "cc");
    return quotient;
#else
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & (kBase - 1);
    const std::uint64_t lowHigh = low >> 32;
    const std::uint64_t lowLow = low & (kBase - 1);

    std::uint64_t q1 = high / divisorHigh;
    std::uint64_t rest = high - q1 * divisorHigh;
    while (q1 >= kBase || q1 * divisorLow > kBase * rest + lowHigh) {
        --q1;
        rest += divisorHigh;
        if (rest >= kBase)
            break;
    }
    const std::uint64_t partial = high * kBase + lowHigh - q1 * divisor;
    std::uint64_t q0 = partial / divisorHigh;
    rest = partial - q0 * divisorHigh;
    while (q0 >= kBase || q0 * divisorLow > kBase * rest + lowLow) {
        --q0;
        rest += divisorHigh;
        if (rest >= kBase)
            break;
    }
    remainder = partial * kBase + lowLow - q0 * divisor;
    return q1 * kBase + q0;
#endif
}

}  // namespace soft_extended

class SoftExtended {
public:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    constexpr SoftExtended() = default;

    // Every double, exactly; a signalling not-a-number comes in quietened.
    constexpr SoftExtended(double value)  // NOLINT: converts like long double
    {
        const auto bits = __builtin_bit_cast(std::uint64_t, value);
        negative_ = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (biased == 0x7FF) {
            kind_ = fraction == 0 ? Kind::Infinite : Kind::NaN;
            significand_ = kLeadingBit | (fraction == 0 ? 0 : kQuietBit | (fraction << 11));
        } else if (biased == 0) {
            if (fraction != 0) {
                const int shift = std::countl_zero(fraction);
                kind_ = Kind::Finite;
                significand_ = fraction << shift;
                exponent_ = -1011 - shift;
            }
        } else {
            kind_ = Kind::Finite;
            significand_ = kLeadingBit | (fraction << 11);
            exponent_ = biased - 1023;
        }
    }

    // A value given by its parts: (-1)^negative * significand * 2^(exponent - 63),
    // the significand's top bit set for a finite value (and for an infinity).
    static constexpr SoftExtended FromParts(Kind kind, bool negative, int exponent, std::uint64_t significand)
    {
        SoftExtended value;
        value.kind_ = kind;
        value.negative_ = negative;
        value.exponent_ = kind == Kind::Finite ? exponent : 0;
        value.significand_ = kind == Kind::Zero ? 0 : significand;
        return value;
    }

    constexpr Kind Class() const { return kind_; }
    constexpr bool Negative() const { return negative_; }
    constexpr int Exponent() const { return exponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr bool IsNaN() const { return kind_ == Kind::NaN; }
    constexpr bool IsInfinite() const { return kind_ == Kind::Infinite; }

    // Rounded once to the nearest double, ties to even, with the x87's
    // gradual underflow; beyond the largest double, an infinity.
    explicit operator double() const
    {
        std::uint64_t bits = static_cast<std::uint64_t>(negative_) << 63;
        switch (kind_) {
        case Kind::Zero:
            break;
        case Kind::Infinite:
            bits |= kDoubleExponentMask;
            break;
        case Kind::NaN:
            bits |= kDoubleExponentMask | (std::uint64_t{1} << 51) | ((significand_ >> 11) & kDoubleFractionMask);
            break;
        case Kind::Finite:
            bits |= NarrowedMagnitude();
            break;
        }
        return __builtin_bit_cast(double, bits);
    }

    SoftExtended operator-() const
    {
        SoftExtended value = *this;
        value.negative_ = !negative_;
        return value;
    }

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) { return Sum(a, b, b.negative_); }
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return Sum(a, b, !b.negative_); }
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
    SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }
    SoftExtended& operator-=(const SoftExtended& b) { return *this = *this - b; }
    SoftExtended& operator*=(const SoftExtended& b) { return *this = *this * b; }
    SoftExtended& operator/=(const SoftExtended& b) { return *this = *this / b; }

    friend bool operator==(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kEqual; }
    friend bool operator!=(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) != kEqual; }
    friend bool operator<(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kLess; }
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return Compare(a, b) == kGreater; }
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b)
    {
        const int order = Compare(a, b);
        return order == kLess || order == kEqual;
    }
    friend bool operator>=(const SoftExtended& a, const SoftExtended& b)
    {
        const int order = Compare(a, b);
        return order == kGreater || order == kEqual;
    }

    // The x87's answer to an invalid operation: negative, quiet, no payload.
    static constexpr SoftExtended DefaultNaN() { return FromParts(Kind::NaN, true, 0, kLeadingBit | kQuietBit); }

private:
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    static constexpr std::uint64_t kDoubleExponentMask = std::uint64_t{0x7FF} << 52;
    static constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << 52) - 1;
    static constexpr int kLess = -1, kEqual = 0, kGreater = 1, kUnordered = 2;

    // The magnitude of a finite value as the bits of a double.
    MAGCIRC_SOFT_EXTENDED_INLINE std::uint64_t NarrowedMagnitude() const
    {
        if (exponent_ > 1023)
            return kDoubleExponentMask;
        if (exponent_ >= -1022) {
            std::uint64_t fraction = significand_ >> 11;
            const std::uint64_t rest = significand_ & 0x7FF;
            if (rest > 0x400 || (rest == 0x400 && (fraction & 1) != 0))
                ++fraction;
            // A carry out of the 53 bits lands in the exponent field by itself.
            return (static_cast<std::uint64_t>(exponent_ + 1022) << 52) + fraction;
        }
        // Below the smallest normal double: the significand in units of the
        // smallest subnormal, 2^-1074, rounded once.
        const int shift = -1011 - exponent_;
        if (shift > 64)
            return 0;
        if (shift == 64)
            return significand_ > kLeadingBit ? 1 : 0;
        std::uint64_t units = significand_ >> shift;
        const std::uint64_t rest = significand_ << (64 - shift);
        if (rest > kLeadingBit || (rest == kLeadingBit && (units & 1) != 0))
            ++units;
        return units;
    }

    // A finite nonzero result (high * 2^64 + low) * 2^scale, rounded to 64 bits.
    MAGCIRC_SOFT_EXTENDED_INLINE static SoftExtended Round(bool negative, int scale, std::uint64_t high,
                                                           std::uint64_t low)
    {
        int shift = 0;
        if (high == 0) {
            high = low;
            low = 0;
            shift = 64;
        }
        const int more = std::countl_zero(high);
        if (more != 0) {
            high = (high << more) | (low >> (64 - more));
            low <<= more;
        }
        shift += more;
        int exponent = scale + 127 - shift;
        if (low > kLeadingBit || (low == kLeadingBit && (high & 1) != 0)) {
            if (++high == 0) {
                high = kLeadingBit;
                ++exponent;
            }
        }
        return FromParts(Kind::Finite, negative, exponent, high);
    }

    // Not-a-number among the operands: the larger significand, quietened.
    static SoftExtended PassNaN(const SoftExtended& a, const SoftExtended& b)
    {
        SoftExtended value = a;
        if (!a.IsNaN() || (b.IsNaN() && (b.significand_ | kQuietBit) > (a.significand_ | kQuietBit)))
            value = b;
        value.significand_ |= kQuietBit;
        return value;
    }

    // a + b with b's sign taken as bNegative.
    static SoftExtended Sum(const SoftExtended& a, const SoftExtended& b, bool bNegative)
    {
        if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) [[likely]]
            return FiniteSum(a, b, bNegative);
        if (a.IsNaN() || b.IsNaN())
            return PassNaN(a, b);
        if (a.IsInfinite()) {
            if (b.IsInfinite() && a.negative_ != bNegative)
                return DefaultNaN();
            return a;
        }
        if (b.IsInfinite() || a.kind_ == Kind::Zero) {
            // Two zeros: negative only when both are.
            if (b.kind_ == Kind::Zero && a.kind_ == Kind::Zero)
                return FromParts(Kind::Zero, a.negative_ && bNegative, 0, 0);
            SoftExtended value = b;
            value.negative_ = bNegative;
            return value;
        }
        return a;
    }

    MAGCIRC_SOFT_EXTENDED_INLINE static SoftExtended FiniteSum(const SoftExtended& a, const SoftExtended& b,
                                                               bool bNegative)
    {
        const bool aLarger =
            a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
        const SoftExtended& large = aLarger ? a : b;
        const SoftExtended& small = aLarger ? b : a;
        const bool largeNegative = aLarger ? a.negative_ : bNegative;
        const bool smallNegative = aLarger ? bNegative : a.negative_;
        // The smaller operand aligned below the larger one over two words;
        // what falls off the end survives as a sticky lowest bit.
        const int distance = large.exponent_ - small.exponent_;
        std::uint64_t smallHigh = 0;
        std::uint64_t smallLow = 0;
        if (distance == 0) {
            smallHigh = small.significand_;
        } else if (distance < 64) {
            smallHigh = small.significand_ >> distance;
            smallLow = small.significand_ << (64 - distance);
        } else if (distance == 64) {
            smallLow = small.significand_;
        } else if (distance < 128) {
            smallLow =
                (small.significand_ >> (distance - 64)) | ((small.significand_ << (128 - distance)) != 0 ? 1 : 0);
        } else {
            smallLow = 1;
        }
        const int scale = large.exponent_ - 127;
        if (largeNegative == smallNegative) {
            std::uint64_t low = smallLow;
            std::uint64_t high = large.significand_ + smallHigh;
            if (high < smallHigh) {
                // Carried out of the top: one place down, keeping the bit that drops.
                low = (low >> 1) | (low & 1) | (high << 63);
                high = (high >> 1) | kLeadingBit;
                return Round(largeNegative, scale + 1, high, low);
            }
            return Round(largeNegative, scale, high, low);
        }
        const std::uint64_t low = 0 - smallLow;
        const std::uint64_t high = large.significand_ - smallHigh - (smallLow != 0 ? 1 : 0);
        if (high == 0 && low == 0)
            return SoftExtended(0.0);
        return Round(largeNegative, scale, high, low);
    }

    static int Compare(const SoftExtended& a, const SoftExtended& b)
    {
        if (a.IsNaN() || b.IsNaN())
            return kUnordered;
        if (a.kind_ == Kind::Zero && b.kind_ == Kind::Zero)
            return kEqual;
        if (a.kind_ != Kind::Zero && b.kind_ != Kind::Zero && a.negative_ == b.negative_) {
            const int magnitude = CompareMagnitude(a, b);
            return a.negative_ ? -magnitude : magnitude;
        }
        // Different signs, or one zero: the signs decide.
        const int aSign = a.kind_ == Kind::Zero ? 0 : (a.negative_ ? -1 : 1);
        const int bSign = b.kind_ == Kind::Zero ? 0 : (b.negative_ ? -1 : 1);
        return aSign < bSign ? kLess : kGreater;
    }

    // Both nonzero and ordered.
    static int CompareMagnitude(const SoftExtended& a, const SoftExtended& b)
    {
        if (a.IsInfinite() || b.IsInfinite())
            return a.IsInfinite() == b.IsInfinite() ? kEqual : (a.IsInfinite() ? kGreater : kLess);
        if (a.exponent_ != b.exponent_)
            return a.exponent_ < b.exponent_ ? kLess : kGreater;
        if (a.significand_ != b.significand_)
            return a.significand_ < b.significand_ ? kLess : kGreater;
        return kEqual;
    }

    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    Kind kind_ = Kind::Zero;
    bool negative_ = false;
};

MAGCIRC_SOFT_EXTENDED_INLINE SoftExtended operator*(const SoftExtended& a, const SoftExtended& b)
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) [[likely]] {
        const soft_extended::Wide product = soft_extended::Multiply(a.significand_, b.significand_);
        return SoftExtended::Round(negative, a.exponent_ + b.exponent_ - 126, product.high, product.low);
    }
    if (a.IsNaN() || b.IsNaN())
        return SoftExtended::PassNaN(a, b);
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero)
            return SoftExtended::DefaultNaN();
        return SoftExtended::FromParts(Kind::Infinite, negative, 0, SoftExtended::kLeadingBit);
    }
    return SoftExtended::FromParts(Kind::Zero, negative, 0, 0);
}

MAGCIRC_SOFT_EXTENDED_INLINE SoftExtended operator/(const SoftExtended& a, const SoftExtended& b)
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Finite && b.kind_ == Kind::Finite) [[likely]] {
        const std::uint64_t divisor = b.significand_;
        std::uint64_t high = a.significand_;
        const bool wide = high >= divisor;
        if (wide)
            high -= divisor;
        std::uint64_t remainder = 0;
        const std::uint64_t quotient = soft_extended::Divide(high, 0, divisor, remainder);
        if (wide) {
            // 65 quotient bits: the last one rounds, the remainder is sticky.
            return SoftExtended::Round(negative, a.exponent_ - b.exponent_ - 127,
                                       SoftExtended::kLeadingBit | (quotient >> 1),
                                       (quotient << 63) | (remainder != 0 ? 1 : 0));
        }
        // 64 quotient bits: one more from the remainder (2r >= divisor) rounds.
        const bool half = remainder >= divisor - remainder;
        const bool beyond = half ? remainder != divisor - remainder : remainder != 0;
        return SoftExtended::Round(negative, a.exponent_ - b.exponent_ - 128, quotient,
                                   (half ? SoftExtended::kLeadingBit : 0) | (beyond ? 1 : 0));
    }
    if (a.IsNaN() || b.IsNaN())
        return SoftExtended::PassNaN(a, b);
    if (a.IsInfinite())
        return b.IsInfinite() ? SoftExtended::DefaultNaN()
                              : SoftExtended::FromParts(Kind::Infinite, negative, 0, SoftExtended::kLeadingBit);
    if (b.kind_ == Kind::Zero) {
        if (a.kind_ == Kind::Zero)
            return SoftExtended::DefaultNaN();
        return SoftExtended::FromParts(Kind::Infinite, negative, 0, SoftExtended::kLeadingBit);
    }
    // A zero over anything, or anything finite over an infinity.
    return SoftExtended::FromParts(Kind::Zero, negative, 0, 0);
}

}  // namespace magcirc

namespace std {

template <>
class numeric_limits<magcirc::SoftExtended> {
public:
    static constexpr bool is_specialized = true;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int digits = 64;
    static constexpr magcirc::SoftExtended infinity()
    {
        return magcirc::SoftExtended::FromParts(magcirc::SoftExtended::Kind::Infinite, false, 0,
                                                std::uint64_t{1} << 63);
    }
    // As the x87's quiet_NaN(): positive, no payload.
    static constexpr magcirc::SoftExtended quiet_NaN()
    {
        return magcirc::SoftExtended::FromParts(magcirc::SoftExtended::Kind::NaN, false, 0, std::uint64_t{3} << 62);
    }
};

}  // namespace std
