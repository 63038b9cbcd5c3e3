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
#include "export/Report.h"
#include "io/kns_record.h"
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

    // The controls and pictures of one branch that the schematic rules work
    // on: the gap edit decides the leg, the MMF edit the coil and its
    // arrows, the direction box the flux arrows.
    struct BranchWidgets {
        FlatEdit* GapEdit;
        PictureBox* PlainLeg;
        PictureBox* GappedLeg;
        FlatEdit* MmfEdit;
        PictureBox* Coil;
        PictureBox* CurrentRight;
        PictureBox* CurrentLeft;
        PictureBox* MmfUp;
        PictureBox* MmfDown;
        EditableCombo* Direction;
        PictureBox* FluxDown;
        PictureBox* FluxUp;
    };
    // Branch k (from 0) at index k.
    std::array<BranchWidgets, magcirc::kBranchCount> Branches;

    // What the last successful build read, for the report; none before it.
    std::optional<magcirc::ReportInput> LastBuild;

    // The entries as the build reads them.
    magcirc::BuildRequest ReadBuildRequest() const;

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
    void AirGapRule(const BranchWidgets& branch);
    void CoilRule(const BranchWidgets& branch);
    void DirectionRule(const BranchWidgets& branch);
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
