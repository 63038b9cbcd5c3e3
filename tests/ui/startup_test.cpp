// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it stands right after start-up, and the error report's rules.
#include <QProcess>
#include <QTest>

#include "chart/TChart.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/ErrorReport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

// Qt Test runs each private slot as a test case, and a slot ending in _data feeds table rows to
// the slot of the same name without it. Each case makes its own ProgramRun and reads the windows
// through the globals Form1, Form2, Form4 and Form_About.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void gridHoldsTheDefaultCurve();
    void fieldsHoldTheirDefaultsAndStartCleanly();
    void schematicShowsTheDefaultCircuit();
    void otherWindowsAreHiddenAndCurveChartIsFilled();
    void textsReadExactly();
    void windowsHaveTheirSizesAndPlaces();
    void errorCaptionRule_data();
    void errorCaptionRule();
    void errorTextRule_data();
    void errorTextRule();
    void withoutDisplayTheProgramSaysSo();
};

void StartupTest::gridHoldsTheDefaultCurve()
{
    // A new ProgramRun for this case, so the grid is read as start-up left it and not as an
    // earlier case changed it.
    ProgramRun run;
    const CurveGrid& grid = *Form1->StringGrid1;
    QCOMPARE(grid.Cell(0, 0), QStringLiteral("H, A/м"));
    QCOMPARE(grid.Cell(0, 1), QStringLiteral("B, Тл "));
    const QStringList h{"0", "20", "40", "60", "80", "120", "200", "400", "600", "800", "1200"};
    // Only the B values go through Local, because they carry a decimal comma; the H values are
    // whole numbers and are compared as written.
    const QStringList b{"0", "0,22", "0,75", "0,93", "1,02", "1,14", "1,28", "1,47", "1,53", "1,57", "1,6"};
    for (int column = 1; column <= 11; ++column) {
        QCOMPARE(grid.Cell(column, 0), h[column - 1]);
        QCOMPARE(grid.Cell(column, 1), Local(b[column - 1]));
    }
    // Columns beyond the count hold "0", hidden until the count grows.
    for (int column = 12; column <= 40; ++column) {
        QCOMPARE(grid.Cell(column, 0), QStringLiteral("0"));
        QCOMPARE(grid.Cell(column, 1), QStringLiteral("0"));
    }
    // Cell numbers run one above the view's column index, as the two notes below show: Cell column
    // 11 is view column 10.
    QCOMPARE(grid.ColumnCount(), 12);
    QVERIFY(!grid.isColumnHidden(10));  // grid column 11
    QVERIFY(grid.isColumnHidden(11));   // grid column 12
    // The eleven table points give a count of 10, and the curve is mirrored around zero. Last
    // index 2 × 10 = 20, so it holds 21 entries: CurveH[0] is −1200, the negative of the last H,
    // and CurveB[20] is 1.6, the last B.
    QCOMPARE(Form1->Curve.CurvePointCount, 10);
    QCOMPARE(Form1->Curve.CurveLastIndex, 20);
    QCOMPARE(Form1->Curve.CurveH[0], -1200.0);
    QCOMPARE(Form1->Curve.CurveB[20], 1.6);
}

void StartupTest::fieldsHoldTheirDefaultsAndStartCleanly()
{
    ProgramRun run;
    // The dialog texts are joined as the failure message, so any message raised during start-up
    // shows in the test log.
    QVERIFY2(run.Dialogs.Errors.empty(), qPrintable(run.Dialogs.Texts().join(QLatin1Char('\n'))));
    // Expected texts are written with a decimal comma and pass through Local below, as in the grid
    // check.
    const std::vector<std::pair<QLineEdit*, QString>> fields{
        {Form1->Edit4, "0"},       {Form1->Edit5, "0"},       {Form1->Edit6, "0,1"},   {Form1->Edit_L1, "0,16"},
        {Form1->Edit_L2, "0,055"}, {Form1->Edit_L3, "0,23"},  {Form1->Edit_S1, "7,8"}, {Form1->Edit_S2, "4,9"},
        {Form1->Edit_S3, "4,2"},   {Form1->Edit_F1, "139,5"}, {Form1->Edit_F2, "21"},  {Form1->Edit_F3, "0"},
        {Form1->Edit1, "1"},       {Form1->Edit2, "1"},       {Form1->Edit3, "1"},     {Form1->Edit7, "10"},
    };
    for (const auto& [edit, text] : fields)
        QCOMPARE(edit->text(), Local(text));
    QCOMPARE(Form1->Memo1->Lines(), QStringList{"Memo1"});
    // Each of the three combo boxes starts on item 0, "Вниз", and has "Вверх" as item 1.
    for (EditableCombo* box : {Form1->ComboBox1, Form1->ComboBox2, Form1->ComboBox3}) {
        QCOMPARE(box->ItemIndex(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("Вниз"));
        QCOMPARE(box->itemText(1), QStringLiteral("Вверх"));
    }
    for (QCheckBox* box : {Form1->CheckBox1, Form1->CheckBox2, Form1->CheckBox3, Form1->CheckBox4})
        QVERIFY(box->isChecked());
    QCOMPARE(Form1->ColorBox1->SelectedName(), QStringLiteral("clGreen"));
    QCOMPARE(Form1->ColorBox4->SelectedName(), QStringLiteral("clNavy"));
    // The colour name clNavy must also resolve to the colour RGB(0, 0, 128), not just carry the
    // name.
    QCOMPARE(Form1->ColorBox4->Selected(), QColor(0, 0, 128));
}

void StartupTest::schematicShowsTheDefaultCircuit()
{
    ProgramRun run;
    // Plain legs 1 and 2, a gap in leg 3; coils 1 and 2 with right current
    // and up MMF arrows; all three flux arrows down.
    QCOMPARE(ShownPictures(), (QStringList{"Image1", "Image3", "Image4", "Image6", "Image9", "Image11", "Image12",
                                           "Image14", "Image16", "Image18", "Image20", "Image22", "Image24"}));
    // Every layer holds an image of the catalogue's natural size.
    for (std::size_t i = 0; i < magcirc::kSchematicPictures.size(); ++i) {
        const SchematicView::Layer& layer = Form1->Schematic->LayerAt(i);
        QVERIFY2(layer.Image().size() == layer.Catalogue().naturalSize(), layer.Catalogue().objectName.data());
    }
    // Two sizes are pinned as literal numbers, so a change to the catalogue's own natural sizes is
    // caught too.
    QCOMPARE(Form1->Schematic->FindLayer(u"Image1")->Image().size(), QSize(361, 325));
    QCOMPARE(Form1->Schematic->FindLayer(u"Image13")->Image().size(), QSize(15, 68));
}

void StartupTest::otherWindowsAreHiddenAndCurveChartIsFilled()
{
    ProgramRun run;
    QVERIFY(Form2->isHidden());
    QVERIFY(Form_About->isHidden());
    QVERIFY(Form4->isHidden());
    // The curve window holds only the table's eleven points, from (0, 0) to (1200, 1.6), not the
    // 21-entry mirrored curve.
    const TLineSeries& curve = *Form4->Series1;
    QCOMPARE(curve.Count(), 11);
    QCOMPARE(curve.XValues[0], 0.0);
    QCOMPARE(curve.YValues[0], 0.0);
    QCOMPARE(curve.XValues[10], 1200.0);
    QCOMPARE(curve.YValues[10], 1.6);
    // No characteristics series has any point until a build.
    for (const magcirc::CharacteristicsSeries series : magcirc::kAllCharacteristicsSeries)
        QCOMPARE(Form2->Series(series)->Count(), 0);
}

void StartupTest::textsReadExactly()
{
    ProgramRun run;
    // Titles and labels are compared character by character, trailing blanks included.
    QCOMPARE(Form1->windowTitle(),
             QStringLiteral("Программа расчета магнитной цепи при постоянных М.Д.С. (ТОЭ ч.2.) - www.magcirc.org"));
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Графики Вебер-Амперных характеристик ветвей намагничивания..."));
    QCOMPARE(Form4->windowTitle(),
             QStringLiteral("Кривая намагничивания стали (КНС), из которой выполнен магнитопровод"));
    QCOMPARE(Form_About->windowTitle(), QStringLiteral("О программе..."));
    const std::vector<std::pair<QString, QString>> texts{
        {Form1->GroupBox3->title(), "Исходные даные:"},
        {Form1->GroupBox4->title(), "Направления магнитных потоков в ветвях:"},
        {Form1->GroupBox5->title(), "Коэффиценты, вычисляеммой кривой:"},
        {Form1->GroupBox1->title(), "Выводимые графики:"},
        {Form1->GroupBox6->title(), ""},
        {Form1->Label41->text(), "Кривая намагничивания стали (КНС), из которой"},
        {Form1->Label42->text(), "выполнен магнитопровод приведена в таблице:"},
        {Form1->Label40->text(), "Точек"},
        {Form1->Button1->text(), "Построить графики "},
        {Form1->Button2->text(), "Восстановить масштаб"},
        {Form1->Button3->text(), "Показать КНС"},
        {Form1->CheckBox1->text(), "Ф1(Um)"},
        {Form1->CheckBox4->text(), "EФ(Um)"},
        {Form1->N1->title(), "Файл"},
        {Form1->N4->text(), "Новый"},
        {Form1->N5->text(), "Открыть..."},
        {Form1->N6->text(), "Сохранить..."},
        {Form1->N11->text(), "Загрузить кривую намагничивания стали..."},
        {Form1->N12->text(), "Сохранить кривую намагничивания стали..."},
        {Form1->N8->text(), "Выход"},
        {Form1->N2->title(), "Помощь"},
        {Form1->N3->text(), "О программе"},
        {Form_About->Label1->text(), "Программа расчета магнитной цепи "},
        {Form_About->Label3->text(), "при постоянных М.Д.С. "},
        {Form_About->Label5->text(), " (ТОЭ ч.2.)"},
        {Form_About->Label2->text(), "www.magcirc.org"},
        {Form_About->Label4->text(), "Версия 1.1"},
        {Form_About->Label6->text(), "21.05.2004"},
        {Form_About->Button1->text(), "OK"},
    };
    for (const auto& [actual, expected] : texts)
        QCOMPARE(actual, expected);
    // Menu items in order, separators included.
    QStringList items;
    // Separators become "-" so their places in the menu are checked along with the item texts.
    for (const QAction* action : Form1->N1->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"Новый", "-", "Открыть...", "Сохранить...", "-",
                                 "Загрузить кривую намагничивания стали...", "Сохранить кривую намагничивания стали...",
                                 "Кривые намагничивания сталей", "-", "Отчёт (PDF)...", "Решение...", "-",
                                 "Перестраивать при вводе", "Варианты заданий...", "-", "Выход"}));
}

void StartupTest::windowsHaveTheirSizesAndPlaces()
{
    ProgramRun run;
    run.ShowMainWindow();
    QCOMPARE(Form1->centralWidget()->size(), QSize(848, 530));
    // Equal minimum and maximum sizes mean the main window cannot be resized.
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    // The central widget must start on the pixel row just below the menu bar.
    QCOMPARE(Form1->MainMenu1->geometry().bottom() + 1, Form1->centralWidget()->geometry().top());
    QCOMPARE(Form1->pos(), QPoint(43, 87));
    Form1->N3Click();
    QCOMPARE(Form_About->size(), QSize(344, 148));
    QCOMPARE(Form_About->minimumSize(), Form_About->maximumSize());
    // The About window must show neither a minimize nor a maximize button.
    QVERIFY(!(Form_About->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(Form_About->pos(), QPoint(244, 257));
    // The chart windows are resizable and their chart fills them.
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form4)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(688, 453));
        QVERIFY(window->minimumSize() != window->maximumSize());
        TChart* chart = window->findChild<TChart*>(QStringLiteral("Chart1"));
        QCOMPARE(chart->geometry(), window->rect());
        window->resize(500, 300);
        // QTRY_COMPARE retries until its timeout, because the chart takes the new size only after
        // the resize events are processed.
        QTRY_COMPARE(chart->geometry(), window->rect());
    }
    QCOMPARE(Form2->pos(), QPoint(374, 310));
    QCOMPARE(Form4->pos(), QPoint(213, 107));
}

void StartupTest::errorCaptionRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    // Each path must give its caption: the last path part, cut at its first dot, with the first
    // letter kept and the rest lowered. For example, "VAZEZU.EXE" is cut to "VAZEZU" and becomes
    // "Vazezu".
    QTest::newRow("upper case with extension") << "/media/cdrom/VAZEZU.EXE"
                                               << "Vazezu";
    QTest::newRow("cut at the first dot") << "/opt/Vazezu.Demo.exe"
                                          << "Vazezu";
    QTest::newRow("first letter keeps its case") << "/usr/bin/magcirc"
                                                 << "magcirc";
    QTest::newRow("rest lowered") << "/usr/bin/MagCirc"
                                  << "Magcirc";
    // The dot in "a.b" must not cut anything, because only the last path part is used.
    QTest::newRow("dot in a folder name") << "/home/a.b/prog"
                                          << "prog";
    QTest::newRow("cyrillic") << "/tmp/ПРОГРАММА.exe"
                              << "Программа";
}

void StartupTest::errorCaptionRule()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QCOMPARE(ApplicationTitle(path), caption);
}

void StartupTest::errorTextRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // Each message must appear as shown: a full stop is added only when the last character sorts
    // after '.'. For example, '/' (0x2F) is one above '.' (0x2E), so "a/b/" gains one, while ')'
    // (0x29) and ' ' (0x20) sort before it and get none.
    QTest::newRow("letter") << "'' is not a valid integer value"
                            << "'' is not a valid integer value.";
    QTest::newRow("full stop kept") << "Done."
                                    << "Done.";
    QTest::newRow("bracket sorts before the dot") << "(x)"
                                                  << "(x)";
    // This row fixes the edge of the rule, since '/' is the first character above the dot.
    QTest::newRow("slash sorts after the dot") << "a/b/"
                                               << "a/b/.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("cyrillic") << "нет файла"
                              << "нет файла.";
}

void StartupTest::errorTextRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
}

void StartupTest::withoutDisplayTheProgramSaysSo()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With all three variables removed, Qt has no display or platform to open.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MAGCIRC_PROGRAM), QStringList());
    // Up to 20 seconds for the program to give up on its own.
    QVERIFY(program.waitForFinished(20000));
    // A normal exit with a nonzero code means the program reported the failure itself rather than
    // crashing.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    const QString message = QString::fromLocal8Bit(program.readAllStandardError());
    // The message must name xvfb-run, and the full standard error output is printed if it does
    // not.
    QVERIFY2(message.contains(QStringLiteral("xvfb-run")), qPrintable(message));
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
