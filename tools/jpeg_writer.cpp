// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/jpeg_writer.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
#include <cstdlib>

#include <jpeglib.h>

namespace magcirc {

// Runs one libjpeg compression into memory. The settings are made after jpeg_set_defaults, the
// rows are fed top row first at a stride of bytesPerLine, and the buffer libjpeg filled is copied
// into the result and then freed.
QByteArray EncodeJpeg(const JpegPixels& pixels, const JpegOptions& options)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // libjpeg's own error handler ends the process with its message: these
    // are build-time programs and tests, for which that is the right answer.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself; size holds the file's length once
    // jpeg_finish_compress has run.
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    // The enum's value is the component count, so Rgb gives 3 and Grey gives 1.
    cinfo.input_components = static_cast<int>(pixels.colours);
    switch (pixels.colours) {
    case JpegColours::Grey:
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColours::Rgb:
        cinfo.in_color_space = JCS_RGB;
        break;
    case JpegColours::Cmyk:
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    // jpeg_set_defaults reads in_color_space, so it must follow the switch. It also resets every
    // setting below, which is why they come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = options.restartRows;
    // With subsampling off, every component's sampling factors are set to 1, so all components are
    // kept at full resolution.
    if (!options.subsampleChroma)
        for (int c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    cinfo.optimize_coding = options.optimizeHuffman ? TRUE : FALSE;
    // A value of 0 leaves the library's default density in the header.
    if (options.dotsPerInch != 0) {
        cinfo.density_unit = 1;  // dots per inch
        cinfo.X_density = static_cast<UINT16>(options.dotsPerInch);
        cinfo.Y_density = static_cast<UINT16>(options.dotsPerInch);
    }

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Row n starts n × bytesPerLine bytes into data. For example, with bytesPerLine 3000, row
        // 2 starts at byte 6000. The cast only fits libjpeg's non-const row type.
        JSAMPROW row = const_cast<unsigned char*>(pixels.data + pixels.bytesPerLine * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied before the free below, which releases the buffer libjpeg allocated.
    QByteArray file(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return file;
}

QByteArray EncodeJpeg(const QImage& image, const JpegOptions& options, JpegColours colours)
{
    const bool grey = colours == JpegColours::Grey;
    // Converting packs the pixels as the other overload expects: one byte per pixel for grey,
    // three for RGB.
    const QImage packed = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    return EncodeJpeg({packed.width(), packed.height(), grey ? JpegColours::Grey : JpegColours::Rgb, packed.constBits(),
                       packed.bytesPerLine()},
                      options);
}

}  // namespace magcirc
