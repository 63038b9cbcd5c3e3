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
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/TChart.h"
#include "chart/TChartParts.h"
#include "core/number_text.h"
#include "core/worked_solution.h"
#include "export/ChartExport.h"
#include "export/Report.h"
#include "tests/io/save_failure.h"
#include "tests/ui/ProgramFixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"

using namespace magcirc;

// Each slot starts its own ProgramRun and answers the program's file dialogs by queuing paths and
// filters in run.Dialogs before it triggers a command. A slot then checks that no message came up,
// through run.Dialogs.Texts(), before it reads the written file back.
class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void pngEqualsTheWidgetsOwnPainting();
    void svgAndPdfAreVectorPicturesOfTheSameChart();
    // Qt Test runs the next slot once per row added here, with QFETCH reading that row's columns.
    void pictureTypeFollowsExtensionAndFilter_data();
    void pictureTypeFollowsExtensionAndFilter();
    void csvReadsBackExactly();
    void csvQuotesTitlesThatNeedIt();
    void printingPaintsOneLandscapePage();
    void failedSaveLeavesTheOldFileAsItWas();
    void reportHasTheSummaryPageAndTheWorkedSolution();
    void reportNamesTheChosenSteel();
    void reportStatesTheDirectionsTheBuildUsed();
    void solverWritesWhatTheWindowsWrite();

private:
    // One temporary folder serves the whole test object and is removed with it. Every file name
    // used below is different, so the slots never overwrite each other's files.
    QTemporaryDir folder;
    // Names without an extension, such as "chart2x" or "report", are passed as they are; the
    // program completes them, and the checks read the completed name.
    QString Path(const QString& name) const { return folder.filePath(name); }
};

namespace {

// A file that cannot be opened reads as an empty array, so comparing it with expected bytes fails
// instead of stopping the run.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so the file holds exactly these bytes afterwards. A failed QVERIFY here
// returns only from this helper, but the test is still marked failed.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Output of a poppler tool, or a null array when the tool is missing.
QByteArray Poppler(const QString& tool, const QStringList& arguments)
{
    // A tool that is not installed fails to start, so waitForFinished returns false and the result
    // is null. Callers test that with isNull or isEmpty and skip. A crash or a nonzero exit also
    // gives null.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// One field of pdfinfo's report ("Pages", "Title"), or a null string when
// the tool is missing or the field absent.
QString PdfInfo(const QString& pdf, const QByteArray& field)
{
    // pdfinfo prints lines like "Pages:           1". Matching the field plus ':' at the start of
    // a line, then dropping field.size()+1 characters and trimming, turns that line into "1".
    const QByteArray info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith(field + ':'))
            return QString::fromUtf8(line.mid(field.size() + 1).trimmed());
    return {};
}

// -1 tells a missing pdfinfo apart from a real page count, and the slots skip on it.
int PageCount(const QString& pdf)
{
    const QString pages = PdfInfo(pdf, "Pages");
    return pages.isNull() ? -1 : pages.toInt();
}

// Pixels whose colour differs by more than `tolerance` in any channel.
int DifferingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // b must be at least as large as a, and alpha is ignored. With tolerance 0 any change counts.
    // With 96, a red channel of 200 against 100 counts (100 > 96), but 200 against 110 does not.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Each channel is compared on its own, so a shift in a single channel is enough to
            // count the pixel.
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
    // Button1Click builds the circuit and opens the chart window.
    Form1->Button1Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // An empty list shows the build raised no message. As in WriteAll, a failure here returns only
    // from this helper.
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// These are the filter strings the user is taken to have picked in the save dialog. When the typed
// name has no extension, the filter decides the format, as the data rows below show.
const QString kPngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString kPng2xFilter = QStringLiteral("Рисунок PNG, вдвое больше точек (*.png)");
const QString kSvgFilter = QStringLiteral("Векторный рисунок SVG (*.svg)");
const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");

void SavePicture(ProgramRun& run, const QString& path, const QString& filter)
{
    // The dialog capture takes the queued path and filter when the command asks. The save has run
    // by the time trigger() returns, so callers read the file straight after.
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
    // Both images are converted to RGB32 so the pixel comparison sees the same format whatever
    // grab and the loader return.
    const QImage screen = Form2->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);

    SavePicture(run, Path(QStringLiteral("chart.png")), kPngFilter);
    // The name has no extension; the 2x filter makes it chart2x.png, which is read below.
    SavePicture(run, Path(QStringLiteral("chart2x")), kPng2xFilter);
    QCOMPARE(run.Dialogs.Texts(), QStringList());

    const QImage png = QImage(Path(QStringLiteral("chart.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), Form2->Chart1->size());
    // A tolerance of 0 with a count of 0 means the saved PNG matches the on-screen painting pixel
    // for pixel.
    QCOMPARE(DifferingPixels(png, screen, 0), 0);

    const QImage png2x(Path(QStringLiteral("chart2x.png")));
    // The 2x picture is doubled in both directions, so it has four times the pixels.
    QCOMPARE(png2x.size(), Form2->Chart1->size() * 2);
    // The title is read from the PNG's text chunk, in the normal picture and the 2x one alike.
    for (const QImage& picture : {QImage(Path(QStringLiteral("chart.png"))), png2x})
        QCOMPARE(picture.text(QStringLiteral("Title")), QStringLiteral("Вебер-амперные характеристики ветвей"));
    // The finer picture is the same picture: scaled down, it stays close.
    const QImage down =
        png2x.scaled(png.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    // Fewer than one pixel in fifty may differ by more than 96 in a channel. For a 600 x 400 chart
    // that limit is 4800 pixels.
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
    // isValid is false when the file could not be parsed as SVG, so the render below is only
    // compared once the file parses.
    QVERIFY(svg.isValid());
    const QSize size = Form2->Chart1->size();
    QImage rendered(size, QImage::Format_RGB32);
    // The SVG is painted over white so the paper counts as paper in the comparison. The painter is
    // scoped so it has finished before the image is read.
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // The reference is the chart painted at the window's size through the same route as the PNG
    // export.
    const QImage png = ChartImage(PaintedChartOf(*Form2->Chart1), size);
    // Anti-aliased text and lines differ at their edges (1.5 % of the
    // pixels here); a wrong scale or a shifted layout differs over far more.
    const int differing = DifferingPixels(rendered, png, 96);
    // Size / 33 allows about 3 % of the pixels to differ: 7272 of a 600 x 400 chart, against the
    // 1.5 % seen at anti-aliased edges.
    QVERIFY2(differing < size.width() * size.height() / 33, qPrintable(QString::number(differing)));

    // Both name what they show, as a viewer's title bar does.
    QVERIFY(ReadAll(Path(QStringLiteral("chart.svg"))).contains("<title>Вебер-амперные характеристики ветвей</title>"));
    const int pages = PageCount(Path(QStringLiteral("chart.pdf")));
    // Only the PDF checks depend on poppler; the SVG checks above have already run by this point.
    if (pages < 0)
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(pages, 1);
    QCOMPARE(PdfInfo(Path(QStringLiteral("chart.pdf")), "Title"),
             QStringLiteral("Вебер-амперные характеристики ветвей"));
    // The curve chart's picture has its own.
    run.Dialogs.Paths.push_back(Path(QStringLiteral("curve.pdf")));
    run.Dialogs.Filters.push_back(kPdfFilter);
    // Form4 is the curve window; its PDF carries its own title, checked next.
    Form4->Commands.SavePicture->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(PdfInfo(Path(QStringLiteral("curve.pdf")), "Title"), QStringLiteral("Кривая намагничивания стали"));
}

void ExportTest::pictureTypeFollowsExtensionAndFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    // The format is kept as an int so the column needs no metatype declared for PictureFormat;
    // both sides compare as int.
    QTest::addColumn<int>("format");
    const auto row = [](const char* tag, const char* name, const QString& filter, const char* path,
                        PictureFormat format) {
        QTest::newRow(tag) << QString::fromUtf8(name) << filter << QString::fromUtf8(path) << int(format);
    };
    // A name without an extension takes the filter's extension and format.
    row("no extension takes the filter's", "a", kSvgFilter, "a.svg", PictureFormat::Svg);
    row("no extension, 2x png", "a", kPng2xFilter, "a.png", PictureFormat::Png2x);
    // Any known extension, in any letter case, decides the format over the filter.
    row("extension wins over filter", "a.pdf", kPngFilter, "a.pdf", PictureFormat::Pdf);
    row("upper-case extension", "A.SVG", kPdfFilter, "A.SVG", PictureFormat::Svg);
    // An explicit .png keeps the 2x choice only under the 2x filter; under another filter it is a
    // plain PNG.
    row("png keeps the 2x filter", "a.png", kPng2xFilter, "a.png", PictureFormat::Png2x);
    row("png under the svg filter", "a.png", kSvgFilter, "a.png", PictureFormat::Png);
    // An unknown extension such as ".b" is kept as part of the name, and the filter's extension is
    // appended after it.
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
    // Each row pairs a window's points command with the chart it must export and the file to
    // write.
    const struct {
        const char* file;
        TChart* chart;
        QAction* exportPoints;
    } windows[] = {{"characteristics.csv", Form2->Chart1, Form2->Commands.ExportPoints},
                   {"curve.csv", Form4->Chart1, Form4->Commands.ExportPoints}};
    for (const auto& window : windows) {
        const QString path = Path(QString::fromUtf8(window.file));
        // Exporting points asks only for a path, so no filter is queued.
        run.Dialogs.Paths.push_back(path);
        window.exportPoints->trigger();
        QCOMPARE(run.Dialogs.Texts(), QStringList());

        QList<QByteArray> lines = ReadAll(path).split('\n');
        // Every line ends in "\n", so the split leaves one empty element last. Taking it off
        // checks that the file ends in a newline.
        QCOMPARE(lines.takeLast(), QByteArray());
        lines.removeFirst();  // the header
        int line = 0;
        // The rows come series by series and point by point within a series. The line counter
        // carries on across series.
        for (int s = 0; s < window.chart->SeriesCount(); ++s) {
            const TLineSeries* series = window.chart->Series(s);
            for (int i = 0; i < series->Count(); ++i, ++line) {
                QVERIFY(line < lines.size());
                // Lines end in CRLF; splitting on '\n' leaves the '\r', which is checked here and
                // then dropped.
                QVERIFY(lines[line].endsWith('\r'));
                // The three fields are the series title, x and y. Splitting on every comma relies
                // on these titles holding none, since CsvField quotes titles that do.
                const QList<QByteArray> fields = lines[line].chopped(1).split(',');
                QCOMPARE(fields.size(), 3);
                const double x = ParseFloat(fields[1].toStdString(), '.');
                const double y = ParseFloat(fields[2].toStdString(), '.');
                QCOMPARE(x, series->XValues[i]);
                QCOMPARE(y, series->YValues[i]);
                // The values also compare equal when only their sign of zero differs, so signbit
                // separately checks that -0.0 survives the round trip.
                QCOMPARE(std::signbit(x), std::signbit(series->XValues[i]));
                QCOMPARE(std::signbit(y), std::signbit(series->YValues[i]));
            }
        }
        // Every data line was matched to a point, so the file has no extra rows.
        QCOMPARE(line, lines.size());
    }
    // The first data row follows the header's CRLF and starts with the first series' title.
    QVERIFY(ReadAll(Path(QStringLiteral("characteristics.csv"))).contains("\r\nΦ1(Um),"));
    // Values the 15 digits of the general format would round, and a negative zero.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, -0.0, 5e-5, 1e300, 94.79389256497351}) {
        // Each number must parse back through ParseFloat with '.' as the decimal separator to the
        // same value, including the sign of zero.
        const double back = ParseFloat(CsvNumber(value).toStdString(), '.');
        QCOMPARE(back, value);
        QCOMPARE(std::signbit(back), std::signbit(value));
    }
    QCOMPARE(CsvNumber(0.22), QByteArray("0.22"));  // the general format where it is exact
}

void ExportTest::csvQuotesTitlesThatNeedIt()
{
    // A title containing a comma, quote or newline is wrapped in quotes, and inner quotes are
    // doubled: say "x" becomes "say ""x""". A plain title stays bare.
    const std::pair<const char*, const char*> cases[] = {
        {"Φ1(Um)", "Φ1(Um)"},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\""},
    };
    for (const auto& [title, field] : cases)
        QCOMPARE(CsvField(QString::fromUtf8(title)), QByteArray(field));

    TLineSeries series;
    series.AddPoint(1, 2);
    const QByteArray csv = PointsCsv(QStringLiteral("x"), QStringLiteral("y"), {{QStringLiteral("B, T"), &series}});
    // In order: the header with the given axis names, then the row with its title quoted because
    // of its comma, and whole numbers written without a decimal point.
    QCOMPARE(csv, QByteArray("Ряд,x,y\r\n\"B, T\",1,2\r\n"));
}

// The printed page is the PDF picture over the printable area: the labels
// at their size, the results box whole (every line of it in the page's
// text), the chart from margin to margin.
void ExportTest::printingPaintsOneLandscapePage()
{
    ProgramRun run;
    BuildDefaultCircuit(run);
    Form2->Commands.Print->trigger();  // cancelled: nothing printed
    const QString pdf = Path(QStringLiteral("printed.pdf"));
    // With a print file set, the next print goes to that PDF instead of being cancelled.
    run.Dialogs.PrintFile = pdf;
    Form2->Commands.Print->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const QByteArray info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    if (info.isNull())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // pdfinfo pads its values into a column, so this match includes the exact run of spaces.
    QVERIFY(info.contains("Pages:           1"));
    // A line such as "Page size: 792 x 612 pts" splits into "792", "x", "612", ... A first number
    // larger than the third means a landscape page.
    const QByteArray size = info.mid(info.indexOf("Page size:")).split('\n').first();
    const QList<QByteArray> parts = size.mid(10).simplified().split(' ');
    QVERIFY2(parts.size() >= 3 && parts[0].toDouble() > parts[2].toDouble(), size.constData());

    const QString text =
        QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QStringList printedLines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        printedLines << line.simplified();
    for (const QString& line : Form2->Chart1->Note().Lines)
        QVERIFY2(std::any_of(printedLines.begin(), printedLines.end(),
                             [&](const QString& printed) { return printed.contains(line.simplified()); }),
                 qPrintable(line + QStringLiteral(" missing in:\n") + text));

    // The page at 50 dots per inch, against the printable area a printer
    // made as the print command makes it has.
    constexpr int dpi = 50;
    // -singlefile writes printed.png without a page number suffix. The result is not checked here;
    // a missing image fails the isNull check below.
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-singlefile"), pdf, Path(QStringLiteral("printed"))});
    const QImage page(Path(QStringLiteral("printed.png")));
    QVERIFY(!page.isNull());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The printable rectangle, in pixels at the same 50 dpi as the rendered page, so the two can
    // be compared directly.
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    QRect painted;
    // The union starts from a null rectangle, so the first dark pixel starts the box. Pixels
    // darker than 200 grey count as ink.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                painted |= QRect(x, y, 1, 1);
    const QString where = QStringLiteral("painted %1,%2 %3x%4 of printable %5,%6 %7x%8")
                              .arg(painted.x())
                              .arg(painted.y())
                              .arg(painted.width())
                              .arg(painted.height())
                              .arg(printable.x())
                              .arg(printable.y())
                              .arg(printable.width())
                              .arg(printable.height());
    // Two pixels of slack allow for anti-aliasing and rounding at the page edges.
    QVERIFY2(printable.adjusted(-2, -2, 2, 2).contains(painted), qPrintable(where));
    // The ink has to span over 90 % of the printable area both ways, so a chart drawn small would
    // fail.
    QVERIFY2(painted.width() > printable.width() * 0.9 && painted.height() > printable.height() * 0.9,
             qPrintable(where));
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
        // The limit holds only inside the braces, so the read-back below runs without it. ok() is
        // false when the limit could not be set.
        test::FileSizeLimit limit(100);
        QVERIFY(limit.ok());
        SavePicture(run, full, kPngFilter);
    }
    // The old bytes are intact, so the failed save did not truncate the existing file.
    QCOMPARE(ReadAll(full), old);
    QCOMPARE(run.Dialogs.Errors.size(), std::size_t(1));
    // The message names the file in «» quotes and gives the out-of-space reason.
    QVERIFY2(run.Dialogs.Errors[0].Text.contains(QStringLiteral("«") + full + QStringLiteral("»")) &&
                 run.Dialogs.Errors[0].Text.contains(QStringLiteral("на диске нет места")),
             qPrintable(run.Dialogs.Errors[0].Text));

    // A folder without write rights, for the points as for the pictures.
    const QString locked = Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString csv = locked + QStringLiteral("/points.csv");
    WriteAll(csv, old);
    // The owner keeps read and execute rights on the folder but loses write.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The unprivileged child must reach the folder to be refused by it.
    QVERIFY(QFile::setPermissions(
        folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The lambda's result comes back as 0 on success and 5 otherwise. The messages go to stderr so
    // they appear in the log when the check fails.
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
    // Write rights are restored before any skip or check, so the temporary folder can still be
    // removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Code 77 is RunUnprivileged's sign that root rights could not be dropped.
    if (code == 77)
        QSKIP("cannot drop root privileges here");
    QCOMPARE(code, 0);
    QCOMPARE(ReadAll(csv), old);
    // Only points.csv is in the folder, so the refused save left no other file behind.
    QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("points.csv")});
}

void ExportTest::reportHasTheSummaryPageAndTheWorkedSolution()
{
    ProgramRun run;
    run.ShowMainWindow();
    // The report command stays disabled until a build exists, and it is also one of the chart
    // window's actions.
    QVERIFY(!Form1->N15->isEnabled());
    QVERIFY(Form2->actions().contains(Form1->N15));
    BuildDefaultCircuit(run);
    QVERIFY(Form1->N15->isEnabled());

    // The name is given without ".pdf"; the report gets the extension added.
    const QString path = Path(QStringLiteral("report"));
    run.Dialogs.Paths.push_back(path);
    Form1->N15->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    const QString pdf = path + QStringLiteral(".pdf");
    const int pages = PageCount(pdf);
    if (pages < 0)
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QCOMPARE(pages, 2);
    QCOMPARE(PdfInfo(pdf, "Title"), QStringLiteral("Расчёт разветвлённой магнитной цепи"));
    const QString text = QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // The second page is the worked solution, in the page's comma.
    const QString solution = QString::fromUtf8(
        Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), pdf, QStringLiteral("-")}));
    QVERIFY2(solution.startsWith(QStringLiteral("Решение методом двух узлов")), qPrintable(solution));
    // The first operating point's Um, written with kSolutionDigits and a comma decimal separator,
    // must appear in the solution.
    const magcirc::OperatingPoint& point = Form1->LastBuild->OperatingPoints().Points.front();
    QVERIFY2(
        solution.contains(QString::fromStdString(magcirc::FormatSignificant(point.Um, magcirc::kSolutionDigits, ','))),
        qPrintable(solution));
    const QStringList expected{
        QStringLiteral("Исходные данные"),
        QStringLiteral("139,5"),  // F1
        QStringLiteral("0,055"),  // L2
        QStringLiteral("Кривая намагничивания стали"),
        QStringLiteral("1200"),
        QStringLiteral("1,47"),  // B at H = 400
    };
    // Both the text and each part are simplified, so line breaks from the page layout do not split
    // a match.
    QStringList all = expected + OperatingPointLines(*Form1->LastBuild);
    for (const QString& part : all)
        QVERIFY2(text.simplified().contains(part.simplified()),
                 qPrintable(part + QStringLiteral(" missing in:\n") + text));
    // This guards against OperatingPointLines returning nothing, which would make the loop above
    // pass without checking anything.
    QVERIFY(OperatingPointLines(*Form1->LastBuild).join('\n').contains(QStringLiteral("Um = ")));
    // The flux is one letter on the page as in the windows: Greek.
    QVERIFY2(text.contains(QStringLiteral("Φ, Тл·см²")) && !text.contains(QStringLiteral("Ф")), qPrintable(text));
    // The default curve is no steel: the page does not name one.
    QVERIFY(!text.contains(QStringLiteral("Сталь")));
}

// The report names the steel chosen from the menu for as long as the curve
// is that steel's: not after an edit of the table, not for a curve file,
// even one that holds the same steel.
void ExportTest::reportNamesTheChosenSteel()
{
    ProgramRun run;
    run.ShowMainWindow();
    // Triggers the steel menu item whose text matches. When none matches, QFAIL ends the lambda
    // and marks the test failed.
    const auto choose = [](const QString& name) {
        for (QAction* action : Form1->SteelCurvesMenu->actions())
            if (action->text() == name)
                return action->trigger();
        QFAIL(qPrintable(name + QStringLiteral(" is not in the steel menu")));
    };
    // Rebuilds, saves the report under the given name and returns its text simplified. The result
    // is empty when pdftotext is missing.
    const auto reportText = [&run, this](const QString& name) {
        Form1->Button1Click();
        const QString pdf = Path(name + QStringLiteral(".pdf"));
        run.Dialogs.Paths.push_back(pdf);
        Form1->N15->trigger();
        return QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
    };
    choose(QStringLiteral("Сталь 1211"));
    // Choosing a steel loads its curve, and the point count shown in Edit7 matches it.
    QCOMPARE(Form1->Curve.CurvePointCount, Form1->Edit7->text().toInt());
    const QString steel = reportText(QStringLiteral("steel"));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    QCOMPARE(Form1->LastBuildSteel, QStringLiteral("Сталь 1211"));
    // The steel name is recorded by the build whether or not pdftotext is present; only the page
    // text needs the tool.
    if (steel.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(steel.contains(QStringLiteral("Кривая намагничивания: Сталь 1211")), qPrintable(steel));

    // Saved and loaded back, the same curve is a file's, not the menu's.
    const QString kns = Path(QStringLiteral("steel.kns"));
    // N12 saves the curve and N11 loads it back; each takes one queued path, so the same path is
    // queued twice.
    run.Dialogs.Paths.push_back(kns);
    Form1->N12Click();
    run.Dialogs.Paths.push_back(kns);
    Form1->N11Click();
    QVERIFY(!reportText(QStringLiteral("file")).contains(QStringLiteral("Сталь")));
    QVERIFY(Form1->LastBuildSteel.isEmpty());

    // Chosen again, then one value of the table changed.
    choose(QStringLiteral("Сталь 1211"));
    Form1->Button1Click();
    QCOMPARE(Form1->LastBuildSteel, QStringLiteral("Сталь 1211"));
    // One table cell is changed and Edit7Change runs after it. The next build must then drop the
    // steel name and fall back to the generic caption.
    Form1->StringGrid1->SetCellText(2, 1, Local(QStringLiteral("0,9")).toStdString());
    Form1->Edit7Change();
    const QString edited = reportText(QStringLiteral("edited"));
    QVERIFY2(
        !edited.contains(QStringLiteral("Сталь")) && edited.contains(QStringLiteral("Кривая намагничивания стали")),
        qPrintable(edited));
    QCOMPARE(run.Dialogs.Texts(), QStringList());
}

// A typed direction text selects no item: the window's arrow points up,
// but the build takes the flux as down, and the report states what was built.
void ExportTest::reportStatesTheDirectionsTheBuildUsed()
{
    ProgramRun run;
    run.ShowMainWindow();
    // Down selects an item; selecting all and typing "left" then replaces the text with one that
    // matches no item, which gives index -1.
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    Form1->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(Form1->ComboBox1->lineEdit(), QStringLiteral("left"));
    QCOMPARE(Form1->ComboBox1->ItemIndex(), -1);
    QTest::keyClick(Form1->ComboBox2, Qt::Key_Down);
    // Down on the second combo box moves from its first item to item 1.
    QCOMPARE(Form1->ComboBox2->ItemIndex(), 1);
    BuildDefaultCircuit(run);
    QCOMPARE(Form1->LastBuild->Circuit().Direction[0], magcirc::FluxDirection::Down);
    QCOMPARE(Form1->LastBuild->Circuit().Direction[1], magcirc::FluxDirection::Up);

    const QString path = Path(QStringLiteral("directions.pdf"));
    run.Dialogs.Paths.push_back(path);
    Form1->N15->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // The summary page; the solution's page names them again.
    const QString text = QString::fromUtf8(
        Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")}));
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The counts are exact, so a missing or extra direction word on the summary page fails.
    QCOMPARE(text.count(QStringLiteral("вниз")), 2);
    QCOMPARE(text.count(QStringLiteral("вверх")), 1);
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
    // MAGCIRC_SOLVE_PROGRAM is the solver's path, given to this program as a macro. --size passes
    // the window chart's size so both pictures have the same dimensions.
    solver.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM),
                 {QStringLiteral("--chart"), Path(QStringLiteral("solver.png")), QStringLiteral("--size"),
                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--report"),
                  Path(QStringLiteral("solver.pdf"))});
    QVERIFY(solver.waitForFinished(60000));
    QCOMPARE(solver.exitCode(), 0);
    // Byte equality: the solver's PNG and the window's are the same file.
    QCOMPARE(ReadAll(Path(QStringLiteral("solver.png"))), ReadAll(Path(QStringLiteral("window.png"))));

    const QByteArray window =
        Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("window.pdf")), QStringLiteral("-")});
    if (window.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The PDF texts must match byte for byte; the null check above covers a missing pdftotext.
    QCOMPARE(Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("solver.pdf")), QStringLiteral("-")}), window);
    // The chart on the page, too: the pages look the same.
    const QByteArray windowPage = Poppler(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), Path(QStringLiteral("window.pdf"))});
    // Both reports are rasterised at 40 dpi and the outputs compared byte for byte.
    QCOMPARE(Poppler(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("40"), Path(QStringLiteral("solver.pdf"))}),
             windowPage);

    // A built-in steel: the window's report and the solver's name it alike.
    for (QAction* item : Form1->SteelCurvesMenu->actions()) {
        if (item->text() == QStringLiteral("Сталь 1211"))
            item->trigger();
    }
    BuildDefaultCircuit(run);
    run.Dialogs.Paths.push_back(Path(QStringLiteral("window-1211.pdf")));
    Form1->N15->trigger();
    QCOMPARE(run.Dialogs.Texts(), QStringList());
    // The QProcess object is reused; the solver is asked for the same steel by its number.
    solver.start(QStringLiteral(MAGCIRC_SOLVE_PROGRAM),
                 {QStringLiteral("--steel"), QStringLiteral("1211"), QStringLiteral("--report"),
                  Path(QStringLiteral("solver-1211.pdf"))});
    QVERIFY(solver.waitForFinished(60000));
    QCOMPARE(solver.exitCode(), 0);
    const QByteArray named =
        Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("window-1211.pdf")), QStringLiteral("-")});
    // The window's report names the steel; the solver's report text must then equal it.
    QVERIFY2(named.contains("Кривая намагничивания: Сталь 1211"), named.constData());
    QCOMPARE(Poppler(QStringLiteral("pdftotext"), {Path(QStringLiteral("solver-1211.pdf")), QStringLiteral("-")}),
             named);
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(ExportTest)
#include "export_test.moc"
