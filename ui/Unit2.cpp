#include "ui/Unit2.h"

#include "chart/TChart.h"
#include "ui/ChartSetup.h"
#include "ui/ScreenReader.h"
#include "ui/Windows.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    CloseOnEscape(this);
    DescribeCharacteristicsChart(*this);
    move(374, 310);
    using enum magcirc::CharacteristicsSeries;
    const auto series = SetUpCharacteristicsChart(*Chart1);
    Series1 = series[magcirc::ChartIndex(Branch1)];
    Series2 = series[magcirc::ChartIndex(Branch2)];
    Series3 = series[magcirc::ChartIndex(Branch3)];
    Series4 = series[magcirc::ChartIndex(Sum)];
    Series5 = series[magcirc::ChartIndex(AbscissaLine)];
    Series6 = series[magcirc::ChartIndex(OrdinateLine)];
}

TLineSeries* TForm2::Series(magcirc::CharacteristicsSeries series) const
{
    switch (series) {
    case magcirc::CharacteristicsSeries::Branch1:
        return Series1;
    case magcirc::CharacteristicsSeries::Branch2:
        return Series2;
    case magcirc::CharacteristicsSeries::Branch3:
        return Series3;
    case magcirc::CharacteristicsSeries::Sum:
        return Series4;
    case magcirc::CharacteristicsSeries::AbscissaLine:
        return Series5;
    case magcirc::CharacteristicsSeries::OrdinateLine:
        return Series6;
    }
    return nullptr;
}
