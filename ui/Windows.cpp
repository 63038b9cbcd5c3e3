// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Windows.h"

#include "ui/Fonts.h"
#include "ui/ScreenReader.h"
#include "ui/TeachingCommands.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

void CreateWindows()
{
    InstallFontResolution();
    InstallAccessibleInterfaces();
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form_About = new TForm_About;
    Form4 = new TForm4;
    // The report is also a command of the characteristics chart it shows.
    Form2->addAction(Form1->N15);
    Teaching = new TeachingCommands(*Form1, *Form2);
    Form1->Edit7Change();
}

void DestroyWindows()
{
    delete Form4;
    Form4 = nullptr;
    delete Form_About;
    Form_About = nullptr;
    delete Form2;
    Form2 = nullptr;
    // Owned by the main window.
    Teaching = nullptr;
    delete Form1;
    Form1 = nullptr;
}
