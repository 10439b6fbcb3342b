#include "fileformats/pictures/PngDecoder.h"

#include <csetjmp>
#include <new>

#include <png.h>

#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "image/ImageBase.h"

namespace reru {
namespace {

// libpng's errors leave through the jump buffer set by the call that is running; its warnings
// (damaged ancillary chunks and the like) are not printed.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

} // namespace

CPngDecoder::~CPngDecoder()
{
    Release();
}

void CPngDecoder::Release()
{
    if (png_) {
        png_structp png = png_;
        png_infop info = info_;
        // Reading the chunks after the image finishes the read; an error there changes nothing.
        if (rowsDone_ && !setjmp(png_jmpbuf(png)))
            png_read_end(png, nullptr);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    png_ = nullptr;
    info_ = nullptr;
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    rowsRead_ = false;
    rowsDone_ = false;
    std::vector<uint8_t>().swap(rowBuffer_);
    std::vector<uint8_t*>().swap(rowPointers_);
}

bool CPngDecoder::Open(const std::wstring& path)
{
    Release();
    {
        CFileSeek probe;
        png_byte signature[8];
        if (!probe.OpenRead(path) || !probe.Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
            return false;
    }
    stream_ = OpenCFile(path, L"rb");
    if (!stream_)
        return false;
    std::fseek(stream_, 0, SEEK_SET);
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png_)
        info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
        Release();
        return false;
    }
    if (setjmp(png_jmpbuf(png_))) {
        Release();
        return false;
    }
    png_init_io(png_, stream_);
    png_read_info(png_, info_);
    return ReadHeader();
}

bool CPngDecoder::ReadHeader()
{
    if (!png_)
        return false;
    if (setjmp(png_jmpbuf(png_)))
        return false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png_, info_, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    width_ = width;
    height_ = height;
    colorType_ = colorType;
    interlace_ = interlace;
    dpi_ = 600;
    png_set_strip_16(png_);
    png_set_packing(png_);
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand_gray_1_2_4_to_8(png_);
        bpp_ = 8;
        break;
    case PNG_COLOR_TYPE_PALETTE:
        bpp_ = 8;
        break;
    case PNG_COLOR_TYPE_RGB:
        bpp_ = 24;
        break;
    default:
        bpp_ = 32;
        break;
    }
    return true;
}

void CPngDecoder::ColorTable(uint32_t table[256]) const
{
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
    if (!png_ || colorType_ != PNG_COLOR_TYPE_PALETTE)
        return;
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u;
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png_, info_, &palette, &count) != PNG_INFO_PLTE || !palette)
        return;
    for (int i = 0; i < count && i < 256; ++i)
        table[i] = 0xFF000000u | (uint32_t(palette[i].red) << 16) | (uint32_t(palette[i].green) << 8) |
                   palette[i].blue;
}

bool CPngDecoder::ReadRows(const RowFunc& row)
{
    if (!png_ || rowsRead_)
        return false;
    rowsRead_ = true;
    if (setjmp(png_jmpbuf(png_)))
        return false;
    if (interlace_ != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    const size_t rowBytes = png_get_rowbytes(png_, info_);
    const uint32_t height = png_get_image_height(png_, info_);
    if (rowBytes == 0 || height != height_)
        return false;
    const bool interlaced = interlace_ != PNG_INTERLACE_NONE;
    // Every pass of an interlaced file fills part of every row, so its whole picture is held
    // until the last pass; other files go one row at a time.
    const uint64_t bytes = interlaced ? uint64_t(rowBytes) * height : rowBytes;
    if (bytes > kImageMaxBytes || bytes > ImageAllocLimit())
        return false;
    try {
        rowBuffer_.resize(size_t(bytes));
        rowPointers_.resize(interlaced ? height : 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!interlaced) {
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(png_, rowBuffer_.data(), nullptr);
            row(int(y), rowBuffer_.data());
        }
    } else {
        for (uint32_t y = 0; y < height; ++y)
            rowPointers_[y] = rowBuffer_.data() + size_t(y) * rowBytes;
        png_read_image(png_, rowPointers_.data());
        for (uint32_t y = 0; y < height; ++y)
            row(int(y), rowPointers_[y]);
    }
    rowsDone_ = true;
    return true;
}

} // namespace reru
