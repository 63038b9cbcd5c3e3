// SPDX-License-Identifier: GPL-3.0-or-later
// Results leaving the program: the chart windows' picture, points and print
// commands, the report, and magcirc-solve's --chart and --report, checked
// against the windows' own painting and read back as a user's tools read
// them (an image loader, an SVG renderer, poppler, the program's parser).
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include "chart/TChart.h"
#include "core/number_text.h"
#include "export/ChartExport.h"
#include "export/Report.h"
#include "tests/io/save_failure.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

using namespace magcirc;

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void pngEqualsTheWidgetsOwnPainting();
    void svgAndPdfAreVectorPicturesOfTheSameChart();
    void pictureTypeFollowsExtensionAndFilter_data();
    void pictureTypeFollowsExtensionAndFilter();
    void csvReadsBackExactly();
    void csvQuotesTitlesThatNeedIt();
    void printingPaintsOneLandscapePage();
    void failedSaveLeavesTheOldFileAsItWas();
    void reportIsOnePageWithInputsCurveAndOperatingPoint();
    void solverWritesWhatTheWindowsWrite();

private:
    QTemporaryDir folder;
    QString Path(const QString& name) const { return folder.filePath(name); }
};

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Output of a poppler tool, or a null array when the tool is missing.
QByteArray Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

int PageCount(const QString& pdf)
{
    const QByteArray info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Pixels whose colour differs by more than `tolerance` in any channel.
int DifferingPixels(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

// The default circuit built, its chart window on screen.
void BuildDefaultCircuit(ProgramRun& run)
{
    run.ShowMainWindow();
    Form1->Button1Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

const QString kPngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString kPng2xFilter = QStringLiteral("Рисунок PNG, вдвое больше точек (*.png)");
const QString kSvgFilter = QStringLiteral("Векторный рисунок SVG (*.svg)");
const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");

void SavePicture(ProgramRun& run, const QString& path, const QString& filter)
{
    run.Dialogs.Paths.push_back(path);
    run.Dialogs.Filters.push_back(filter);
    Form2->Commands.SavePicture->trigger();
}

}  // namespace

void ExportTest::pngEqualsTheWidgetsOwnPainting()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    // A mark over the series belongs to the picture like everything else.
    Form2->Chart1->SetMarks({RingMark(50, 5, Qt::red)});
    const QImage screen = Form2->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);

    SavePicture(run, Path(QStringLiteral("chart.png")), kPngFilter);
    SavePicture(run, Path(QStringLiteral("chart2x")), kPng2xFilter);
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    const QImage png = QImage(Path(QStringLiteral("chart.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), Form2->Chart1->size());
    QCOMPARE(DifferingPixels(png, screen, 0), 0);

    const QImage png2x(Path(QStringLiteral("chart2x.png")));
    QCOMPARE(png2x.size(), Form2->Chart1->size() * 2);
    // The finer picture is the same picture: scaled down, it stays close.
    const QImage down =
        png2x.scaled(png.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(DifferingPixels(down, png, 96) < png.width() * png.height() / 50, "the 2x picture differs");
}

void ExportTest::svgAndPdfAreVectorPicturesOfTheSameChart()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    SavePicture(run, Path(QStringLiteral("chart.svg")), kSvgFilter);
    SavePicture(run, Path(QStringLiteral("chart.pdf")), kPdfFilter);
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    QSvgRenderer svg(Path(QStringLiteral("chart.svg")));
    QVERIFY(svg.isValid());
    const QSize size = Form2->Chart1->size();
    QImage rendered(size, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const QImage png = ChartImage(*Form2->Chart1, size);
    // Anti-aliased text and lines differ at their edges (1.5 % of the
    // pixels here); a wrong scale or a shifted layout differs over far more.
    const int differing = DifferingPixels(rendered, png, 96);
    QVERIFY2(differing < size.width() * size.height() / 33, qPrintable(QString::number(differing)));

    const int pages = PageCount(Path(QStringLiteral("chart.pdf")));
    if (pages < 0)
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(pages, 1);
}

void ExportTest::pictureTypeFollowsExtensionAndFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    const auto row = [](const char* tag, const char* name, const QString& filter, const char* path,
                        PictureFormat format) {
        QTest::newRow(tag) << QString::fromUtf8(name) << filter << QString::fromUtf8(path) << int(format);
    };
    row("no extension takes the filter's", "a", kSvgFilter, "a.svg", PictureFormat::Svg);
    row("no extension, 2x png", "a", kPng2xFilter, "a.png", PictureFormat::Png2x);
    row("extension wins over filter", "a.pdf", kPngFilter, "a.pdf", PictureFormat::Pdf);
    row("upper-case extension", "A.SVG", kPdfFilter, "A.SVG", PictureFormat::Svg);
    row("png keeps the 2x filter", "a.png", kPng2xFilter, "a.png", PictureFormat::Png2x);
    row("png under the svg filter", "a.png", kSvgFilter, "a.png", PictureFormat::Png);
    row("unknown extension is kept and completed", "a.b", kPdfFilter, "a.b.pdf", PictureFormat::Pdf);
}

void ExportTest::pictureTypeFollowsExtensionAndFilter()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, path);
    QFETCH(int, format);
    const PictureTarget target = ChoosePictureTarget(name, filter);
    QCOMPARE(target.Path, path);
    QCOMPARE(int(target.Format), format);
}

void ExportTest::csvReadsBackExactly()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    const struct {
        const char* file;
        TChart* chart;
        QAction* exportPoints;
    } windows[] = {{"characteristics.csv", Form2->Chart1, Form2->Commands.ExportPoints},
                   {"curve.csv", Form4->Chart1, Form4->Commands.ExportPoints}};
    for (const auto& window : windows) {
        const QString path = Path(QString::fromUtf8(window.file));
        run.Dialogs.Paths.push_back(path);
        window.exportPoints->trigger();
        QCOMPARE(run.Dialogs.Texts(), QStringList());

        QList<QByteArray> lines = ReadAll(path).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        lines.removeFirst();  // the header
        int line = 0;
        for (int s = 0; s < window.chart->SeriesCount(); ++s) {
            const TLineSeries* series = window.chart->Series(s);
            for (int i = 0; i < series->Count(); ++i, ++line) {
                QVERIFY(line < lines.size());
                QVERIFY(lines[line].endsWith('\r'));
                const QList<QByteArray> fields = lines[line].chopped(1).split(',');
                QCOMPARE(fields.size(), 3);
                const double x = ParseFloat(fields[1].toStdString(), '.');
                const double y = ParseFloat(fields[2].toStdString(), '.');
                QCOMPARE(x, series->XValues[i]);
                QCOMPARE(y, series->YValues[i]);
                QCOMPARE(std::signbit(x), std::signbit(series->XValues[i]));
                QCOMPARE(std::signbit(y), std::signbit(series->YValues[i]));
            }
        }
        QCOMPARE(line, lines.size());
    }
    QVERIFY(ReadAll(Path(QStringLiteral("characteristics.csv"))).contains("\r\nФ1(Um),"));
    // Values the 15 digits of the general format would round, and a negative zero.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, -0.0, 5e-5, 1e300, 94.79389256497351}) {
        const double back = ParseFloat(CsvNumber(value).toStdString(), '.');
        QCOMPARE(back, value);
        QCOMPARE(std::signbit(back), std::signbit(value));
    }
    QCOMPARE(CsvNumber(0.22), QByteArray("0.22"));  // the general format where it is exact
}

void ExportTest::csvQuotesTitlesThatNeedIt()
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ф1(Um)", "Ф1(Um)"},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\""},
    };
    for (const auto& [title, field] : cases)
        QCOMPARE(CsvField(QString::fromUtf8(title)), QByteArray(field));

    TLineSeries series;
    series.AddPoint(1, 2);
    const QByteArray csv = PointsCsv(QStringLiteral("x"), QStringLiteral("y"), {{QStringLiteral("B, T"), &series}});
    QCOMPARE(csv, QByteArray("Ряд,x,y\r\n\"B, T\",1,2\r\n"));
}

void ExportTest::printingPaintsOneLandscapePage()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    Form2->Commands.Print->trigger();  // cancelled: nothing printed
    run.Dialogs.PrintFile = Path(QStringLiteral("printed.pdf"));
    Form2->Commands.Print->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const QByteArray info = Poppler(QStringLiteral("pdfinfo"), {Path(QStringLiteral("printed.pdf"))});
    if (info.isNull())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY(info.contains("Pages:           1"));
    const QByteArray size = info.mid(info.indexOf("Page size:")).split('\n').first();
    const QList<QByteArray> parts = size.mid(10).simplified().split(' ');
    QVERIFY2(parts.size() >= 3 && parts[0].toDouble() > parts[2].toDouble(), size.constData());
}

void ExportTest::failedSaveLeavesTheOldFileAsItWas()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    const QByteArray old("an older picture, kept byte for byte");

    // A full file system.
    const QString full = Path(QStringLiteral("full.png"));
    WriteAll(full, old);
    {
        test::FileSizeLimit limit(100);
        QVERIFY(limit.ok());
        SavePicture(run, full, kPngFilter);
    }
    QCOMPARE(ReadAll(full), old);
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    QVERIFY2(run.Dialogs.Errors[0].Text.contains(QStringLiteral("«") + full + QStringLiteral("»")) &&
                 run.Dialogs.Errors[0].Text.contains(QStringLiteral("на диске нет места")),
             qPrintable(run.Dialogs.Errors[0].Text));

    // A folder without write rights, for the points as for the pictures.
    const QString locked = Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString csv = locked + QStringLiteral("/points.csv");
    WriteAll(csv, old);
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The unprivileged child must reach the folder to be refused by it.
    QVERIFY(QFile::setPermissions(
        folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const int code = test::RunUnprivileged([&] {
        run.Dialogs.Errors.clear();
        run.Dialogs.Paths.push_back(csv);
        Form2->Commands.ExportPoints->trigger();
        for (const CapturedDialogs::Message& message : run.Dialogs.Errors)
            std::fprintf(stderr, "%s\n", qPrintable(message.Text));
        // Which right is missing depends on who owns the file; the message
        // names the file either way.
        return run.Dialogs.Errors.size() == 1 &&
                       run.Dialogs.Errors[0].Text.startsWith(QStringLiteral("Не удалось сохранить файл «") + csv +
                                                             QStringLiteral("»: "))
                   ? 0
                   : 5;
    });
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (code == 77)
        QSKIP("cannot drop root privileges here");
    QCOMPARE(code, 0);
    QCOMPARE(ReadAll(csv), old);
    QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("points.csv")});
}

void ExportTest::reportIsOnePageWithInputsCurveAndOperatingPoint()
{
    ProgramRun run;
    run.ShowMainWindow();
    QVERIFY(!Form1->N15->isEnabled());
    QVERIFY(Form2->actions().contains(Form1->N15));
    BuildDefaultCircuit(run);
    QVERIFY(Form1->N15->isEnabled());

    const QString path = Path(QStringLiteral("report"));
    run.Dialogs.Paths.push_back(path);
    Form1->N15->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const QString pdf = path + QStringLiteral(".pdf");
    const int pages = PageCount(pdf);
    if (pages < 0)
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // The summary page and the worked solution.
    QCOMPARE(pages, 2);
    const QString text = QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY(text.contains(QStringLiteral("Решение методом двух узлов")));
    const QStringList expected{
        QStringLiteral("Исходные данные"),
        QStringLiteral("139,5"),  // F1
        QStringLiteral("0,055"),  // L2
        QStringLiteral("Кривая намагничивания стали"),
        QStringLiteral("1200"),
        QStringLiteral("1,47"),  // B at H = 400
    };
    QStringList all = expected + OperatingPointLines(*Form1->LastBuild);
    for (const QString& part : all)
        QVERIFY2(text.simplified().contains(part.simplified()),
                 qPrintable(part + QStringLiteral(" missing in:\n") + text));
    QVERIFY(OperatingPointLines(*Form1->LastBuild).join('\n').contains(QStringLiteral("Um = ")));
}

void ExportTest::solverWritesWhatTheWindowsWrite()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    const QSize size = Form2->Chart1->size();
    SavePicture(run, Path(QStringLiteral("window.png")), kPngFilter);
    run.Dialogs.Paths.push_back(Path(QStringLiteral("window.pdf")));
    Form1->N15->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    QProcess solver;
    solver.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    solver.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM),
                 {QStringLiteral("--chart"), Path(QStringLiteral("solver.png")), QStringLiteral("--size"),
                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--report"),
                  Path(QStringLiteral("solver.pdf"))});
    QVERIFY(solver.waitForFinished(60000));
    QCOMPARE(solver.exitCode(), 0);
    QCOMPARE(ReadAll(Path(QStringLiteral("solver.png"))), ReadAll(Path(QStringLiteral("window.png"))));

    const QByteArray window =
        Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("window.pdf")), QStringLiteral("-")});
    if (window.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QCOMPARE(Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("solver.pdf")), QStringLiteral("-")}), window);
    // The chart on the page, too: the pages look the same.
    const QByteArray windowPage = Poppler(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), Path(QStringLiteral("window.pdf"))});
    QCOMPARE(Poppler(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("40"), Path(QStringLiteral("solver.pdf"))}),
             windowPage);
}

QTEST_MAIN(ExportTest)
#include "export_test.moc"
