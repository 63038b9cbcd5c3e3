#pragma once
// The characteristics chart window: the three branch characteristics, their
// weighted sum and two lines standing for the coordinate axes. The build of
// the main window fills the series; this window has no handlers of its own
// and closing it only hides it.
#include <QWidget>

#include "core/characteristics_series.h"
#include "ui_Unit2.h"

class TLineSeries;

class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    TLineSeries* Series1;  // branch 1
    TLineSeries* Series2;  // branch 2
    TLineSeries* Series3;  // branch 3
    TLineSeries* Series4;  // the weighted sum
    TLineSeries* Series5;  // the abscissa line
    TLineSeries* Series6;  // the ordinate line

    // The series the build means by `series`.
    TLineSeries* Series(magcirc::CharacteristicsSeries series) const;
};

extern TForm2* Form2;
