// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/kns_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "io_test_support.h"

namespace magcirc {
namespace {

using test::Bits;
using test::DistinctImage;
using test::FileImage;
using test::FromBits;

// Non-finite values planted in H or B entries to trigger the finiteness check; stored values are
// compared through Bits, because a NaN never equals itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Wraps the vector in a fixed-extent span of kKnsRecordSize for DecodeKnsRecord; the span is built
// from data() with no size check, so the vector must hold at least that many bytes.
KnsRecord Decoded(const std::vector<std::uint8_t>& bytes)
{
    return DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize>(bytes.data(), kKnsRecordSize));
}

// Copies the fixed-size KnsBytes array into a vector, so EXPECT_EQ can compare it directly with
// FileImage::Bytes() and with the sample vectors.
std::vector<std::uint8_t> Encoded(const KnsRecord& record)
{
    const KnsBytes bytes = EncodeKnsRecord(record);
    return {bytes.begin(), bytes.end()};
}

// ---------------------------------------------------------------- layout

TEST(KnsRecordLayout, EncoderWritesEveryFieldAtItsOffset)
{
    // Overwrites the count, the padding and two entries with values whose bytes would show if any
    // field landed at the wrong offset.
    FileImage image = DistinctImage(7);
    image.count = -123456789;  // all four bytes differ and the sign bit is set
    image.padding = {0xDE, 0xAD, 0xBE, 0xEF};
    // -0.0 differs from +0.0 only in the sign bit, so an encoder that turned it into +0.0 would
    // fail the byte comparison.
    image.h[40] = -0.0;
    image.b[39] = FromBits(0x7FF4000000000001);  // a signalling NaN payload

    // Every field comes from the same image, so the encoder's output must equal the image's own
    // bytes byte for byte.
    KnsRecord record;
    record.Count = image.count;
    record.Padding = image.padding;
    record.H = image.h;
    record.B = image.b;

    EXPECT_EQ(Encoded(record), image.Bytes());
}

TEST(KnsRecordLayout, KnownBytesOfCountAndEntries)
{
    // Pins the layout with hand-checked bytes: the count is at offset 0, H[0] at 8, and B starts
    // at 336, which is 8 + 41 * 8. So B[20] sits at 336 + 20 * 8 = 496.
    KnsRecord record;
    record.Count = 10;
    record.H[0] = -1200;
    record.B[20] = 1.6;
    const KnsBytes bytes = EncodeKnsRecord(record);

    const std::vector<std::uint8_t> count(bytes.begin(), bytes.begin() + 4);
    // 10 is 0x0A in the first byte, so the count is a little-endian 32-bit integer.
    EXPECT_EQ(count, (std::vector<std::uint8_t>{0x0A, 0x00, 0x00, 0x00}));
    const std::vector<std::uint8_t> h0(bytes.begin() + 8, bytes.begin() + 16);
    // -1200 as an IEEE 754 double is 0xC092C00000000000, written low byte first.
    EXPECT_EQ(h0, (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x92, 0xC0}));
    const std::vector<std::uint8_t> b20(bytes.begin() + 336 + 160, bytes.begin() + 336 + 168);
    // 1.6 as a double is 0x3FF999999999999A, so the lowest byte comes first as 0x9A.
    EXPECT_EQ(b20, (std::vector<std::uint8_t>{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xF9, 0x3F}));
}

TEST(KnsRecordLayout, DecoderReadsEveryFieldFromItsOffset)
{
    FileImage image = DistinctImage(20);
    // INT_MIN and padding mixing high and low bit patterns check that the decoder keeps the sign
    // and passes the padding through unchanged.
    image.count = INT_MIN;
    image.padding = {0x01, 0x80, 0x7F, 0xFF};
    const KnsRecord record = Decoded(image.Bytes());

    EXPECT_EQ(record.Count, INT_MIN);
    EXPECT_EQ(record.Padding, image.padding);
    for (int i = 0; i < 41; ++i) {
        // Compares bit patterns rather than values, so a changed sign of zero or a changed NaN
        // payload would still be caught.
        EXPECT_EQ(Bits(record.H[i]), Bits(image.h[i])) << "H entry " << i;
        EXPECT_EQ(Bits(record.B[i]), Bits(image.b[i])) << "B entry " << i;
    }
}

// Any 664 bytes, NaN payloads and padding included, must come back as they
// went in: the save writes back whatever a load left in the buffer.
TEST(KnsRecordLayout, DecodeThenEncodeKeepsEveryByte)
{
    // A fixed seed makes the random samples the same on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::vector<std::vector<std::uint8_t>> samples;
    for (int s = 0; s < 8; ++s) {
        std::vector<std::uint8_t> bytes(kKnsRecordSize);
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        samples.push_back(bytes);
    }
    samples.emplace_back(kKnsRecordSize, 0xFF);  // every double a NaN, count -1
    // All zero bytes: count 0, zero padding and every entry +0.0.
    samples.emplace_back(kKnsRecordSize, 0x00);
    std::vector<std::uint8_t> signalling(kKnsRecordSize, 0x00);
    // Every 8-byte slot from offset 8 to 656 gets a sign-set, exponent-all-ones pattern with a
    // distinct low payload (the offset added), so payload bits must survive; the count and padding
    // stay zero.
    for (std::size_t offset = 8; offset < kKnsRecordSize; offset += 8) {
        test::PutDouble(signalling, offset, FromBits(0xFFF0000000000001 + offset));
    }
    samples.push_back(signalling);

    for (std::size_t s = 0; s < samples.size(); ++s) {
        // Decoding then encoding must reproduce the input exactly; for the all-0xFF sample this
        // means count -1 and NaN doubles pass through the codec without being checked or changed.
        EXPECT_EQ(Encoded(Decoded(samples[s])), samples[s]) << "sample " << s;
    }
}

// ---------------------------------------------------------------- checks

struct DefectCase {
    // Label printed with any failing expectation.
    const char* name;
    // Record image that is decoded and then checked.
    FileImage image;
    const char* expectedPart;  // nullptr: the record is fine
};

// Takes the image by value and returns the changed copy, so cases can share one base and be
// nested, as in WithH(WithB(...)).
FileImage WithH(FileImage image, int index, double value)
{
    image.h[index] = value;
    return image;
}

FileImage WithB(FileImage image, int index, double value)
{
    image.b[index] = value;
    return image;
}

FileImage WithCount(FileImage image, std::int32_t count)
{
    image.count = count;
    return image;
}

TEST(CurveValuesDefect, AcceptsCounts0To20WithFiniteEntriesAndRefusesTheRest)
{
    // A base with n = 5: entries 0 to 10 are checked, entry 5 is the origin, and entries 11 to 40
    // are ignored.
    const FileImage five = DistinctImage(5);
    // Each case either expects an empty message or names one substring that must appear in it. The
    // count, the non-finite value and the table position are matched in separate cases, so each
    // part of the message is pinned on its own.
    const DefectCase cases[] = {
        {"count 0", DistinctImage(0), nullptr},
        {"count 20", DistinctImage(20), nullptr},
        {"count -1", WithCount(five, -1), "-1"},
        {"count 21", WithCount(five, 21), "21"},
        {"count INT_MIN", WithCount(five, INT_MIN), "-2147483648"},
        {"count INT_MAX", WithCount(five, INT_MAX), "2147483647"},
        {"NaN in H entry 0", WithH(five, 0, kNaN), "NAN"},
        {"NaN in B entry 2n", WithB(five, 10, kNaN), "NAN"},
        {"INF at the origin", WithH(five, 5, kInf), "INF"},
        {"-INF in B entry 0", WithB(five, 0, -kInf), "-INF"},
        {"NaN in B entry 40 of n = 20", WithB(DistinctImage(20), 40, kNaN), "NAN"},
        {"NaN above 2n is never used", WithH(WithB(five, 11, kNaN), 40, kInf), nullptr},
        {"NaN with only the origin", WithH(DistinctImage(0), 1, kNaN), nullptr},
        // A value is named where the table shows it: entry n + k in column
        // k + 1, entry n - k as that column's mirror image.
        {"origin is column 1", WithH(five, 5, kInf), "значение H в столбце 1 таблицы равно INF"},
        {"entry 2n is column n + 1", WithB(five, 10, kNaN), "значение B в столбце 6 таблицы равно NAN"},
        {"entry 0 is the mirror of column n + 1", WithH(five, 0, kNaN),
         "значение H в зеркальном отражении столбца 6 таблицы"},
        // Printed with 15 digits, the largest double rounds up past itself.
        {"largest double", WithH(five, 7, DBL_MAX),
         "значение H в столбце 3 таблицы записалось бы как 1.79769313486232E308"},
        {"minus the largest double in a mirror", WithB(five, 3, -DBL_MAX),
         "значение B в зеркальном отражении столбца 3 таблицы записалось бы как -1.79769313486232E308"},
        {"largest value that prints within the range", WithH(five, 7, 1.79769313486231e308), nullptr},
    };
    for (const DefectCase& c : cases) {
        // The image goes through the decoder, as a loaded file would, before the check; an empty
        // string means no defect.
        const std::string defect = CurveValuesDefect(KnsCurveValues(Decoded(c.image.Bytes())));
        if (c.expectedPart == nullptr) {
            EXPECT_EQ(defect, "") << c.name;
        } else {
            // Only a substring is required, so each case fixes just its own part of the message
            // and prints the whole message on failure.
            EXPECT_NE(defect.find(c.expectedPart), std::string::npos) << c.name << ": " << defect;
        }
    }
}

// ---------------------------------------------------------------- save, step 1

TEST(FillKnsRecord, TakesCountAndEntries0To2nAndLeavesTheRestOfTheBuffer)
{
    // The buffer starts full of decoded values, so the test can see which entries FillKnsRecord
    // overwrites and which it leaves.
    const KnsRecord before = Decoded(DistinctImage(20).Bytes());
    KnsRecord buffer = before;

    MagnetizationCurve curve;
    curve.CurvePointCount = 3;
    // The last index is 2 * 3 = 6, so the copy must take entries 0 to 6 inclusive, seven in all.
    curve.CurveLastIndex = 6;
    for (int i = 0; i < 41; ++i) {
        curve.CurveH[i] = 1000 + i;
        curve.CurveB[i] = -1000 - i;
    }
    // Checks that the copy keeps the sign of zero.
    curve.CurveH[3] = -0.0;

    FillKnsRecord(buffer, curve);

    EXPECT_EQ(buffer.Count, 3);
    // The padding is not part of the curve and must keep the bytes of the loaded buffer.
    EXPECT_EQ(buffer.Padding, before.Padding);
    for (int i = 0; i < 41; ++i) {
        // Entries 0 to 6 come from the curve; entries 7 to 40 must keep the decoded values,
        // because a save writes back the loaded buffer.
        const bool copied = i <= 6;
        EXPECT_EQ(Bits(buffer.H[i]), Bits(copied ? curve.CurveH[i] : before.H[i])) << "H entry " << i;
        EXPECT_EQ(Bits(buffer.B[i]), Bits(copied ? curve.CurveB[i] : before.B[i])) << "B entry " << i;
    }
}

// ---------------------------------------------------------------- load, steps 3 to 8

// A loaded record applied to the window: records every effect in one list,
// so the order shows.
class ApplyFixture : public ::testing::Test {
protected:
    // Stands in for the window: every override appends to the fixture's shared log, so effects of
    // different kinds keep a single order.
    class Sink : public CurveApplySink {
    public:
        explicit Sink(ApplyFixture& owner) : owner_(owner) {}
        void AppendMemoLine(const std::string& line) override
        {
            // The hook runs before the line is recorded, so it sees the curve store exactly as it
            // is when the memo line is sent.
            if (onMemoLine)
                onMemoLine();
            owner_.memo.push_back(line);
            owner_.log.push_back("memo " + line);
        }
        void SetCellText(int column, int row, const std::string& text) override
        {
            owner_.log.push_back("cell " + std::to_string(column) + "," + std::to_string(row) + " " + text);
            // Keeps only the latest text per (column, row), so the final grid state can be checked
            // apart from the log.
            cells[{column, row}] = text;
        }
        void ClearPoints() override { owner_.log.push_back("clear"); }
        void AddPoint(double x, double y) override
        {
            owner_.log.push_back("point " + std::to_string(x) + " " + std::to_string(y));
        }
        void SetPointCountText(const std::string& text) override { owner_.log.push_back("count " + text); }

        std::string CellText(int column, int row) const
        {
            const auto it = cells.find({column, row});
            return it == cells.end() ? std::string() : it->second;
        }
        std::map<std::pair<int, int>, std::string> cells;
        std::function<void()> onMemoLine;

    private:
        // A reference to the enclosing fixture; the sink is a member of that fixture, so the
        // fixture outlives it.
        ApplyFixture& owner_;
    };

    // Runs the load path against the fixture's own curve store. In the expected text, the
    // separator is the decimal sign in memo and cell text, while chart points are formatted by
    // std::to_string with a period.
    void Apply(const KnsRecord& record, char separator = ',')
    {
        ApplyCurveValues(KnsCurveValues(record), curve, sink, separator);
    }

    std::vector<std::string> Memo() const { return memo; }

    // Every effect with a kind prefix, in call order; memo holds only the memo lines themselves.
    std::vector<std::string> log;
    std::vector<std::string> memo;
    MagnetizationCurve curve;
    Sink sink{*this};
};

TEST_F(ApplyFixture, DefaultCurveWritesCountAndOneMemoLinePerEntry)
{
    KnsRecord record;
    // A record filled from the default curve store, so the whole path from save to apply is
    // checked on the stock curve.
    FillKnsRecord(record, test::DefaultCurveStore());

    for (const char separator : {',', '.'}) {
        // Only memo is reset between the two separators; the log keeps growing, and this test does
        // not read it.
        memo.clear();
        Apply(record, separator);
        std::vector<std::string> expected = {
            "10",         "-1200 -1,6", "-800 -1,57", "-600 -1,53", "-400 -1,47", "-200 -1,28",
            "-120 -1,14", "-80 -1,02",  "-60 -0,93",  "-40 -0,75",  "-20 -0,22",  "0 0",
            "20 0,22",    "40 0,75",    "60 0,93",    "80 1,02",    "120 1,14",   "200 1,28",
            "400 1,47",   "600 1,53",   "800 1,57",   "1200 1,6",
        };
        // The expected lines are written with a comma and switched to the separator under test.
        for (auto& line : expected)
            std::replace(line.begin(), line.end(), ',', separator);
        EXPECT_EQ(Memo(), expected) << "separator " << separator;
    }
}

TEST_F(ApplyFixture, EffectsComeInTheirOrderAndTheCountTextLast)
{
    FileImage image;
    image.count = 2;
    // With n = 2 there are five entries from -3 to 3, and entry 2 is the origin (0, 0).
    image.h = {-3, -1.5, 0, 1.5, 3};
    image.b = {-0.5, -0.25, 0, 0.25, 0.5};
    Apply(Decoded(image.Bytes()));

    // First the memo lines (the count, then each entry). Then grid columns 1 to n + 1, which hold
    // entries n to 2n, with H in row 0 and B in row 1. Then the chart is cleared and gets one
    // point per column. The count text comes last.
    const std::vector<std::string> expected = {
        "memo 2",
        "memo -3 -0,5",
        "memo -1,5 -0,25",
        "memo 0 0",
        "memo 1,5 0,25",
        "memo 3 0,5",
        "cell 1,0 0",
        "cell 1,1 0",
        "cell 2,0 1,5",
        "cell 2,1 0,25",
        "cell 3,0 3",
        "cell 3,1 0,5",
        "clear",
        "point 0.000000 0.000000",
        "point 1.500000 0.250000",
        "point 3.000000 0.500000",
        "count 2",
    };
    EXPECT_EQ(log, expected);
}

// Each memo line goes out after its own entry is stored and before the next
// one: a sink that reads the store sees the load exactly that far along.
TEST_F(ApplyFixture, EachMemoLineFollowsItsEntry)
{
    const int n = 4;
    const KnsRecord record = Decoded(DistinctImage(n).Bytes());
    // 777 serves as a "not yet stored" mark; an entry counts as stored once it holds the record's
    // value.
    for (int i = 0; i < 41; ++i)
        curve.CurveH[i] = curve.CurveB[i] = 777;

    std::vector<std::string> problems;
    int line = 0;
    sink.onMemoLine = [&] {
        // The count and the last index must already be set at the first memo line.
        if (curve.CurvePointCount != n || curve.CurveLastIndex != 2 * n) {
            problems.push_back("count not set before line " + std::to_string(line));
        }
        const int storedUpTo = line - 1;  // line 0 is the count, line i + 1 is entry i
        for (int i = 0; i <= 2 * n; ++i) {
            const bool stored = curve.CurveH[i] == record.H[i] && curve.CurveB[i] == record.B[i];
            if (stored != (i <= storedUpTo)) {
                problems.push_back("entry " + std::to_string(i) + " at line " + std::to_string(line));
            }
        }
        ++line;
    };
    Apply(record);

    // One count line plus 2n + 1 entry lines: 10 for n = 4.
    EXPECT_EQ(line, 2 * n + 2);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(ApplyFixture, WritesOnlyColumns1ToNPlus1AndNeverTheColumnCount)
{
    // Every cell in both rows, columns 0 to 40, is prefilled, so any write, including one to
    // column 0 or above n + 1, changes the text.
    for (int column = 0; column <= 40; ++column) {
        sink.cells[{column, 0}] = "old H " + std::to_string(column);
        sink.cells[{column, 1}] = "old B " + std::to_string(column);
    }
    Apply(Decoded(DistinctImage(5).Bytes()));

    for (int column = 0; column <= 40; ++column) {
        // For n = 5 only columns 1 to 6 may change.
        const bool written = column >= 1 && column <= 6;
        for (int row = 0; row < 2; ++row) {
            const std::string old = (row == 0 ? "old H " : "old B ") + std::to_string(column);
            EXPECT_EQ(sink.CellText(column, row) != old, written) << "column " << column << " row " << row;
        }
    }
    // Column 6 holds entry 2n = 10, written with the default comma separator.
    EXPECT_EQ(sink.CellText(6, 0), "52,5");
    EXPECT_EQ(sink.CellText(6, 1), "0,625");
    for (const auto& entry : log)
        EXPECT_NE(entry.rfind("columns", 0), 0u) << entry;
}

TEST_F(ApplyFixture, StoresEntriesBitForBitAndLeavesEntriesAbove2n)
{
    FileImage image = DistinctImage(3);
    image.h[3] = -0.0;  // an origin other than (+0, +0)
    image.b[3] = 0.1;
    image.h[0] = FromBits(0x0000000000000001);  // the smallest subnormal
    // This value differs from 0.3 only in the last bit, so any rounding on the way into the store
    // would show.
    image.b[6] = 0.30000000000000004;
    for (int i = 0; i < 41; ++i)
        curve.CurveH[i] = curve.CurveB[i] = 555;

    Apply(Decoded(image.Bytes()));

    EXPECT_EQ(curve.CurvePointCount, 3);
    EXPECT_EQ(curve.CurveLastIndex, 6);
    for (int i = 0; i < 41; ++i) {
        const double h = i <= 6 ? image.h[i] : 555;
        const double b = i <= 6 ? image.b[i] : 555;
        EXPECT_EQ(Bits(curve.CurveH[i]), Bits(h)) << "H entry " << i;
        EXPECT_EQ(Bits(curve.CurveB[i]), Bits(b)) << "B entry " << i;
    }
}

TEST_F(ApplyFixture, OnlyTheOriginWhenTheCountIsZero)
{
    FileImage image;
    // With count 0 only entry 0, the origin, is applied: one memo line for it, column 1 and one
    // chart point.
    Apply(Decoded(image.Bytes()));
    const std::vector<std::string> expected = {
        "memo 0", "memo 0 0", "cell 1,0 0", "cell 1,1 0", "clear", "point 0.000000 0.000000", "count 0",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(curve.CurveLastIndex, 0);
}

TEST_F(ApplyFixture, RecordWithADefectChangesNothing)
{
    const FileImage valid = DistinctImage(4);
    // A count above 20, a count below 0, and a NaN at B[8], which is entry 2n for n = 4, must each
    // be refused.
    for (const FileImage& image : {WithCount(valid, 21), WithCount(valid, -1), WithB(valid, 8, kNaN)}) {
        curve = test::DefaultCurveStore();
        const MagnetizationCurve before = curve;
        EXPECT_THROW(Apply(Decoded(image.Bytes())), Error);
        // The check runs before any effect: no sink call and no change to the store, so a refused
        // record leaves the window and the curve as they were.
        EXPECT_EQ(log, std::vector<std::string>{});
        EXPECT_EQ(curve.CurvePointCount, before.CurvePointCount);
        EXPECT_EQ(curve.CurveLastIndex, before.CurveLastIndex);
        EXPECT_EQ(curve.CurveH, before.CurveH);
        EXPECT_EQ(curve.CurveB, before.CurveB);
    }
}

}  // namespace
}  // namespace magcirc
