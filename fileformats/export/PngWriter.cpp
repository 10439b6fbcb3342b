/*
 * Encodes rows of pixels as a PNG with 8 bits per channel through libpng. The overloads funnel
 * into one WritePngRows, which checks the input, allocates the line buffer and opens the file;
 * RunPng then drives libpng. Buffer and file belong to the caller of RunPng because a libpng error
 * leaves that function by a long jump, which runs no destructors. A false result from RunPng makes
 * the caller discard the file.
 */
#include "fileformats/export/PngWriter.h"

#include <csetjmp>
#include <memory>
#include <new>

#include <png.h>

#include "foundation/FileSeek.h"
#include "image/Units.h"

namespace reru {
namespace {

// libpng requires that an error handler does not return; this one jumps to the setjmp in RunPng
// and drops the message.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, so a warning is dropped and writing goes on.
void OnWarning(png_structp, png_const_charp) {}

// What RunPng needs for one file. The row source and the file are borrowed and must outlive the
// run; the line buffer is owned and holds width times channels bytes.
struct TPngJob {
    CRowSource* rows = nullptr;
    std::FILE* file = nullptr;
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    double dpi = 0;    // 0: no resolution chunk
    TProgressFunc progress = nullptr;
    std::unique_ptr<uint8_t[]> line;
};

// Turns one source row into PNG samples; out needs room for width times job.channels bytes.
void ConvertRow(const TPngJob& job, const void* row, int width, uint8_t* out)
{
    switch (job.rows->Bits()) {
    case 8: {
        const auto* in = static_cast<const uint8_t*>(row);
        for (int x = 0; x < width; ++x)
            out[x] = uint8_t(255 - in[x]);
        break;
    }
    case 1: {
        const auto* in = static_cast<const uint8_t*>(row);
        // Each bit widens to a byte, lowest bit leftmost: 0x05 gives 0, 255, 0, then five times
        // 255.
        for (int x = 0; x < width; ++x)
            out[x] = (in[x >> 3] >> (x & 7)) & 1 ? 0 : 255;
        break;
    }
    // Only 32-bit rows arrive here, as WritePngRows refuses other depths. With 3 channels the
    // alpha is dropped without blending: 0x80FF0000 is written as FF 00 00.
    default: {
        const auto* in = static_cast<const uint32_t*>(row);
        for (int x = 0; x < width; ++x, out += job.channels) {
            const uint32_t c = in[x];
            out[0] = uint8_t(c >> 16);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c);
            if (job.channels == 4)
                out[3] = uint8_t(c >> 24);
        }
        break;
    }
    }
}

// Everything libpng does happens here, so that its errors jump back to this one frame.
bool RunPng(TPngJob& job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when set up and nonzero when OnError jumps back. png and info are not modified
    // after this point, so their values are still defined for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = job.rows->Width();
    const int height = job.rows->Height();
    png_init_io(png, job.file);
    const int colourType = job.channels == 1 ? PNG_COLOR_TYPE_GRAY
                           : job.channels == 3 ? PNG_COLOR_TYPE_RGB
                                               : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng writes only the entries that suit the colour type, so grey and RGB can both be filled
    // in.
    png_color_8 significant{};
    significant.gray = 8;
    significant.red = significant.green = significant.blue = 8;
    significant.alpha = job.channels == 4 ? 8 : 0;
    png_set_sBIT(png, info, &significant);
    // Beyond ten million dots per inch (no document the program makes) the count would not fit
    // the chunk's 31 bits; such a file carries no resolution.
    if (job.dpi > 0 && job.dpi <= 10'000'000) {
        // 300 dpi comes to about 11811 pixels per metre.
        const auto ppm = png_uint_32(DpiToPelsPerMeter(job.dpi));
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    }
    // Writes the header chunks, so size, significant bits and resolution must be set before this
    // call.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const void* row = job.rows->Row(y);
        // A missing row is no libpng error and causes no jump, so the structs are released here by
        // hand.
        if (!row) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        ConvertRow(job, row, width, job.line.get());
        png_write_row(png, job.line.get());
        ProgressStep(job.progress, y, height);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// A dpi of 0 leaves the resolution chunk out.
bool WritePngRows(const std::wstring& path, CRowSource& rows, bool withAlpha, TProgressFunc progress)
{
    return WritePngRows(path, rows, withAlpha, 0, progress);
}

bool WritePngRows(const std::wstring& path, CRowSource& rows, bool withAlpha, double dpi, TProgressFunc progress)
{
    const int width = rows.Width();
    const int height = rows.Height();
    const int bits = rows.Bits();
    // Other depths must stop here, since ConvertRow would read their rows as 32-bit pixels.
    if (width < 1 || height < 1 || (bits != 32 && bits != 8 && bits != 1))
        return false;
    TPngJob job;
    job.rows = &rows;
    // withAlpha matters only for 32-bit sources; ink always becomes one grey channel.
    job.channels = bits != 32 ? 1 : withAlpha ? 4 : 3;
    job.progress = progress;
    job.dpi = dpi;
    job.line.reset(new (std::nothrow) uint8_t[size_t(width) * size_t(job.channels)]);
    if (!job.line)
        return false;
    CFileSeek file;
    if (!file.OpenWrite(path))
        return false;
    // libpng writes through this pointer but does not close it; file stays the owner.
    job.file = file.GetFilePointer();
    if (!RunPng(job)) {
        file.Discard();
        return false;
    }
    // Closing can still fail, so its result decides whether the picture counts as written.
    return file.Close();
}

bool WritePngLayer(const std::wstring& path, const CImageTile8& image, TProgressFunc progress)
{
    return WritePngLayer(path, image, 0, progress);
}

bool WritePngLayer(const std::wstring& path, const CImageTile8& image, double dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WritePngRows(path, rows, false, dpi, progress);
}

bool WritePngLayer(const std::wstring& path, const CImageTile1& image, TProgressFunc progress)
{
    return WritePngLayer(path, image, 0, progress);
}

bool WritePngLayer(const std::wstring& path, const CImageTile1& image, double dpi, TProgressFunc progress)
{
    CTileRows rows(image);
    return WritePngRows(path, rows, false, dpi, progress);
}

bool WritePngLayer(const std::wstring& path, const CImageTile32& image, bool withAlpha, TProgressFunc progress)
{
    return WritePngLayer(path, image, withAlpha, 0, progress);
}

bool WritePngLayer(const std::wstring& path, const CImageTile32& image, bool withAlpha, double dpi,
                   TProgressFunc progress)
{
    CTileRows rows(image);
    return WritePngRows(path, rows, withAlpha, dpi, progress);
}

bool WritePngImage(const std::wstring& path, const CImage32& image, TProgressFunc progress)
{
    return WritePngImage(path, image, false, progress);
}

bool WritePngImage(const std::wstring& path, const CImage32& image, bool withAlpha, TProgressFunc progress)
{
    // Goes through the overload without a dpi, so these files carry no resolution.
    CImageRows rows(image);
    return WritePngRows(path, rows, withAlpha, progress);
}

} // namespace reru
