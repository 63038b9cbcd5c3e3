// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Magnetization curves the program offers ready-made: the built-in default
// curve and the basic curves of five common electrical steels.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/magnetization_curve.h"

namespace magcirc {

struct SteelCurve {
    std::string_view Key;          // on the command line: "default", "1211", ..., "cast"
    std::string_view DisplayName;  // in menus: "Сталь 1211", ...
    std::span<const double> H;     // A/m, the table points after the origin
    std::span<const double> B;     // T
};

// The default curve first, then the five steels in the order of their grade.
std::span<const SteelCurve> SteelCurves();

// The five steels alone, without the default curve.
std::span<const SteelCurve> SteelGrades();

// The name of a steel's curve file in the build tree: "steel-1211.kns".
std::string SteelCurveFileName(const SteelCurve& steel);

// The entry whose Key is `key`, or none.
std::optional<SteelCurve> FindSteelCurve(std::string_view key);

// Where the steel tables come from, for the user to see beside them: they
// are textbook figures for student work, not a manufacturer's guarantee.
inline constexpr std::string_view kSteelCurvesSource =
    "Основные кривые намагничивания сталей по учебно-методическому пособию "
    "«Расчёт установившихся периодических режимов нелинейной электрической цепи», "
    "табл. 3–7; учебные данные, а не гарантия изготовителя.";

// The store holding this curve, mirrored through the origin as every curve is.
MagnetizationCurve SteelMagnetizationCurve(const SteelCurve& steel);

// The same curve as a curve file would hand it over, for the window's apply.
CurveValues SteelCurveValues(const SteelCurve& steel);

}  // namespace magcirc
