/*
 * Carries images, private blocks and text between the program and the clipboard. Copying builds a
 * bottom-up DIB in memory and stores it with a record that marks it as the program's own, and for
 * 1- and 8-bit images also with a picture whose colour table shows the ink. Pasting looks for that
 * record to choose between the two bitmaps, then decodes the chosen one into the image that fits
 * its depth. The record and the private blocks share one format, so storing one with replacement
 * removes the other.
 */
#include "imaging/ClipboardImage.h"

#include <cstring>
#include <optional>

#include "foundation/OneBitRows.h"
#include "imaging/Dib.h"
#include "image/DrawMode.h"
#include "image/DrawTileImage.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/ClipboardData.h"

namespace reru {
namespace {

// Layout of a record: four magic bytes, then the kind and the payload length as 32-bit
// little-endian numbers; the payload starts at byte 12.
constexpr size_t kHeaderBytes = 12;

// Stores byte by byte, lowest first, so neither the alignment of p nor the byte order of the
// machine matters: 0x00FFFFFF becomes FF FF FF 00.
void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
int32_t Get32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

// Zero-filled bitmap with its information header and colour table written; empty when the image
// is empty or too large for one block.
std::vector<uint8_t> StartDib(int width, int height, int bitCount, int colours, size_t& bitsAt, int& stride)
{
    stride = 0;
    if (width < 1 || height < 1)
        return {};
    // The sizes are worked out in 64 bits, so that a large width times the bit count, or stride
    // times height, cannot wrap before the limit is checked.
    int64_t s = 0;
    int padding = 0;
    if (!DibStride(int64_t(width) * bitCount, s, padding))
        return {};
    const uint64_t imageBytes = uint64_t(s) * uint64_t(height);
    if (imageBytes > kImageMaxBytes)
        return {};
    // Pixels follow the header and four bytes per colour: with the 40-byte header, 256 colours put
    // them at 40 + 1024 = 1064.
    bitsAt = size_t(kDibInfoHeaderSize) + 4 * size_t(colours);
    std::vector<uint8_t> dib(bitsAt + imageBytes, 0);
    uint8_t* h = dib.data();
    Put32(h, kDibInfoHeaderSize);
    Put32(h + 4, uint32_t(width));
    // A positive height means the rows are stored bottom-up, which BuildDib follows when it places
    // them.
    Put32(h + 8, uint32_t(height));
    // Plane count and bit count are 16-bit fields; their high bytes stay zero from the fill, as
    // does the compression field, which means uncompressed.
    h[12] = 1;
    h[14] = uint8_t(bitCount);
    Put32(h + 20, uint32_t(imageBytes));
    Put32(h + 32, uint32_t(colours));
    Put32(h + 36, uint32_t(colours));
    stride = int(s);
    return dib;
}

// The row function turns one line of image pixels into DIB pixels at out; it must stay within the
// stride, and the bytes it leaves alone remain zero.
template <class Tile>
std::vector<uint8_t> BuildDib(const Tile& image, int bitCount, int colours,
                              void (*row)(const typename Tile::Pixel* line, int width, uint8_t* out))
{
    size_t bitsAt = 0;
    int stride = 0;
    std::vector<uint8_t> dib = StartDib(image.Width(), image.Height(), bitCount, colours, bitsAt, stride);
    if (dib.empty())
        return dib;
    // The extra element covers the remainder when the line's byte count is not a multiple of the
    // pixel size.
    std::vector<typename Tile::Pixel> line(size_t(image.LineBytes()) / sizeof(typename Tile::Pixel) + 1);
    const int h = image.Height();
    for (int y = 0; y < h; ++y) {
        if (!image.ReadLine(line.data(), 0, y, image.Width()))
            continue;
        row(line.data(), image.Width(), dib.data() + bitsAt + size_t(h - 1 - y) * size_t(stride));
    }
    return dib;
}

// The picture beside the bitmap is what other programs are shown; without one they see the
// bitmap itself.
bool CopyDib(std::vector<uint8_t> dib, std::vector<uint8_t> picture = {})
{
    // An image that gave no bitmap fails here, before the present clipboard content is replaced.
    if (dib.empty())
        return false;
    // The record has no payload, so its length stays 0; its kind is what IsOwnClipboardImage
    // checks.
    std::vector<uint8_t> record(kHeaderBytes, 0);
    std::memcpy(record.data(), "RERU", 4);
    Put32(record.data() + 4, uint32_t(kClipboardKindOwnImage));
    std::vector<plat::ClipItem> items;
    items.emplace_back(plat::ClipFormat::Dib, std::move(dib));
    if (!picture.empty())
        items.emplace_back(plat::ClipFormat::Picture, std::move(picture));
    items.emplace_back(plat::ClipFormat::Record, std::move(record));
    return plat::Clipboard().Replace(items);
}

// Writes into the bitmap's colour table what the compositor paints for each of the plane's
// values with a layer of that colour in the normal mode onto a transparent page: the same
// kernels draw them. The page is transparent white, so that a reader that ignores the alpha
// still shows the ink on white. `values` holds each value once, at the place of its entry.
template <class TTile>
void WriteInkTable(std::vector<uint8_t>& dib, const TTile& values, uint32_t colour)
{
    if (dib.empty())
        return;
    // One pixel per table entry: column i of the page ends up as the colour of entry i. The bitmap
    // must therefore have at least values.Width() entries, or the writes would run into its
    // pixels.
    CImage32 page;
    if (!page.Resize(values.Width(), 1))
        return;
    page.Fill(0x00FFFFFFu);
    TDrawMode m;
    m.mode = GetDrawModeAlpha(0);
    m.opacity = 255;
    m.color = colour;
    DrawTileImage(m, page, 0, 0, values);
    for (int i = 0; i < values.Width(); ++i)
        Put32(dib.data() + kDibInfoHeaderSize + 4 * i, page.GetPixel(i, 0));
}

void WriteInkTable8(std::vector<uint8_t>& dib, uint32_t colour)
{
    CImageTile8 values;
    if (!values.Resize(256, 1))
        return;
    for (int i = 0; i < 256; ++i)
        values.SetPixel(i, 0, uint8_t(i));
    WriteInkTable(dib, values, colour);
}

void WriteInkTable1(std::vector<uint8_t>& dib, uint32_t colour)
{
    // Entry 0 is a set pixel's, entry 1 a clear one's.
    CImageTile1 values;
    if (!values.Resize(2, 1))
        return;
    // The set pixel comes first because MakeDib1 inverts the bits, which turns a set pixel into
    // index 0.
    values.SetPixel(0, 0, 1);
    WriteInkTable(dib, values, colour);
}

} // namespace

bool PutPrivateBlock(const TClipboardHeader& header, const uint8_t* payload, bool emptyFirst)
{
    // A negative length would turn into a huge size in the conversion below.
    if (header.length < 0)
        return false;
    // With a null payload the block still has its full length, filled with zeros; otherwise
    // payload must hold header.length bytes.
    std::vector<uint8_t> block(kHeaderBytes + size_t(header.length), 0);
    std::memcpy(block.data(), header.magic, 4);
    Put32(block.data() + 4, uint32_t(header.kind));
    Put32(block.data() + 8, uint32_t(header.length));
    if (payload && header.length > 0)
        std::memcpy(block.data() + kHeaderBytes, payload, size_t(header.length));
    plat::ClipItem item{plat::ClipFormat::Record, std::move(block)};
    // Without emptyFirst the block joins the formats already on the clipboard instead of replacing
    // them.
    return emptyFirst ? plat::Clipboard().Replace({std::move(item)}) : plat::Clipboard().Add(item);
}

// Fills header and payload only once the whole block has been checked, so on false both keep what
// they had. Bytes after the stated length are ignored: a 20-byte block with length 5 yields bytes
// 12 to 16, and a length above 8 is refused.
bool GetPrivateBlock(TClipboardHeader& header, std::vector<uint8_t>& payload)
{
    const auto block = plat::Clipboard().Read(plat::ClipFormat::Record);
    if (!block || block->size() < kHeaderBytes || std::memcmp(block->data(), "RERU", 4) != 0)
        return false;
    const int32_t length = Get32(block->data() + 8);
    // A length beyond the block would read what is not there.
    if (length < 0 || size_t(length) > block->size() - kHeaderBytes)
        return false;
    std::memcpy(header.magic, block->data(), 4);
    header.kind = Get32(block->data() + 4);
    header.length = length;
    payload.assign(block->begin() + kHeaderBytes, block->begin() + kHeaderBytes + length);
    return true;
}

bool IsOwnClipboardImage()
{
    TClipboardHeader header;
    std::vector<uint8_t> payload;
    return GetPrivateBlock(header, payload) && header.kind == kClipboardKindOwnImage;
}

bool ClearClipboard() { return plat::Clipboard().Replace({}); }

// Pixels are stored whole, so the top byte, the alpha, ends up in the fourth byte of each DIB
// pixel. There is no colour table.
std::vector<uint8_t> MakeDib32(const CImageTile32& image)
{
    return BuildDib(image, 32, 0, [](const uint32_t* line, int width, uint8_t* out) {
        for (int x = 0; x < width; ++x)
            Put32(out + 4 * x, line[x]);
    });
}

// The pixel values become the table indexes unchanged, so a reader that takes the indexes gets the
// original values back, whatever the table shows.
std::vector<uint8_t> MakeDib8(const CImageTile8& image)
{
    std::vector<uint8_t> dib = BuildDib(image, 8, 256, [](const uint8_t* line, int width, uint8_t* out) {
        std::memcpy(out, line, size_t(width));
    });
    // An inverted grey table: the program's 8-bit value 0 is white, 255 black.
    for (int i = 0; i < 256 && !dib.empty(); ++i) {
        // Value 0 gets 255 and value 200 gets 55; the fourth byte of the entry stays 0.
        uint8_t* e = dib.data() + kDibInfoHeaderSize + 4 * i;
        e[0] = e[1] = e[2] = uint8_t(255 - i);
    }
    return dib;
}

std::vector<uint8_t> MakeDib1(const CImageTile1& image)
{
    std::vector<uint8_t> dib = BuildDib(image, 1, 2, [](const uint8_t* line, int width, uint8_t* out) {
        // The DIB is most significant bit first and a set pixel shows black (entry 0).
        for (int i = 0; i < (width + 7) / 8; ++i) {
            // Works on a copy, as the line is read-only. A byte 0x01, only the leftmost pixel set,
            // reverses to 0x80 and inverts to 0x7F: index 0 for that pixel and 1 for the other
            // seven.
            uint8_t b = line[i];
            ReverseBits(&b);
            out[i] = uint8_t(~b);
        }
    });
    if (!dib.empty()) {
        // Only entry 1 is written; entry 0 is already black from the zero fill.
        uint8_t* white = dib.data() + kDibInfoHeaderSize + 4;
        white[0] = white[1] = white[2] = 255;
    }
    return dib;
}

// Replaces the grey table with the ink colours and keeps the indexes. An empty bitmap passes
// through and is returned empty.
std::vector<uint8_t> MakePictureDib8(const CImageTile8& image, uint32_t colour)
{
    std::vector<uint8_t> dib = MakeDib8(image);
    WriteInkTable8(dib, colour);
    return dib;
}

std::vector<uint8_t> MakePictureDib1(const CImageTile1& image, uint32_t colour)
{
    std::vector<uint8_t> dib = MakeDib1(image);
    WriteInkTable1(dib, colour);
    return dib;
}

bool CopyTile32ToClipboard(const CImageTile32& image) { return CopyDib(MakeDib32(image)); }

// Stores two bitmaps: the grey one, from which the program gets its values back, and the coloured
// one for display elsewhere.
bool CopyTile8ToClipboard(const CImageTile8& image, uint32_t colour)
{
    std::vector<uint8_t> dib = MakeDib8(image);
    // The same rows, only the table differs.
    std::vector<uint8_t> picture = dib;
    WriteInkTable8(picture, colour);
    return CopyDib(std::move(dib), std::move(picture));
}

bool CopyTile1ToClipboard(const CImageTile1& image, uint32_t colour)
{
    std::vector<uint8_t> dib = MakeDib1(image);
    std::vector<uint8_t> picture = dib;
    WriteInkTable1(picture, colour);
    return CopyDib(std::move(dib), std::move(picture));
}

bool CopyScreenedTile8ToClipboard(const CImageTile8& image, const CImageTile1& screen, uint32_t colour)
{
    // A screen of another size does not match the image pixel for pixel, so the plain 8-bit copy
    // is made instead.
    if (screen.Width() != image.Width() || screen.Height() != image.Height())
        return CopyTile8ToClipboard(image, colour);
    std::vector<uint8_t> dib = MakeDib8(image);
    if (dib.empty())
        return false;
    // The two bitmaps differ in depth here: the program pastes the 8-bit values, while others see
    // the 1-bit screen in the ink colour.
    return CopyDib(std::move(dib), MakePictureDib1(screen, colour));
}

// A null image pointer means the caller does not accept that depth, and such a bitmap fails.
// bitDepth is set only on success, but the target image may already have been resized when
// decoding fails.
bool PasteDibImage(const std::vector<uint8_t>& dib, CImage32* image32, CImage8* image8, CImage1* image1,
                   int& bitDepth)
{
    const CDIB reader(dib.data(), dib.size());
    if (!reader.IsValid())
        return false;
    const int w = reader.Width();
    const int h = reader.Height();
    switch (reader.BitCount()) {
    case 1:
        if (!image1 || !image1->Resize(w, h) || !reader.DecodeTo1(*image1))
            return false;
        bitDepth = 1;
        return true;
    case 8:
        if (!image8 || !image8->Resize(w, h) || !reader.DecodeTo8(*image8))
            return false;
        bitDepth = 8;
        return true;
    // 16- and 24-bit bitmaps are widened, so the depth reported for them is 32.
    case 16:
    case 24:
    case 32:
        if (!image32 || !image32->Resize(w, h) || !reader.DecodeTo32(*image32))
            return false;
        bitDepth = 32;
        return true;
    default:
        return false;
    }
}

bool PasteClipboardImage(CImage32* image32, CImage8* image8, CImage1* image1, int& bitDepth)
{
    plat::ClipboardStore& clipboard = plat::Clipboard();
    std::optional<std::vector<uint8_t>> dib;
    // The program's own bitmap keeps a 1- or 8-bit picture's values; what it shows other
    // programs is only their colour.
    if (IsOwnClipboardImage())
        dib = clipboard.Read(plat::ClipFormat::Dib);
    // Reached with nothing read when the content is not the program's own or its bitmap could not
    // be read. The picture is tried first, then the plain bitmap, the only one of the two that a
    // 32-bit copy stores.
    if (!dib)
        dib = clipboard.Read(plat::ClipFormat::Picture);
    if (!dib)
        dib = clipboard.Read(plat::ClipFormat::Dib);
    if (!dib)
        return false;
    return PasteDibImage(*dib, image32, image8, image1, bitDepth);
}

bool HasClipboardImage()
{
    // Tests the same two formats PasteClipboardImage reads, but only for presence: a bitmap that
    // cannot be decoded still counts.
    return plat::Clipboard().Has(plat::ClipFormat::Dib) || plat::Clipboard().Has(plat::ClipFormat::Picture);
}
bool HasClipboardText() { return plat::Clipboard().Has(plat::ClipFormat::Text); }

bool CopyTextToClipboard(const std::string& text)
{
    // The bytes go in as they are, with no terminating zero added here.
    return plat::Clipboard().Replace({{plat::ClipFormat::Text, std::vector<uint8_t>(text.begin(), text.end())}});
}

} // namespace reru
