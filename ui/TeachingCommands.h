// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands for learning by watching: «Решение...», the worked solution
// of the last build in a window of its own, and «Перестраивать при вводе»,
// which rebuilds the characteristics chart on every edit that leaves the
// entries valid. Both sit in the main window's «Файл» menu and in the
// characteristics chart's menu. The live mode is off until the user turns
// it on, and is remembered between runs; while it is off nothing here acts.
#include <QObject>

class QAction;
class QLineEdit;
class SolutionWindow;
class TForm1;
class TForm2;
class VariantsDialog;

class TeachingCommands : public QObject {
    Q_OBJECT

public:
    TeachingCommands(TForm1& mainWindow, TForm2& chartWindow);
    ~TeachingCommands() override;

    QAction* const SolutionAction;  // «Решение...»
    QAction* const LiveAction;      // «Перестраивать при вводе»
    QAction* const VariantsAction;  // «Варианты заданий...»
    SolutionWindow* const Window;
    VariantsDialog* const Variants;

    // The build the live mode runs after an edit; a bad entry keeps the
    // last good chart and names the field in the chart's corner.
    void LiveRebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenSolution();
    void UpdateSolution();
    void RememberLive(bool on);

    TForm1& Main;
    TForm2& Chart;
};

// The digit left of the caret stepped up or down by one unit of its place,
// the number written anew in the program's format; false when there is no
// digit there or the text is no plain number (an exponent, say).
bool StepDigitLeftOfCaret(QLineEdit& edit, int steps, char decimalSeparator);

extern TeachingCommands* Teaching;
