#include "fileformats/pictures/TiffReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <new>

#include <tiffio.h>

#include "fileformats/pictures/RowTarget.h"
#include "foundation/FileSeek.h"
#include "foundation/OneBitRows.h"
#include "foundation/TextConvert.h"

namespace reru {
namespace {

constexpr uint32_t kMaxSide = 1u << 20;
// The most libtiff may ask for at once (a strip or tile buffer of a damaged file, say).
constexpr tmsize_t kTiffMaxAlloc = tmsize_t(1) << 30;

int Quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// One open TIFF file whose errors and warnings are kept from the terminal.
class CTiffFile {
public:
    explicit CTiffFile(const std::wstring& path)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTiffMaxAlloc);
        // Not memory-mapped: a file changed underneath must give read errors, not a crash.
        tif_ = TIFFOpenExt(WideToUtf8(path).c_str(), "rm", options);
        TIFFOpenOptionsFree(options);
    }
    ~CTiffFile()
    {
        if (tif_)
            TIFFClose(tif_);
    }
    CTiffFile(const CTiffFile&) = delete;
    CTiffFile& operator=(const CTiffFile&) = delete;

    TIFF* Get() const { return tif_; }

private:
    TIFF* tif_ = nullptr;
};

// The plain layout's header; `size` becomes the file's size.
bool HasPlainHeader(const std::wstring& path, uint64_t& size)
{
    CFileSeek file;
    uint8_t h[8];
    if (!file.OpenRead(path) || !file.Read(h, 8))
        return false;
    std::FILE* f = file.GetFilePointer();
    if (::fseeko(f, 0, SEEK_END) != 0 || ::ftello(f) < 0)
        return false;
    size = uint64_t(::ftello(f));
    const uint32_t first = uint32_t(h[4]) | (uint32_t(h[5]) << 8) | (uint32_t(h[6]) << 16) | (uint32_t(h[7]) << 24);
    return h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0 && first == 8;
}

// The resolution values as whole numbers, the vertical one last, as the file's value is used
// whatever its unit.
void ReadResolution(TIFF* tif, int& dpi)
{
    float value = 0;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &value) && value >= 1 && value < 2147483647.0f)
        dpi = int(value);
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &value) && value >= 1 && value < 2147483647.0f)
        dpi = int(value);
}

struct TPlainLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    bool blackIsZero = false;
};

bool ReadPlainLayout(TIFF* tif, TPlainLayout& layout)
{
    uint16_t compression = 0, samples = 0, bits = 0, planar = 0, photometric = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height) ||
        !TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression) ||
        !TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) ||
        !TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar))
        return false;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (compression != COMPRESSION_NONE || TIFFIsTiled(tif))
        return false;
    if (layout.width < 1 || layout.height < 1 || layout.width > kMaxSide || layout.height > kMaxSide)
        return false;
    if (samples == 1 && (bits == 1 || bits == 8)) {
        // Grey levels only: a palette or a mask is not ink.
        if (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK)
            return false;
        layout.depth = bits;
        layout.blackIsZero = photometric == PHOTOMETRIC_MINISBLACK;
    } else if (samples == 3 && bits == 8 && planar == PLANARCONFIG_CONTIG && photometric == PHOTOMETRIC_RGB) {
        layout.depth = 24;
    } else {
        return false;
    }
    return true;
}

template <class T32, class T8, class T1>
bool ReadPlain(T32* target32, T8* target8, T1* target1, int& dpi, int& depth, const std::wstring& path,
               TProgressFunc progress)
{
    depth = 0;
    uint64_t fileSize = 0;
    if (!HasPlainHeader(path, fileSize))
        return false;
    CTiffFile file(path);
    TIFF* tif = file.Get();
    TPlainLayout layout;
    if (!tif || !ReadPlainLayout(tif, layout))
        return false;
    ReadResolution(tif, dpi);
    depth = layout.depth;
    const int width = int(layout.width);
    const int height = int(layout.height);
    const tmsize_t need = layout.depth == 1 ? (width + 7) / 8 : layout.depth == 8 ? width : 3 * tmsize_t(width);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // Uncompressed rows must all be in the file; this also keeps a damaged size from sizing the
    // target before a single row is read.
    if (lineSize < need || uint64_t(need) * uint64_t(height) > fileSize)
        return false;
    std::unique_ptr<uint8_t[]> line(new (std::nothrow) uint8_t[size_t(lineSize)]);
    if (!line)
        return false;

    auto readRows = [&](auto* image, auto convert) {
        if (!image)
            return false;
        CRowTarget target(*image);
        if (!target.Begin(width, height))
            return false;
        for (int y = 0; y < height; ++y) {
            if (TIFFReadScanline(tif, line.get(), uint32_t(y), 0) < 0)
                return false;
            convert(line.get(), target.RowBytes());
            target.Store(y);
            ProgressStep(progress, y, height);
        }
        return true;
    };

    const bool invert = layout.blackIsZero;
    switch (layout.depth) {
    case 1:
        return readRows(target1, [&](const uint8_t* in, uint8_t* out) {
            for (tmsize_t i = 0; i < need; ++i) {
                uint8_t b = invert ? uint8_t(~in[i]) : in[i];
                ReverseBits(&b);
                out[i] = b;
            }
            ClearSpareBits(out, width);
        });
    case 8:
        return readRows(target8, [&](const uint8_t* in, uint8_t* out) {
            for (int x = 0; x < width; ++x)
                out[x] = invert ? uint8_t(255 - in[x]) : in[x];
        });
    default:
        return readRows(target32, [&](const uint8_t* in, uint8_t* bytes) {
            auto* out = reinterpret_cast<uint32_t*>(bytes);
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        });
    }
}

} // namespace

bool ReadTiffImage(CImage32* target32, CImage8* target8, CImage1* target1, int& dpi, int& depth,
                   const std::wstring& path, TProgressFunc progress)
{
    return ReadPlain(target32, target8, target1, dpi, depth, path, progress);
}

bool ReadTiffImage(CImageTile32* target32, CImageTile8* target8, CImageTile1* target1, int& dpi, int& depth,
                   const std::wstring& path, TProgressFunc progress)
{
    return ReadPlain(target32, target8, target1, dpi, depth, path, progress);
}

bool ReadTiffRgba(CImage32& image, int& dpi, const std::wstring& path)
{
    CTiffFile file(path);
    TIFF* tif = file.Get();
    char message[1024];
    uint32_t width = 0, height = 0;
    if (!tif || !TIFFRGBAImageOK(tif, message) || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    if (!image.Resize(int(width), int(height)) || image.Width() != int(width) || image.Height() != int(height))
        return false;
    // The image's rows lie back to back, as libtiff's raster wants them. The read stops at the
    // first damaged strip or tile instead of leaving it blank.
    auto* raster = reinterpret_cast<uint32_t*>(image.Pixels());
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1))
        return false;
    ReadResolution(tif, dpi);
    // libtiff packs R, G, B, A from the low byte up, with alpha premultiplied.
    const size_t count = size_t(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = raster[i];
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        const uint32_t a = TIFFGetA(p);
        if (a == 0) {
            r = g = b = 0;
        } else if (a < 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        raster[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return true;
}

} // namespace reru
