// Writes the generated seed files of the fuzz corpora:
//   <corpus>/kns_record/default.kns   the built-in curve, n = 10, as a save writes it
//   <corpus>/kns_record/points20.kns  a 20-point curve that fills all 41 entries
//   <corpus>/kns_record/largest_double.kns  one point at the largest double
//   <corpus>/jpeg_decoder/gen_*.jpg   small JPEGs in the encodings libjpeg offers
// The embedded schematic pictures are copied next to them by the build
// target that runs this program (fuzz_seed_files); the outputs are committed.
#include <cmath>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/magnetization_curve.h"
#include "io/kns_record.h"

namespace {

using namespace magcirc;

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void WriteCurves(const std::string& dir) {
    // What the save writes after start-up: count 10, entries 0..20, zeros above.
    KnsRecord record;
    MagnetizationCurve curve;
    LoadDefaultCurve(curve);
    FillKnsRecord(record, curve);
    const KnsBytes defaultBytes = EncodeKnsRecord(record);
    WriteBytes(dir + "/default.kns", defaultBytes.data(), defaultBytes.size());

    // A plausible steel with 20 points: B saturating along a tanh.
    curve.CurvePointCount = 20;
    curve.CurveLastIndex = 40;
    for (int k = 0; k <= 20; ++k) {
        const double h = k * k * 25.0;
        const double b = std::round(1000.0 * 1.7 * std::tanh(h / 400.0)) / 1000.0;
        curve.CurveH[20 + k] = h;
        curve.CurveB[20 + k] = b;
        curve.CurveH[20 - k] = -h;
        curve.CurveB[20 - k] = -b;
    }
    FillKnsRecord(record, curve);
    const KnsBytes bytes20 = EncodeKnsRecord(record);
    WriteBytes(dir + "/points20.kns", bytes20.data(), bytes20.size());

    // One point at the largest double: finite, so the load takes it, but its
    // 15-digit text lies beyond the range and the rebuild reports an overflow.
    KnsRecord largest;
    largest.Count = 1;
    largest.H[0] = -std::numeric_limits<double>::max();
    largest.H[2] = std::numeric_limits<double>::max();
    largest.B[0] = -1.5;
    largest.B[2] = 1.5;
    const KnsBytes largestBytes = EncodeKnsRecord(largest);
    WriteBytes(dir + "/largest_double.kns", largestBytes.data(), largestBytes.size());
}

struct JpegKind {
    const char* name;
    int width;
    int height;
    J_COLOR_SPACE space;  // of the pixels handed to the encoder
    bool progressive;
    bool arithmetic;
    int restartRows;
    int lumaSampling;     // 2: 4:2:0, 1: 4:4:4
};

void WriteJpeg(const std::string& path, const JpegKind& kind) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    const int components = kind.space == JCS_GRAYSCALE ? 1 : (kind.space == JCS_CMYK ? 4 : 3);
    cinfo.image_width = static_cast<JDIMENSION>(kind.width);
    cinfo.image_height = static_cast<JDIMENSION>(kind.height);
    cinfo.input_components = components;
    cinfo.in_color_space = kind.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (kind.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = kind.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = kind.restartRows;
    if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = kind.lumaSampling;
        cinfo.comp_info[0].v_samp_factor = kind.lumaSampling;
    }
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<unsigned char> row(static_cast<std::size_t>(kind.width * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < kind.width; ++x) {
            for (int c = 0; c < components; ++c) {
                row[static_cast<std::size_t>(x * components + c)] =
                    static_cast<unsigned char>((x * 37 + y * 11 + c * 85) & 0xFF);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    WriteBytes(path, buffer, size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
}

void WriteJpegs(const std::string& dir) {
    const JpegKind kinds[] = {
        {"baseline_420", 33, 17, JCS_RGB, false, false, 0, 2},
        {"baseline_444", 16, 16, JCS_RGB, false, false, 0, 1},
        {"grey", 20, 9, JCS_GRAYSCALE, false, false, 0, 1},
        {"progressive", 40, 24, JCS_RGB, true, false, 0, 2},
        {"progressive_grey", 17, 31, JCS_GRAYSCALE, true, false, 0, 1},
        {"restarts", 64, 48, JCS_RGB, false, false, 1, 2},
        {"arithmetic", 24, 24, JCS_RGB, false, true, 0, 2},
        // Four components cannot become RGB: the decoder's refusal path.
        {"cmyk", 8, 8, JCS_CMYK, false, false, 0, 1},
        {"one_pixel", 1, 1, JCS_RGB, false, false, 0, 1},
    };
    for (const JpegKind& kind : kinds) WriteJpeg(dir + "/gen_" + kind.name + ".jpg", kind);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    WriteCurves(corpus + "/kns_record");
    WriteJpegs(corpus + "/jpeg_decoder");
    return 0;
}
