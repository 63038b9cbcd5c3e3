// SPDX-License-Identifier: GPL-3.0-or-later
// magcirc-solve: the operating point of the circuit for scripts and teachers,
// without windows or a display.
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/solve_command.h"
#include "cli/solve_pictures.h"
#include "cli/solve_report.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/operating_point.h"
#include "core/variants.h"
#include "core/worked_solution.h"
#include "export/VariantFiles.h"
#include "io/marks_csv.h"
#include "io/whole_file.h"

namespace {

using namespace magcirc;
using namespace magcirc::solve;

// Bad input ends the program with this status and nothing written.
constexpr int kUsageStatus = 2;

void Print(const QByteArray& bytes, std::FILE* stream)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The offscreen platform's notes (a missing runtime folder, say) mean
// nothing to a script reading stderr, which holds the tool's own messages.
void KeepSeriousQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Print(message.toUtf8() + '\n', stderr);
}

bool AsksForPictures(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        for (const std::string_view option : {"--chart", "-chart", "--report", "-report", "--out", "-out"}) {
            if (argument == option || argument.starts_with(std::string(option) + "="))
                return true;
        }
    }
    return false;
}

// The whole of a file, or of standard input for "-"; throws Error naming
// the option and the file.
QByteArray ReadInput(const QString& option, const QString& path)
{
    QFile file;
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw Error("параметр --" + option.toStdString() + ": файл «" + ShownPath(path) + "» не удаётся прочитать");
    return file.readAll();
}

// The file is read in full before any line is solved, so an unreadable --batch file fails with
// status 2 before anything is printed.
int RunBatchCommand(const SolveCommand& command)
{
    const BatchResult result = RunBatch(ReadInput(QStringLiteral("batch"), command.batchPath), command.batchFormat);
    Print(result.Output, stdout);
    // Good lines are printed even when some are bad; any bad line still gives status 2, so a
    // script can tell that the output is incomplete.
    return result.BadLines > 0 ? kUsageStatus : 0;
}

int RunVariantsCommand(const SolveCommand& command)
{
    // An empty template path means no --template was given, and the built-in template is used.
    const VariantTemplate variantTemplate =
        command.templatePath.isEmpty() ? BuiltInVariantTemplate() : ReadVariantTemplate(command.templatePath);
    const std::vector<Variant> variants = GenerateVariants(variantTemplate, command.variantCount, command.seed);
    WriteVariantFiles(command.outDir, MakeVariantFiles(variants, variantTemplate, command.seed));
    return 0;
}

int RunMarkCommand(const SolveCommand& command)
{
    // The keys are read before the answers file, so a bad variants folder is reported before a bad
    // answers file.
    const std::map<int, Figures> keys = ReadVariantKeys(command.variantsDir);
    const QByteArray text = ReadInput(QStringLiteral("mark"), command.markPath);
    std::vector<StudentAnswer> answers;
    // Errors from reading the answers are rethrown with the option and the shown file name in
    // front, so the message says which input was wrong.
    try {
        answers = ReadStudentAnswers(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const Error& error) {
        throw Error("параметр --mark: " + ShownPath(command.markPath) + ", " + error.what());
    }
    const std::vector<StudentMarks> marks = MarkAnswers(answers, keys, command.tolerance);
    Print(MarksCsv(marks), stdout);
    // The marks go to stdout and the summary to stderr, so stdout can be redirected to a file that
    // holds only the CSV.
    Print(QByteArray::fromStdString(MarksSummary(marks, command.tolerance)), stderr);
    return 0;
}

int Run(const QStringList& arguments)
{
    // Parsing throws Error on any bad option; main catches it, so no output has been produced by
    // then.
    const SolveCommand command = ParseSolveCommand(arguments);
    switch (command.action) {
    case Action::Help:
        Print(HelpText().toUtf8(), stdout);
        return 0;
    case Action::Version:
        Print(VersionText().toUtf8(), stdout);
        return 0;
    case Action::Batch:
        return RunBatchCommand(command);
    case Action::Variants:
        return RunVariantsCommand(command);
    case Action::Mark:
        return RunMarkCommand(command);
    case Action::Solve:
        break;
    }

    // This is called before the circuit is built and before anything is written, so a bad output
    // path fails before any work is done.
    CheckOutputFiles(command);
    const CompletedBuild build = BuildCommand(command);
    const OperatingPointSolution& solution = build.OperatingPoints();
    // --json takes precedence, then --solution, then the default table; the parser has already
    // refused --json together with --solution.
    const QByteArray report = command.json       ? JsonReport(solution)
                              : command.solution ? QByteArray::fromStdString(WorkedSolutionText(build, '.'))
                                                 : TableReport(command, solution).toUtf8();
    const PictureFiles pictures = MakePictureFiles(command, build);
    std::vector<OutputFile> outputs;
    if (!command.seriesPath.isEmpty())
        outputs.push_back({QStringLiteral("series"), command.seriesPath, SeriesCsv(build)});
    if (!command.chartPath.isEmpty())
        outputs.push_back({QStringLiteral("chart"), command.chartPath, pictures.Chart});
    if (!command.reportPath.isEmpty())
        outputs.push_back({QStringLiteral("report"), command.reportPath, pictures.Report});
    // The files are written before the report is printed, so if writing throws, stdout stays empty
    // and the status is 2.
    WriteOutputFiles(outputs);
    Print(report, stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the pictures need the GUI's fonts; they are painted offscreen, so
    // no display is needed.
    std::unique_ptr<QCoreApplication> application;
    // Only a request for pictures creates a QGuiApplication. A QT_QPA_PLATFORM the user has
    // already set is kept; otherwise the offscreen platform is used.
    if (AsksForPictures(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The handler is installed before the GUI application is created, so messages from loading
        // the platform are filtered as well.
        qInstallMessageHandler(KeepSeriousQtMessages);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    try {
        return Run(QCoreApplication::arguments());
    } catch (const Error& error) {
        // Only Error is caught here; every such failure is printed with the tool's name as a
        // prefix and ends with the usage status.
        Print(QByteArray("magcirc-solve: ") + error.what() + '\n', stderr);
        return kUsageStatus;
    }
}
