// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/variants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "circuit_fixture.h"
#include "core/error.h"
#include "core/number_text.h"
#include "core/steel_curves.h"

namespace magcirc {
namespace {

using testing::MessageOf;
using testing::RecordingSink;
using testing::SameDouble;

// The generator's first outputs for seed 1, so that a change to it, which
// would change every teacher's variants of a seed, cannot go unnoticed.
TEST(VariantRandomTest, SequenceIsFixedForASeed)
{
    // Two generators on one seed must draw the same sequence, while seed 2 must already differ at
    // its first draw; the pinned value catches any change to the generator itself.
    VariantRandom random(1);
    const std::uint64_t first = random.Next();
    const std::uint64_t second = random.Next();
    VariantRandom again(1);
    EXPECT_EQ(again.Next(), first);
    EXPECT_EQ(again.Next(), second);
    EXPECT_NE(VariantRandom(2).Next(), first);
    EXPECT_EQ(first, 0xB3F2AF6D0FC710C5ULL);
}

TEST(VariantRandomTest, BelowStaysInRangeAndReachesEveryValue)
{
    // 7000 draws over 7 values average 1000 each, so requiring more than 800 for every value
    // catches a skewed or unreachable value without failing on ordinary spread.
    VariantRandom random(7);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const std::uint64_t x = random.Below(7);
        // ASSERT rather than EXPECT, because an x of 7 or more would index past the end of seen on
        // the next line.
        ASSERT_LT(x, 7u);
        ++seen[x];
    }
    for (const int count : seen)
        EXPECT_GT(count, 800);
    // With a bound of 1 the only value in range is 0.
    EXPECT_EQ(random.Below(1), 0u);
}

// Key identifies a variant by all its field texts in reading order, then its direction digits and
// its steel index, so equal keys mean repeated variants; the ";" after each text keeps "1","23"
// apart from "12","3".
std::string Key(const Variant& v)
{
    std::string key;
    for (const CircuitQuantity& quantity : kCircuitReadingOrder) {
        for (const std::string& text : v.Fields.*quantity.Texts)
            key += text + ";";
    }
    for (const int d : v.Direction)
        key += std::to_string(d);
    return key + "/" + std::to_string(v.Steel);
}

// Every kept variant is a fair exercise, its answer is the one a build of its
// texts gives, and its given values are the template's, rounded.
TEST(VariantsTest, KeptVariantsMeetTheRulesAndCarryTheirAnswers)
{
    const VariantTemplate t = BuiltInVariantTemplate();
    // Seed 2026 and a count of 40 make the run fixed, so any failure here repeats exactly.
    const std::vector<Variant> variants = GenerateVariants(t, 40, 2026);
    ASSERT_EQ(variants.size(), 40u);
    std::set<std::string> keys;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.Number);
        // keys holds one entry per earlier variant, so numbers must run 1, 2, 3 and so on with no
        // gaps.
        EXPECT_EQ(v.Number, static_cast<int>(keys.size()) + 1);
        EXPECT_TRUE(keys.insert(Key(v)).second) << "variants repeat";
        BranchCharacteristics branches;
        RecordingSink sink;
        // The circuit is rebuilt from the variant's texts alone through VariantRequest, so the
        // stored answer must equal what a fresh build of those texts gives.
        const CompletedBuild build = BuildCircuit(t.Steels[v.Steel].Curve, branches, VariantRequest(v), '.', sink);
        const OperatingPointSolution& solution = build.OperatingPoints();
        // An empty defect text means the rebuilt circuit passes every fairness rule.
        EXPECT_EQ(VariantSolutionDefect(build), "");
        ASSERT_EQ(solution.Points.size(), 1u);
        EXPECT_TRUE(SameDouble(solution.Points[0].Um, v.Answer.Um));
        for (int k = 0; k < kBranchCount; ++k) {
            EXPECT_TRUE(SameDouble(solution.Points[0].Branch[k].Flux, v.Answer.Branch[k].Flux));
            EXPECT_GE(v.Circuit.Parameters.SteelLength[k], t.SteelLength[k].From);
            EXPECT_LE(v.Circuit.Parameters.SteelLength[k], t.SteelLength[k].To);
            // Six characters at most shows that given lengths are written rounded rather than with
            // full precision.
            EXPECT_LE(v.Fields.SteelLength[k].size(), 6u) << v.Fields.SteelLength[k];
            // Exact equality means the circuit's parameters are the parsed rounded texts, not the
            // unrounded values drawn from the template.
            EXPECT_EQ(v.Circuit.Parameters.Mmf[k], ParseFloat(v.Fields.Mmf[k], '.'));
        }
    }
}

TEST(VariantsTest, SameSeedSameVariantsOtherSeedOthers)
{
    const VariantTemplate t = BuiltInVariantTemplate();
    const std::vector<Variant> a = GenerateVariants(t, 10, 5);
    const std::vector<Variant> b = GenerateVariants(t, 10, 5);
    const std::vector<Variant> c = GenerateVariants(t, 10, 6);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(Key(a[i]), Key(b[i]));
        EXPECT_TRUE(SameDouble(a[i].Answer.Um, b[i].Answer.Um));
        // Count the positions where seed 6 gives another variant than seed 5; more than 5 of 10
        // allows a few chance matches.
        differing += Key(a[i]) != Key(c[i]) ? 1 : 0;
    }
    EXPECT_GT(differing, 5);
}

// The rules, each on a circuit that breaks it alone.
TEST(VariantsTest, UnfairCircuitsAreNamed)
{
    // Builds a circuit from the given texts and directions and returns its defect text, which is
    // empty when the circuit is fair.
    const auto defect = [](const MagnetizationCurve& curve, const CircuitFieldTexts& fields, PerBranch<int> direction) {
        BuildRequest request;
        request.fields = fields;
        request.directionIndex = direction;
        BranchCharacteristics branches;
        RecordingSink sink;
        const CompletedBuild build = BuildCircuit(curve, branches, request, '.', sink);
        return VariantSolutionDefect(build);
    };
    const MagnetizationCurve curve = SteelMagnetizationCurve(*FindSteelCurve("1211"));
    // The fair baseline; each case below changes one group of fields so that exactly one rule
    // fails.
    CircuitFieldTexts fair{.GapLength = {"0", "0", "0.1"},
                           .SteelLength = {"0.16", "0.055", "0.23"},
                           .Mmf = {"139.5", "21", "0"},
                           .CrossSection = {"7.8", "4.9", "4.2"},
                           .Weight = {"1", "1", "1"}};
    EXPECT_EQ(defect(curve, fair, {0, 0, 0}), "");
    CircuitFieldTexts small = fair;
    // A cross-section of 0.5 on branch 3 alone leaves that branch's flux too small.
    small.CrossSection[2] = "0.5";
    EXPECT_EQ(defect(curve, small, {0, 0, 0}), "поток ветви 3 мал");
    CircuitFieldTexts held = fair;
    // A large mmf on branch 1 alone pushes the operating point past the end of branch 1's table.
    held.Mmf = {"1000", "0", "0"};
    EXPECT_EQ(defect(curve, held, {0, 0, 0}), "рабочая точка вне таблицы ветви 1");
    CircuitFieldTexts none = fair;
    // With every weight zero the solution no longer has exactly one operating point.
    none.Weight = {"0", "0", "0"};
    EXPECT_EQ(defect(curve, none, {0, 0, 0}), "рабочих точек не одна");
}

TEST(VariantsTest, DefectiveTemplatesAndNarrowOnesAreRefused)
{
    VariantTemplate t = BuiltInVariantTemplate();
    // From 10 above To 5 makes the range empty; index 1 is reported as branch 2.
    t.Mmf[1] = {10, 5, 1};
    EXPECT_EQ(MessageOf([&] { GenerateVariants(t, 1, 1); }),
              "шаблон вариантов: диапазон mmf ветви 2 пуст или задан неверно: нужно от ≤ до и шаг больше нуля");
    t = BuiltInVariantTemplate();
    t.Directions[0].clear();
    EXPECT_EQ(MessageOf([&] { GenerateVariants(t, 1, 1); }),
              "шаблон вариантов: направления ветви 1 не заданы: допустимы down и up");
    // A template of one circuit gives one variant, never two alike.
    t = BuiltInVariantTemplate();
    // Setting each range's To to its From leaves one value per field, so with one direction each
    // and one steel the template describes a single circuit.
    for (auto* ranges : {&t.GapLength, &t.SteelLength, &t.CrossSection, &t.Mmf}) {
        for (ValueRange& range : *ranges)
            range.To = range.From;
    }
    t.Directions = {{{0}, {0}, {0}}};
    t.Steels.resize(1);
    // Asking for two such variants makes the generator use up its attempts; rfind at position 0
    // checks that the message starts with the attempt limit.
    EXPECT_EQ(MessageOf([&] { GenerateVariants(t, 2, 1); }).rfind("за 24000 попыток составлено только ", 0), 0u);
}

TEST(VariantsTest, ProgressSeesEveryKeptVariantAndMayStop)
{
    std::vector<int> seen;
    // The callback gets the count kept so far and returns whether to go on, so returning false at
    // 3 stops after the third of the five requested.
    const std::vector<Variant> variants = GenerateVariants(BuiltInVariantTemplate(), 5, 3, [&](int kept) {
        seen.push_back(kept);
        return kept < 3;
    });
    EXPECT_EQ(variants.size(), 3u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace magcirc
