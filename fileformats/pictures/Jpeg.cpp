#include "fileformats/pictures/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "fileformats/pictures/MemoryMessage.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "image/Image32.h"

namespace reru {
namespace {

// libjpeg keeps whole-image coefficient buffers for progressive files; a damaged header must not
// turn into allocations of many gigabytes, so its memory is capped.
constexpr long kJpegMaxMemory = 1L << 30;
// libjpeg's own limit on a side.
constexpr int kJpegMaxSide = 65500;

// Errors jump back to the call that set `jump`; warnings are recorded, not printed.
struct TJpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated;
};

void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    // A file cut short decodes "successfully" with grey rows where the data ended.
    if (level < 0 && err->pub.msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

void OnOutput(j_common_ptr) {}

jpeg_error_mgr* InstallErrors(TJpegError& err)
{
    jpeg_error_mgr* mgr = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
    err.truncated = false;
    return mgr;
}

struct TDecodeJob {
    CImage32* image = nullptr;
    std::FILE* file = nullptr;
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    // Set when the image could not take the picture's size.
    bool noMemory = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> row;
};

void CmykToBgra(const uint8_t* cmyk, uint32_t* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        // Files written with the Adobe marker store 255 for no ink.
        const unsigned c = inverted ? cmyk[0] : 255 - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255 - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255 - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255 - cmyk[3];
        const uint32_t r = c * k / 255, g = m * k / 255, b = y * k / 255;
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

bool RunDecode(TDecodeJob& job)
{
    jpeg_decompress_struct cinfo;
    TJpegError err;
    cinfo.err = InstallErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMaxMemory;
    if (job.file)
        jpeg_stdio_src(&cinfo, job.file);
    else
        jpeg_mem_src(&cinfo, job.data, job.size);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    job.width = int(cinfo.output_width);
    job.height = int(cinfo.output_height);
    if (job.width < 1 || job.height < 1 || job.width > kJpegMaxSide || job.height > kJpegMaxSide ||
        !job.image->Resize(job.width, job.height)) {
        job.noMemory = job.width >= 1 && job.height >= 1;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cmyk)
        job.row.resize(size_t(job.width) * 4);
    // A file cut short stops here rather than filling the rest with grey.
    while (cinfo.output_scanline < cinfo.output_height && !err.truncated) {
        const int y = int(cinfo.output_scanline);
        uint32_t* out = job.image->PixelAtUnchecked(0, y);
        JSAMPROW rows[1] = {cmyk ? job.row.data() : reinterpret_cast<JSAMPROW>(out)};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        if (cmyk)
            CmykToBgra(job.row.data(), out, job.width, cinfo.saw_Adobe_marker);
    }
    const bool whole = cinfo.output_scanline == cinfo.output_height && !err.truncated;
    if (whole)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return whole;
}

struct TEncodeJob {
    const CImage32* image = nullptr;
    int quality = 0;
    int dpi = 0;
    std::FILE* file = nullptr;
    // Memory destination: the block libjpeg grows with malloc, and its length.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
};

bool RunEncode(TEncodeJob& job)
{
    jpeg_compress_struct cinfo;
    TJpegError err;
    cinfo.err = InstallErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    if (job.file)
        jpeg_stdio_dest(&cinfo, job.file);
    else
        jpeg_mem_dest(&cinfo, &job.buffer, &job.length);
    const CImage32& image = *job.image;
    cinfo.image_width = JDIMENSION(image.Width());
    cinfo.image_height = JDIMENSION(image.Height());
    // The fourth byte of each pixel is skipped: alpha is not composited.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(job.quality, 0, 100), TRUE);
    // The resolution goes into the JFIF header in dots per inch, so that the picture keeps its
    // printed size; without one the header keeps the library's aspect ratio 1:1.
    if (job.dpi > 0) {
        cinfo.write_JFIF_header = TRUE;
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(std::min(job.dpi, 65535));
    }
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = image.PixelAtUnchecked(0, int(cinfo.next_scanline));
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(src))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool DecodeAndReport(TDecodeJob& job, bool showMemoryMessage)
{
    const bool ok = RunDecode(job);
    if (!ok && job.noMemory && showMemoryMessage)
        ShowMemoryMessage(job.width, job.height);
    return ok;
}

} // namespace

bool LoadJpeg(CImage32& image, const std::wstring& path)
{
    if (!FileExists(path) || FolderExists(path))
        return false;
    std::FILE* file = OpenCFile(path, L"rb");
    if (!file)
        return false;
    TDecodeJob job;
    job.image = &image;
    job.file = file;
    const bool ok = DecodeAndReport(job, true);
    std::fclose(file);
    return ok;
}

bool DecodeJpeg(CImage32& image, const void* data, size_t size)
{
    if (!data || size == 0 || size > size_t(~0UL))
        return false;
    TDecodeJob job;
    job.image = &image;
    job.data = static_cast<const unsigned char*>(data);
    job.size = static_cast<unsigned long>(size);
    return DecodeAndReport(job, false);
}

bool SaveJpeg(const CImage32* image, const std::wstring& path, int quality, int dpi)
{
    if (!image)
        return false;
    CFileSeek file;
    if (!file.OpenWrite(path))
        return false;
    TEncodeJob job;
    job.image = image;
    job.quality = quality;
    job.dpi = dpi;
    job.file = file.GetFilePointer();
    if (!RunEncode(job)) {
        file.Discard();
        return false;
    }
    return file.Close();
}

bool EncodeJpeg(const CImage32* image, int quality, uint8_t*& data, size_t& size)
{
    data = nullptr;
    size = 0;
    if (!image)
        return false;
    TEncodeJob job;
    job.image = image;
    job.quality = quality;
    const bool ok = RunEncode(job);
    if (!ok || !job.buffer || job.length == 0) {
        std::free(job.buffer);
        return false;
    }
    data = job.buffer;
    size = job.length;
    return true;
}

} // namespace reru
