#pragma once
// Small picture files for the reader tests, made byte by byte (BMP, PSD, the program's own plain
// TIFF layout) or through the libraries themselves (PNG with libpng, TIFF layouts we do not write
// with libtiff, JPEG with libjpeg), each into a private temporary folder.

#include <png.h>
#include <stdlib.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "foundation/TextConvert.h"

namespace pictest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
inline void PutBE16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void PutBE32(Bytes& b, uint32_t v)
{
    PutBE16(b, v >> 16);
    PutBE16(b, v & 0xFFFF);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
inline void AppendText(Bytes& b, const char* text)
{
    while (*text)
        b.push_back(uint8_t(*text++));
}

// A private folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvpicXXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Utf8(const std::string& name) const { return path_ + "/" + name; }
    std::wstring Path(const std::string& name) const { return reru::Utf8ToWide(Utf8(name)); }
    std::wstring Write(const std::string& name, const Bytes& bytes) const
    {
        std::FILE* f = std::fopen(Utf8(name).c_str(), "wb");
        if (f) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return Path(name);
    }

private:
    std::string path_;
};

inline Bytes ReadAll(const std::string& path)
{
    Bytes b;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return b;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        b.push_back(uint8_t(c));
    std::fclose(f);
    return b;
}

// --- BMP --------------------------------------------------------------------------------------

struct BmpSpec {
    int width = 2;
    int height = 2;  // negative: top row first
    int bitCount = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    uint32_t colorsUsed = 0;
    int32_t pelsPerMeter = 23622;
    std::vector<uint32_t> palette;  // B, G, R, reserved as a little-endian value
    uint32_t gap = 0;               // bytes between the palette and the rows
    // Stored rows in file order, each padded by the builder to a multiple of 4 bytes.
    std::vector<Bytes> rows;
};

inline Bytes MakeBmp(const BmpSpec& s)
{
    Bytes info;
    Put32(info, s.infoSize);
    Put32(info, uint32_t(s.width));
    Put32(info, uint32_t(s.height));
    Put16(info, 1);
    Put16(info, uint32_t(s.bitCount));
    Put32(info, s.compression);
    Put32(info, 0);
    Put32(info, uint32_t(s.pelsPerMeter));
    Put32(info, uint32_t(s.pelsPerMeter));
    Put32(info, s.colorsUsed);
    Put32(info, 0);
    info.resize(s.infoSize >= 40 ? s.infoSize : 40, 0);
    Bytes table;
    for (uint32_t c : s.palette)
        Put32(table, c);
    Bytes pixels;
    for (const Bytes& row : s.rows) {
        Append(pixels, row);
        pixels.resize((pixels.size() + 3) / 4 * 4, 0);
    }
    const uint32_t offBits = uint32_t(14 + info.size() + table.size() + s.gap);
    Bytes file;
    AppendText(file, "BM");
    Put32(file, uint32_t(offBits + pixels.size()));
    Put32(file, 0);
    Put32(file, offBits);
    Append(file, info);
    Append(file, table);
    file.resize(file.size() + s.gap, 0xEE);
    Append(file, pixels);
    return file;
}

inline std::vector<uint32_t> GreyPalette(int n)
{
    std::vector<uint32_t> p;
    for (int i = 0; i < n; ++i)
        p.push_back(uint32_t(i) * 0x010101u);
    return p;
}

// --- PNG through libpng -----------------------------------------------------------------------

struct PngSpec {
    int width = 2;
    int height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> trns;      // palette alpha values
    bool keyed = false;             // a transparent colour (grey or RGB files): `key`
    png_color_16 key{};             // its samples at the file's own depth (gray, or red, green, blue)
    bool phys = false;              // a resolution chunk of 300 dpi
    std::vector<Bytes> rows;        // packed as PNG stores them
};

inline bool WritePng(const std::string& path, const PngSpec& s)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns.empty())
        png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    if (s.keyed)
        png_set_tRNS(png, info, nullptr, 0, &s.key);
    if (s.phys)
        png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& r : s.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// --- TIFF -------------------------------------------------------------------------------------

// A file in the program's own plain layout: "II", 42, the directory at 8, then the extra values
// and the strips. `entries` are (tag, type, count, value); the builder appends them sorted.
struct TiffEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

inline Bytes MakePlainTiff(std::vector<TiffEntry> entries, const Bytes& tail, uint32_t nextDirectory = 0)
{
    Bytes b;
    AppendText(b, "II");
    Put16(b, 42);
    Put32(b, 8);
    Put16(b, uint32_t(entries.size()));
    for (const TiffEntry& e : entries) {
        Put16(b, e.tag);
        Put16(b, e.type);
        Put32(b, e.count);
        Put32(b, e.value);
    }
    Put32(b, nextDirectory);
    Append(b, tail);
    return b;
}

// Where the data after a directory of n entries begins.
inline uint32_t PlainTiffTail(size_t n) { return uint32_t(8 + 2 + 12 * n + 4); }

// The program's own plain layout: 8-bit grey rows in one strip, at `dpi`.
inline Bytes MakePlainGreyTiff(int width, int height, const std::vector<Bytes>& rows, uint32_t dpi)
{
    Bytes tail;
    for (const Bytes& row : rows)
        Append(tail, row);
    const uint32_t resolutionAt = PlainTiffTail(9) + uint32_t(tail.size());
    Put32(tail, dpi);
    Put32(tail, 1);
    return MakePlainTiff({{256, 3, 1, uint32_t(width)},
                          {257, 3, 1, uint32_t(height)},
                          {258, 3, 1, 8},
                          {259, 3, 1, 1},
                          {262, 3, 1, 1},
                          {273, 4, 1, PlainTiffTail(9)},
                          {277, 3, 1, 1},
                          {282, 5, 1, resolutionAt},
                          {283, 5, 1, resolutionAt}},
                         tail);
}

// A TIFF written by libtiff, with the directory wherever libtiff puts it.
struct LibTiffSpec {
    int width = 3;
    int height = 2;
    int samples = 3;
    int bits = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    bool bigEndian = false;
    bool alpha = false;  // unassociated alpha as the fourth sample
    int rowsPerStrip = 0;
    std::vector<Bytes> rows;
};

inline bool WriteLibTiff(const std::string& path, const LibTiffSpec& s)
{
    TIFF* tif = TIFFOpen(path.c_str(), s.bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(s.photometric));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(s.compression));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    if (s.alpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(s.rowsPerStrip ? s.rowsPerStrip : s.height));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
    bool ok = true;
    for (int y = 0; y < s.height; ++y)
        ok = ok && TIFFWriteScanline(tif, const_cast<uint8_t*>(s.rows[size_t(y)].data()), uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

// --- JPEG through libjpeg ---------------------------------------------------------------------

// Uniform-ish pictures of one, three or four (CMYK, stored inverted with the Adobe marker)
// components; `pixels` holds width x height x components samples.
inline Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels, int quality = 95,
                      bool progressive = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (components == 4)
        c.write_Adobe_marker = TRUE;
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(y) * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + size);
    std::free(out);
    return b;
}

// --- PSD --------------------------------------------------------------------------------------

inline Bytes PackBits(const Bytes& in)
{
    Bytes out;
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t lit = 1;
        while (i + lit < in.size() && lit < 128 && !(i + lit + 1 < in.size() && in[i + lit] == in[i + lit + 1]))
            ++lit;
        out.push_back(uint8_t(lit - 1));
        out.insert(out.end(), in.begin() + long(i), in.begin() + long(i + lit));
        i += lit;
    }
    return out;
}

struct PsdResource {
    uint16_t id;
    Bytes data;
};

struct PsdSpec {
    int width = 2;
    int height = 2;
    int channels = 3;
    int depth = 8;
    int mode = 3;
    uint16_t version = 1;
    Bytes colorData;
    std::vector<PsdResource> resources;
    Bytes layerSection;            // the section's content, its length is prepended
    int compression = 0;           // 0 raw, 1 PackBits (each row coded on its own)
    std::vector<Bytes> planes;     // one per channel, rowBytes x height each
};

inline Bytes MakePsd(const PsdSpec& s)
{
    Bytes b;
    AppendText(b, "8BPS");
    PutBE16(b, s.version);
    b.resize(b.size() + 6, 0);
    PutBE16(b, uint32_t(s.channels));
    PutBE32(b, uint32_t(s.height));
    PutBE32(b, uint32_t(s.width));
    PutBE16(b, uint32_t(s.depth));
    PutBE16(b, uint32_t(s.mode));
    PutBE32(b, uint32_t(s.colorData.size()));
    Append(b, s.colorData);
    Bytes res;
    for (const PsdResource& r : s.resources) {
        AppendText(res, "8BIM");
        PutBE16(res, r.id);
        res.push_back(0);  // empty name, padded to an even length
        res.push_back(0);
        PutBE32(res, uint32_t(r.data.size()));
        Append(res, r.data);
        if (r.data.size() & 1)
            res.push_back(0);
    }
    PutBE32(b, uint32_t(res.size()));
    Append(b, res);
    PutBE32(b, uint32_t(s.layerSection.size()));
    Append(b, s.layerSection);
    PutBE16(b, uint32_t(s.compression));
    const size_t rowBytes = s.mode == 0 ? size_t(s.width + 7) / 8 : size_t(s.width);
    if (s.compression == 1) {
        std::vector<Bytes> coded;
        for (const Bytes& plane : s.planes)
            for (int y = 0; y < s.height; ++y) {
                Bytes row(plane.begin() + long(y * rowBytes), plane.begin() + long((y + 1) * rowBytes));
                coded.push_back(PackBits(row));
            }
        for (const Bytes& c : coded)
            PutBE16(b, uint32_t(c.size()));
        for (const Bytes& c : coded)
            Append(b, c);
    } else {
        for (const Bytes& plane : s.planes)
            Append(b, plane);
    }
    return b;
}

// The thumbnail resource's data: raw RGB rows (format 0) or a JPEG file (format 1).
inline Bytes PsdThumbnail(int format, int width, int height, uint32_t rowBytes, const Bytes& data)
{
    Bytes b;
    PutBE32(b, uint32_t(format));
    PutBE32(b, uint32_t(width));
    PutBE32(b, uint32_t(height));
    PutBE32(b, rowBytes);
    PutBE32(b, rowBytes * uint32_t(height));
    PutBE32(b, uint32_t(data.size()));
    PutBE16(b, 24);
    PutBE16(b, 1);
    Append(b, data);
    return b;
}

} // namespace pictest
