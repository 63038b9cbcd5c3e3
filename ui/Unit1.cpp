// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <optional>
#include <utility>

#include "chart/TChart.h"
#include "chart/TChartParts.h"
#include "core/number_text.h"
#include "core/operating_point.h"
#include "core/steel_curves.h"
#include "export/Report.h"
#include "io/kns_file.h"
#include "io/whole_file.h"
#include "ui/AppLocale.h"
#include "ui/AutoSize.h"
#include "ui/BuildKeys.h"
#include "ui/ErrorReport.h"
#include "ui/ModalDialogs.h"
#include "ui/SchematicPictures.h"
#include "ui/ScreenReader.h"
#include "ui/SeriesPlot.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/desktop/LicenceWindow.h"

TForm1* Form1 = nullptr;

namespace {

void ShowAndRaise(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

double ParseField(const QLineEdit* edit)
{
    return magcirc::ParseFloat(ToStd(edit->text()), DecimalSeparator());
}

// The build's effects as the user sees them: the characteristics chart's six
// series, the memo, and the chart window shown at the end. The memo takes
// the build's lines in one edit, so that its document lays out once.
class CharacteristicsSink final : public magcirc::BuildSink {
public:
    CharacteristicsSink(TForm2& chartWindow, Memo& memo) : ChartWindow(chartWindow), Log(memo) {}

    void ClearSeries(magcirc::CharacteristicsSeries series) override { ChartWindow.Series(series)->ClearPoints(); }
    void AddPoint(magcirc::CharacteristicsSeries series, double x, double y) override
    {
        ChartWindow.Series(series)->AddPoint(x, y);
    }
    void AppendMemoLine(std::string_view line) override { MemoLines.append(ToQString(line)); }
    void ShowChart() override
    {
        Log.AppendLines(std::exchange(MemoLines, {}));
        ShowAndRaise(&ChartWindow);
    }

private:
    TForm2& ChartWindow;
    Memo& Log;
    QStringList MemoLines;
};

// The error box of a rebuild raised by a click takes the click's release,
// and the press reaches the clicked control only once the box is closed: a
// button would stay drawn pressed, waiting for a release that never comes.
// The box ended that click, so its press is dropped, and only that press
// (with the double click Qt makes of it, which carries its time stamp). It
// is the first press to come: Qt moved the focus on its way to the control.
// The dropper lives until the event loop runs again, and that press can
// arrive only before then.
class PressDropper final : public QObject {
public:
    // Owned by the application, so that it goes with it should the event
    // loop never run again.
    PressDropper() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            qApp->removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && !Dropped) {
            Dropped = static_cast<const QMouseEvent*>(event)->timestamp();
            return true;
        }
        return event->type() == QEvent::MouseButtonDblClick &&
               Dropped == static_cast<const QMouseEvent*>(event)->timestamp();
    }

private:
    std::optional<quint64> Dropped;
};

}  // namespace

FocusReasonWatch::FocusReasonWatch(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool FocusReasonWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        Last = static_cast<const QFocusEvent*>(event)->reason();
    return false;
}

namespace {

// A whole curve's effects beyond the store: memo, grid, curve chart and the
// point-count edit, whose change event then decides on a rebuild.
class CurveWindowSink final : public magcirc::CurveApplySink {
public:
    CurveWindowSink(TForm1& window, TLineSeries& curveSeries) : Window(window), Plot(curveSeries) {}

    void AppendMemoLine(const std::string& line) override { Window.Memo1->AppendLine(ToQString(line)); }
    void SetCellText(int column, int row, const std::string& text) override
    {
        Window.StringGrid1->SetCellText(column, row, text);
    }
    void ClearPoints() override { Plot.ClearPoints(); }
    void AddPoint(double x, double y) override { Plot.AddPoint(x, y); }
    void SetPointCountText(const std::string& text) override { Window.Edit7->setText(ToQString(text)); }

private:
    TForm1& Window;
    SeriesPlot Plot;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setupUi(this);
    Branches = {{
        {.GapEdit = Edit4,
         .LengthEdit = Edit_L1,
         .SectionEdit = Edit_S1,
         .MmfEdit = Edit_F1,
         .Direction = ComboBox1,
         .WeightEdit = Edit1,
         .WeightSpinner = UpDown2,
         .Colour = ColorBox1,
         .GapLabel = Label_dL1,
         .LengthLabel = Label_L1,
         .SectionLabel = Label_S1,
         .MmfLabel = Label_F1,
         .DirectionLabel = Label_Flux1,
         .WeightLabel = Label_K1},
        {.GapEdit = Edit5,
         .LengthEdit = Edit_L2,
         .SectionEdit = Edit_S2,
         .MmfEdit = Edit_F2,
         .Direction = ComboBox2,
         .WeightEdit = Edit2,
         .WeightSpinner = UpDown3,
         .Colour = ColorBox2,
         .GapLabel = Label_dL2,
         .LengthLabel = Label_L2,
         .SectionLabel = Label_S2,
         .MmfLabel = Label_F2,
         .DirectionLabel = Label_Flux2,
         .WeightLabel = Label_K2},
        {.GapEdit = Edit6,
         .LengthEdit = Edit_L3,
         .SectionEdit = Edit_S3,
         .MmfEdit = Edit_F3,
         .Direction = ComboBox3,
         .WeightEdit = Edit3,
         .WeightSpinner = UpDown4,
         .Colour = ColorBox3,
         .GapLabel = Label_dL3,
         .LengthLabel = Label_L3,
         .SectionLabel = Label_S3,
         .MmfLabel = Label_F3,
         .DirectionLabel = Label_Flux3,
         .WeightLabel = Label_K3},
    }};
    FitLabelsToText(this);
    DescribeMainWindow(*this);
    Guarded([this] { ShowSchematicPictures(*Schematic, *GroupBox6, *Image2); });
    // The built-in texts are written with a comma; under a point locale they
    // would not parse, so they take the user's separator before any rule
    // reads them.
    for (FlatEdit* edit : GroupBox3->findChildren<FlatEdit*>())
        edit->setText(WithUserSeparator(edit->text()));
    UpDown1->Attach(Edit7);
    UpDown2->Attach(Edit1);
    UpDown3->Attach(Edit2);
    UpDown4->Attach(Edit3);
    // A fixed client area of 848 x 530 below the menu bar.
    setFixedSize(848, 530 + menuBar()->sizeHint().height());
    move(43, 87);
    // The first stop of the focus order has the focus when the window first
    // comes up, so Enter or Space right away builds.
    Button1->setFocus();

    connect(Edit4, &QLineEdit::textChanged, this, &TForm1::Edit4Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TForm1::Edit5Change);
    connect(Edit6, &QLineEdit::textChanged, this, &TForm1::Edit6Change);
    connect(Edit_F1, &QLineEdit::textChanged, this, &TForm1::Edit_F1Change);
    connect(Edit_F2, &QLineEdit::textChanged, this, &TForm1::Edit_F2Change);
    connect(Edit_F3, &QLineEdit::textChanged, this, &TForm1::Edit_F3Change);
    connect(ComboBox1, &EditableCombo::Changed, this, &TForm1::ComboBox1Change);
    connect(ComboBox2, &EditableCombo::Changed, this, &TForm1::ComboBox2Change);
    connect(ComboBox3, &EditableCombo::Changed, this, &TForm1::ComboBox3Change);
    connect(Edit7, &QLineEdit::textChanged, this, &TForm1::Edit7Change);
    FocusReasons = new FocusReasonWatch(this);
    connect(qApp, &QApplication::focusChanged, this, &TForm1::FocusChanged);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ColorBox1, &ColorPicker::Changed, this, &TForm1::ColorBox1Change);
    connect(ColorBox2, &ColorPicker::Changed, this, &TForm1::ColorBox2Change);
    connect(ColorBox3, &ColorPicker::Changed, this, &TForm1::ColorBox3Change);
    connect(ColorBox4, &ColorPicker::Changed, this, &TForm1::ColorBox4Change);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N8, &QAction::triggered, this, &TForm1::N8Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N12, &QAction::triggered, this, &TForm1::N12Click);
    connect(N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(N14, &QAction::triggered, this, &TForm1::N14Click);
    connect(N15, &QAction::triggered, this, &TForm1::N15Click);
    FillSteelCurvesMenu();
    // F10 opens the first menu, as Alt followed by Down does; the arrow keys
    // go on from there. The focus stays where it was.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { MainMenu1->setActiveAction(N1->menuAction()); });
    InstallBuildKeys(*this);

    FormCreate();
}

TForm1::~TForm1()
{
    // Destroying the children moves the focus; the hook must not run on a
    // window that is already half torn down.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---- The schematic follows the entries -------------------------------------

void TForm1::SchematicRule(int branch, magcirc::SchematicRule rule)
{
    const BranchWidgets& widgets = Branches[std::size_t(branch)];
    magcirc::SchematicBranch& shown = SchematicShown[std::size_t(branch)];
    switch (rule) {
    case magcirc::SchematicRule::Always:
        return;
    case magcirc::SchematicRule::Gap:
        shown.Gap = ParseField(widgets.GapEdit);
        break;
    case magcirc::SchematicRule::Mmf:
        shown.Mmf = ParseField(widgets.MmfEdit);
        break;
    case magcirc::SchematicRule::Direction:
        shown.DirectionIndex = widgets.Direction->ItemIndex();
        break;
    }
    for (std::size_t i = 0; i < magcirc::kSchematicPictures.size(); ++i) {
        const magcirc::SchematicPicture& picture = magcirc::kSchematicPictures[i];
        if (picture.branch == branch + 1 && magcirc::RuleOf(picture.image) == rule)
            Schematic->LayerAt(i).SetVisible(magcirc::PictureShown(picture.image, shown));
    }
    Schematic->setAccessibleDescription(magcirc::SchematicDescription(SchematicShown));
}

void TForm1::FormCreate()
{
    Guarded([this] {
        using enum magcirc::SchematicRule;
        for (const magcirc::SchematicRule rule : {Gap, Mmf, Direction}) {
            for (int k = 0; k < magcirc::kBranchCount; ++k)
                SchematicRule(k, rule);
        }
        magcirc::StartupFill(Curve, *StringGrid1, DecimalSeparator());
    });
}

void TForm1::Edit4Change()
{
    Guarded([this] { SchematicRule(0, magcirc::SchematicRule::Gap); });
}
void TForm1::Edit5Change()
{
    Guarded([this] { SchematicRule(1, magcirc::SchematicRule::Gap); });
}
void TForm1::Edit6Change()
{
    Guarded([this] { SchematicRule(2, magcirc::SchematicRule::Gap); });
}
void TForm1::Edit_F1Change()
{
    Guarded([this] { SchematicRule(0, magcirc::SchematicRule::Mmf); });
}
void TForm1::Edit_F2Change()
{
    Guarded([this] { SchematicRule(1, magcirc::SchematicRule::Mmf); });
}
void TForm1::Edit_F3Change()
{
    Guarded([this] { SchematicRule(2, magcirc::SchematicRule::Mmf); });
}
void TForm1::ComboBox1Change()
{
    Guarded([this] { SchematicRule(0, magcirc::SchematicRule::Direction); });
}
void TForm1::ComboBox2Change()
{
    Guarded([this] { SchematicRule(1, magcirc::SchematicRule::Direction); });
}
void TForm1::ComboBox3Change()
{
    Guarded([this] { SchematicRule(2, magcirc::SchematicRule::Direction); });
}

// ---- The magnetization curve -------------------------------------------------

void TForm1::Edit7Change()
{
    if (PointCountLive)
        emit PointCountEdited();
    else
        RebuildCurve();
}

bool TForm1::RebuildCurve()
{
    return Guarded([this] {
        SeriesPlot plot(*Form4->Series1);
        magcirc::RebuildFromTable(Curve, ToStd(Edit7->text()), *StringGrid1, plot, DecimalSeparator());
    });
}

void TForm1::ApplyCurve(const magcirc::CurveValues& values)
{
    CurveWindowSink sink(*this, *Form4->Series1);
    magcirc::ApplyCurveValues(values, Curve, sink, DecimalSeparator());
    emit CurveApplied();
}

// The grid's "exit": the focus moves from the grid (or its open cell editor)
// to another control of this window. A menu command leaves the focus where it
// is: the menu bar holds the focus only while the keyboard works the menus
// (Alt, F10) and hands it back afterwards. A switch to another window is no
// exit either.
void TForm1::FocusChanged(QWidget* old, QWidget* now)
{
    const auto inGrid = [this](const QWidget* widget) {
        return widget == StringGrid1 || StringGrid1->isAncestorOf(widget);
    };
    if (old == nullptr || now == nullptr)
        return;
    if (inGrid(now)) {
        GridLentToMenuBar = false;
        return;
    }
    if (now == MainMenu1) {
        GridLentToMenuBar = GridLentToMenuBar || inGrid(old);
        return;
    }
    const bool leftGrid = inGrid(old) || (old == MainMenu1 && GridLentToMenuBar);
    if (!leftGrid || now->window() != this)
        return;
    GridLentToMenuBar = false;
    // A click moves the focus before its press reaches the control clicked.
    // A button held is not enough to tell: the grid may be left by the
    // keyboard, or by a column hidden, while the mouse is still down
    // elsewhere, and then no press is on its way.
    const bool clicked = FocusReasons->Last == Qt::MouseFocusReason && QApplication::mouseButtons() != Qt::NoButton;
    if (!TakeGridIntoCurve() && clicked)
        new PressDropper;
}

bool TForm1::TakeGridIntoCurve()
{
    StringGrid1->CommitEditor();
    return RebuildCurve();
}

// ---- The build ---------------------------------------------------------------

magcirc::BuildRequest TForm1::ReadBuildRequest() const
{
    magcirc::BuildRequest request;
    for (int k = 0; k < magcirc::kBranchCount; ++k) {
        const BranchWidgets& branch = Branches[std::size_t(k)];
        request.fields.GapLength[k] = ToStd(branch.GapEdit->text());
        request.fields.SteelLength[k] = ToStd(branch.LengthEdit->text());
        request.fields.Mmf[k] = ToStd(branch.MmfEdit->text());
        request.fields.CrossSection[k] = ToStd(branch.SectionEdit->text());
        request.fields.Weight[k] = ToStd(branch.WeightEdit->text());
        request.directionIndex[k] = branch.Direction->ItemIndex();
    }
    request.ticked = {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
    return request;
}

void TForm1::Button1Click()
{
    Guarded([this] {
        // A build that fails half-way leaves its partial series, not the
        // operating point of the build before.
        Form2->ClearOperatingPoint();
        CharacteristicsSink sink(*Form2, *Memo1);
        const magcirc::BuildRequest request = ReadBuildRequest();
        KeepBuild(magcirc::BuildCircuit(Curve, Characteristics, request, DecimalSeparator(), sink));
    });
}

void TForm1::KeepBuild(magcirc::CompletedBuild build)
{
    Form2->SetOperatingPoint(build);
    LastBuild = std::move(build);
    LastBuildSteel = SteelChosen && SteelChosen->Curve == Curve ? SteelChosen->Name : QString();
    N15->setEnabled(true);
}

void TForm1::Button2Click()
{
    Guarded([] {
        Form4->Chart1->ResetZoom();
        Form2->Chart1->ResetZoom();
    });
}

void TForm1::ColorBox1Change()
{
    Guarded([this] { Form2->Series1->SetSeriesColor(ColorBox1->Selected()); });
}
void TForm1::ColorBox2Change()
{
    Guarded([this] { Form2->Series2->SetSeriesColor(ColorBox2->Selected()); });
}
void TForm1::ColorBox3Change()
{
    Guarded([this] { Form2->Series3->SetSeriesColor(ColorBox3->Selected()); });
}
void TForm1::ColorBox4Change()
{
    Guarded([this] { Form2->Series4->SetSeriesColor(ColorBox4->Selected()); });
}

// ---- Windows and menu --------------------------------------------------------

void TForm1::Button3Click()
{
    Guarded([] { ShowAndRaise(Form4); });
}
void TForm1::N3Click()
{
    Guarded([] { ShowAndRaise(Form_About); });
}
void TForm1::N8Click()
{
    Guarded([this] { close(); });
}
void TForm1::N13Click()
{
    Guarded([this] { ShowLicenceWindow(*this); });
}
void TForm1::N14Click()
{
    Guarded([this] { Dialogs().ShowAboutQt(this, N14->text()); });
}

// Closing the main window ends the program, whatever other windows are open.
void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}

// ---- Curve files -------------------------------------------------------------

void TForm1::N11Click()
{
    Guarded([this] {
        const std::optional<QString> path = Dialogs().OpenFileName(this, magcirc::KnsDialogFilter());
        if (path)
            OpenCurveFile(*path);
    });
}

void TForm1::OpenCurveFile(const QString& path)
{
    Guarded([&] {
        magcirc::ReadKnsFile(path, CurveFileRecord);
        SteelChosen.reset();
        ApplyCurve(magcirc::KnsCurveValues(CurveFileRecord));
    });
}

// Each ready-made curve is applied exactly as a curve file holding it would be.
void TForm1::FillSteelCurvesMenu()
{
    // The default curve is no steel of its own: the report does not name it.
    const auto add = [this](const magcirc::SteelCurve& steel, bool named) {
        const QString name = ToQString(std::string(steel.DisplayName));
        QAction* action = SteelCurvesMenu->addAction(name);
        connect(action, &QAction::triggered, this, [this, steel, name, named] {
            Guarded([&] {
                SteelChosen.reset();
                ApplyCurve(magcirc::SteelCurveValues(steel));
                if (named)
                    SteelChosen = ChosenSteel{name, Curve};
            });
        });
        return action;
    };
    add(magcirc::SteelCurves().front(), false);
    SteelCurvesMenu->addSeparator();
    const QString source = ToQString(std::string(magcirc::kSteelCurvesSource));
    for (const magcirc::SteelCurve& steel : magcirc::SteelGrades()) {
        QAction* action = add(steel, true);
        action->setToolTip(source);
        action->setStatusTip(source);
    }
    SteelCurvesMenu->addSeparator();
    QAction* note = SteelCurvesMenu->addAction(QStringLiteral("Стали: учебные данные, а не гарантия изготовителя"));
    note->setToolTip(source);
    note->setEnabled(false);
    SteelCurvesMenu->setToolTipsVisible(true);
}

void TForm1::N12Click()
{
    Guarded([this] {
        magcirc::FillKnsRecord(CurveFileRecord, Curve);
        const std::optional<QString> path = Dialogs().SaveFileName(this, magcirc::KnsDialogFilter());
        if (!path)
            return;
        magcirc::WriteKnsFile(magcirc::KnsSaveFileName(*path), CurveFileRecord);
    });
}

// ---- The report ----------------------------------------------------------------

void TForm1::N15Click()
{
    Guarded([this] {
        if (!LastBuild)
            return;
        const std::optional<QString> path = Dialogs().SaveFileName(this, magcirc::ReportDialogFilter());
        if (!path)
            return;
        magcirc::SaveWholeFile(
            magcirc::ReportSaveFileName(*path),
            magcirc::ReportPdf(*LastBuild, QDate::currentDate(), PaintedChartOf(*Form2->Chart1), LastBuildSteel),
            magcirc::messages::ExportRefused);
    });
}
