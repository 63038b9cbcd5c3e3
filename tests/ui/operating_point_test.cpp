// SPDX-License-Identifier: GPL-3.0-or-later
// The operating point in the characteristics chart window: its marks on the
// curves, the results box, the context menu of both chart windows and the
// copied results.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "chart/ChartSetup.h"
#include "chart/TChart.h"
#include "core/number_text.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/AppLocale.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

// Every slot builds its own ProgramRun, and most then show the main window and press Button1 to
// build the chart, so no test leans on state left by another; the chart window's state is read
// through the globals Form1, Form2 and Form4.
class OperatingPointWindowTest : public QObject {
    Q_OBJECT

private slots:
    void marksLieOnTheCurvesAtTheirPixels();
    void marksChangeNeitherSeriesNorScales();
    void boxStatesThePointInTheUsersNumbers();
    void failedBuildLeavesNoOperatingPoint();
    void rightClickOpensTheWindowsActions();
    void rightDragPansWithoutAMenu();
    void copiedResultsReadBackExactly();
};

namespace {

// Stops the whole run with qFatal rather than failing one check when the solution is missing or
// its point count is other than one, because every caller goes straight on to index that single
// point's Branch entries; callers copy the result into a local before changing the chart.
const magcirc::OperatingPoint& OnlyPoint()
{
    const auto& solution = Form2->OperatingPoint();
    if (!solution || solution->Points.size() != 1)
        qFatal("the default circuit has one operating point");
    return solution->Points.front();
}

// Both grabs are converted to RGB32, so that pixel() on a marked and an unmarked picture compares
// values of the same format.
QImage Picture()
{
    return Form2->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Holds what the marks must leave alone: each series' points as text and its colour, and the
// minimum and maximum of all four axes. The defaulted operator== lets QCOMPARE check the whole
// state in one step.
struct Snapshot {
    QStringList Points;
    QList<QColor> Colors;
    QList<double> Ranges;
    bool operator==(const Snapshot&) const = default;

    // Series are taken in index order, then the axes in the order Bottom, Left, Top, Right, so two
    // snapshots match entry by entry.
    static Snapshot Now()
    {
        Snapshot snapshot;
        for (int i = 0; i < Form2->Chart1->SeriesCount(); ++i) {
            snapshot.Points << ::Points(*Form2->Chart1->Series(i));
            snapshot.Colors << Form2->Chart1->Series(i)->SeriesColor();
        }
        const TChartLayout layout = Form2->Chart1->Layout();
        for (const TAxisLayout* axis : {&layout.Bottom(), &layout.Left(), &layout.Top(), &layout.Right()})
            snapshot.Ranges << axis->Map.Minimum() << axis->Map.Maximum();
        return snapshot;
    }
};

// Right press and release on the chart, with a move of `drag` in between.
void RightClick(TChart& chart, QPoint at, QPoint drag = {})
{
    // With a null drag there is no move at all, which gives the plain click;
    // rightDragPansWithoutAMenu passes a 30-pixel move to get a drag.
    QTest::mousePress(&chart, Qt::RightButton, Qt::NoModifier, at);
    if (!drag.isNull())
        QTest::mouseMove(&chart, at + drag);
    QTest::mouseRelease(&chart, Qt::RightButton, Qt::NoModifier, at + drag);
}

}  // namespace

// The branch-2 box is cleared so that a curve without a ring is among them.
void OperatingPointWindowTest::marksLieOnTheCurvesAtTheirPixels()
{
    ProgramRun run;
    run.ShowMainWindow();
    // With this box cleared, branch 2 is not drawn, which the last check relies on.
    Form1->CheckBox2->setChecked(false);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // An empty list of dialog texts shows the build succeeded before OnlyPoint is asked for the
    // point.
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const magcirc::OperatingPoint point = OnlyPoint();

    // The marks alone: the picture with them against the one without, the box taken away from both.
    Form2->Chart1->SetNote({});
    const QImage marked = Picture();
    // Read while the marks are still on, since switching them off empties the chart's marks.
    const std::vector<PlacedMarkLabel> labels = Form2->Chart1->MarkLabels();
    Form2->ShowOperatingPointAction->setChecked(false);
    const QImage plain = Picture();
    QCOMPARE(marked.size(), plain.size());

    const TChartLayout layout = Form2->Chart1->Layout();
    // Maps (Um, flux) through the bottom and left axis maps, rounded to whole pixels, so ring
    // centres can be compared exactly with each label's Ring.
    const auto pixel = [&](double um, double flux) {
        return QPoint(int(std::round(layout.Bottom().Map.ToPixel(um))),
                      int(std::round(layout.Left().Map.ToPixel(flux))));
    };
    const int lineX = pixel(point.Um, 0).x();
    // The sum's ring sits at flux 0, then branch 1's and branch 3's; this order has to match the
    // order of MarkLabels.
    QList<QPoint> rings{pixel(point.Um, 0), pixel(point.Um, point.Branch[0].Flux),
                        pixel(point.Um, point.Branch[2].Flux)};

    // The sum's ring and the two drawn branches' carry their names.
    QCOMPARE(labels.size(), std::size_t(3));
    const QStringList names{QStringLiteral("ΣΦ"), QStringLiteral("Φ1"), QStringLiteral("Φ3")};
    for (std::size_t r = 0; r < labels.size(); ++r) {
        QCOMPARE(labels[r].Text, names[int(r)]);
        QCOMPARE(labels[r].Ring, QPointF(rings[int(r)]));
    }

    int lineChanges = 0;
    QList<int> ringChanges(rings.size(), 0);
    QList<int> labelChanges(rings.size(), 0);
    // Every pixel that differs must lie within one column of the dotted line inside the plot,
    // within 7 pixels of a ring centre, or inside a label box grown by one pixel; a pixel may be
    // counted for more than one mark.
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) == plain.pixel(x, y))
                continue;
            bool explained = false;
            if (std::abs(x - lineX) <= 1 && layout.Plot.contains(QPointF(lineX, y))) {
                ++lineChanges;
                explained = true;
            }
            for (int r = 0; r < rings.size(); ++r) {
                if (std::hypot(x - rings[r].x(), y - rings[r].y()) <= 7) {
                    ++ringChanges[r];
                    explained = true;
                }
                // Smoothed text may tint the pixel around its box.
                if (labels[std::size_t(r)].Box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ++labelChanges[r];
                    explained = true;
                }
            }
            QVERIFY2(explained,
                     qPrintable(QStringLiteral("a changed pixel away from every mark at %1, %2").arg(x).arg(y)));
        }
    }
    // A dotted line over most of the plot's height, and every ring drawn.
    QVERIFY2(lineChanges > layout.Plot.height() / 4, qPrintable(QString::number(lineChanges)));
    for (int r = 0; r < rings.size(); ++r) {
        // Thresholds of 16 ring pixels and 9 label pixels show each mark was actually drawn, not
        // merely brushed by anti-aliasing.
        QVERIFY2(ringChanges[r] > 15, qPrintable(QStringLiteral("ring %1: %2").arg(r).arg(ringChanges[r])));
        QVERIFY2(labelChanges[r] > 8, qPrintable(QStringLiteral("label %1: %2").arg(r).arg(labelChanges[r])));
    }
    // Branch 2 is not drawn, so its (Um, Φ2) carries no ring.
    const QPoint hidden = pixel(point.Um, point.Branch[1].Flux);
    // The columns next to the hidden point's are skipped because the dotted line at lineX runs
    // through that same column; only the pixels 2 to 5 to either side must be unchanged.
    for (int dx = -5; dx <= 5; ++dx) {
        if (std::abs(dx) > 1)
            QCOMPARE(marked.pixel(hidden.x() + dx, hidden.y()), plain.pixel(hidden.x() + dx, hidden.y()));
    }
}

void OperatingPointWindowTest::marksChangeNeitherSeriesNorScales()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(!Form2->Chart1->Marks().empty());
    QVERIFY(!Form2->Chart1->Note().Lines.isEmpty());
    const Snapshot on = Snapshot::Now();

    // Triggering flips the checkable action, which starts checked after a build; here it turns the
    // marks off.
    Form2->ShowOperatingPointAction->trigger();
    QVERIFY(Form2->Chart1->Marks().empty());
    QVERIFY(Form2->Chart1->Note().Lines.isEmpty());
    QCOMPARE(Snapshot::Now(), on);

    // Built again with the marks off: the same chart, and they come back as they were.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Form2->Chart1->Marks().empty());
    QCOMPARE(Snapshot::Now(), on);
    Form2->ShowOperatingPointAction->trigger();
    QCOMPARE(Snapshot::Now(), on);
    // All three branches count as drawn because CheckBox2 keeps its starting state in this test.
    QCOMPARE(Form2->Chart1->Marks(), OperatingPointMarks(*Form2->OperatingPoint(), {true, true, true}));
}

void OperatingPointWindowTest::boxStatesThePointInTheUsersNumbers()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const magcirc::OperatingPoint point = OnlyPoint();
    const ChartNote note = Form2->Chart1->Note();
    // The box has five lines: a title, the Um line and one line per branch, and it must sit in a
    // left corner.
    QVERIFY(note.Corner == ChartCorner::BottomLeft || note.Corner == ChartCorner::TopLeft);
    QCOMPARE(note.Lines.size(), 5);
    QCOMPARE(note.Lines[0], QStringLiteral("Рабочая точка"));

    // Five digits in the user's separator: each number reads back close to the solver's value.
    const QString sep = QString(QChar::fromLatin1(DecimalSeparator()));
    // Allows an optional minus and the user's decimal separator, but no exponent, so a value
    // written in exponent form fails to match.
    const QString number = QStringLiteral("(-?\\d+(?:%1\\d+)?)").arg(QRegularExpression::escape(sep));
    // QString::arg fills every %1 in the pattern with the number group; a line that does not match
    // gives an empty list, so the size check fails and prints the line.
    const auto read = [&](const QString& line, const QString& pattern, int count) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^") + pattern.arg(number) + "$").match(line);
        QList<double> values;
        if (!match.hasMatch())
            return values;
        for (int i = 1; i <= count; ++i)
            values << magcirc::ParseFloat(ToStd(match.captured(i)), DecimalSeparator());
        return values;
    };
    // A relative tolerance: an exact 2.0 accepts 1.9999 to 2.0001, while an exact 0 accepts only
    // 0.
    const auto close = [](double shown, double exact) { return std::abs(shown - exact) <= 5e-5 * std::abs(exact); };
    const QList<double> um = read(note.Lines[1], QStringLiteral("Um = %1 А"), 1);
    QVERIFY2(um.size() == 1 && close(um[0], point.Um), qPrintable(note.Lines[1]));
    for (int k = 0; k < 3; ++k) {
        const QString line = note.Lines[2 + k];
        const QString n = QString::number(k + 1);
        const QList<double> values = read(line, "Φ" + n + " = %1 Тл·см²   B" + n + " = %1 Тл   H" + n + " = %1 А/м", 3);
        QVERIFY2(values.size() == 3, qPrintable(line));
        QVERIFY2(close(values[0], point.Branch[k].Flux) && close(values[1], point.Branch[k].B) &&
                     close(values[2], point.Branch[k].H),
                 qPrintable(line));
    }
}

void OperatingPointWindowTest::failedBuildLeavesNoOperatingPoint()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Form2->CopyResultsAction->isEnabled());
    Form1->Edit_S2->setText(QStringLiteral("x"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY(!Form2->OperatingPoint());
    QVERIFY(Form2->Chart1->Marks().empty());
    QVERIFY(Form2->Chart1->Note().Lines.isEmpty());
    QVERIFY(!Form2->CopyResultsAction->isEnabled());
}

void OperatingPointWindowTest::rightClickOpensTheWindowsActions()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const QPoint inside = Form2->Chart1->Layout().Plot.center().toPoint();

    // MenuChoice is the entry the dialog stub picks; Menus records the titles of every menu that
    // was shown.
    run.Dialogs.MenuChoice = QStringLiteral("Показывать рабочую точку");
    RightClick(*Form2->Chart1, inside);
    QCOMPARE(run.Dialogs.Menus.size(), std::size_t(1));
    QCOMPARE(run.Dialogs.Menus[0],
             (QStringList{"Показывать рабочую точку", "Копировать результаты", "Копировать рисунок",
                          "Сохранить рисунок...", "Экспорт точек (CSV)...", "Печать...", "Отчёт (PDF)...", "Решение...",
                          "Перестраивать при вводе"}));
    // The action was checked after the build, so choosing it turns it off and removes the marks.
    QVERIFY(!Form2->ShowOperatingPointAction->isChecked());
    QVERIFY(Form2->Chart1->Marks().empty());

    // The export commands, added to the curve window as its actions, are its menu.
    Form4->show();
    // Cleared first so an image left from earlier cannot satisfy the size check.
    QGuiApplication::clipboard()->clear();
    run.Dialogs.MenuChoice = QStringLiteral("Копировать рисунок");
    RightClick(*Form4->Chart1, Form4->Chart1->Layout().Plot.center().toPoint());
    QCOMPARE(run.Dialogs.Menus.size(), std::size_t(2));
    QCOMPARE(run.Dialogs.Menus[1],
             (QStringList{"Копировать рисунок", "Сохранить рисунок...", "Экспорт точек (CSV)...", "Печать..."}));
    // The picture is copied at device pixels, so its size is the widget size times the window's
    // device pixel ratio.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), Form4->Chart1->size() * Form4->devicePixelRatio());
}

void OperatingPointWindowTest::rightDragPansWithoutAMenu()
{
    ProgramRun run;
    run.ShowMainWindow();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const double before = Form2->Chart1->Layout().Bottom().Map.Minimum();
    RightClick(*Form2->Chart1, Form2->Chart1->Layout().Plot.center().toPoint(), QPoint(30, 0));
    QVERIFY(run.Dialogs.Menus.empty());
    // A 30-pixel right drag must move the bottom axis range instead of opening a menu.
    QVERIFY(Form2->Chart1->Layout().Bottom().Map.Minimum() != before);
}

void OperatingPointWindowTest::copiedResultsReadBackExactly()
{
    ProgramRun run;
    run.ShowMainWindow();
    // Cleared so the text read below can only come from the copy action.
    QApplication::clipboard()->clear();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const magcirc::OperatingPoint point = OnlyPoint();
    run.Dialogs.MenuChoice = QStringLiteral("Копировать результаты");
    RightClick(*Form2->Chart1, Form2->Chart1->Layout().Plot.center().toPoint());

    const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // The text ends with a line break, so splitting gives a third, empty entry.
    QCOMPARE(rows.size(), 3);  // header, the point, and the empty rest after the last line break
    QVERIFY(rows[0].startsWith(QStringLiteral("Um, А\tΦ1, Тл·см²")));
    QCOMPARE(rows[2], QString());
    const QStringList cells = rows[1].split(QLatin1Char('\t'));
    QCOMPARE(cells.size(), rows[0].split(QLatin1Char('\t')).size());
    // Column order: Um, then Flux, FluxWb, B and H each over all branches, then Residual.
    QList<double> expected{point.Um};
    for (double magcirc::BranchState::*member : {&magcirc::BranchState::Flux, &magcirc::BranchState::FluxWb,
                                                 &magcirc::BranchState::B, &magcirc::BranchState::H}) {
        for (const magcirc::BranchState& branch : point.Branch)
            expected << branch.*member;
    }
    expected << point.Residual;
    QCOMPARE(cells.size(), expected.size());
    for (int i = 0; i < cells.size(); ++i) {
        const double read = magcirc::ParseFloat(ToStd(cells[i]), DecimalSeparator());
        // Equality must be exact, so the copied text has to hold enough digits to read back to the
        // same double.
        QVERIFY2(read == expected[i] || (read == 0 && expected[i] == 0), qPrintable(cells[i]));
    }
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(OperatingPointWindowTest)
#include "operating_point_test.moc"
