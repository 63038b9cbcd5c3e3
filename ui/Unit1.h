#pragma once
// How the program fits together.
//
// Four windows live for the whole run, created once at start (Project1.cpp):
// Form1 here, the main window, holds every input, the curve grid, the
// schematic and all event handlers; Form2 (Unit2) and Form4 (Unit4) only show
// charts; Form_About (Unit3) names the program. Form1 also owns the
// calculation state of the run: the magnetization curve, the branch
// characteristics and the curve file's record buffer.
//
// The arithmetic lives in core/ and io/ and never touches a widget. The
// handlers read fields as text and hand them over together with small
// adapters: the grid is core's CurveTable, a chart series is a CurvePlot,
// and the characteristics chart with the memo is the build's sink. Every
// handler body runs inside Guarded (ErrorReport.h): an error ends the
// handler, keeps whatever it changed before, and shows one message box.
#include <QMainWindow>
#include <array>

#include "core/branch_characteristics.h"
#include "core/build.h"
#include "core/magnetization_curve.h"
#include "io/kns_record.h"
#include "ui_Unit1.h"

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    magcirc::MagnetizationCurve Curve;
    magcirc::BranchCharacteristics Characteristics;
    magcirc::KnsRecord CurveFileRecord;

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls and pictures that one branch's rules work on.
    struct Branch {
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

    void AirGapRule(const Branch& branch);
    void CoilRule(const Branch& branch);
    void DirectionRule(const Branch& branch);
    magcirc::BuildRequest ReadBuildRequest() const;
    bool RebuildCurve();
    void FocusChanged(QWidget* old, QWidget* now);

    std::array<Branch, magcirc::kBranchCount> Branches;
};

extern TForm1* Form1;
