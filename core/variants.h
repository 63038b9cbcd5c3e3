// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Assignment variants: circuits drawn at random from a teacher's template,
// each kept only when it makes a fair exercise, with the answer the program
// itself gives for it. The generator is our own so that one seed gives the
// same variants with every compiler and library.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/magnetization_curve.h"
#include "core/operating_point.h"

namespace magcirc {

// A small deterministic generator (xoshiro256** seeded through splitmix64).
class VariantRandom {
public:
    explicit VariantRandom(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform in 0..count-1 (count ≥ 1), by rejection, without floating point.
    std::uint64_t Below(std::uint64_t count);

private:
    std::uint64_t state_[4];
};

// The values a given quantity may take: From, From + Step, … up to To. A
// textbook prints them as they are, so each is the shortest text of its
// value rounded to 12 digits (0.1 + 0.2 is given as 0.3).
struct ValueRange {
    double From = 0;
    double To = 0;
    double Step = 1;
};

// A steel the variants may use. OwnCurve: the curve is not one the program
// offers, so every variant with it comes with its curve file.
struct VariantSteel {
    std::string Key;   // a built-in key or the curve file's name
    std::string Name;  // as the task sheet prints it
    MagnetizationCurve Curve;
    bool OwnCurve = false;
};

struct VariantTemplate {
    PerBranch<ValueRange> GapLength{};     // mm
    PerBranch<ValueRange> SteelLength{};   // m
    PerBranch<ValueRange> CrossSection{};  // cm²
    PerBranch<ValueRange> Mmf{};           // A
    PerBranch<double> Weight{1, 1, 1};
    PerBranch<std::vector<int>> Directions;  // allowed direction item indices per branch
    std::vector<VariantSteel> Steels;
};

// The ranged quantities by the names a template and the command line give
// them, in the order the variants are drawn (changing it changes every
// variant of a seed).
struct VariantQuantity {
    const char* Key;
    PerBranch<ValueRange> VariantTemplate::*Ranges;
    PerBranch<std::string> CircuitFieldTexts::*Texts;
};

inline constexpr std::array<VariantQuantity, 4> kVariantQuantities{{
    {"gap", &VariantTemplate::GapLength, &CircuitFieldTexts::GapLength},
    {"length", &VariantTemplate::SteelLength, &CircuitFieldTexts::SteelLength},
    {"area", &VariantTemplate::CrossSection, &CircuitFieldTexts::CrossSection},
    {"mmf", &VariantTemplate::Mmf, &CircuitFieldTexts::Mmf},
}};

// Ranges around the circuit the program starts with, the five steels, either
// direction in every branch.
VariantTemplate BuiltInVariantTemplate();

// Why the template cannot make variants (Russian, one line), or "".
std::string VariantTemplateDefect(const VariantTemplate& variantTemplate);

struct Variant {
    int Number = 0;            // from 1
    CircuitFieldTexts Fields;  // point as decimal separator, as on magcirc-solve's command line
    CircuitValue Circuit;      // as the build parsed the fields
    PerBranch<int> Direction{};
    std::size_t Steel = 0;  // index into the template's steels
    OperatingPoint Answer;
};

// Why this circuit makes no fair exercise, or "": it must have exactly one
// operating point, inside every branch's table (no branch held at a table
// end), with every |Φk| at least a tenth of the largest.
std::string VariantSolutionDefect(const CompletedBuild& build);

// Draws circuits until `count` fair ones, unlike each other, are kept. The
// progress callback sees the count kept so far and may return false to
// stop (then the result holds the variants kept until then). Throws Error
// when the template is defective or the draws run out before `count`.
std::vector<Variant> GenerateVariants(const VariantTemplate& variantTemplate, int count, std::uint64_t seed,
                                      const std::function<bool(int kept)>& progress = {});

// The circuit of a variant as a build asks for it.
BuildRequest VariantRequest(const Variant& variant);

}  // namespace magcirc
