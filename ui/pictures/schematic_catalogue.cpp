/*
 * Turns a schematic picture's enum value into a resource path, reads the embedded JPEG, decodes it
 * once and caches the result per value. Load registers the resources before opening the file, and
 * both a missing file and a failed decode come back as JpegDecodeError.
 */
#include "ui/pictures/schematic_catalogue.h"

#include "ui/pictures/jpeg_decoder.h"

#include <QFile>

#include <optional>

// The resources live in a static library; naming the initializer here makes
// the linker keep them, and registers them before the first lookup.
static void RegisterSchematicResources()
{
    // The static local runs the lambda on the first call only; later calls do nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(schematic);
        return true;
    }();
    (void)registered;
}

namespace magcirc {
namespace {

QImage Load(SchematicImage image)
{
    RegisterSchematicResources();
    const QString path = SchematicImageResource(image);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JpegDecodeError("the embedded picture " + path.toStdString() + " is missing");
    const QByteArray data = file.readAll();
    try {
        return DecodeJpeg(data);
    } catch (const JpegDecodeError& error) {
        // The decoder's reason is prefixed with the path, so the message names the failing
        // picture.
        throw JpegDecodeError(path.toStdString() + ": " + error.what());
    }
}

}  // namespace

QString SchematicImageResource(SchematicImage image)
{
    const std::string_view name = SchematicImageFileName(image);
    return QStringLiteral(":/schematic/") + QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

QImage SchematicImagePicture(SchematicImage image)
{
    // One slot per image, indexed by its enum value, which must stay below kSchematicImageCount; a
    // load that throws leaves its slot empty, so the next call tries again.
    static std::optional<QImage> decoded[kSchematicImageCount];
    std::optional<QImage>& slot = decoded[static_cast<int>(image)];
    if (!slot)
        slot = Load(image);
    return *slot;
}

}  // namespace magcirc
