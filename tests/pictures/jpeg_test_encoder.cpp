/*
 * Encodes a QImage into an in-memory JPEG with libjpeg at quality 100, with every component at
 * full resolution, as baseline, progressive or one-channel grey. The image is first converted to
 * 8-bit grey or RGB888 so its rows match libjpeg's sample layout. Scanlines are then fed one at a
 * time, and the output buffer is copied into a QByteArray.
 */
#include "jpeg_test_encoder.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace magcirc::test {

QByteArray EncodeJpeg(const QImage& source, JpegKind kind)
{
    const bool grey = kind == JpegKind::Greyscale;
    const QImage image = source.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Sampling factors of 1 on every component turn off chroma subsampling; this must follow
    // jpeg_set_defaults, which sets them.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each row is taken through constScanLine, so Qt's row padding is skipped: at width 37 the
        // 111 bytes of a 112-byte row are read.
        JSAMPROW row = const_cast<unsigned char*>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The size and buffer that jpeg_mem_dest filled in are final only after jpeg_finish_compress.
    QByteArray result(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return result;
}

}  // namespace magcirc::test
