// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/variants.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "core/default_circuit.h"
#include "core/error.h"
#include "core/number_text.h"
#include "core/steel_curves.h"

namespace magcirc {

namespace {

// Given values are rounded to this many digits before they become text.
constexpr int kGivenDigits = 12;
// Draws allowed per variant asked for, beyond a fixed allowance: a template
// that keeps fewer than one circuit in this many is too narrow to be useful.
constexpr int kDrawsPerVariant = 2000;
// Example: asking for 10 variants allows 10 × 2000 + 20000 = 40000 draws.
constexpr int kDrawAllowance = 20000;
// The largest |Φk| over the smallest that a fair exercise allows.
constexpr double kSmallestFluxShare = 0.1;
// A range offering more values than this counts as unusable and makes the template defective.
constexpr int kMaxValueCount = 1000000;

// Advances x by a constant on each call and returns a mixed word. Seeding calls it four times on
// one variable, so the four state words differ.
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Called with 7 and 45, where both shifts stay inside 1..63.
std::uint64_t RotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// How many values the range offers, or 0 when it offers none that can be told.
std::int64_t ValueCount(const ValueRange& range)
{
    if (!std::isfinite(range.From) || !std::isfinite(range.To) || !std::isfinite(range.Step))
        return 0;
    if (range.To < range.From)
        return 0;
    // A single-value range needs no step, so {0, 0, 0} offers 1 value before Step is checked.
    if (range.To == range.From)
        return 1;
    if (range.Step <= 0)
        return 0;
    // Example: {0, 0.1, 0.05} gives floor(2 + 1e-9) = 2, so 3 values: 0, 0.05 and 0.1. The
    // tolerance keeps a quotient such as 1.9999999 from losing its last value.
    const double steps = std::floor((range.To - range.From) / range.Step + 1e-9);
    if (steps + 1 > kMaxValueCount)
        return 0;
    return static_cast<std::int64_t>(steps) + 1;
}

}  // namespace

VariantRandom::VariantRandom(std::uint64_t seed)
{
    for (std::uint64_t& word : state_)
        word = SplitMix(seed);
}

// One xoshiro256** step: the output comes from state_[1] before the state is scrambled.
std::uint64_t VariantRandom::Next()
{
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::uint64_t VariantRandom::Below(std::uint64_t count)
{
    // The largest multiple of count that fits; draws at or above it would
    // favour the small remainders.
    const std::uint64_t limit = count == 0 ? 0 : UINT64_MAX - UINT64_MAX % count;
    std::uint64_t x = Next();
    while (x >= limit)
        x = Next();
    return count == 0 ? 0 : x % count;
}

// Steels are added in SteelGrades order, so Steel index 0 is 1211; OwnCurve stays false.
VariantTemplate BuiltInVariantTemplate()
{
    VariantTemplate t;
    // Branch 2's gap {0, 0, 0} is the single value 0, since ValueCount counts it before checking
    // the step.
    t.GapLength = {{{0, 0.1, 0.05}, {0, 0, 0}, {0.05, 0.2, 0.05}}};
    t.SteelLength = {{{0.12, 0.2, 0.01}, {0.04, 0.08, 0.005}, {0.18, 0.28, 0.01}}};
    t.CrossSection = {{{6, 10, 0.5}, {4, 6, 0.5}, {3, 6, 0.5}}};
    t.Mmf = {{{100, 200, 5}, {0, 60, 5}, {0, 40, 5}}};
    t.Weight = kDefaultCircuitParameters.Weight;
    for (std::vector<int>& allowed : t.Directions)
        allowed = {kDirectionDown, kDirectionUp};
    for (const SteelCurve& steel : SteelGrades())
        t.Steels.push_back({std::string(steel.Key), std::string(steel.DisplayName), SteelMagnetizationCurve(steel)});
    return t;
}

// Checks the ranges in kVariantQuantities order, then directions and weights branch by branch,
// then the steel list, and returns only the first defect found.
std::string VariantTemplateDefect(const VariantTemplate& t)
{
    for (const VariantQuantity& quantity : kVariantQuantities) {
        for (int k = 0; k < kBranchCount; ++k) {
            if (ValueCount((t.*quantity.Ranges)[k]) == 0) {
                return std::string("диапазон ") + quantity.Key + " ветви " + WholeNumberText(k + 1) +
                       " пуст или задан неверно: нужно от ≤ до и шаг больше нуля";
            }
        }
    }
    for (int k = 0; k < kBranchCount; ++k) {
        const std::vector<int>& allowed = t.Directions[k];
        if (allowed.empty() || std::any_of(allowed.begin(), allowed.end(),
                                           [](int d) { return d != kDirectionDown && d != kDirectionUp; })) {
            return "направления ветви " + WholeNumberText(k + 1) + " не заданы: допустимы down и up";
        }
        // Only finiteness is required of a weight; zero and negative values pass.
        if (!std::isfinite(t.Weight[k]))
            return "коэффициент K" + WholeNumberText(k + 1) + " не число";
    }
    if (t.Steels.empty())
        return "не задана ни одна сталь";
    return {};
}

std::string VariantSolutionDefect(const CompletedBuild& build)
{
    const OperatingPointSolution& solution = build.OperatingPoints();
    if (solution.Points.size() != 1 || !solution.ZeroIntervals.empty())
        return "рабочих точек не одна";
    const OperatingPoint& point = solution.Points.front();
    double largest = 0;
    for (int k = 0; k < kBranchCount; ++k) {
        const auto& um = build.Branches().BranchUm[k];
        // Written as a negated comparison, so a NaN Um fails. A point exactly on a table end fails
        // too.
        if (!(point.Um > um[0] && point.Um < um[build.LastIndex()]))
            return "рабочая точка вне таблицы ветви " + WholeNumberText(k + 1);
        largest = std::max(largest, std::abs(point.Branch[k].Flux));
    }
    for (int k = 0; k < kBranchCount; ++k) {
        if (!(std::abs(point.Branch[k].Flux) >= kSmallestFluxShare * largest))
            return "поток ветви " + WholeNumberText(k + 1) + " мал";
    }
    return {};
}

// Carries only the field texts and directions; the caller passes the steel's curve to BuildCircuit
// separately.
BuildRequest VariantRequest(const Variant& variant)
{
    BuildRequest request;
    request.fields = variant.Fields;
    request.directionIndex = variant.Direction;
    return request;
}

// Each draw takes every range value, then per-branch directions, then the steel, all from one
// generator, so this order fixes the variants of a seed. Duplicates are dropped before the costly
// build; then the build must succeed and pass VariantSolutionDefect.
std::vector<Variant> GenerateVariants(const VariantTemplate& t, int count, std::uint64_t seed,
                                      const std::function<bool(int kept)>& progress)
{
    if (const std::string defect = VariantTemplateDefect(t); !defect.empty())
        throw Error("шаблон вариантов: " + defect);
    VariantRandom random(seed);
    std::vector<Variant> kept;
    // Variants count as the same when their value texts, directions and steel index match, so two
    // draws that round to the same text are duplicates.
    std::set<std::tuple<std::vector<std::string>, PerBranch<int>, std::size_t>> seen;
    const std::int64_t allowedDraws = static_cast<std::int64_t>(count) * kDrawsPerVariant + kDrawAllowance;
    IgnoringBuildSink sink;
    // Every draw counts toward the limit, including duplicates and rejected circuits.
    for (std::int64_t draw = 0; static_cast<int>(kept.size()) < count; ++draw) {
        if (draw == allowedDraws) {
            throw Error("за " + WholeNumberText(allowedDraws) + " попыток составлено только " +
                        WholeNumberText(static_cast<std::int64_t>(kept.size())) + " вариантов из " +
                        WholeNumberText(count) + "; расширьте диапазоны шаблона");
        }
        Variant variant;
        std::vector<std::string> key;
        for (const VariantQuantity& quantity : kVariantQuantities) {
            for (int k = 0; k < kBranchCount; ++k) {
                const ValueRange& range = (t.*quantity.Ranges)[k];
                // Never zero here, because VariantTemplateDefect rejected empty ranges above.
                const auto index = random.Below(static_cast<std::uint64_t>(ValueCount(range)));
                // Example: mmf of branch 1, {100, 200, 5}, offers 21 values; index 4 gives 120.
                const double value = range.From + range.Step * static_cast<double>(index);
                const std::string text = FormatSignificant(value, kGivenDigits, '.');
                (variant.Fields.*quantity.Texts)[k] = text;
                key.push_back(text);
            }
        }
        for (int k = 0; k < kBranchCount; ++k) {
            // Weights are not drawn; each variant carries the template's values as text.
            variant.Fields.Weight[k] = FormatGeneral(t.Weight[k], '.');
            const std::vector<int>& allowed = t.Directions[k];
            variant.Direction[k] = allowed[random.Below(allowed.size())];
        }
        variant.Steel = random.Below(t.Steels.size());
        if (!seen.emplace(key, variant.Direction, variant.Steel).second)
            continue;

        BranchCharacteristics branches;
        try {
            const CompletedBuild build =
                BuildCircuit(t.Steels[variant.Steel].Curve, branches, VariantRequest(variant), '.', sink);
            if (!VariantSolutionDefect(build).empty())
                continue;
            variant.Answer = build.OperatingPoints().Points.front();
            variant.Circuit = build.Circuit();
        } catch (const Error&) {
            continue;  // a circuit beyond the range of numbers is no exercise either
        }
        // Numbered from the kept count, so numbers run 1..n without gaps even when draws are
        // rejected.
        variant.Number = static_cast<int>(kept.size()) + 1;
        kept.push_back(std::move(variant));
        // A false answer ends the loop and returns the partial list without throwing.
        if (progress && !progress(static_cast<int>(kept.size())))
            break;
    }
    return kept;
}

}  // namespace magcirc
