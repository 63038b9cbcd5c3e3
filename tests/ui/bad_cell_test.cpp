// SPDX-License-Identifier: GPL-3.0-or-later
// A rebuild of the curve that stops at a cell which is not a number, seen
// through the widgets: what it has already changed stays changed.
#include <QTest>

#include "chart/TLineSeries.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"

class BadCellTest : public QObject {
    Q_OBJECT

private slots:
    void rebuildKeepsWhatItReachedBeforeTheBadCell();
};

// New texts in columns 2 to 5, the B cell of column 4 not a number, and a
// new count typed key by key: "1" rebuilds a one-point curve, "12" stops at
// column 4. By then the count, the last index and the column count are the
// new ones; columns 2 and 3 and the H cell of column 4 are rebuilt for n = 12;
// the B entries of column 4, the origin entry and everything from column 5
// on keep what they held; the curve chart stays empty.
void BadCellTest::rebuildKeepsWhatItReachedBeforeTheBadCell()
{
    ProgramRun run;
    run.ShowMainWindow();
    CurveGrid& grid = *Form1->StringGrid1;
    grid.SetCell(2, 0, QStringLiteral("25"));
    grid.SetCell(2, 1, Local(QStringLiteral("0,3")));
    grid.SetCell(3, 0, QStringLiteral("45"));
    grid.SetCell(3, 1, Local(QStringLiteral("0,8")));
    grid.SetCell(4, 0, QStringLiteral("65"));
    grid.SetCell(4, 1, QStringLiteral("x"));
    grid.SetCell(5, 0, QStringLiteral("85"));
    const magcirc::MagnetizationCurve before = Form1->Curve;

    TypeInto(Form1->Edit7, QStringLiteral("12"));
    QCOMPARE(run.Dialogs.Texts(), QStringList{"'x' is not a valid floating point value."});
    const magcirc::MagnetizationCurve& curve = Form1->Curve;
    QCOMPARE(curve.CurvePointCount, 12);
    QCOMPARE(curve.CurveLastIndex, 24);
    QCOMPARE(grid.ColumnCount(), 14);
    // Columns 2 and 3, both rows, and their mirror images.
    QCOMPARE(curve.CurveH[13], 25.0);
    QCOMPARE(curve.CurveH[11], -25.0);
    QCOMPARE(curve.CurveB[13], 0.3);
    QCOMPARE(curve.CurveB[11], -0.3);
    QCOMPARE(curve.CurveH[14], 45.0);
    QCOMPARE(curve.CurveH[10], -45.0);
    QCOMPARE(curve.CurveB[14], 0.8);
    QCOMPARE(curve.CurveB[10], -0.8);
    // Column 4: H rebuilt, B not.
    QCOMPARE(curve.CurveH[15], 65.0);
    QCOMPARE(curve.CurveH[9], -65.0);
    QCOMPARE(curve.CurveB[15], before.CurveB[15]);
    QCOMPARE(curve.CurveB[9], before.CurveB[9]);
    // The origin entry is not reset, and column 5 is never reached.
    QCOMPARE(curve.CurveH[12], before.CurveH[12]);
    QCOMPARE(curve.CurveB[12], before.CurveB[12]);
    QCOMPARE(curve.CurveH[16], before.CurveH[16]);
    QCOMPARE(curve.CurveH[8], before.CurveH[8]);
    QCOMPARE(Form4->Series1->Count(), 0);

    // Mended and left again, the grid gives the whole new curve.
    run.Dialogs.Errors.clear();
    grid.SetCell(4, 1, Local(QStringLiteral("1,1")));
    Form1->Edit7Change();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(curve.CurveB[15], 1.1);
    QCOMPARE(curve.CurveH[16], 85.0);
    QCOMPARE(curve.CurveH[12], 0.0);
    QCOMPARE(Form4->Series1->Count(), 13);
}

QTEST_MAIN(BadCellTest)
#include "bad_cell_test.moc"
