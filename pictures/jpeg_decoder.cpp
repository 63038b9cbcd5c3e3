// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/jpeg_decoder.h"

#include <climits>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>

// libjpeg reports errors through a callback that must not return. Throwing
// from it would unwind through C frames built without unwind tables, so it
// long-jumps instead, back into RunStep below. Everything between the setjmp
// and the callback is libjpeg's C code or a step function here whose locals
// are all trivially destructible; the exception is thrown only after the jump
// has landed, in ordinary C++ code that owns the decompressor.

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;  // first: libjpeg hands our callbacks a pointer to it
    std::jmp_buf landing;
    char message[JMSG_LENGTH_MAX];
};

}  // namespace

extern "C" {

static void TrapError(j_common_ptr cinfo)
{
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->landing, 1);
}

// Level -1 is a warning: premature end of data, bad Huffman code, extraneous
// bytes and the like. libjpeg would carry on and pad the picture with grey;
// we refuse it. Higher levels are trace messages, which we drop.
static void TrapWarning(j_common_ptr cinfo, int level)
{
    if (level < 0)
        TrapError(cinfo);
}

static void DropOutput(j_common_ptr) {}

}  // extern "C"

namespace magcirc {
namespace {

using Step = void (*)(j_decompress_ptr cinfo, void* context);

// The one place that sets the landing point. Returns false when libjpeg
// reported an error during the step; the reason is then in trap->message.
bool RunStep(ErrorTrap* trap, j_decompress_ptr cinfo, Step step, void* context)
{
    if (setjmp(trap->landing) != 0)
        return false;
    step(cinfo, context);
    return true;
}

struct Input {
    const unsigned char* data;
    unsigned long size;
};

void CreateAndReadHeader(j_decompress_ptr cinfo, void* context)
{
    const Input* input = static_cast<const Input*>(context);
    jpeg_create_decompress(cinfo);
    // Older libjpeg versions take a non-const buffer; none of them writes to it.
    jpeg_mem_src(cinfo, const_cast<unsigned char*>(input->data), input->size);
    jpeg_read_header(cinfo, TRUE);
}

void Start(j_decompress_ptr cinfo, void*)
{
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
}

struct Rows {
    unsigned char* first;
    long long bytesPerLine;
    bool stalled;
};

void ReadRowsAndFinish(j_decompress_ptr cinfo, void* context)
{
    Rows* rows = static_cast<Rows*>(context);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = rows->first + rows->bytesPerLine * cinfo->output_scanline;
        // The memory source never suspends; a zero here would loop forever.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            rows->stalled = true;
            return;
        }
    }
    jpeg_finish_decompress(cinfo);
}

// Frees everything libjpeg allocated, on every path out of DecodeJpeg. Safe
// on a zeroed struct and on one whose creation failed half-way.
class DecompressorGuard {
public:
    explicit DecompressorGuard(jpeg_decompress_struct* cinfo) : cinfo_(cinfo) {}
    ~DecompressorGuard() { jpeg_destroy_decompress(cinfo_); }
    DecompressorGuard(const DecompressorGuard&) = delete;
    DecompressorGuard& operator=(const DecompressorGuard&) = delete;

private:
    jpeg_decompress_struct* cinfo_;
};

[[noreturn]] void Fail(const std::string& reason)
{
    throw JpegDecodeError("JPEG picture cannot be decoded: " + reason);
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t size)
{
    if (size > ULONG_MAX)
        Fail("the data is too large");
    static const unsigned char kNothing = 0;
    Input input{data != nullptr ? data : &kNothing, static_cast<unsigned long>(size)};

    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = TrapError;
    trap.manager.emit_message = TrapWarning;
    trap.manager.output_message = DropOutput;
    DecompressorGuard guard(&cinfo);

    // An empty buffer is refused by libjpeg's memory source itself, with
    // its own message, like any other unreadable input.
    if (!RunStep(&trap, &cinfo, CreateAndReadHeader, &input))
        Fail(trap.message);
    if (cinfo.image_width > static_cast<JDIMENSION>(kMaxJpegSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(kMaxJpegSide))
        Fail("the picture claims " + std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height) +
             " pixels, more than " + std::to_string(kMaxJpegSide) + " on a side");

    if (!RunStep(&trap, &cinfo, Start, nullptr))
        Fail(trap.message);
    if (cinfo.output_components != 3)
        Fail("unexpected number of colour components after conversion to RGB");

    QImage image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB888);
    if (image.isNull())
        Fail("no memory for a picture of " + std::to_string(cinfo.output_width) + " x " +
             std::to_string(cinfo.output_height) + " pixels");

    Rows rows{image.bits(), image.bytesPerLine(), false};
    if (!RunStep(&trap, &cinfo, ReadRowsAndFinish, &rows))
        Fail(trap.message);
    if (rows.stalled)
        Fail("the data ended before the last row");
    return image;
}

QImage DecodeJpeg(const QByteArray& data)
{
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size()));
}

}  // namespace magcirc
