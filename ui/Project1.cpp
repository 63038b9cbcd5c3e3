// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the application, the four windows, the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/Unit1.h"
#include "ui/Windows.h"
#include "ui/desktop/Desktop.h"

namespace {

// Without a display Qt aborts with a terse platform-plugin message; say
// plainly what is missing and how to run the program anyway.
bool HasDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// --help and --version print and end the program; they need no display.
bool AsksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-?", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication application(argc, argv);
        LoadQtTranslation(application);
        QCommandLineParser parser;
        SetUpCommandLine(parser);
        parser.process(application);
        return EXIT_SUCCESS;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "magcirc: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "magcirc needs a graphical desktop. On a machine without one, run it under a\n"
                     "virtual display:  xvfb-run -a %s\n",
                     argv[0]);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    SetUpDesktop(application);
    QCommandLineParser parser;
    SetUpCommandLine(parser);
    parser.process(application);  // an unknown option is reported and ends the program
    // A file manager opens a curve file with its name as the one argument.
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "magcirc: укажите не больше одного файла кривой, а указано %d\n",
                     static_cast<int>(files.size()));
        return EXIT_FAILURE;
    }
    CreateWindows();
    Form1->show();
    if (!files.isEmpty())
        Form1->OpenCurveFile(files.first());
    const int result = QApplication::exec();
    DestroyWindows();
    return result;
}
