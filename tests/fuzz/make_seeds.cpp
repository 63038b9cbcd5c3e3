// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the generated seed files of the fuzz corpora:
//   <corpus>/kns_record/default.kns   the built-in curve, n = 10, as a save writes it
//   <corpus>/kns_record/points20.kns  a 20-point curve that fills all 41 entries
//   <corpus>/kns_record/largest_double.kns  one point at the largest double
//   <corpus>/jpeg_decoder/gen_*.jpg   small JPEGs in the encodings libjpeg offers
// The embedded schematic pictures are copied next to them by the build
// target that runs this program (fuzz_seed_files); the outputs are committed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/magnetization_curve.h"
#include "io/kns_record.h"
#include "tools/jpeg_writer.h"

namespace {

using namespace magcirc;

void WriteBytes(const std::string& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void WriteCurves(const std::string& dir)
{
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
    JpegColours colours;  // of the pixels handed to the encoder
    JpegOptions options;
};

void WriteJpeg(const std::string& path, const JpegKind& kind)
{
    const int components = static_cast<int>(kind.colours);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kind.width * kind.height * components));
    for (int y = 0; y < kind.height; ++y)
        for (int x = 0; x < kind.width; ++x)
            for (int c = 0; c < components; ++c)
                pixels[static_cast<std::size_t>((y * kind.width + x) * components + c)] =
                    static_cast<unsigned char>((x * 37 + y * 11 + c * 85) & 0xFF);
    const QByteArray file =
        EncodeJpeg({kind.width, kind.height, kind.colours, pixels.data(), kind.width * components}, kind.options);
    WriteBytes(path, file.constData(), static_cast<std::size_t>(file.size()));
}

void WriteJpegs(const std::string& dir)
{
    // Quality 75; 4:2:0 unless said otherwise.
    const JpegOptions baseline;
    JpegOptions full = baseline;
    full.subsampleChroma = false;
    JpegOptions progressive = baseline;
    progressive.progressive = true;
    JpegOptions restarts = baseline;
    restarts.restartRows = 1;
    JpegOptions arithmetic = baseline;
    arithmetic.arithmetic = true;
    const JpegKind kinds[] = {
        {"baseline_420", 33, 17, JpegColours::Rgb, baseline},
        {"baseline_444", 16, 16, JpegColours::Rgb, full},
        {"grey", 20, 9, JpegColours::Grey, baseline},
        {"progressive", 40, 24, JpegColours::Rgb, progressive},
        {"progressive_grey", 17, 31, JpegColours::Grey, progressive},
        {"restarts", 64, 48, JpegColours::Rgb, restarts},
        {"arithmetic", 24, 24, JpegColours::Rgb, arithmetic},
        // Four components cannot become RGB: the decoder's refusal path.
        {"cmyk", 8, 8, JpegColours::Cmyk, baseline},
        {"one_pixel", 1, 1, JpegColours::Rgb, full},
    };
    for (const JpegKind& kind : kinds)
        WriteJpeg(dir + "/gen_" + kind.name + ".jpg", kind);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    WriteCurves(corpus + "/kns_record");
    WriteJpegs(corpus + "/jpeg_decoder");
    return 0;
}
