// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/steel_curves.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace magcirc {

namespace {

// Each table holds this many points after the origin. SteelMagnetizationCurve mirrors them into
// store indices 0..26, with the origin at index 13.
constexpr int kSteelPoints = 13;
using SteelColumn = std::array<double, kSteelPoints>;

// Every grade is tabulated at the same thirteen inductions.
constexpr SteelColumn kSteelB{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4};

// Sheet steel 1211 (also 1212, 1311): low to medium silicon.
constexpr SteelColumn kSteel1211H{86, 120, 140, 171, 211, 261, 318, 397, 502, 647, 843, 1149, 1650};
// Sheet steel 1411 (also 1412, 1413): increased silicon.
constexpr SteelColumn kSteel1411H{44, 56, 67, 77, 90, 109, 133, 166, 217, 298, 444, 722, 1410};
// Sheet steel 1511 (also 1512, 1513): high silicon.
constexpr SteelColumn kSteel1511H{52, 75, 96, 114, 148, 192, 254, 325, 414, 538, 730, 1080, 1940};
// Cold-rolled steel 2013, basic curve.
constexpr SteelColumn kSteel2013H{37, 50, 56, 63, 70, 78, 88, 99, 110, 125, 151, 200, 320};
// Cast steel, thick plate (St.3), forgings.
constexpr SteelColumn kCastSteelH{160, 240, 320, 400, 488, 584, 682, 798, 924, 1090, 1290, 1590, 2090};

// The default curve's own constants, from the entry after its origin.
constexpr int kDefaultOrigin = static_cast<int>(std::tuple_size_v<std::remove_cv_t<decltype(DefaultCurveH)>>) / 2;

// The default entry views the tail of DefaultCurveH/B past their middle index, so its point count
// comes from those arrays, not from kSteelPoints. SteelGrades depends on this entry staying first.
const std::array<SteelCurve, 6> kSteelCurves{{
    {"default", "Кривая по умолчанию", std::span(DefaultCurveH).subspan(kDefaultOrigin + 1),
     std::span(DefaultCurveB).subspan(kDefaultOrigin + 1)},
    {"1211", "Сталь 1211", kSteel1211H, kSteelB},
    {"1411", "Сталь 1411", kSteel1411H, kSteelB},
    {"1511", "Сталь 1511", kSteel1511H, kSteelB},
    {"2013", "Сталь 2013", kSteel2013H, kSteelB},
    {"cast", "Литая сталь", kCastSteelH, kSteelB},
}};

}  // namespace

std::span<const SteelCurve> SteelCurves()
{
    return kSteelCurves;
}

std::span<const SteelCurve> SteelGrades()
{
    // Dropping the first entry removes the default curve, so this holds only while it stays at
    // index 0 of kSteelCurves.
    return SteelCurves().subspan(1);
}

std::string SteelCurveFileName(const SteelCurve& steel)
{
    return "steel-" + std::string(steel.Key) + ".kns";
}

std::optional<SteelCurve> FindSteelCurve(std::string_view key)
{
    // Linear search with exact, case-sensitive comparison of the keys; the first match wins.
    const auto found = std::find_if(kSteelCurves.begin(), kSteelCurves.end(),
                                    [key](const SteelCurve& steel) { return steel.Key == key; });
    if (found == kSteelCurves.end())
        return std::nullopt;
    // The returned copy still views the static tables, so its spans stay valid after the call.
    return *found;
}

MagnetizationCurve SteelMagnetizationCurve(const SteelCurve& steel)
{
    MagnetizationCurve curve;
    // Worked example for steel 1211: n = 13, so k = 1 writes H 86 at index 14 and -86 at index 12,
    // and k = 13 writes indices 26 and 0. CurveLastIndex is 26, and index n itself is left as the
    // store's default.
    const int n = static_cast<int>(steel.H.size());
    curve.CurvePointCount = n;
    curve.CurveLastIndex = 2 * n;
    for (int k = 1; k <= n; ++k) {
        curve.CurveH[n + k] = steel.H[k - 1];
        curve.CurveH[n - k] = -steel.H[k - 1];
        curve.CurveB[n + k] = steel.B[k - 1];
        curve.CurveB[n - k] = -steel.B[k - 1];
    }
    return curve;
}

CurveValues SteelCurveValues(const SteelCurve& steel)
{
    const MagnetizationCurve curve = SteelMagnetizationCurve(steel);
    // Passes on the point count and both full arrays of the mirrored store.
    return {curve.CurvePointCount, curve.CurveH, curve.CurveB};
}

}  // namespace magcirc
