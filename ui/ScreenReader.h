// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader says about the windows: every field's name with its
// unit, the label tied to the field it names, what each picture and chart
// shows. All the texts live here, so they read alike.
class TForm1;
class TForm2;
class TForm4;

// Before any window exists: Qt makes a widget's interface once, as early
// as while the widget is being built, and keeps it.
void InstallAccessibleInterfaces();

// Reads the window's table of branches, which must be filled by then.
void DescribeMainWindow(TForm1& window);
void DescribeCharacteristicsChart(TForm2& window);
void DescribeCurveChart(TForm4& window);
