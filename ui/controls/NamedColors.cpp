// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/NamedColors.h"

#include <QGuiApplication>
#include <QPalette>

std::vector<NamedColor> PickerColors()
{
    std::vector<NamedColor> colors{
        {QStringLiteral("clBlack"), QColor(0, 0, 0)},
        {QStringLiteral("clMaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clGreen"), QColor(0, 128, 0)},
        {QStringLiteral("clOlive"), QColor(128, 128, 0)},
        {QStringLiteral("clNavy"), QColor(0, 0, 128)},
        {QStringLiteral("clPurple"), QColor(128, 0, 128)},
        {QStringLiteral("clTeal"), QColor(0, 128, 128)},
        {QStringLiteral("clGray"), QColor(128, 128, 128)},
        {QStringLiteral("clSilver"), QColor(192, 192, 192)},
        {QStringLiteral("clRed"), QColor(255, 0, 0)},
        {QStringLiteral("clLime"), QColor(0, 255, 0)},
        {QStringLiteral("clYellow"), QColor(255, 255, 0)},
        {QStringLiteral("clBlue"), QColor(0, 0, 255)},
        {QStringLiteral("clFuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("clAqua"), QColor(0, 255, 255)},
        {QStringLiteral("clWhite"), QColor(255, 255, 255)},
        {QStringLiteral("clMoneyGreen"), QColor(192, 220, 192)},
        {QStringLiteral("clSkyBlue"), QColor(166, 202, 240)},
        {QStringLiteral("clCream"), QColor(255, 251, 240)},
        {QStringLiteral("clMedGray"), QColor(160, 160, 164)},
    };

    // The desktop's colours come from the palette roles closest in meaning.
    const QPalette palette = QGuiApplication::palette();
    const auto active = [&](QPalette::ColorRole role) { return palette.color(QPalette::Active, role); };
    const auto inactive = [&](QPalette::ColorRole role) { return palette.color(QPalette::Inactive, role); };
    const auto disabled = [&](QPalette::ColorRole role) { return palette.color(QPalette::Disabled, role); };
    const std::vector<NamedColor> system{
        {QStringLiteral("clScrollBar"), active(QPalette::Midlight)},
        {QStringLiteral("clBackground"), active(QPalette::Dark)},
        {QStringLiteral("clActiveCaption"), active(QPalette::Highlight)},
        {QStringLiteral("clInactiveCaption"), inactive(QPalette::Highlight)},
        {QStringLiteral("clMenu"), active(QPalette::Window)},
        {QStringLiteral("clWindow"), active(QPalette::Base)},
        {QStringLiteral("clWindowFrame"), active(QPalette::Shadow)},
        {QStringLiteral("clMenuText"), active(QPalette::WindowText)},
        {QStringLiteral("clWindowText"), active(QPalette::Text)},
        {QStringLiteral("clCaptionText"), active(QPalette::HighlightedText)},
        {QStringLiteral("clActiveBorder"), active(QPalette::Window)},
        {QStringLiteral("clInactiveBorder"), inactive(QPalette::Window)},
        {QStringLiteral("clAppWorkSpace"), active(QPalette::Mid)},
        {QStringLiteral("clHighlight"), active(QPalette::Highlight)},
        {QStringLiteral("clHighlightText"), active(QPalette::HighlightedText)},
        {QStringLiteral("clBtnFace"), active(QPalette::Button)},
        {QStringLiteral("clBtnShadow"), active(QPalette::Dark)},
        {QStringLiteral("clGrayText"), disabled(QPalette::Text)},
        {QStringLiteral("clBtnText"), active(QPalette::ButtonText)},
        {QStringLiteral("clInactiveCaptionText"), inactive(QPalette::HighlightedText)},
        {QStringLiteral("clBtnHighlight"), active(QPalette::Light)},
        {QStringLiteral("cl3DDkShadow"), active(QPalette::Shadow)},
        {QStringLiteral("cl3DLight"), active(QPalette::Midlight)},
        {QStringLiteral("clInfoText"), active(QPalette::ToolTipText)},
        {QStringLiteral("clInfoBk"), active(QPalette::ToolTipBase)},
        {QStringLiteral("clHotLight"), active(QPalette::Link)},
        {QStringLiteral("clMenuHighlight"), active(QPalette::Highlight)},
        {QStringLiteral("clMenuBar"), active(QPalette::Window)},
    };
    colors.insert(colors.end(), system.begin(), system.end());
    return colors;
}
