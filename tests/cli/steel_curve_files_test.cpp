// SPDX-License-Identifier: GPL-3.0-or-later
// The steel curve files of the build tree: each holds its grade's table and
// is byte for byte what the program's save writes for that curve.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <span>
#include <string>

#include "core/steel_curves.h"
#include "io/kns_record.h"
#include "tests/io/io_test_support.h"

namespace magcirc {
namespace {

QByteArray CurveFileBytes(const SteelCurve& steel)
{
    QFile file(QDir(QStringLiteral(MAGCIRC_CURVES_DIR)).filePath(QString::fromStdString(SteelCurveFileName(steel))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

TEST(SteelCurveFilesTest, EachGradeIsItsTableAndWhatASaveWrites)
{
    ASSERT_EQ(SteelGrades().size(), 5u);
    for (const SteelCurve& steel : SteelGrades()) {
        SCOPED_TRACE(std::string(steel.Key));
        const QByteArray bytes = CurveFileBytes(steel);
        ASSERT_EQ(bytes.size(), static_cast<qsizetype>(kKnsRecordSize));

        // Field by field at the offsets of the format: 13 points, the origin
        // at entry 13, nothing but zeros beyond entry 26 and in the padding.
        test::FileImage image;
        image.count = 13;
        for (int k = 1; k <= 13; ++k) {
            image.h[13 + k] = steel.H[k - 1];
            image.h[13 - k] = -steel.H[k - 1];
            image.b[13 + k] = (k + 1) / 10.0;
            image.b[13 - k] = -(k + 1) / 10.0;
        }
        const std::vector<std::uint8_t> expected = image.Bytes();
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));

        // What the window's save puts into a fresh run's record buffer.
        KnsRecord record;
        FillKnsRecord(record, SteelMagnetizationCurve(steel));
        const KnsBytes saved = EncodeKnsRecord(record);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(saved.data()), saved.size()), bytes);
        EXPECT_TRUE(CurveValuesDefect(KnsCurveValues(DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize>(
                                          reinterpret_cast<const std::uint8_t*>(bytes.constData()), kKnsRecordSize))))
                        .empty());
    }
}

}  // namespace
}  // namespace magcirc
