/*
 * Turns picture files into 32-bit images by handing each extension to its decoder, and examines
 * BMP headers without decoding pixels. BMP data is read whole and decoded through CDIB, while TIFF
 * may arrive as 8-bit or 1-bit ink and is then converted to grey. ProbeBmp works separately,
 * reading just the headers and, for 8-bit files, the palette.
 */
#include "fileformats/pictures/ImageFile.h"

#include <cstdint>

#include "fileformats/pictures/BmpHeader.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/MemoryMessage.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/PsdFlat.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/FileRead.h"
#include "foundation/FileSeek.h"
#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {
namespace {

constexpr size_t kFileHeaderSize = 14;

// Assembles a little-endian value byte by byte, so the pointer needs no alignment. Bytes 36 00 00
// 00 (hex) give 54.
uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool LoadPng(CImage32& image, const std::wstring& path)
{
    CPngDecoder decoder;
    return decoder.Open(path) && ReadPngImage(decoder, image, nullptr);
}

// Ink planes as the grey a viewer would show: ink 0 is white.
bool GreyFromInk(CImage32& image, const CImage8& ink)
{
    if (!image.Resize(ink.Width(), ink.Height()))
        return false;
    for (int y = 0; y < ink.Height(); ++y) {
        const uint8_t* in = ink.PixelAt(0, y);
        uint32_t* out = image.PixelAtUnchecked(0, y);
        // Multiplying by 0x010101 copies the grey into all three colour bytes, with no carry since
        // it is at most 255. Ink 55 gives grey 200, so the pixel is 0xFFC8C8C8.
        for (int x = 0; x < ink.Width(); ++x)
            out[x] = 0xFF000000u | uint32_t(255 - in[x]) * 0x010101u;
    }
    return true;
}

bool GreyFromInk(CImage32& image, const CImage1& ink)
{
    if (!image.Resize(ink.Width(), ink.Height()))
        return false;
    for (int y = 0; y < ink.Height(); ++y) {
        uint32_t* out = image.PixelAtUnchecked(0, y);
        for (int x = 0; x < ink.Width(); ++x)
            out[x] = ink.GetPixelUnchecked(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return true;
}

bool LoadTiff(CImage32& image, const std::wstring& path, int& dpi)
{
    CImage8 ink8;
    CImage1 ink1;
    int depth = 0;
    // The reader is offered a target for each depth and reports through depth which one it used;
    // for depths other than 8 and 1 the result is taken to be in image already.
    if (ReadTiffImage(&image, &ink8, &ink1, dpi, depth, path, nullptr)) {
        if (depth == 8)
            return GreyFromInk(image, ink8);
        if (depth == 1)
            return GreyFromInk(image, ink1);
        return true;
    }
    // Compressed, big-endian, tiled, 16-bit, with alpha, ...
    return ReadTiffRgba(image, dpi, path);
}

} // namespace

bool LoadImageFile(CImage32& image, const std::wstring& path, const std::wstring& extension, int& dpi)
{
    // Set before the extension is examined, so even an unsupported one leaves 600 here. LoadTiff
    // alone receives dpi and can change it.
    dpi = 600;
    if (extension == L".bmp")
        return LoadBmp(image, path);
    if (extension == L".jpg" || extension == L".jpeg")
        return LoadJpeg(image, path);
    if (extension == L".png")
        return LoadPng(image, path);
    if (extension == L".psd")
        return LoadPsdImage(path, image);
    if (extension == L".tif" || extension == L".tiff")
        return LoadTiff(image, path, dpi);
    return false;
}

bool LoadBmp(CImage32& image, const std::wstring& path)
{
    CFileRead file;
    // This minimum size keeps the header reads below inside the buffer.
    if (!file.Read(path) || size_t(file.m_size) < kFileHeaderSize + kDibInfoHeaderSize)
        return false;
    const uint8_t* data = file.m_buffer;
    if (data[0] != 'B' || data[1] != 'M')
        return false;
    // The file header says where the rows start, counted from the start of the file.
    const uint32_t offBits = U32(data + 10);
    // CDIB gets the data after the file header, so the offset is reduced by 14: 54 becomes 40.
    // Offsets of 14 or less are refused, as the unsigned subtraction would otherwise give zero or
    // wrap.
    if (offBits <= kFileHeaderSize)
        return false;
    CDIB dib(data + kFileHeaderSize, size_t(file.m_size) - kFileHeaderSize, offBits - kFileHeaderSize);
    if (!dib.IsValid())
        return false;
    if (!image.Resize(dib.Width(), dib.Height()) || image.Width() != dib.Width() ||
        image.Height() != dib.Height()) {
        ShowMemoryMessage(dib.Width(), dib.Height());
        return false;
    }
    const bool ok = dib.BitCount() <= 8 ? dib.DecodeIndexedTo32(image) : dib.DecodeTo32(image);
    if (ok)
        image.ApplyOp(1, 0xFF000000u);
    return ok;
}

bool ProbeBmp(const std::wstring& path, int& bitCount, bool& compressed, bool& colour)
{
    // The outputs are cleared first, then filled as the header is read, so a false result can
    // still carry a bit count: an uncompressed 4-bit file returns false with bitCount 4.
    bitCount = 0;
    compressed = false;
    colour = false;
    CFileSeek file;
    uint8_t b[kFileHeaderSize + kDibInfoHeaderSize];
    if (!file.OpenRead(path) || !file.Read(b, int32_t(sizeof b)) || b[0] != 'B' || b[1] != 'M')
        return false;
    const uint8_t* info = b + kFileHeaderSize;
    bitCount = info[14] | (info[15] << 8);
    compressed = U32(info + 16) != 0;
    if ((bitCount != 1 && bitCount != 8 && bitCount != 24) || compressed)
        return false;
    if (bitCount != 8)
        return true;
    // The palette follows the information header, however long that is.
    const uint32_t infoSize = U32(info);
    const uint32_t used = U32(info + 32);
    // The cap on infoSize keeps the skip distance within int32_t, and the cap on used keeps the
    // read within the 1024-byte palette buffer.
    if (infoSize < uint32_t(kDibInfoHeaderSize) || infoSize > (1u << 20) || used > 256)
        return false;
    // Zero colours used means the full palette of 256 for 8 bits.
    const int count = used != 0 ? int(used) : 256;
    // The standard 40 bytes are already consumed, so a 124-byte header leaves 84 to skip before
    // the palette.
    if (infoSize > uint32_t(kDibInfoHeaderSize) && !file.Skip(int32_t(infoSize - kDibInfoHeaderSize)))
        return false;
    uint8_t palette[4 * 256];
    if (!file.Read(palette, 4 * count))
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = palette + 4 * i;
        // Entries are stored as B, G, R and an unused byte, which is ignored; one with unequal
        // colour bytes settles the answer.
        if (e[2] != e[1] || e[1] != e[0]) {
            colour = true;
            break;
        }
    }
    return true;
}

} // namespace reru
