// SPDX-License-Identifier: GPL-3.0-or-later
// magcirc-solve: the operating point of the circuit for scripts and teachers,
// without windows or a display.
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cli/solve_command.h"
#include "cli/solve_pictures.h"
#include "cli/solve_report.h"
#include "core/error.h"
#include "core/messages.h"
#include "core/operating_point.h"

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

// How far a build got: the abscissa line is drawn once all branch points
// are computed. Everything else the build hands on comes with its result.
class AbscissaWatch final : public BuildSink {
public:
    bool Reached = false;

    void ClearSeries(CharacteristicsSeries) override {}
    void AddPoint(CharacteristicsSeries series, double, double) override
    {
        Reached = Reached || series == CharacteristicsSeries::AbscissaLine;
    }
    void AppendMemoLine(std::string_view) override {}
    void ShowChart() override {}
};

// The numbers were checked when the command line was read, so the build
// can fail only by overflow; which options fed it shows from how far it got.
CompletedBuild Build(const SolveCommand& command)
{
    BranchCharacteristics branches;
    AbscissaWatch watch;
    try {
        return BuildCircuit(command.curve, branches, command.request, '.', watch);
    } catch (const Error& error) {
        if (std::string_view(error.what()) != messages::FloatingPointOverflow.Text) {
            throw Error(std::string("расчёт не выполнен: ") + error.what());
        }
        if (watch.Reached) {
            throw Error("параметр --weights: взвешенная сумма потоков вышла за пределы чисел двойной точности");
        }
        throw Error(
            "параметры --gap, --length, --mmf, --area: магнитное напряжение или поток ветви вышли "
            "за пределы чисел двойной точности");
    }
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
        for (const std::string_view option : {"--chart", "-chart", "--report", "-report"}) {
            if (argument == option || argument.starts_with(std::string(option) + "="))
                return true;
        }
    }
    return false;
}

int Run(const QStringList& arguments)
{
    const SolveCommand command = ParseSolveCommand(arguments);
    switch (command.action) {
    case Action::Help:
        Print(HelpText().toUtf8(), stdout);
        return 0;
    case Action::Version:
        Print(VersionText().toUtf8(), stdout);
        return 0;
    case Action::Solve:
        break;
    }

    const CompletedBuild build = Build(command);
    const OperatingPointSolution& solution = build.OperatingPoints();
    const QByteArray report = command.json ? JsonReport(solution) : TableReport(command, solution).toUtf8();
    // Every file is made and its place checked before the first is written.
    if (!command.chartPath.isEmpty())
        CheckPictureFile(QStringLiteral("chart"), command.chartPath);
    if (!command.reportPath.isEmpty())
        CheckPictureFile(QStringLiteral("report"), command.reportPath);
    const PictureFiles pictures = MakePictureFiles(command, build);
    if (!command.seriesPath.isEmpty())
        WriteSeriesFile(command.seriesPath, SeriesCsv(build));
    if (!command.chartPath.isEmpty())
        WritePictureFile(QStringLiteral("chart"), command.chartPath, pictures.Chart);
    if (!command.reportPath.isEmpty())
        WritePictureFile(QStringLiteral("report"), command.reportPath, pictures.Report);
    Print(report, stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the pictures need the GUI's fonts; they are painted offscreen, so
    // no display is needed.
    std::unique_ptr<QCoreApplication> application;
    if (AsksForPictures(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepSeriousQtMessages);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    try {
        return Run(QCoreApplication::arguments());
    } catch (const Error& error) {
        Print(QByteArray("magcirc-solve: ") + error.what() + '\n', stderr);
        return kUsageStatus;
    }
}
