// SPDX-License-Identifier: GPL-3.0-or-later
// A table of fixed circuits whose complete output must be the same, bit for
// bit, on every processor the core is built for: every value handed to the
// chart and stored in the branch tables, every memo line, every error, and
// the operating points. The expected transcript is committed beside this
// file (fixed_circuits.golden.inc) and compiled in, so that a processor
// without the source tree at hand (Node, qemu) compares it too. After a
// deliberate change to the calculation, write it anew on x86-64 by running
// build/tests/core/magcirc_core_tests --gtest_filter='FixedCircuits.*' with
// MAGCIRC_WRITE_GOLDEN=tests/core/fixed_circuits.golden.inc in the environment.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/build.h"
#include "core/default_circuit.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/operating_point.h"

namespace magcirc {
namespace {

// The compiled-in expected transcript; the writer in the test wraps the transcript in R"golden(
// ... )golden", so this include expands to one raw string literal.
const char* const kGolden =
#include "fixed_circuits.golden.inc"
    ;

// A value as the bits of its double, so that every target writes the same text.
std::string Hex(double value)
{
    // The value's bits are copied into an integer and printed as 16 hex digits, so two doubles
    // that differ only in the last bit or in the sign of a zero give different lines; 1.0, for
    // example, prints as 3ff0000000000000.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Sixteen hex digits and the terminating null fit in 20 bytes.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// Turns each sink call into one text line in the shared stream, in the order BuildCircuit makes
// the calls, with the series written as its integer value.
class TranscriptSink : public BuildSink {
public:
    explicit TranscriptSink(std::ostringstream& out) : out_(out) {}
    void ClearSeries(CharacteristicsSeries series) override { out_ << "clear " << static_cast<int>(series) << '\n'; }
    void AddPoint(CharacteristicsSeries series, double x, double y) override
    {
        out_ << "point " << static_cast<int>(series) << ' ' << Hex(x) << ' ' << Hex(y) << '\n';
    }
    void AppendMemoLine(std::string_view line) override { out_ << "memo " << line << '\n'; }
    void ShowChart() override { out_ << "show\n"; }

private:
    // Only a reference is held: the stream must outlive the sink, as it does in Transcript, where
    // both are local and the stream is declared first.
    std::ostringstream& out_;
};

// One row of the table. Its separator is the one handed to BuildCircuit for reading the field
// texts.
struct FixedCircuit {
    const char* name;
    // H and B of the points after the origin, as exact binary fractions or
    // decimal literals (which every target reads to the same double).
    std::vector<std::pair<double, double>> points;  // empty: the built-in curve
    CircuitFieldTexts fields;
    std::array<int, kBranchCount> direction;
    char separator = '.';
};

// An empty point list means the built-in curve, except for "origin alone", which keeps its empty
// list and builds a curve of zero points: n = 0, last index 0, and the loop below never runs.
MagnetizationCurve CurveOf(const FixedCircuit& circuit)
{
    MagnetizationCurve curve;
    if (circuit.points.empty() && std::strcmp(circuit.name, "origin alone") != 0) {
        LoadDefaultCurve(curve);
        return curve;
    }
    // Point k goes to index n + k and its negation to n - k, so indices 0..2n rise from the most
    // negative point to the largest. For n = 3 the points land at 4, 5 and 6, their mirrors at 2,
    // 1 and 0, and index 3 is the origin. The origin entry is not written here.
    const int n = static_cast<int>(circuit.points.size());
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;
    for (int k = 1; k <= n; ++k) {
        curve.CurveH[n + k] = circuit.points[k - 1].first;
        curve.CurveH[n - k] = -circuit.points[k - 1].first;
        curve.CurveB[n + k] = circuit.points[k - 1].second;
        curve.CurveB[n - k] = -circuit.points[k - 1].second;
    }
    return curve;
}

// Each array gives the texts of branches 1, 2 and 3 in order. The parameters run gap length, steel
// length, mmf, cross section, weight.
CircuitFieldTexts Fields(std::array<const char*, 3> gap, std::array<const char*, 3> length,
                         std::array<const char*, 3> mmf, std::array<const char*, 3> area,
                         std::array<const char*, 3> weight)
{
    CircuitFieldTexts fields;
    for (int k = 0; k < kBranchCount; ++k) {
        fields.GapLength[k] = gap[k];
        fields.SteelLength[k] = length[k];
        fields.Mmf[k] = mmf[k];
        fields.CrossSection[k] = area[k];
        fields.Weight[k] = weight[k];
    }
    return fields;
}

// Short names so that the direction column of the table stays readable.
constexpr int kDown = kDirectionDown;
constexpr int kUp = kDirectionUp;

std::vector<std::pair<double, double>> TwentyPoints()
{
    // A long rising curve with values that no binary fraction holds.
    return {{7.3, 0.091},  {14.9, 0.213}, {23.1, 0.377}, {31.7, 0.52},  {41.3, 0.66},   {52.9, 0.79},   {66.1, 0.9},
            {81.7, 0.99},  {99.3, 1.07},  {121.9, 1.13}, {151.3, 1.19}, {191.9, 1.25},  {241.7, 1.3},   {311.3, 1.35},
            {401.9, 1.39}, {521.7, 1.43}, {691.3, 1.47}, {901.9, 1.5},  {1201.7, 1.53}, {1601.3, 1.557}};
}

std::vector<FixedCircuit> Circuits()
{
    // The field texts shared by "default" and "origin alone".
    const auto defaults = [] {
        return Fields({"0", "0", "0.1"}, {"0.16", "0.055", "0.23"}, {"139.5", "21", "0"}, {"7.8", "4.9", "4.2"},
                      {"1", "1", "1"});
    };
    // Each entry drives one outcome its name states. "a bad field" holds "2l" (a letter l), which
    // yields the invalid-value error that the test requires. The extreme rows push products and
    // sums past the double range or into subnormals.
    return {
        {"default", {}, defaults(), {kDown, kDown, kDown}},
        {"default, comma",
         {},
         Fields({"0", "0", "0,1"}, {"0,16", "0,055", "0,23"}, {"139,5", "21", "0"}, {"7,8", "4,9", "4,2"},
                {"1", "1", "1"}),
         {kDown, kDown, kDown},
         ','},
        {"mixed directions and weights",
         {},
         Fields({"0.05", "0", "0.1"}, {"0.16", "0.055", "0.23"}, {"139.5", "-21", "7.3"}, {"7.8", "4.9", "4.2"},
                {"1", "-1", "0.5"}),
         {kDown, kUp, kDown}},
        {"identical branches cancelling",
         {},
         Fields({"0", "0", "0.1"}, {"0.16", "0.16", "0.23"}, {"139.5", "139.5", "0"}, {"7.8", "7.8", "4.2"},
                {"1", "1", "0"}),
         {kDown, kUp, kDown}},
        {"all weights zero",
         {},
         Fields({"0", "0", "0.1"}, {"0.16", "0.055", "0.23"}, {"139.5", "21", "0"}, {"7.8", "4.9", "4.2"},
                {"0", "0", "0"}),
         {kDown, kDown, kDown}},
        {"nearly cancelling",
         TwentyPoints(),
         Fields({"0.1", "0.1000000001", "0.3"}, {"0.16", "0.1600000003", "0.23"}, {"139.5", "139.5", "-17.1"},
                {"7.8", "7.8000000007", "4.2"}, {"1", "-1", "0.001"}),
         {kDown, kDown, kUp}},
        {"vertical branch stepping over zero",
         {},
         Fields({"0", "0", "0.1"}, {"0", "0.055", "0.23"}, {"-300", "21", "0"}, {"20", "4.9", "4.2"}, {"1", "1", "1"}),
         {kDown, kDown, kDown}},
        // Branch 1 rises to 1, falls back and rises again; branch 2 lies far
        // to the left and holds 1 throughout: g = Φ1 - 1 touches zero at
        // Um = 100 and crosses it after 200.
        {"touching zero",
         {{100, 1}, {200, 0.5}, {300, 2}},
         Fields({"0", "0", "0"}, {"1", "1", "1"}, {"0", "-10000", "0"}, {"1", "0.5", "1"}, {"1", "-1", "0"}),
         {kDown, kDown, kDown}},
        {"origin alone", {}, defaults(), {kDown, kDown, kDown}},
        {"twenty points, odd weights",
         TwentyPoints(),
         Fields({"0.07", "0.013", "0.29"}, {"0.37", "0.081", "0.113"}, {"-77.7", "313.1", "12.9"},
                {"3.3", "11.7", "0.9"}, {"0.3", "-2.7", "1.1"}),
         {kUp, kDown, kUp}},
        {"extreme, near the top of the range",
         {},
         Fields({"1e290", "0", "0.1"}, {"1e300", "3e-300", "0.23"}, {"-1e305", "21", "1.5e303"},
                {"1e250", "4.9", "1e-250"}, {"1e-200", "1e50", "7"}),
         {kDown, kUp, kDown}},
        {"extreme, subnormal products",
         {},
         Fields({"1e-300", "0", "3e-310"}, {"1e-310", "0.055", "2e-305"}, {"1e-305", "0", "-4e-320"},
                {"1e-310", "1e-300", "4.2"}, {"3e-15", "1", "1e-300"}),
         {kDown, kDown, kUp}},
        {"the largest double",
         {},
         Fields({"0", "0", "0"}, {"0", "0", "0"}, {"1.7976931348623157e308", "-1.7976931348623157e308", "0"},
                {"1", "1", "1"}, {"1", "1", "1"}),
         {kDown, kDown, kDown}},
        {"overflow in a branch table",
         {},
         Fields({"0", "0", "0.1"}, {"0.16", "1e306", "0.23"}, {"139.5", "21", "0"}, {"7.8", "4.9", "4.2"},
                {"1", "1", "1"}),
         {kDown, kDown, kDown}},
        {"overflow in the sum",
         {},
         Fields({"0", "0", "0.1"}, {"0.16", "0.055", "0.23"}, {"139.5", "21", "0"}, {"7.8", "4.9", "4.2"},
                {"1e308", "1e308", "1"}),
         {kDown, kDown, kDown}},
        {"a bad field",
         {},
         Fields({"0", "0", "0.1"}, {"0.16", "0.055", "0.23"}, {"139.5", "2l", "0"}, {"7.8", "4.9", "4.2"},
                {"1", "1", "1"}),
         {kDown, kDown, kDown}},
    };
}

// For each circuit the transcript holds a "circuit" header, then the sink's lines, then either the
// range, operating points and zero intervals or a single error line, and finally one table line
// per branch.
std::string Transcript()
{
    std::ostringstream out;
    for (const FixedCircuit& circuit : Circuits()) {
        out << "circuit " << circuit.name << '\n';
        const MagnetizationCurve curve = CurveOf(circuit);
        BuildRequest request;
        request.fields = circuit.fields;
        request.directionIndex = circuit.direction;
        // Each circuit gets fresh branch tables, so values from one circuit never show in the
        // next.
        BranchCharacteristics branches;
        TranscriptSink sink(out);
        // BuildCircuit or SolveOperatingPoint may throw Error. The catch records the message, and
        // the code still dumps the tables and moves on to the next circuit.
        try {
            const CompletedBuild build = BuildCircuit(curve, branches, request, circuit.separator, sink);
            const OperatingPointSolution solution = SolveOperatingPoint(build);
            out << "range " << Hex(solution.RangeFrom) << ' ' << Hex(solution.RangeTo) << '\n';
            for (const OperatingPoint& point : solution.Points) {
                out << "operating point " << Hex(point.Um) << ' ' << Hex(point.Residual);
                for (const BranchState& state : point.Branch)
                    out << ' ' << Hex(state.Flux) << ' ' << Hex(state.FluxWb) << ' ' << Hex(state.B) << ' '
                        << Hex(state.H);
                out << '\n';
            }
            for (const ZeroInterval& zero : solution.ZeroIntervals)
                out << "zero interval " << Hex(zero.From) << ' ' << Hex(zero.To) << '\n';
        } catch (const Error& error) {
            out << "error " << error.what() << '\n';
        }
        // What the tables hold, a failed build's partial values included.
        for (int k = 0; k < kBranchCount; ++k) {
            out << "table " << k + 1;
            // Runs to CurveLastIndex inclusive, which is 2n + 1 pairs per branch; the built-in
            // curve gives 21.
            for (int i = 0; i <= curve.CurveLastIndex; ++i)
                out << ' ' << Hex(branches.BranchUm[k][i]) << ':' << Hex(branches.BranchFlux[k][i]);
            out << '\n';
        }
    }
    return out.str();
}

// std::getline drops the empty piece after a final newline, so a trailing '\n' adds no line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The golden file is written before the comparison, but the comparison still uses the kGolden
// compiled into this binary. Differences go on showing until the tests are rebuilt.
TEST(FixedCircuits, GiveTheSameOutputOnEveryTarget)
{
    const std::string transcript = Transcript();
    if (const char* path = std::getenv("MAGCIRC_WRITE_GOLDEN")) {
        // Binary mode keeps every line ending a bare '\n' on every platform.
        std::ofstream file(path, std::ios::binary);
        file << "// SPDX-License-Identifier: GPL-3.0-or-later\n"
             << "// Written by fixed_circuits_test on x86-64; see there.\n"
             << "R\"golden(" << transcript << ")golden\"\n";
        ASSERT_TRUE(file.good()) << "could not write " << path;
    }
    const std::vector<std::string> expected = Lines(kGolden);
    const std::vector<std::string> actual = Lines(transcript);
    std::string circuit;
    int differences = 0;
    // Runs to the longer of the two transcripts; a line missing on one side reads as "<end>".
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string& want = i < expected.size() ? expected[i] : "<end>";
        const std::string& got = i < actual.size() ? actual[i] : "<end>";
        // The current circuit is taken from the expected side and labels each failure.
        if (want.rfind("circuit ", 0) == 0)
            circuit = want;
        // Every difference is counted, but only the first five are printed. The increment happens
        // only when the lines differ.
        if (want != got && ++differences <= 5)
            ADD_FAILURE() << circuit << ", line " << i + 1 << ":\n  expected " << want << "\n  actual   " << got;
    }
    EXPECT_EQ(differences, 0);
    // Every kind of outcome is in the table.
    EXPECT_NE(transcript.find("error Floating point overflow"), std::string::npos);
    EXPECT_NE(transcript.find("is not a valid floating point value"), std::string::npos);
    EXPECT_NE(transcript.find("zero interval"), std::string::npos);
    EXPECT_NE(transcript.find("operating point"), std::string::npos);
}

}  // namespace
}  // namespace magcirc
