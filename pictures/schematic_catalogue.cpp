// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/schematic_catalogue.h"

#include "pictures/jpeg_decoder.h"

#include <QFile>

#include <algorithm>
#include <optional>

// The resources live in a static library; naming the initializer here makes
// the linker keep them, and registers them before the first lookup.
static void RegisterSchematicResources()
{
    // The lambda runs only on the first call, and C++ makes that static initialization happen
    // once; later calls only read the flag.
    static const bool registered = [] {
        Q_INIT_RESOURCE(schematic);
        return true;
    }();
    (void)registered;
}

namespace magcirc {
namespace {

// Reads the embedded JPEG, decodes it and sets its device pixel ratio to the scale. A file that
// cannot be opened and a file that will not decode both end in JpegDecodeError; the decoder's
// message is rethrown with the resource path in front so that it names the file.
QImage Load(SchematicImage image, int scale)
{
    RegisterSchematicResources();
    const QString path = SchematicImageResource(image, scale);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JpegDecodeError("the embedded picture " + path.toStdString() + " is missing");
    const QByteArray data = file.readAll();
    try {
        QImage decoded = DecodeJpeg(data);
        // At scale 2 the core's image of 722 x 650 pixels then reports a layout size of 361 x 325,
        // the same as at scale 1.
        decoded.setDevicePixelRatio(scale);
        return decoded;
    } catch (const JpegDecodeError& error) {
        throw JpegDecodeError(path.toStdString() + ": " + error.what());
    }
}

}  // namespace

QString SchematicImageResource(SchematicImage image, int scale)
{
    return QStringLiteral(":/schematic/") + QString::fromStdString(SchematicImageFileName(image, scale));
}

QImage SchematicImagePicture(SchematicImage image, int scale)
{
    // One slot per scale and image, 2 x 12, left empty until first use. A slot is filled only when
    // Load returns, so after a throw the next call tries the file again.
    static std::optional<QImage> decoded[kSchematicScales.size()][kSchematicImageCount];
    // The scale's position in kSchematicScales picks the row, so scale 2 uses row 1. Any other
    // scale throws before the array is indexed.
    const auto level = std::find(kSchematicScales.begin(), kSchematicScales.end(), scale);
    if (level == kSchematicScales.end())
        throw JpegDecodeError("no schematic pictures are drawn at scale " + std::to_string(scale));
    std::optional<QImage>& slot = decoded[level - kSchematicScales.begin()][static_cast<int>(image)];
    if (!slot)
        slot = Load(image, scale);
    return *slot;
}

}  // namespace magcirc
