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
    const std::array<TLineSeries*, 6> series = SetUpCharacteristicsChart(*Chart1);
    Series1 = series[0];
    Series2 = series[1];
    Series3 = series[2];
    Series4 = series[3];
    Series5 = series[4];
    Series6 = series[5];
}

TLineSeries* TForm2::SeriesNumber(int number) const
{
    const std::array<TLineSeries*, 6> all{Series1, Series2, Series3, Series4, Series5, Series6};
    return all.at(static_cast<std::size_t>(number - 1));
}
