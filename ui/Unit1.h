// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program fits together.
//
// Four windows live for the whole run, created once at start (Project1.cpp):
// Form1 here, the main window, holds every input, the curve grid, the
// schematic and all event handlers; Form2 (Unit2) and Form4 (Unit4) show
// charts (Form2 also the operating point the build hands it) and offer their
// actions in a context menu; Form_About (Unit3) names the program. Form1
// also owns the calculation state of the run: the magnetization curve, the
// branch characteristics and the curve file's record buffer.
//
// The arithmetic lives in core/ and io/ and never touches a widget. The
// handlers read fields as text and hand them over together with small
// adapters: the grid is core's CurveTable, a chart series is a CurvePlot,
// and the characteristics chart with the memo is the build's sink. Every
// handler body runs inside Guarded (ErrorReport.h): an error ends the
// handler, keeps whatever it changed before, and shows one message box.
#include <QMainWindow>
#include <array>
#include <optional>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/magnetization_curve.h"
#include "core/operating_point.h"
#include "io/kns_record.h"
#include "pictures/schematic_rule.h"
#include "ui_Unit1.h"

// Why the focus last moved, as the control that took it was told.
class FocusReasonWatch final : public QObject {
public:
    explicit FocusReasonWatch(QObject* parent);
    Qt::FocusReason Last = Qt::OtherFocusReason;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    magcirc::MagnetizationCurve Curve;
    magcirc::BranchCharacteristics Characteristics;
    magcirc::KnsRecord CurveFileRecord;

    // Puts a whole curve into the store, the memo, the grid, the curve chart
    // and the point-count edit, exactly as loading a curve file with these
    // values does. Throws Error, changing nothing, on values with a defect;
    // call it inside Guarded.
    void ApplyCurve(const magcirc::CurveValues& values);

    // Loads the curve file at `path` as the file menu's load does, with its
    // checks and its message should the file be refused.
    void OpenCurveFile(const QString& path);

    // What leaving the curve grid does: an open cell editor's text goes into
    // its cell and the curve is rebuilt from the table. False, after the
    // error message, when the table does not read.
    bool TakeGridIntoCurve();

    // The controls of one branch: the fields the build reads, the ones the
    // schematic follows (gap, MMF, direction), their labels for the screen
    // reader, the weight's spinner and the colour of the branch's curve.
    struct BranchWidgets {
        FlatEdit* GapEdit;
        FlatEdit* LengthEdit;
        FlatEdit* SectionEdit;
        FlatEdit* MmfEdit;
        EditableCombo* Direction;
        FlatEdit* WeightEdit;
        UpDown* WeightSpinner;
        ColorPicker* Colour;
        QLabel* GapLabel;
        QLabel* LengthLabel;
        QLabel* SectionLabel;
        QLabel* MmfLabel;
        QLabel* DirectionLabel;
        QLabel* WeightLabel;
    };
    // Branch k (from 0) at index k.
    std::array<BranchWidgets, magcirc::kBranchCount> Branches;

    // The entries the schematic shows now.
    magcirc::SchematicEntries SchematicShown{};

    // The last successful build, for the report; none before it.
    std::optional<magcirc::CompletedBuild> LastBuild;

    // The steel last chosen from the menu with the curve it gave: the
    // report names the steel while the curve is still that one. The name of
    // the last build's steel, empty for a curve of no steel.
    struct ChosenSteel {
        QString Name;
        magcirc::MagnetizationCurve Curve;
    };
    std::optional<ChosenSteel> SteelChosen;
    QString LastBuildSteel;

    // A successful build becomes the last one: its operating point on the
    // chart, the report enabled for it, its steel named.
    void KeepBuild(magcirc::CompletedBuild build);

    // The entries as the build reads them.
    magcirc::BuildRequest ReadBuildRequest() const;

    // Set while the live mode rebuilds on every edit: an edit of the point
    // count is then only announced, for the live mode to take the grid in
    // without a message box, instead of taken in here.
    bool PointCountLive = false;

signals:
    void PointCountEdited();
    // A whole curve went into the store, from a file or the steel menu.
    void CurveApplied();

public slots:
    void FormCreate();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit_F1Change();
    void Edit_F2Change();
    void Edit_F3Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void Edit7Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ColorBox1Change();
    void ColorBox2Change();
    void ColorBox3Change();
    void ColorBox4Change();
    void N3Click();
    void N8Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N15Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Reads the branch's entry that `rule` follows and shows the pictures it
    // decides; a text that does not read as a number throws, changing nothing.
    void SchematicRule(int branch, magcirc::SchematicRule rule);
    bool RebuildCurve();
    void FocusChanged(QWidget* old, QWidget* now);
    void FillSteelCurvesMenu();

    // The focus went from the grid to the menu bar, which holds it only
    // while the keyboard works the menus: the grid counts as left only when
    // the focus then goes on to another control of this window.
    bool GridLentToMenuBar = false;
    FocusReasonWatch* FocusReasons = nullptr;
};

extern TForm1* Form1;
