// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the schematic group box GroupBox6: where each one sits, how
// large its image is, and which of the twelve distinct images it shows. The
// boxes are positions within the group, (left, top, width, height); an image
// is drawn at its natural size from the top-left corner of its box and is
// clipped by the box (the coils of branches 2 and 3 are two pixels wider than
// their boxes). The table is in painting order: where boxes overlap, a later
// picture paints over an earlier one.
//
// The data is constexpr so that the drawing tool can derive its geometry from
// the same boxes the window uses.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <string>
#include <string_view>

namespace magcirc {

enum class SchematicImage {
    Core,          // the core with its two windows, mean lines, nodes and labels
    Coil1,         // the coil of branch 1 with "I1", "F1", "w1"
    Coil2,         // ... of branch 2
    Coil3,         // ... of branch 3
    PlainLeg,      // a piece of leg without an air gap
    GappedLeg,     // a piece of leg cut by an air gap
    FluxDown,      // blue flux arrow on a leg's mean line, pointing down
    FluxUp,        // ... pointing up
    CurrentRight,  // current arrow on a coil's upper lead, pointing right
    CurrentLeft,   // ... pointing left
    MmfUp,         // magnetomotive-force arrow beside "F", pointing up
    MmfDown,       // ... pointing down
};

inline constexpr int kSchematicImageCount = 12;

constexpr QSize SchematicImageSize(SchematicImage image)
{
    switch (image) {
    case SchematicImage::Core:
        return {361, 325};
    case SchematicImage::Coil1:
    case SchematicImage::Coil2:
    case SchematicImage::Coil3:
        return {131, 94};
    case SchematicImage::PlainLeg:
        return {51, 24};
    case SchematicImage::GappedLeg:
        return {48, 28};
    case SchematicImage::FluxDown:
        return {15, 69};
    case SchematicImage::FluxUp:
        return {15, 68};
    case SchematicImage::CurrentRight:
        return {45, 11};
    case SchematicImage::CurrentLeft:
        return {46, 11};
    case SchematicImage::MmfUp:
    case SchematicImage::MmfDown:
        return {11, 46};
    }
    return {};
}

struct SchematicPicture {
    std::string_view objectName;  // "Image1", "Image3" ... "Image29"
    QRect box;                    // within GroupBox6
    SchematicImage image;
    int branch;  // 1, 2, 3 from left to right; 0 for the core

    constexpr QSize naturalSize() const { return SchematicImageSize(image); }
};

// GroupBox6: no caption, white background, at (416, 0) on the main window.
inline constexpr QRect kSchematicGroupBox{416, 0, 433, 345};

// The formula picture Image2 sits on the main window itself, not in the group.
inline constexpr QRect kFormulaBox{10, 212, 425, 33};

inline constexpr std::array<SchematicPicture, 28> kSchematicPictures{{
    {"Image1", {56, 8, 369, 329}, SchematicImage::Core, 0},
    {"Image3", {11, 127, 141, 98}, SchematicImage::Coil1, 1},
    {"Image4", {56, 94, 57, 36}, SchematicImage::PlainLeg, 1},
    {"Image5", {57, 93, 56, 38}, SchematicImage::GappedLeg, 1},
    {"Image6", {198, 94, 57, 33}, SchematicImage::PlainLeg, 2},
    {"Image7", {200, 93, 57, 38}, SchematicImage::GappedLeg, 2},
    {"Image8", {339, 94, 57, 28}, SchematicImage::PlainLeg, 3},
    {"Image9", {342, 93, 57, 33}, SchematicImage::GappedLeg, 3},
    {"Image10", {294, 127, 129, 98}, SchematicImage::Coil3, 3},
    {"Image11", {152, 127, 129, 98}, SchematicImage::Coil2, 2},
    {"Image12", {74, 214, 17, 75}, SchematicImage::FluxDown, 1},
    {"Image13", {74, 214, 17, 75}, SchematicImage::FluxUp, 1},
    {"Image14", {216, 214, 17, 75}, SchematicImage::FluxDown, 2},
    {"Image15", {216, 214, 17, 75}, SchematicImage::FluxUp, 2},
    {"Image16", {358, 214, 17, 75}, SchematicImage::FluxDown, 3},
    {"Image17", {358, 214, 17, 75}, SchematicImage::FluxUp, 3},
    {"Image18", {8, 143, 46, 12}, SchematicImage::CurrentRight, 1},
    {"Image19", {8, 143, 46, 12}, SchematicImage::CurrentLeft, 1},
    {"Image20", {8, 164, 12, 46}, SchematicImage::MmfUp, 1},
    {"Image21", {8, 164, 12, 46}, SchematicImage::MmfDown, 1},
    {"Image22", {150, 143, 46, 12}, SchematicImage::CurrentRight, 2},
    {"Image23", {150, 143, 46, 12}, SchematicImage::CurrentLeft, 2},
    {"Image24", {152, 164, 12, 46}, SchematicImage::MmfUp, 2},
    {"Image25", {152, 164, 12, 46}, SchematicImage::MmfDown, 2},
    {"Image26", {292, 143, 46, 12}, SchematicImage::CurrentRight, 3},
    {"Image27", {292, 143, 46, 12}, SchematicImage::CurrentLeft, 3},
    {"Image28", {292, 164, 12, 46}, SchematicImage::MmfUp, 3},
    {"Image29", {292, 164, 12, 46}, SchematicImage::MmfDown, 3},
}};

// The entry named objectName, or nullptr when there is none.
constexpr const SchematicPicture* FindSchematicPicture(std::string_view objectName)
{
    for (const SchematicPicture& picture : kSchematicPictures)
        if (picture.objectName == objectName)
            return &picture;
    return nullptr;
}

// The file name of an image under resources/ (and in the embedded resources).
constexpr std::string_view SchematicImageFileName(SchematicImage image)
{
    switch (image) {
    case SchematicImage::Core:
        return "core.jpg";
    case SchematicImage::Coil1:
        return "coil1.jpg";
    case SchematicImage::Coil2:
        return "coil2.jpg";
    case SchematicImage::Coil3:
        return "coil3.jpg";
    case SchematicImage::PlainLeg:
        return "leg_plain.jpg";
    case SchematicImage::GappedLeg:
        return "leg_gap.jpg";
    case SchematicImage::FluxDown:
        return "flux_down.jpg";
    case SchematicImage::FluxUp:
        return "flux_up.jpg";
    case SchematicImage::CurrentRight:
        return "current_right.jpg";
    case SchematicImage::CurrentLeft:
        return "current_left.jpg";
    case SchematicImage::MmfUp:
        return "mmf_up.jpg";
    case SchematicImage::MmfDown:
        return "mmf_down.jpg";
    }
    return {};
}

// Every image is drawn twice: at its natural size, and at twice as many
// pixels each way for screens of twice the density ("core@2x.jpg"), which
// show it at the same layout size.
inline constexpr std::array<int, 2> kSchematicScales{1, 2};

// The file name of an image at a scale: the name above, or "<stem>@2x.jpg".
inline std::string SchematicImageFileName(SchematicImage image, int scale)
{
    const std::string_view name = SchematicImageFileName(image);
    if (scale == 1)
        return std::string(name);
    const std::string_view stem = name.substr(0, name.rfind('.'));
    return std::string(stem) + "@" + std::to_string(scale) + "x.jpg";
}

// The embedded JPEG of an image, as a Qt resource path (":/schematic/core.jpg").
QString SchematicImageResource(SchematicImage image, int scale = 1);

// The decoded image (Format_RGB888, natural size times the scale, device
// pixel ratio the scale). Each JPEG is decoded on first use and kept for the
// rest of the run, so the 28 pictures share the twelve decoded images; the
// double-density ones are decoded only when a screen asks for them. Throws
// JpegDecodeError should an embedded file be damaged. Call from the GUI
// thread only.
QImage SchematicImagePicture(SchematicImage image, int scale = 1);

}  // namespace magcirc
