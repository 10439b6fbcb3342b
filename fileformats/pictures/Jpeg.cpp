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
#include "fileformats/pictures/RowTarget.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "image/Image32.h"
#include "image/ImageBase.h"
#include "image/ImageTile.h"

namespace reru {
namespace {

// libjpeg keeps whole-image coefficient buffers for progressive and multi-scan files. They are
// held to what a large page needs (a 600 dpi B4 page in full-resolution colour takes about
// 160 MB), so a damaged header cannot turn into allocations of gigabytes; libjpeg has no
// backing store here, so a file needing more is refused.
constexpr long kJpegMaxMemory = 240L << 20;
// libjpeg's own limit on a side.
constexpr int kJpegMaxSide = 65500;
// Writers use about 10 scans, careful optimisers some 20; more is a damaged or hostile file
// making libjpeg run over the whole picture once a scan.
constexpr int kJpegMaxScans = 64;
// Warnings about corrupt data past this count fail the read.
constexpr int kJpegMaxWarnings = 4;

// Errors jump back to the call that set `jump`; warnings are counted, not printed.
struct TJpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    // Data that ran out or was corrupt: the rest of the picture would be made up.
    bool damaged;
    int warnings;
};

void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    if (level >= 0)
        return;
    // A file cut short, or a scan whose data ends early, "decodes" with grey where the data
    // ended: the read fails as soon as the first such place is reached instead of running on
    // through the rest of a picture that is not there.
    const int code = err->pub.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        err->damaged = true;
    if (++err->warnings > kJpegMaxWarnings)
        err->damaged = true;
    if (err->damaged && cinfo->is_decompressor)
        longjmp(err->jump, 1);
}

void OnOutput(j_common_ptr) {}

jpeg_error_mgr* InstallErrors(TJpegError& err)
{
    jpeg_error_mgr* mgr = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
    err.damaged = false;
    err.warnings = 0;
    return mgr;
}

// Called by libjpeg between rows of MCUs, also while start_decompress reads every scan of a
// progressive file: stops a file that keeps adding scans.
void OnProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kJpegMaxScans)
        longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1);
}

// Whether `bytes` of file can hold the picture the header describes. Every 8 x 8 block of every
// component costs at least one bit in a progressive file (its first DC scan) and two in a
// sequential one (DC and end-of-block codes); arithmetic coding can go far below a bit, so it is
// allowed 1024 blocks a bit. A header claiming more describes a picture that is not in the file.
bool FileCanHold(const jpeg_decompress_struct& cinfo, uint64_t bytes)
{
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const uint64_t w = (uint64_t(cinfo.image_width) * comp.h_samp_factor + 8 * cinfo.max_h_samp_factor - 1) /
                           (8 * uint64_t(cinfo.max_h_samp_factor));
        const uint64_t h = (uint64_t(cinfo.image_height) * comp.v_samp_factor + 8 * cinfo.max_v_samp_factor - 1) /
                           (8 * uint64_t(cinfo.max_v_samp_factor));
        blocks += w * h;
    }
    const uint64_t bits = bytes * 8;
    if (cinfo.arith_code)
        return blocks <= bits * 1024;
    if (cinfo.progressive_mode)
        return blocks <= bits;
    return blocks <= bits / 2;
}

struct TDecodeSource {
    std::FILE* file = nullptr;
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    TProgressFunc progress = nullptr;
    // Set when the picture is larger than an image may be.
    bool noMemory = false;
    // Set when the progress function answered false: the user cancelled.
    bool cancelled = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cmykRow;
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

// Rows go straight into the target as they are decoded, so no second copy of the picture is
// held beside the image it builds. Everything that changes after the jump point and outlives a
// jump (the target, the CMYK row) belongs to the caller, so that a jump leaves nothing in
// registers and skips no destructor.
template <class TImage>
bool RunDecode(TDecodeSource& job, CRowTarget<TImage>& target)
{
    jpeg_decompress_struct cinfo;
    TJpegError err;
    jpeg_progress_mgr monitor{};
    monitor.progress_monitor = OnProgress;
    cinfo.err = InstallErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMaxMemory;
    cinfo.progress = &monitor;
    if (job.file)
        jpeg_stdio_src(&cinfo, job.file);
    else
        jpeg_mem_src(&cinfo, job.data, job.size);
    jpeg_read_header(&cinfo, TRUE);
    job.width = int(cinfo.image_width);
    job.height = int(cinfo.image_height);
    if (job.width < 1 || job.height < 1 || job.width > kJpegMaxSide || job.height > kJpegMaxSide) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const uint64_t bytes = ImageByteCount(job.width, job.height, 32);
    if (bytes == 0 || bytes > ImageAllocLimit()) {
        job.noMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!FileCanHold(cinfo, job.size)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    if (width != job.width || height != job.height || !target.Begin(width, height)) {
        job.noMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cmyk)
        job.cmykRow.resize(size_t(width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        auto* out = reinterpret_cast<uint32_t*>(target.Row());
        JSAMPROW rows[1] = {cmyk ? job.cmykRow.data() : reinterpret_cast<JSAMPROW>(out)};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        if (cmyk)
            CmykToBgra(job.cmykRow.data(), out, width, cinfo.saw_Adobe_marker);
        target.Store(y);
        if (!ProgressStep(job.progress, y, height)) {
            job.cancelled = true;
            break;
        }
    }
    const bool whole = cinfo.output_scanline == cinfo.output_height && !err.damaged && !job.cancelled;
    if (whole)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return whole && !err.damaged;
}

struct TEncodeJob {
    const CImage32* image = nullptr;
    int quality = 0;
    int dpi = 0;
    std::FILE* file = nullptr;
    // Memory destination: the block libjpeg grows with malloc, and its length.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    TProgressFunc progress = nullptr;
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
        ProgressStep(job.progress, int(cinfo.next_scanline), int(cinfo.image_height));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

template <class TImage>
bool DecodeAndReport(TDecodeSource& job, TImage& image, bool showMemoryMessage)
{
    CRowTarget<TImage> target(image);
    const bool ok = RunDecode(job, target);
    if (job.cancelled)
        target.Abandon();
    if (!ok && job.noMemory && showMemoryMessage)
        ShowMemoryMessage(job.width, job.height);
    return ok;
}

template <class TImage>
bool LoadJpegFile(TImage& image, const std::wstring& path, TProgressFunc progress)
{
    if (!FileExists(path) || FolderExists(path))
        return false;
    std::FILE* file = OpenCFile(path, L"rb");
    if (!file)
        return false;
    TDecodeSource job;
    job.file = file;
    job.progress = progress;
    bool ok = false;
    if (::fseeko(file, 0, SEEK_END) == 0) {
        const off_t size = ::ftello(file);
        if (size > 0 && ::fseeko(file, 0, SEEK_SET) == 0) {
            job.size = static_cast<unsigned long>(size);
            ok = DecodeAndReport(job, image, true);
        }
    }
    std::fclose(file);
    return ok;
}

} // namespace

bool LoadJpeg(CImage32& image, const std::wstring& path)
{
    return LoadJpegFile(image, path, nullptr);
}

bool LoadJpeg(CImageTile32& image, const std::wstring& path, TProgressFunc progress)
{
    return LoadJpegFile(image, path, progress);
}

bool DecodeJpeg(CImage32& image, const void* data, size_t size)
{
    if (!data || size == 0 || size > size_t(~0UL))
        return false;
    TDecodeSource job;
    job.data = static_cast<const unsigned char*>(data);
    job.size = static_cast<unsigned long>(size);
    return DecodeAndReport(job, image, false);
}

bool SaveJpeg(const CImage32* image, const std::wstring& path, int quality, int dpi, TProgressFunc progress)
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
    job.progress = progress;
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
