// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold after every action, whatever the action was.
#include "tests/monkey/monkey.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/TChart.h"
#include "chart/TLineSeries.h"
#include "core/error.h"
#include "core/magnetization_curve.h"
#include "core/number_text.h"
#include "io/kns_file.h"
#include "io/kns_record.h"
#include "ui/AppLocale.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace monkey {

// Runs after each action and adds one line to Problems for each broken rule; Go stops at the first
// action that leaves Problems non-empty. Most rules are read off the live windows and the curve
// store. Only ExpectedCell, Picked, FirstNewMessage and MemoLines carry anything from earlier
// steps.
void Monkey::Check()
{
    TForm1& f = *Form1;
    // A pending cell expectation is compared once and then dropped, so it applies only to the
    // action just run.
    if (ExpectedCell) {
        const auto& [column, row, text] = *ExpectedCell;
        if (f.StringGrid1->Cell(column, row) != text)
            Problems << QStringLiteral("cell (%1, %2) holds \"%3\" after the edit, not \"%4\"")
                            .arg(column)
                            .arg(row)
                            .arg(f.StringGrid1->Cell(column, row), text);
        ExpectedCell.reset();
    }
    const magcirc::MagnetizationCurve& curve = f.Curve;
    const int n = curve.CurvePointCount;

    // The store fills entries 0..2n, so its last index must be 2n: for n = 5, CurveLastIndex must
    // be 10. A negative n, or one above kMaxPointCount, also counts as broken.
    if (n < 0 || n > magcirc::kMaxPointCount || curve.CurveLastIndex != 2 * n)
        Problems << QStringLiteral("CurvePointCount %1 and CurveLastIndex %2").arg(n).arg(curve.CurveLastIndex);

    // The rebuild sets the column count with n; a refused count changes
    // neither, and a load that keeps the count text keeps both.
    CurveGrid* grid = f.StringGrid1;
    int shownColumns = 1;
    for (int column = 0; column < grid->columnCount(); ++column)
        shownColumns += grid->isColumnHidden(column) ? 0 : 1;
    // Both the grid's own column count and the count of visible columns must equal n + 2; for n =
    // 5 that is 7.
    if (grid->ColumnCount() != n + 2 || shownColumns != n + 2)
        Problems << QStringLiteral("the grid shows %1 columns (count %2) for n = %3")
                        .arg(shownColumns)
                        .arg(grid->ColumnCount())
                        .arg(n);

    // Every series of both charts is kept in X order and holds numbers.
    const std::vector<std::pair<QString, const TLineSeries*>> series{
        {QStringLiteral("Form2 Series1"), Form2->Series1}, {QStringLiteral("Form2 Series2"), Form2->Series2},
        {QStringLiteral("Form2 Series3"), Form2->Series3}, {QStringLiteral("Form2 Series4"), Form2->Series4},
        {QStringLiteral("Form2 Series5"), Form2->Series5}, {QStringLiteral("Form2 Series6"), Form2->Series6},
        {QStringLiteral("Form4 Series1"), Form4->Series1}};
    // Stored() gives the raw value vectors. is_sorted accepts equal neighbours, so repeated X
    // values pass and any descent fails. A length mismatch between X and Y is reported under the
    // same message.
    for (const auto& [name, points] : series) {
        const std::vector<double>& x = points->XValues.Stored();
        const std::vector<double>& y = points->YValues.Stored();
        if (!std::is_sorted(x.begin(), x.end()) || x.size() != y.size())
            Problems << QStringLiteral("%1 is not in X order: %2").arg(name, ::Points(*points));
        // isnan catches NaN only, so infinities pass this test.
        if (std::any_of(x.begin(), x.end(), [](double v) { return std::isnan(v); }) ||
            std::any_of(y.begin(), y.end(), [](double v) { return std::isnan(v); }))
            Problems << QStringLiteral("%1 holds NaN").arg(name);
    }
    // An axis line is either absent or exactly two end points.
    for (const TLineSeries* line : {Form2->Series5, Form2->Series6})
        if (line->Count() != 0 && line->Count() != 2)
            Problems << QStringLiteral("an axis line of %1 points").arg(line->Count());
    // The axis lines cross at the origin and reach as far each way: the
    // abscissa along Y = 0, the ordinate along X = 0.
    const auto symmetric = [](const TChartValueList& along, const TChartValueList& across) {
        // For an abscissa from -4 to 4, along is {-4, 4} and across is {0, 0}. {4, -4} fails the
        // order test and {-3, 4} fails the symmetry test. Zeros of either sign compare equal here.
        return along[0] == -along[1] && along[0] <= along[1] && across[0] == 0 && across[1] == 0;
    };
    if (Form2->Series5->Count() == 2 && !symmetric(Form2->Series5->XValues, Form2->Series5->YValues))
        Problems << QStringLiteral("the abscissa line is %1").arg(::Points(*Form2->Series5));
    // The ordinate swaps the roles: its Y values span the line and its X values must stay at zero.
    if (Form2->Series6->Count() == 2 && !symmetric(Form2->Series6->YValues, Form2->Series6->XValues))
        Problems << QStringLiteral("the ordinate line is %1").arg(::Points(*Form2->Series6));

    // The curve chart is empty after a failed rebuild and otherwise shows
    // entries n..2n of the store, in X order, equal X in entry order.
    const TLineSeries& plotted = *Form4->Series1;
    // Only a non-empty chart is compared, and the expected points are rebuilt from the store
    // rather than taken from the chart.
    if (plotted.Count() != 0) {
        std::vector<std::pair<double, double>> expected;
        // For n = 3 the entries are 3, 4, 5 and 6. The capacity bound keeps the index inside
        // CurveH and CurveB even when n itself is out of range.
        for (int i = n; i <= 2 * n && i < magcirc::kCurveCapacity; ++i)
            expected.emplace_back(curve.CurveH[i], curve.CurveB[i]);
        // stable_sort keeps entries with equal H in store order, which is the order the chart must
        // show them in.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Values are compared with ==, so the chart must hold exactly the stored doubles, and a
        // NaN entry never matches.
        bool same = plotted.Count() == static_cast<int>(expected.size());
        for (int i = 0; same && i < plotted.Count(); ++i)
            same = plotted.XValues[i] == expected[static_cast<std::size_t>(i)].first &&
                   plotted.YValues[i] == expected[static_cast<std::size_t>(i)].second;
        if (!same)
            Problems << QStringLiteral("the curve chart shows %1 for n = %2").arg(::Points(plotted)).arg(n);
    }

    // The schematic follows each field's last text that was a number.
    // The widget table is the window's own; the rules checked here are not.
    for (int k = 0; k < magcirc::kBranchCount; ++k) {
        const TForm1::BranchWidgets& branch = f.Branches[std::size_t(k)];
        // The branch's picture showing `image` (any coil for a coil).
        const auto shown = [&f, k](magcirc::SchematicImage image) {
            // The three coil images count as one, so asking for Coil1 finds whichever coil picture
            // belongs to the branch.
            const auto coil = [](magcirc::SchematicImage i) {
                using enum magcirc::SchematicImage;
                return i == Coil1 || i == Coil2 || i == Coil3;
            };
            for (std::size_t i = 0; i < magcirc::kSchematicPictures.size(); ++i) {
                const magcirc::SchematicPicture& picture = magcirc::kSchematicPictures[i];
                // Pictures number their branch from one while k counts from zero. The first
                // matching picture decides, and an image with no picture for the branch reads as
                // hidden.
                if (picture.branch == k + 1 && (picture.image == image || (coil(image) && coil(picture.image))))
                    return f.Schematic->LayerAt(i).Visible();
            }
            return false;
        };
        using enum magcirc::SchematicImage;
        const bool plainLeg = shown(PlainLeg);
        // Exactly one of the two legs must be visible.
        if (plainLeg == shown(GappedLeg))
            Problems << QStringLiteral("%1: plain and gapped leg both %2")
                            .arg(branch.GapEdit->objectName(),
                                 plainLeg ? QStringLiteral("shown") : QStringLiteral("hidden"));
        // Only a gap text that parses is checked: 0 wants the plain leg and any other number the
        // gapped one.
        if (const std::optional<double> gap = Parsed(branch.GapEdit); gap && plainLeg != (*gap == 0))
            Problems << QStringLiteral("%1 = \"%2\" but the plain leg is %3")
                            .arg(branch.GapEdit->objectName(), branch.GapEdit->text(),
                                 plainLeg ? QStringLiteral("shown") : QStringLiteral("hidden"));
        const bool coil = shown(Coil1);
        const bool right = shown(CurrentRight);
        const bool left = shown(CurrentLeft);
        // With a coil, exactly one current arrow shows: the up MMF arrow goes with the right
        // current and the down arrow with the left. Without a coil, no arrow of either kind shows.
        const bool arrowsAgree = coil ? (right != left && shown(MmfUp) == right && shown(MmfDown) == left)
                                      : !(right || left || shown(MmfUp) || shown(MmfDown));
        if (!arrowsAgree)
            Problems << QStringLiteral("%1: coil and arrows disagree").arg(branch.MmfEdit->objectName());
        // A zero MMF wants no coil and any other value a coil; with a coil, a positive value wants
        // the right arrow and a negative one the left.
        if (const std::optional<double> mmf = Parsed(branch.MmfEdit);
            mmf && (coil != (*mmf != 0) || (coil && right != (*mmf > 0))))
            Problems << QStringLiteral("%1 = \"%2\" but coil %3, right arrow %4")
                            .arg(branch.MmfEdit->objectName(), branch.MmfEdit->text())
                            .arg(coil)
                            .arg(right);
        // Item 0 of the direction choice must show the down flux arrow and hide the up one; every
        // other item must show the reverse.
        const bool down = branch.Direction->ItemIndex() == 0;
        if (shown(FluxDown) != down || shown(FluxUp) == down)
            Problems << QStringLiteral("%1 has item %2 but the flux arrows disagree")
                            .arg(branch.Direction->objectName())
                            .arg(branch.Direction->ItemIndex());
    }

    // A picked colour is the colour of its series.
    for (int k = 0; k < 4; ++k) {
        // Picker k pairs with Form2's Series k + 1, and only pickers flagged in Picked are
        // compared.
        const ColorPicker* picker =
            std::array<const ColorPicker*, 4>{f.ColorBox1, f.ColorBox2, f.ColorBox3, f.ColorBox4}[k];
        const TLineSeries* series = std::array{Form2->Series1, Form2->Series2, Form2->Series3, Form2->Series4}[k];
        if (Picked[k] && series->SeriesColor() != picker->Selected())
            Problems << QStringLiteral("Series%1 is not drawn in %2").arg(k + 1).arg(picker->SelectedName());
    }

    // Only the program's own messages, under the program's title.
    const QString title = ApplicationTitle(QCoreApplication::applicationFilePath());
    // Only dialogs captured since FirstNewMessage belong to this action; the kind of each known
    // message is tallied for Go's closing summary.
    for (std::size_t i = FirstNewMessage; i < Run.Dialogs.Errors.size(); ++i) {
        const CapturedDialogs::Message& message = Run.Dialogs.Errors[i];
        if (const std::optional<QString> kind = Messages.Kind(message.Text))
            ++MessageKinds[*kind];
        else
            Problems << QStringLiteral("unknown message \"%1\"").arg(message.Text);
        if (message.Caption != title)
            Problems << QStringLiteral("message captioned \"%1\", not \"%2\"").arg(message.Caption, title);
    }

    if (!f.isVisible())
        Problems << QStringLiteral("the main window is gone");
    // The memo may grow or stay the same but never shrink between two checks; the count is carried
    // forward to the next one.
    if (f.Memo1->LineCount() < MemoLines)
        Problems << QStringLiteral("the memo lost lines");
    MemoLines = f.Memo1->LineCount();
}

}  // namespace monkey
