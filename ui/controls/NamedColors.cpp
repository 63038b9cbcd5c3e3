// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/NamedColors.h"

#include <QGuiApplication>
#include <QPalette>

// Builds a fresh list on each call: the twenty fixed colours first, then the twenty-eight desktop
// colours appended after them, forty-eight entries in all, in the order the picker lists them.
std::vector<NamedColor> PickerColors()
{
    // The sixteen standard colours followed by the four extended ones, each with constant RGB
    // values; fields follow NamedColor's order: identifier, spoken name, colour.
    std::vector<NamedColor> colors{
        {QStringLiteral("clBlack"), QStringLiteral("чёрный"), QColor(0, 0, 0)},
        {QStringLiteral("clMaroon"), QStringLiteral("тёмно-бордовый"), QColor(128, 0, 0)},
        {QStringLiteral("clGreen"), QStringLiteral("зелёный"), QColor(0, 128, 0)},
        {QStringLiteral("clOlive"), QStringLiteral("оливковый"), QColor(128, 128, 0)},
        {QStringLiteral("clNavy"), QStringLiteral("тёмно-синий"), QColor(0, 0, 128)},
        {QStringLiteral("clPurple"), QStringLiteral("фиолетовый"), QColor(128, 0, 128)},
        {QStringLiteral("clTeal"), QStringLiteral("сине-зелёный"), QColor(0, 128, 128)},
        {QStringLiteral("clGray"), QStringLiteral("серый"), QColor(128, 128, 128)},
        {QStringLiteral("clSilver"), QStringLiteral("серебристый"), QColor(192, 192, 192)},
        {QStringLiteral("clRed"), QStringLiteral("красный"), QColor(255, 0, 0)},
        {QStringLiteral("clLime"), QStringLiteral("ярко-зелёный"), QColor(0, 255, 0)},
        {QStringLiteral("clYellow"), QStringLiteral("жёлтый"), QColor(255, 255, 0)},
        {QStringLiteral("clBlue"), QStringLiteral("синий"), QColor(0, 0, 255)},
        {QStringLiteral("clFuchsia"), QStringLiteral("фуксия"), QColor(255, 0, 255)},
        {QStringLiteral("clAqua"), QStringLiteral("голубой"), QColor(0, 255, 255)},
        {QStringLiteral("clWhite"), QStringLiteral("белый"), QColor(255, 255, 255)},
        {QStringLiteral("clMoneyGreen"), QStringLiteral("светлый серо-зелёный"), QColor(192, 220, 192)},
        {QStringLiteral("clSkyBlue"), QStringLiteral("небесно-голубой"), QColor(166, 202, 240)},
        {QStringLiteral("clCream"), QStringLiteral("кремовый"), QColor(255, 251, 240)},
        {QStringLiteral("clMedGray"), QStringLiteral("средне-серый"), QColor(160, 160, 164)},
    };

    // The desktop's colours come from the palette roles closest in meaning.
    const QPalette palette = QGuiApplication::palette();
    // The palette is a local copy taken once, so every system entry below comes from the same
    // palette even if the application palette changes while the list is being built; these helpers
    // only pick the colour group.
    const auto active = [&](QPalette::ColorRole role) { return palette.color(QPalette::Active, role); };
    // The inactive group serves the entries named for inactive windows: caption, caption text and
    // border.
    const auto inactive = [&](QPalette::ColorRole role) { return palette.color(QPalette::Inactive, role); };
    // The disabled group is used only for clGrayText, the text of an unavailable control.
    const auto disabled = [&](QPalette::ColorRole role) { return palette.color(QPalette::Disabled, role); };
    // Several identifiers map to the same role and so always share a colour. For example,
    // clActiveCaption, clHighlight and clMenuHighlight all read the active Highlight, and clMenu,
    // clActiveBorder and clMenuBar all read the active Window.
    const std::vector<NamedColor> system{
        {QStringLiteral("clScrollBar"), QStringLiteral("системный цвет: полоса прокрутки"), active(QPalette::Midlight)},
        {QStringLiteral("clBackground"), QStringLiteral("системный цвет: фон рабочего стола"), active(QPalette::Dark)},
        {QStringLiteral("clActiveCaption"), QStringLiteral("системный цвет: заголовок активного окна"),
         active(QPalette::Highlight)},
        {QStringLiteral("clInactiveCaption"), QStringLiteral("системный цвет: заголовок неактивного окна"),
         inactive(QPalette::Highlight)},
        {QStringLiteral("clMenu"), QStringLiteral("системный цвет: меню"), active(QPalette::Window)},
        {QStringLiteral("clWindow"), QStringLiteral("системный цвет: фон окна"), active(QPalette::Base)},
        {QStringLiteral("clWindowFrame"), QStringLiteral("системный цвет: рамка окна"), active(QPalette::Shadow)},
        {QStringLiteral("clMenuText"), QStringLiteral("системный цвет: текст меню"), active(QPalette::WindowText)},
        {QStringLiteral("clWindowText"), QStringLiteral("системный цвет: текст окна"), active(QPalette::Text)},
        {QStringLiteral("clCaptionText"), QStringLiteral("системный цвет: текст заголовка"),
         active(QPalette::HighlightedText)},
        {QStringLiteral("clActiveBorder"), QStringLiteral("системный цвет: граница активного окна"),
         active(QPalette::Window)},
        {QStringLiteral("clInactiveBorder"), QStringLiteral("системный цвет: граница неактивного окна"),
         inactive(QPalette::Window)},
        {QStringLiteral("clAppWorkSpace"), QStringLiteral("системный цвет: рабочая область приложения"),
         active(QPalette::Mid)},
        {QStringLiteral("clHighlight"), QStringLiteral("системный цвет: выделение"), active(QPalette::Highlight)},
        {QStringLiteral("clHighlightText"), QStringLiteral("системный цвет: выделенный текст"),
         active(QPalette::HighlightedText)},
        {QStringLiteral("clBtnFace"), QStringLiteral("системный цвет: поверхность кнопки"), active(QPalette::Button)},
        {QStringLiteral("clBtnShadow"), QStringLiteral("системный цвет: тень кнопки"), active(QPalette::Dark)},
        {QStringLiteral("clGrayText"), QStringLiteral("системный цвет: недоступный текст"), disabled(QPalette::Text)},
        {QStringLiteral("clBtnText"), QStringLiteral("системный цвет: текст кнопки"), active(QPalette::ButtonText)},
        {QStringLiteral("clInactiveCaptionText"), QStringLiteral("системный цвет: текст заголовка неактивного окна"),
         inactive(QPalette::HighlightedText)},
        {QStringLiteral("clBtnHighlight"), QStringLiteral("системный цвет: блик кнопки"), active(QPalette::Light)},
        {QStringLiteral("cl3DDkShadow"), QStringLiteral("системный цвет: тёмная тень объёмных элементов"),
         active(QPalette::Shadow)},
        {QStringLiteral("cl3DLight"), QStringLiteral("системный цвет: светлая грань объёмных элементов"),
         active(QPalette::Midlight)},
        {QStringLiteral("clInfoText"), QStringLiteral("системный цвет: текст подсказки"),
         active(QPalette::ToolTipText)},
        {QStringLiteral("clInfoBk"), QStringLiteral("системный цвет: фон подсказки"), active(QPalette::ToolTipBase)},
        {QStringLiteral("clHotLight"), QStringLiteral("системный цвет: ссылка"), active(QPalette::Link)},
        {QStringLiteral("clMenuHighlight"), QStringLiteral("системный цвет: выделение в меню"),
         active(QPalette::Highlight)},
        {QStringLiteral("clMenuBar"), QStringLiteral("системный цвет: строка меню"), active(QPalette::Window)},
    };
    // Appending keeps indexes 0 to 19 for the fixed colours and 20 to 47 for the system ones, so a
    // position in the returned vector matches the row the picker shows.
    colors.insert(colors.end(), system.begin(), system.end());
    // The caller owns the returned vector; a palette change made later is seen only by the next
    // call.
    return colors;
}
