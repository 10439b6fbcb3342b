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
    // A grey or RGB file's transparent colour must be compared with the samples as stored: a
    // 16-bit key matches one 16-bit value, not every value that cuts to the same 8 bits, and a
    // 1, 2 or 4-bit key is a level of the file's own depth. libpng turns the key into alpha before
    // it cuts or widens anything. A palette's alpha values go into the colour table instead, so
    // that its rows stay one index a pixel.
    const bool keyed = (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB) &&
                       png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    if (keyed)
        png_set_tRNS_to_alpha(png_);
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand_gray_1_2_4_to_8(png_);
        channels_ = keyed ? 2 : 1;
        break;
    case PNG_COLOR_TYPE_PALETTE:
        channels_ = 1;
        break;
    case PNG_COLOR_TYPE_RGB:
        channels_ = keyed ? 4 : 3;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        channels_ = 2;
        break;
    default:
        channels_ = 4;
        break;
    }
    // Grey with alpha counts as 32 bits: its rows are read as colour.
    bpp_ = channels_ == 1 ? 8 : channels_ == 3 ? 24 : 32;
    return true;
}

bool CPngDecoder::IsPlainGrey() const
{
    return png_ && channels_ == 1 && colorType_ != PNG_COLOR_TYPE_PALETTE;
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
    // libpng keeps the chunk only when it fits the palette (a longer or misplaced one is dropped
    // with a warning), so its alpha values belong to existing entries. Straight alpha, as the
    // RGBA rows give it: a clear entry keeps its colour.
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png_, info_, &alpha, &alphaCount, nullptr) != PNG_INFO_tRNS || !alpha)
        return;
    for (int i = 0; i < alphaCount && i < count && i < 256; ++i)
        table[i] = (table[i] & 0x00FFFFFFu) | (uint32_t(alpha[i]) << 24);
}

uint64_t CPngDecoder::RowCount() const
{
    if (interlace_ == PNG_INTERLACE_NONE)
        return height_;
    uint64_t rows = 0;
    for (int pass = 0; pass < 7; ++pass)
        if (PNG_PASS_COLS(width_, pass) != 0)
            rows += PNG_PASS_ROWS(height_, pass);
    return rows;
}

bool CPngDecoder::ReadRows(const RowFunc& row)
{
    if (!png_ || rowsRead_)
        return false;
    rowsRead_ = true;
    if (setjmp(png_jmpbuf(png_)))
        return false;
    // libpng's own interlace handling would want every row of the picture kept between passes;
    // the passes are handed over as they come instead, so one row buffer is all this holds.
    png_read_update_info(png_, info_);
    const size_t rowBytes = png_get_rowbytes(png_, info_);
    const uint32_t height = png_get_image_height(png_, info_);
    if (rowBytes == 0 || height != height_ || rowBytes > kImageMaxBytes || rowBytes > ImageAllocLimit())
        return false;
    try {
        rowBuffer_.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (interlace_ == PNG_INTERLACE_NONE) {
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(png_, rowBuffer_.data(), nullptr);
            if (!row(TRow{0, int(y), 0, 1, int(width_), 1, 1, rowBuffer_.data()}))
                return false;
        }
    } else {
        // libpng skips the passes that hold no pixel (a picture narrower or lower than the
        // pass's first column or row); the loop skips the same ones. A pixel of a pass stands for
        // the block no earlier pass has filled.
        static constexpr int kBlockW[7] = {8, 4, 4, 2, 2, 1, 1};
        static constexpr int kBlockH[7] = {8, 8, 4, 4, 2, 2, 1};
        for (int pass = 0; pass < 7; ++pass) {
            const uint32_t cols = PNG_PASS_COLS(width_, pass);
            const uint32_t rows = PNG_PASS_ROWS(height_, pass);
            if (cols == 0 || rows == 0)
                continue;
            const int x0 = int(PNG_PASS_START_COL(pass));
            const int dx = 1 << PNG_PASS_COL_SHIFT(pass);
            for (uint32_t r = 0; r < rows; ++r) {
                png_read_row(png_, rowBuffer_.data(), nullptr);
                if (!row(TRow{pass, int(PNG_ROW_FROM_PASS_ROW(r, pass)), x0, dx, int(cols), kBlockW[pass],
                              kBlockH[pass], rowBuffer_.data()}))
                    return false;
            }
        }
    }
    rowsDone_ = true;
    return true;
}

} // namespace reru
