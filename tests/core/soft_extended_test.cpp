// SPDX-License-Identifier: GPL-3.0-or-later
// The software double-extended arithmetic against the x87 itself, bit for
// bit, where long double is the x87 format; and a few fixed results that
// every processor must reproduce.
#include "core/soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace magcirc {
namespace {

using Kind = SoftExtended::Kind;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The value as the x87 lays it out: the significand, then the sign and the
// biased exponent; for reading a failure.
std::string Describe(const SoftExtended& value)
{
    char text[64];
    switch (value.Class()) {
    case Kind::Zero:
        return value.Negative() ? "-0" : "+0";
    case Kind::Infinite:
        return value.Negative() ? "-inf" : "+inf";
    case Kind::NaN:
        std::snprintf(text, sizeof text, "%cnan:%016llx", value.Negative() ? '-' : '+',
                      static_cast<unsigned long long>(value.Significand()));
        return text;
    case Kind::Finite:
        break;
    }
    std::snprintf(text, sizeof text, "%c0x%016llx*2^%d", value.Negative() ? '-' : '+',
                  static_cast<unsigned long long>(value.Significand()), value.Exponent() - 63);
    return text;
}

[[maybe_unused]] bool SameBits(const SoftExtended& a, const SoftExtended& b)
{
    return a.Class() == b.Class() && a.Negative() == b.Negative() && a.Exponent() == b.Exponent() &&
           a.Significand() == b.Significand();
}

// Operands of every kind the calculation meets and the edges of rounding.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    SoftExtended Finite(int lowestExponent, int highestExponent)
    {
        std::uniform_int_distribution<int> exponent(lowestExponent, highestExponent);
        return SoftExtended::FromParts(Kind::Finite, Coin(), exponent(random_), Significand());
    }

    // A finite value near `other`: cancellation, alignment by a few places
    // and sums that carry.
    SoftExtended Near(const SoftExtended& other)
    {
        std::uniform_int_distribution<int> shift(-70, 70);
        std::uint64_t significand = Significand();
        if (Pick(4) == 0)
            significand = other.Significand() ^ (Pick(2) == 0 ? 1 : (std::uint64_t{1} << Pick(63)));
        return SoftExtended::FromParts(Kind::Finite, Coin(), other.Exponent() + (Pick(3) == 0 ? 0 : shift(random_)),
                                       significand | kTop);
    }

    // Zeros, infinities and not-a-number of several payloads.
    SoftExtended Special()
    {
        switch (Pick(6)) {
        case 0:
            return SoftExtended::FromParts(Kind::Zero, Coin(), 0, 0);
        case 1:
            return SoftExtended::FromParts(Kind::Infinite, Coin(), 0, kTop);
        case 2:
            return SoftExtended::DefaultNaN();
        case 3:
            return std::numeric_limits<SoftExtended>::quiet_NaN();
        case 4:
            return SoftExtended::FromParts(Kind::NaN, Coin(), 0, kTop | (std::uint64_t{1} << 62) | Bits() >> 2);
        default:
            // A signalling one, as a curve file could hold.
            return SoftExtended::FromParts(Kind::NaN, Coin(), 0, kTop | (Bits() >> 2) | 1);
        }
    }

    std::uint64_t Bits() { return bits_(random_); }
    bool Coin() { return Pick(2) == 0; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    // Random bits, or few of them (products and quotients that tie or are
    // exact), or runs of ones and zeros (carries).
    std::uint64_t Significand()
    {
        switch (Pick(5)) {
        case 0:
            return kTop | (Bits() >> 33 << 31);
        case 1:
            return ~std::uint64_t{0} << Pick(64) | kTop;
        case 2:
            return kTop | (Bits() & 0xFFF);
        default:
            return kTop | Bits();
        }
    }

    std::mt19937_64 random_;
    std::uniform_int_distribution<std::uint64_t> bits_;
};

// ---------------------------------------------------------------- everywhere

// A few results fixed by hand, for every processor: 1/3, a subtraction that
// cancels, a product that rounds up, and narrowings at the edges of the double range.
TEST(SoftExtended, GivesTheKnownResults)
{
    const SoftExtended third = SoftExtended(1.0) / SoftExtended(3.0);
    EXPECT_EQ(Describe(third), "+0xaaaaaaaaaaaaaaab*2^-65");
    EXPECT_EQ(Describe(SoftExtended(1.0) - SoftExtended(1.0)), "+0");
    EXPECT_EQ(Describe(-SoftExtended(0.0) + -SoftExtended(0.0)), "-0");
    const SoftExtended justOver = SoftExtended::FromParts(Kind::Finite, false, 0, kTop | 1);
    EXPECT_EQ(Describe(justOver * justOver), "+0x8000000000000002*2^-63");
    const SoftExtended odd = SoftExtended::FromParts(Kind::Finite, false, 0, kTop | (std::uint64_t{1} << 32) | 1);
    EXPECT_EQ(Describe(odd * SoftExtended::FromParts(Kind::Finite, false, 0, kTop | (std::uint64_t{1} << 31))),
              "+0x8000000180000002*2^-63");
    // The double nearest 0.1 lies above it: the extended product keeps the excess.
    EXPECT_EQ(Describe(SoftExtended(0.1) * SoftExtended(10.0)), "+0x8000000000000200*2^-63");
    EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(0.1) * SoftExtended(3.0))), BitsOf(0x1.3333333333334p-2));

    constexpr double kMax = std::numeric_limits<double>::max();
    const SoftExtended pastMax = SoftExtended(kMax) + SoftExtended(kMax) * SoftExtended(0x1p-54);
    EXPECT_EQ(static_cast<double>(pastMax), std::numeric_limits<double>::infinity()) << "rounds up past the largest";
    EXPECT_EQ(static_cast<double>(SoftExtended(kMax) + SoftExtended(kMax) * SoftExtended(0x1p-55)), kMax);
    const SoftExtended halfTiny = SoftExtended(0x1p-1074) * SoftExtended(0.5);
    EXPECT_EQ(BitsOf(static_cast<double>(halfTiny)), 0u) << "a tie below the smallest subnormal goes to zero";
    EXPECT_EQ(BitsOf(static_cast<double>(halfTiny * SoftExtended(3.0))), 2u) << "one and a half goes to two";
    EXPECT_EQ(BitsOf(static_cast<double>(-(halfTiny * (SoftExtended(1.0) + SoftExtended(0x1p-60))))),
              BitsOf(-0x1p-1074));
    EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(0x1p-1022) * (SoftExtended(1.0) - SoftExtended(0x1p-60)))),
              BitsOf(0x1p-1022))
        << "rounds up into the normal range";

    EXPECT_TRUE((SoftExtended(0.0) / SoftExtended(0.0)).IsNaN());
    EXPECT_EQ(Describe(SoftExtended(-1.0) / SoftExtended(0.0)), "-inf");
    EXPECT_TRUE((SoftExtended(INFINITY) - SoftExtended(INFINITY)).IsNaN());
    EXPECT_TRUE((SoftExtended(INFINITY) * SoftExtended(0.0)).IsNaN());
    EXPECT_EQ(Describe(SoftExtended(INFINITY) * SoftExtended(0.0)), "-nan:c000000000000000") << "the x87's default";

    EXPECT_TRUE(SoftExtended(0.0) == -SoftExtended(0.0));
    EXPECT_FALSE(SoftExtended(NAN) == SoftExtended(NAN));
    EXPECT_TRUE(SoftExtended(NAN) != SoftExtended(1.0));
    EXPECT_FALSE(SoftExtended(NAN) < SoftExtended(1.0) || SoftExtended(NAN) >= SoftExtended(1.0));
    EXPECT_TRUE(SoftExtended(-INFINITY) < SoftExtended(-1e308));
    EXPECT_TRUE(SoftExtended(-2.0) < SoftExtended(-1.0) && SoftExtended(1.0) <= SoftExtended(1.0));
}

// Every double comes in exactly and goes out unchanged.
TEST(SoftExtended, CarriesEveryDoubleThroughUnchanged)
{
    Operands operands(7);
    std::vector<std::uint64_t> patterns{0,
                                        kTop,
                                        1,
                                        kTop | 1,
                                        0x000FFFFFFFFFFFFF,
                                        0x0010000000000000,
                                        0x7FEFFFFFFFFFFFFF,
                                        0x7FF0000000000000,
                                        0xFFF0000000000000};
    for (int i = 0; i < 200000; ++i)
        patterns.push_back(operands.Bits());
    for (const std::uint64_t bits : patterns) {
        const double value = DoubleOf(bits);
        const std::uint64_t back = BitsOf(static_cast<double>(SoftExtended(value)));
        // A signalling not-a-number comes back quietened, as through the x87.
        const std::uint64_t expected = std::isnan(value) ? bits | (std::uint64_t{1} << 51) : bits;
        ASSERT_EQ(back, expected) << std::hex << bits;
    }
}

// ---------------------------------------------------------------- against the x87

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

long double HardwareOf(const SoftExtended& value)
{
    std::uint64_t significand = value.Significand();
    std::uint16_t signAndExponent = value.Negative() ? 0x8000 : 0;
    switch (value.Class()) {
    case Kind::Zero:
        break;
    case Kind::Infinite:
    case Kind::NaN:
        signAndExponent |= 0x7FFF;
        break;
    case Kind::Finite:
        signAndExponent |= static_cast<std::uint16_t>(value.Exponent() + 16383);
        break;
    }
    unsigned char image[sizeof(long double)] = {};
    std::memcpy(image, &significand, 8);
    std::memcpy(image + 8, &signAndExponent, 2);
    long double result = 0;
    std::memcpy(&result, image, sizeof result);
    return result;
}

SoftExtended SoftOf(long double value)
{
    unsigned char image[sizeof(long double)];
    std::memcpy(image, &value, sizeof value);
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, image, 8);
    std::memcpy(&signAndExponent, image + 8, 2);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int biased = signAndExponent & 0x7FFF;
    if (biased == 0x7FFF)
        return SoftExtended::FromParts(significand == kTop ? Kind::Infinite : Kind::NaN, negative, 0, significand);
    if (biased == 0 && significand == 0)
        return SoftExtended::FromParts(Kind::Zero, negative, 0, 0);
    // An x87 denormal would have its top bit clear; the ranges below never
    // reach one, and the comparison would show it if they did.
    return SoftExtended::FromParts(Kind::Finite, negative, biased - 16383, significand);
}

struct Operation {
    const char* name;
    SoftExtended (*soft)(const SoftExtended&, const SoftExtended&);
    long double (*hardware)(long double, long double);
};

const Operation kOperations[] = {
    {"+", [](const SoftExtended& a, const SoftExtended& b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"-", [](const SoftExtended& a, const SoftExtended& b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"*", [](const SoftExtended& a, const SoftExtended& b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"/", [](const SoftExtended& a, const SoftExtended& b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
};

class AgainstTheX87 : public ::testing::TestWithParam<Operation> {};

// A million operand pairs per operation: far apart, near each other, and
// with zeros, infinities and not-a-number among them; results, comparisons
// and the narrowing of each result to double all as the x87 gives them.
TEST_P(AgainstTheX87, EveryBitOfTheResult)
{
    const Operation& operation = GetParam();
    Operands operands(20261213 + operation.name[0]);
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        const SoftExtended a = operands.Finite(-4000, 4000);
        SoftExtended b;
        switch (operands.Pick(8)) {
        case 0:
            b = operands.Special();
            break;
        case 1:
        case 2:
            b = operands.Finite(-4000, 4000);
            break;
        default:
            b = operands.Near(a);
            break;
        }
        const bool swap = operands.Pick(16) == 0;
        const SoftExtended& x = swap ? b : a;
        const SoftExtended& y = swap ? a : b;
        const SoftExtended mine = operation.soft(x, y);
        const SoftExtended expected = SoftOf(operation.hardware(HardwareOf(x), HardwareOf(y)));
        const long double hx = HardwareOf(x);
        const long double hy = HardwareOf(y);
        const bool sameOrder = (x < y) == (hx < hy) && (x <= y) == (hx <= hy) && (x == y) == (hx == hy) &&
                               (x != y) == (hx != hy) && (x > y) == (hx > hy) && (x >= y) == (hx >= hy);
        const double narrowed = static_cast<double>(mine);
        const double narrowedExpected = static_cast<double>(operation.hardware(hx, hy));
        if (!SameBits(mine, expected) || !sameOrder || BitsOf(narrowed) != BitsOf(narrowedExpected)) {
            ++failures;
            ADD_FAILURE() << Describe(x) << ' ' << operation.name << ' ' << Describe(y) << ": " << Describe(mine)
                          << ", the x87 " << Describe(expected) << (sameOrder ? "" : " (comparisons differ)")
                          << std::hexfloat << "; narrowed " << narrowed << ", the x87 " << narrowedExpected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, AgainstTheX87, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                             switch (info.param.name[0]) {
                             case '+':
                                 return std::string("Add");
                             case '-':
                                 return std::string("Subtract");
                             case '*':
                                 return std::string("Multiply");
                             default:
                                 return std::string("Divide");
                             }
                         });

// The narrowing over the whole double range and past it: overflow, the
// subnormals, and the patterns that tie, fall just short of a tie or pass it.
TEST(SoftExtendedNarrowing, RoundsAsTheX87StoresADouble)
{
    Operands operands(1729);
    int failures = 0;
    for (int i = 0; i < 2000000 && failures < 10; ++i) {
        SoftExtended value = operands.Finite(-1140, 1030);
        if (operands.Pick(3) == 0) {
            // The bits below the double's last place, or below a subnormal's.
            std::uint64_t significand = value.Significand();
            const int cut = 11 + operands.Pick(4) * (operands.Pick(2) == 0 ? 0 : 13);
            const std::uint64_t half = std::uint64_t{1} << (cut - 1);
            const std::uint64_t below = half * 2 - 1;
            const std::uint64_t patterns[] = {half, half - 1, half + 1, 0, below};
            significand = (significand & ~below) | patterns[operands.Pick(5)];
            value = SoftExtended::FromParts(Kind::Finite, value.Negative(), value.Exponent(), significand | kTop);
        }
        if (operands.Pick(50) == 0)
            value = operands.Special();
        const double mine = static_cast<double>(value);
        const double expected = static_cast<double>(HardwareOf(value));
        if (BitsOf(mine) != BitsOf(expected)) {
            ++failures;
            ADD_FAILURE() << Describe(value) << std::hexfloat << ": " << mine << ", the x87 " << expected;
        }
    }
}

// Doubles go in exactly as the x87 loads them, quietening included.
TEST(SoftExtendedWidening, LoadsEveryDoubleAsTheX87)
{
    Operands operands(4242);
    for (int i = 0; i < 1000000; ++i) {
        const double value = DoubleOf(operands.Bits() >> (operands.Pick(2) == 0 ? 0 : 10));
        const SoftExtended mine(value);
        const SoftExtended expected = SoftOf(static_cast<long double>(value));
        ASSERT_TRUE(SameBits(mine, expected))
            << std::hexfloat << value << ": " << Describe(mine) << ", the x87 " << Describe(expected);
    }
}

#endif

}  // namespace
}  // namespace magcirc
