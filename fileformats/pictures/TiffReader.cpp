#include "fileformats/pictures/TiffReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <new>

#include <tiffio.h>

#include "fileformats/pictures/RowTarget.h"
#include "foundation/FileHelpers.h"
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

// Whole files up to this size are read into memory for libtiff instead of being mapped; larger
// ones are read piece by piece.
constexpr uint64_t kTiffMaxInMemory = uint64_t(128) << 20;

// The file as libtiff's client procedures see it: a stdio stream, and optionally the whole file
// read into memory and handed over in place of a mapping. Reading a file that is not mapped,
// libtiff's colour interface refuses every uncompressed tile (it compares the tile's byte count
// with the larger buffer it reads into), so tiled files as ImageMagick writes them would not
// open; a real mapping would let a file changed underneath crash the program, a copy in memory
// cannot.
struct TTiffSource {
    std::FILE* file = nullptr;
    uint64_t size = 0;
    bool inMemory = false;
    std::unique_ptr<uint8_t[]> copy;
};

tmsize_t SourceRead(thandle_t h, void* buffer, tmsize_t size)
{
    auto* s = static_cast<TTiffSource*>(h);
    return size <= 0 ? 0 : tmsize_t(std::fread(buffer, 1, size_t(size), s->file));
}

tmsize_t SourceWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SourceSeek(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<TTiffSource*>(h);
    if (offset > toff_t(INT64_MAX) && whence == SEEK_SET)
        return toff_t(-1);
    if (::fseeko(s->file, off_t(offset), whence) != 0)
        return toff_t(-1);
    const off_t at = ::ftello(s->file);
    return at < 0 ? toff_t(-1) : toff_t(at);
}

int SourceClose(thandle_t)
{
    return 0;
}

toff_t SourceSize(thandle_t h)
{
    return static_cast<TTiffSource*>(h)->size;
}

int SourceMap(thandle_t h, void** base, toff_t* size)
{
    auto* s = static_cast<TTiffSource*>(h);
    if (!s->inMemory || s->size == 0 || s->size > kTiffMaxInMemory)
        return 0;
    if (!s->copy) {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(s->size)]);
        const off_t at = ::ftello(s->file);
        if (!copy || at < 0 || ::fseeko(s->file, 0, SEEK_SET) != 0)
            return 0;
        const bool read = std::fread(copy.get(), 1, size_t(s->size), s->file) == size_t(s->size);
        if (::fseeko(s->file, at, SEEK_SET) != 0 || !read)
            return 0;
        s->copy = std::move(copy);
    }
    *base = s->copy.get();
    *size = s->size;
    return 1;
}

void SourceUnmap(thandle_t, void*, toff_t) {}

// One open TIFF file whose errors and warnings are kept from the terminal. `inMemory` reads a
// file of moderate size into memory in place of a mapping (see TTiffSource).
class CTiffFile {
public:
    explicit CTiffFile(const std::wstring& path, bool inMemory = false)
    {
        source_.file = OpenCFile(path, L"rb");
        if (!source_.file || ::fseeko(source_.file, 0, SEEK_END) != 0)
            return;
        const off_t size = ::ftello(source_.file);
        if (size < 0 || ::fseeko(source_.file, 0, SEEK_SET) != 0)
            return;
        source_.size = uint64_t(size);
        source_.inMemory = inMemory;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTiffMaxAlloc);
        // "m" keeps libtiff from mapping the file itself; the map procedure above decides.
        tif_ = TIFFClientOpenExt(WideToUtf8(path).c_str(), inMemory ? "r" : "rm", &source_, SourceRead,
                                 SourceWrite, SourceSeek, SourceClose, SourceSize, SourceMap, SourceUnmap,
                                 options);
        TIFFOpenOptionsFree(options);
    }
    ~CTiffFile()
    {
        if (tif_)
            TIFFClose(tif_);
        if (source_.file)
            std::fclose(source_.file);
    }
    CTiffFile(const CTiffFile&) = delete;
    CTiffFile& operator=(const CTiffFile&) = delete;

    TIFF* Get() const { return tif_; }
    uint64_t Size() const { return source_.size; }

private:
    TTiffSource source_;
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
    // Orientations 2 to 4 mirror the stored rows, as the general reader shows them; 5 to 8 are
    // read as stored, as there.
    bool mirrorColumns = false;
    bool mirrorRows = false;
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
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    layout.mirrorColumns = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT;
    layout.mirrorRows = orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT;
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

    auto readRows = [&](auto* image, auto convert, auto mirror) {
        if (!image)
            return false;
        CRowTarget target(*image);
        if (!target.Begin(width, height))
            return false;
        for (int y = 0; y < height; ++y) {
            if (TIFFReadScanline(tif, line.get(), uint32_t(y), 0) < 0)
                return false;
            convert(line.get(), target.RowBytes());
            if (layout.mirrorColumns)
                mirror(target.RowBytes());
            target.Store(layout.mirrorRows ? height - 1 - y : y);
            if (!ProgressStep(progress, y, height)) {
                target.Abandon();
                return false;
            }
        }
        return true;
    };

    const bool invert = layout.blackIsZero;
    switch (layout.depth) {
    case 1: {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(need)]);
        if (!copy)
            return false;
        return readRows(
            target1,
            [&](const uint8_t* in, uint8_t* out) {
                for (tmsize_t i = 0; i < need; ++i) {
                    uint8_t b = invert ? uint8_t(~in[i]) : in[i];
                    ReverseBits(&b);
                    out[i] = b;
                }
                ClearSpareBits(out, width);
            },
            [&](uint8_t* row) {
                std::copy_n(row, need, copy.get());
                std::fill_n(row, need, uint8_t(0));
                for (int x = 0; x < width; ++x)
                    if ((copy[size_t(x) >> 3] >> (x & 7)) & 1)
                        row[size_t(width - 1 - x) >> 3] |= uint8_t(1u << ((width - 1 - x) & 7));
            });
    }
    case 8:
        return readRows(
            target8,
            [&](const uint8_t* in, uint8_t* out) {
                for (int x = 0; x < width; ++x)
                    out[x] = invert ? uint8_t(255 - in[x]) : in[x];
            },
            [&](uint8_t* row) { std::reverse(row, row + width); });
    default:
        return readRows(
            target32,
            [&](const uint8_t* in, uint8_t* bytes) {
                auto* out = reinterpret_cast<uint32_t*>(bytes);
                for (int x = 0; x < width; ++x, in += 3)
                    out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
            },
            [&](uint8_t* bytes) {
                auto* row = reinterpret_cast<uint32_t*>(bytes);
                std::reverse(row, row + width);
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

namespace {

// Rows decoded at once by the general reader are held to this many bytes, unless one strip or
// tile row of the file is larger.
constexpr uint64_t kTiffBandBytes = uint64_t(16) << 20;

// Picture bytes a file can hold for each byte of its own: beyond what deflate, LZW or PackBits make
// of a flat page, far below what a few hundred damaged bytes can claim.
constexpr uint64_t kTiffMaxRatio = 4096;

// False when the picture is larger than any of the file's coding could make of its size: the
// target is then never sized for it. Fax coding can give a blank row of any width in a bit or two,
// so there only the rows are counted.
bool FileCanHold(TIFF* tif, uint64_t fileSize, uint32_t width, uint32_t height)
{
    uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
        compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4)
        return height <= fileSize * 8 + 64;
    const uint64_t rowBytes = (uint64_t(width) * std::max<uint16_t>(bits, 1) * std::max<uint16_t>(samples, 1) + 7) / 8;
    return rowBytes * height <= (fileSize + 1) * kTiffMaxRatio;
}

// libtiff packs R, G, B, A from the low byte up, with alpha premultiplied.
void StraightBgra(const uint32_t* in, uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x];
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        const uint32_t a = TIFFGetA(p);
        if (a == 0) {
            r = g = b = 0;
        } else if (a < 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Frees libtiff's RGBA reader state however the read ends.
struct TRgbaReader {
    TIFFRGBAImage img{};
    bool begun = false;
    ~TRgbaReader()
    {
        if (begun)
            TIFFRGBAImageEnd(&img);
    }
};

// The picture is decoded a band of rows at a time (a whole number of strips or tile rows where
// that fits) straight into the target, so no whole-picture buffer is ever held beside it.
template <class TImage>
bool ReadRgbaBands(TImage& image, int& dpi, const std::wstring& path, TProgressFunc progress)
{
    CTiffFile file(path, true);
    TIFF* tif = file.Get();
    char message[1024];
    uint32_t width = 0, height = 0;
    if (!tif || !TIFFRGBAImageOK(tif, message) || !TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    if (!FileCanHold(tif, file.Size(), width, height))
        return false;
    TRgbaReader reader;
    if (!TIFFRGBAImageBegin(&reader.img, tif, 1, message))
        return false;
    reader.begun = true;
    // libtiff flips a picture but cannot turn it: asked for the top-left corner, a turned file
    // (orientations 5 to 8) would come out mirrored, neither the stored picture nor the turned
    // one. A turned file is read as stored, rows and columns as in the file, as the plain reader
    // reads it and as a JPEG's turn is not applied either; a flipped one (2 to 4) comes out as
    // its tag says.
    const uint16_t o = reader.img.orientation;
    const bool turned = o >= ORIENTATION_LEFTTOP && o <= ORIENTATION_LEFTBOT;
    reader.img.req_orientation = turned ? o : uint16_t(ORIENTATION_TOPLEFT);
    // Bottom-up files come back flipped within each band; the bands then go from the bottom.
    const bool bottomUp = !turned && (o == ORIENTATION_BOTRIGHT || o == ORIENTATION_BOTLEFT);
    uint32_t unit = 0;
    if (TIFFIsTiled(tif)) {
        if (!TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit))
            unit = 0;
    } else if (!TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit)) {
        unit = 0;
    }
    unit = std::clamp<uint32_t>(unit, 1, height);
    const uint64_t rowBytes = uint64_t(width) * 4;
    uint32_t band = unit;
    if (rowBytes * band < kTiffBandBytes)
        band = uint32_t(std::min<uint64_t>(height, kTiffBandBytes / rowBytes / unit * unit));
    band = std::max<uint32_t>(band, 1);
    if (rowBytes * band > kTiffMaxAlloc)
        return false;
    std::unique_ptr<uint32_t[]> raster(new (std::nothrow) uint32_t[size_t(width) * band]);
    if (!raster)
        return false;
    CRowTarget<TImage> target(image);
    if (!target.Begin(int(width), int(height)))
        return false;
    for (uint32_t first = 0; first < height; first += band) {
        const uint32_t rows = std::min(band, height - first);
        reader.img.row_offset = int(first);
        reader.img.col_offset = 0;
        // The read stops at the first damaged strip or tile instead of leaving it blank.
        if (!TIFFRGBAImageGet(&reader.img, raster.get(), width, rows))
            return false;
        for (uint32_t i = 0; i < rows; ++i) {
            const uint32_t y = bottomUp ? height - first - rows + i : first + i;
            StraightBgra(raster.get() + size_t(i) * width, reinterpret_cast<uint32_t*>(target.Row()), int(width));
            target.Store(int(y));
        }
        if (!ProgressStep(progress, int(first + rows - 1), int(height))) {
            target.Abandon();
            return false;
        }
    }
    ReadResolution(tif, dpi);
    return true;
}

} // namespace

bool ReadTiffRgba(CImage32& image, int& dpi, const std::wstring& path)
{
    return ReadRgbaBands(image, dpi, path, nullptr);
}

bool ReadTiffRgba(CImageTile32& image, int& dpi, const std::wstring& path, TProgressFunc progress)
{
    return ReadRgbaBands(image, dpi, path, progress);
}

} // namespace reru
