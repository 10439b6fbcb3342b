#pragma once

// A large raster cut into square tiles. A tile without pixels reads everywhere
// as its fill value, so blank and flat areas cost no pixel memory; reading
// never creates a tile, and a write creates one only where the data differs
// from what the fill value already represents.
//
// Row protocol: LoadLine (or ReadLine into a worker row) copies one image row
// out of the tiles into a full-width row buffer in absolute coordinates, a span
// kernel changes it, and WriteLine (or WriteLineFrom) stores it back segment by
// segment. Workers of the parallel runner use the row of their slot
// (LineBuffer); everything else uses the one shared row, so only one thread at
// a time may run the shared-row operations on an image.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/Progress.h"
#include "image/BlendModes.h"
#include "image/Image1.h"
#include "image/Image16.h"
#include "image/Image32.h"
#include "image/Image64.h"
#include "image/Image8.h"
#include "image/ImageBase.h"
#include "image/PixelFormats.h"
#include "image/Rect.h"
#include "image/TileRowKernels.h"

namespace reru {

// Tile images of 128 x 128 given up by tiled images, kept for the next tile made (a stroke's
// buffers give up thousands when it ends and want as many again at the next): taking one costs
// no allocation and no first touch of fresh memory. Take gives null when none is kept; Give
// keeps the tile, or deletes it when enough are kept already. Safe from any thread.
template <class TImage>
TImage* TakeSpareTile();
template <class TImage>
void GiveSpareTile(TImage* tile);

// How many given-up tiles of the kind are kept now.
template <class TImage>
size_t SpareTileCount();

// While one lives, given-up tiles of each kind are kept up to `bytes` of them (at least the usual
// number), so that work which frees a large picture and then makes another (the pages of an
// export, one after another) takes its tiles back instead of allocating and touching fresh
// memory; when the last reserve ends, the spares beyond the usual number are freed. The spares
// kept are memory the freed pictures held, so a reserve never raises the peak beyond them.
class CSpareTileReserve {
public:
    explicit CSpareTileReserve(uint64_t bytes);
    ~CSpareTileReserve();
    CSpareTileReserve(const CSpareTileReserve&) = delete;
    CSpareTileReserve& operator=(const CSpareTileReserve&) = delete;
};

template <class TImage, int TileSize, class TBpp, class TBpp2>
class CImageTile : public CImageBase {
public:
    using Image = TImage;
    using Pixel = typename TBpp::Pixel;
    static constexpr int kTileSize = TileSize;
    static_assert(TileSize == 128, "tiles are 128 pixels square");
    static constexpr int kShift = 7;
    // Bytes of one tile row, the segment a tile column occupies in a row buffer.
    static constexpr int kSegmentBytes = TileSize * TBpp::kBitsPerPixel / 8;
    static constexpr int kWorkerRows = 12;

    CImageTile() { SetSize(0, 0, 0); }
    ~CImageTile() { ReleaseAll(); }
    CImageTile(const CImageTile&) = delete;
    CImageTile& operator=(const CImageTile&) = delete;

    // Exchanges everything (size, tiles, fill values, row buffers) with
    // other, no pixel copied: a result built beside the image takes its place
    // at once.
    void Swap(CImageTile& other) noexcept
    {
        const int width = width_, height = height_, stride = stride_;
        SetSize(other.width_, other.height_, other.stride_);
        other.SetSize(width, height, stride);
        std::swap(sharedLine_, other.sharedLine_);
        std::swap(workerLines_, other.workerLines_);
        std::swap(lineCount_, other.lineCount_);
        std::swap(tiles_, other.tiles_);
        std::swap(cols_, other.cols_);
        std::swap(rows_, other.rows_);
        std::swap(count_, other.count_);
        std::swap(fills_, other.fills_);
    }

    // Always empties every tile, also when the size stays. A zero width or
    // height gives the empty 0 x 0 image. On failure the image is left at
    // 0 x 0 without tiles and the call returns false.
    bool Resize(int width, int height);

    int TileCountX() const { return cols_; }
    int TileCountY() const { return rows_; }

    int TileIndex(int col, int row) const
    {
        return IsTileInGrid(col, row) ? col + row * cols_ : -1;
    }
    bool IsTileInGrid(int col, int row) const
    {
        return static_cast<unsigned>(col) < static_cast<unsigned>(cols_) &&
               static_cast<unsigned>(row) < static_cast<unsigned>(rows_);
    }

    TImage* GetTile(int col, int row) const
    {
        return IsTileInGrid(col, row) ? tiles_[col + row * cols_] : nullptr;
    }
    // For callers that tested the range themselves.
    TImage* GetTileUnchecked(int col, int row) const { return tiles_[col + row * cols_]; }

    TImage* GetTileOrFill(int col, int row, Pixel& fill) const
    {
        fill = kDefaultFill;
        if (!IsTileInGrid(col, row))
            return nullptr;
        const int i = col + row * cols_;
        fill = fills_[i];
        return tiles_[i];
    }

    bool IsTileExist(int col, int row) const
    {
        if (!IsTileInGrid(col, row))
            return false;
        const int i = col + row * cols_;
        return tiles_[i] != nullptr || fills_[i] != kDefaultFill;
    }
    bool HasTileImage(int col, int row) const
    {
        return IsTileInGrid(col, row) && tiles_[col + row * cols_] != nullptr;
    }
    bool HasTileRow(int y) const
    {
        if (static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
            return false;
        const int row = y >> kShift;
        for (int c = 0; c < cols_; ++c)
            if (IsTileExist(c, row))
                return true;
        return false;
    }

    TImage* AllocTile(int col, int row)
    {
        if (!IsTileInGrid(col, row))
            return nullptr;
        return CreateTile(col, row);
    }
    TImage* CreateTile(int col, int row);
    // A tile image whose every pixel the caller writes before PutTile takes it: a spare one
    // when one is kept (no allocation, no first touch of fresh memory), its pixels as they
    // happen to be, and no fill written only to be overwritten. Null when none can be had; one
    // not put in goes back with GiveSpareTile.
    static TImage* NewTileImage();
    // Takes the tile image in at (col, row) in place of what was there, which is given up;
    // outside the grid the image is given up instead. Tiles of different places may be put
    // from several threads at once.
    void PutTile(int col, int row, TImage* tile)
    {
        if (!IsTileInGrid(col, row)) {
            GiveSpareTile(tile);
            return;
        }
        const int i = col + row * cols_;
        if (tiles_[i] != tile)
            GiveSpareTile(tiles_[i]);
        tiles_[i] = tile;
    }

    void DeleteTile(int col, int row) { FillTile(col, row, kDefaultFill); }
    void FillTile(int col, int row, Pixel value)
    {
        if (!IsTileInGrid(col, row))
            return;
        const int i = col + row * cols_;
        GiveSpareTile(tiles_[i]);
        tiles_[i] = nullptr;
        fills_[i] = Normalise(value);
    }
    void Clear()
    {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                DeleteTile(c, r);
    }
    void Fill(Pixel value)
    {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                FillTile(c, r, value);
    }
    // A tile on the right or bottom edge is judged by its pixels inside the
    // image: the rest is never shown.
    void CompactTile(int col, int row)
    {
        TImage* tile = GetTile(col, row);
        if (!tile)
            return;
        const int w = std::min(TileSize, width_ - col * TileSize);
        const int h = std::min(TileSize, height_ - row * TileSize);
        Pixel value{};
        if (w == TileSize && h == TileSize) {
            if (tile->IsUniform(value))
                FillTile(col, row, value);
            return;
        }
        value = Pixel(tile->GetPixel(0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(tile->GetPixel(x, y)) != value)
                    return;
        FillTile(col, row, value);
    }
    void Compact()
    {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                CompactTile(c, r);
    }
    // Compacts the tiles that the area (x, y, w, h) touches.
    void CompactArea(int x, int y, int w, int h);
    // Bytes of pixel memory held by the tiles that have pixels.
    uint64_t MemorySize() const;

    int LineBytes() const { return cols_ * kSegmentBytes; }
    // Row buffers are made on first use (zeroed), since most layers of a
    // document never run a row loop; null when the slot is out of range or
    // memory cannot be had. Each worker asks only for its own slot, so slots
    // can be made from several threads at once.
    Pixel* LineBuffer(int slot) const
    {
        if (static_cast<unsigned>(slot) >= static_cast<unsigned>(lineCount_))
            return nullptr;
        if (!workerLines_[slot])
            workerLines_[slot] = NewLine();
        return workerLines_[slot];
    }
    // Sets up count worker slots, whose rows are made on first use.
    bool AllocLineBuffers(int count);
    void FreeLineBuffers();

    // --- Pixels -----------------------------------------------------------

    // The pixel value, the tile's fill value where it has no pixels; 0 outside.
    // The 1-bit image answers 0 or 1.
    Pixel GetPixel(int x, int y) const
    {
        if (!Contains(x, y))
            return 0;
        const int i = (x >> kShift) + (y >> kShift) * cols_;
        const TImage* tile = tiles_[i];
        if (!tile)
            return fills_[i];
        return tile->GetPixel(x & (TileSize - 1), y & (TileSize - 1));
    }

    // Writing a tile's own fill value into a tile without pixels creates nothing.
    void SetPixel(int x, int y, Pixel value)
    {
        TImage* tile = TileForWrite(x, y, Normalise(value));
        if (tile)
            tile->SetPixelUnchecked(x & (TileSize - 1), y & (TileSize - 1), value);
    }

    // Source-over of a colour. A tile without pixels whose fill value is the
    // colour itself stays as it is, whatever the opacity.
    template <class B = TBpp, std::enable_if_t<std::is_same_v<B, TBpp32>, int> = 0>
    void BlendPixel(int x, int y, uint32_t colour, uint8_t opacity)
    {
        TImage* tile = TileForWrite(x, y, colour);
        if (tile)
            BlendPixelOver32(tile->PixelAtUnchecked(x & (TileSize - 1), y & (TileSize - 1)), colour, opacity);
    }
    template <class B = TBpp, std::enable_if_t<std::is_same_v<B, TBpp64>, int> = 0>
    void BlendPixel(int x, int y, uint64_t colour, uint16_t opacity)
    {
        TImage* tile = TileForWrite(x, y, colour);
        if (tile)
            BlendPixelOver64(tile->PixelAtUnchecked(x & (TileSize - 1), y & (TileSize - 1)), colour, opacity);
    }
    // Mixes a value in by the opacity (255 stores it); a tile without pixels
    // whose fill value is the value itself stays as it is.
    template <class B = TBpp, std::enable_if_t<std::is_same_v<B, TBpp8>, int> = 0>
    void BlendPixel(int x, int y, uint8_t value, uint8_t opacity)
    {
        TImage* tile = TileForWrite(x, y, value);
        if (tile)
            tile->BlendValue(x & (TileSize - 1), y & (TileSize - 1), value, opacity);
    }

    // --- Rows -------------------------------------------------------------

    // Copies the tile segments under [x, x + w) of row y into a full-width
    // buffer (whole segments, the column holding x + w included). Null when
    // the buffer is null or nothing of the span lies in the image.
    Pixel* ReadLine(Pixel* buffer, int x, int y, int w) const;
    Pixel* LoadLine(int x, int y, int w) { return ReadLine(GetLine(), x, y, w); }
    Pixel* GetLine() const
    {
        if (!sharedLine_ && cols_ > 0)
            sharedLine_ = NewLine();
        return sharedLine_;
    }

    // Stores the whole segments under [x, x + w) of a full-width buffer back
    // into row y. An all-zero segment over a tile without content creates
    // nothing. True when some tile was written.
    bool WriteLineFrom(const Pixel* buffer, int x, int y, int w);
    bool WriteLine(int x, int y, int w) { return WriteLineFrom(GetLine(), x, y, w); }

    // True when some tile under [x, x + w) of row y has content.
    bool HasLine(int x, int y, int w) const;

    // --- Pixel access for pixel loops (ImageTileOps.h) -----------------------

    static constexpr bool kIs1 = std::is_same_v<TBpp, TBpp1>;
    static constexpr bool kIs8 = std::is_same_v<TBpp, TBpp8>;
    static constexpr bool kIs32 = std::is_same_v<TBpp, TBpp32>;
    static constexpr bool kHasBlt = kIs1 || kIs8 || kIs32;

    // The tile under (x, y) and its fill value; null and fill 0 outside.
    TImage* GetTileAtPixel(int x, int y, Pixel& fill) const;
    // Address of the pixel (1-bit: of the byte that holds it), creating its
    // tile; null outside the image or when the tile cannot be had.
    Pixel* PixelAddress(int x, int y);
    // The same without creating anything: null where the tile has no pixels.
    Pixel* PeekPixelAddress(int x, int y, Pixel& fill) const;

    // The byte holding pixel (x, y): a tile without pixels reads 0xFF for a
    // set fill, 0 otherwise.
    uint8_t GetByte(int x, int y) const requires kIs1;
    // A zero byte aimed at a tile without pixels stores nothing.
    void SetByte(int x, int y, uint8_t byte) requires kIs1;

    // Mean of the 2 x 2 block at (x, y) inside its tile; 0 where the block
    // would leave the tile, the fill value for a tile without pixels.
    Pixel GetAverage2x2(int x, int y) const requires(kIs8 || kIs32);
    // True when some pixel of the image has an alpha below 255.
    bool HasTransparency() const requires kIs32;
    // Materialises every tile and applies the plain image's pixel operation;
    // false when some tile could not be created.
    bool ApplyOp(int op, uint32_t value) requires kIs32;

    // --- Rectangles and blits ----------------------------------------------

    using FillRecord = typename TTileRowKernels<TBpp>::FillRecord;
    using DrawRecord = typename TTileRowKernels<TBpp>::DrawRecord;

    // Row by row through the shared row: a fill of the fill value over empty
    // tiles creates nothing. False when clipping leaves nothing.
    bool FillRectEx(const FillRecord& f, int x, int y, int w, int h);
    bool FillRect(int x, int y, int w, int h, Pixel value);
    // Every pixel of the rectangle, clipped to the image, set to the value
    // (1 bit: bit 0 of it). False when nothing of it lies in the image.
    bool FillRectValue(int x, int y, int w, int h, Pixel value) requires(kIs1 || kIs8 || kIs32)
    {
        return FillRect(x, y, w, h, value);
    }

    // Blits from another tiled image of the same depth. Source rows without
    // tiles are skipped under the modes that need a source. False when
    // clipping leaves nothing or the source is this image (both would share
    // one row buffer).
    bool BltExRect(const DrawRecord& m, int dx, int dy, const CImageTile& src, int sx, int sy, int w, int h)
        requires kHasBlt;
    bool BltEx(const DrawRecord& m, int dx, int dy, const CImageTile& src) requires kHasBlt;
    bool Blt(int dx, int dy, const CImageTile& src) requires kHasBlt;

    // Becomes a copy of a plain image; only segments with content get tiles.
    // False when the image cannot take the size.
    bool CopyFromImage(const TImage& img) requires kHasBlt;
    // Blits a plain 1-bit image through the worker row of the record's slot
    // (slot 0 for -1) and grows the record's dirty rectangle.
    bool BltImage(TDrawMode1& m, int x, int y, const CImage1& img, int sx, int sy, int w, int h) requires kIs1;
    bool BltImage(int x, int y, const CImage1& img) requires kIs1;

    // --- Tiles and copies (ImageTileCopy.h) -------------------------------

    // Copies the source tile's pixels (when it has any) and fill value. A tile
    // here that has pixels keeps them when the source tile has none. False
    // when a needed tile could not be created.
    bool CopyTile(int col, int row, const CImageTile& src, int srcCol, int srcRow);
    // Clears, then places the source's tiles at a whole-tile offset of
    // (x / 128, y / 128); tiles that land off the grid are dropped.
    bool CopyTilesFrom(int x, int y, const CImageTile& src);
    // Becomes a copy of another tiled image.
    bool Copy(const CImageTile& src);
    // Copies a plain image of the same depth in with its top-left pixel at
    // (x, y), clipped to this image; zero pixels over tiles without content
    // create nothing.
    void PutImage(int x, int y, const TImage& image) requires kHasBlt;

    bool AnyTile() const;
    // Some tile has pixels or a fill value other than 0.
    bool HasContent() const;
    // Union of the squares of the tiles with content, not clipped to the image.
    NRECT TileBounds() const;
    // Bounding box of the non-zero pixels (1 bit: the set ones); empty when
    // there are none.
    NRECT ContentBounds() const requires(kIs1 || kIs8 || kIs32);

    // Paints pixels x0 .. x1 of row y (ends in either order, clipped to the
    // row) through the shared row: source-over for colour, mixing for 8 bits,
    // setting bit 0 of the value for 1 bit; FillHLineMax keeps the larger
    // 8-bit value. False when nothing of the span lies in the image. Defined
    // with the hard circles (HardCircle.cpp) for the 64-, 32-, 8- and 1-bit
    // images.
    bool FillHLine(int x0, int x1, int y, Pixel value, uint32_t opacity)
        requires(!std::is_same_v<TBpp, TBpp16>);
    bool FillHLineMax(int x0, int x1, int y, Pixel value, uint32_t opacity)
        requires std::is_same_v<TBpp, TBpp8>;

    // --- Neighbourhoods, checked reads and sampling (ImageTileSampling.h) -----

    // Positions of the (2k + 1) x (2k + 1) block of tiles around (col, row)
    // that hold something: a tile with pixels or a fill value other than 0.
    // Positions off the grid count as empty. The second form counts only
    // tiles with pixels.
    int CountTilesAround(int col, int row, int k) const;
    int CountAllocatedTilesAround(int col, int row, int k) const;

    // The pixel (its tile's fill value where the tile has no pixels) with
    // inside true, or 0 with inside false outside the image.
    Pixel GetPixelChecked(int x, int y, bool& inside) const;

    // Bilinear samples at 16.16 positions. The clamped form answers false and
    // 0 unless the cell's top-left texel lies in -1 .. width - 1 and
    // -1 .. height - 1; texels outside read as 0. The wrapping form repeats
    // the image in both directions; an empty image samples as 0.
    bool GetPixelBilinear(int x, int y, Pixel& out) const requires(kIs8 || kIs32);
    void GetPixelBilinearWrap(int x, int y, Pixel& out) const requires(kIs8 || kIs32);
    // 1-bit pixels have no values between 0 and 1: the sample is the texel
    // the position falls in, under the same bounds as the others.
    bool GetPixelBilinear(int x, int y, Pixel& out) const requires kIs1;
    // Bicubic samples at 16.16 positions: the 4 x 4 texels around the
    // position through the cubic convolution kernel (a = -0.75), each result
    // kept within the range of its taps so that hard edges never ring.
    // Texels outside read as 0; with wrap they are moved in by one width or
    // height. 1-bit pixels take the texel the position falls in.
    void GetPixelBicubic(int x, int y, Pixel& out, bool wrap) const requires(kIs8 || kIs32);
    void GetPixelBicubic(int x, int y, Pixel& out, bool wrap) const requires kIs1;

    // Normal blend of a colour into a pixel that keeps the pixel's alpha.
    // Nothing outside; a tile without pixels whose fill value is the colour
    // stays without pixels.
    void BlendPixelColor(int x, int y, uint32_t colour, uint8_t opacity) requires kIs32;

    // --- Polygon spans and pixel mixes (ImageTileSpans.cpp) ------------------

    // One span of row y between fractional ends (either order), through the
    // shared row. Colour and 8-bit value are painted at the opacity, the end
    // pixels at the part of it they are covered by; 1 bit sets bit 0 of the
    // value on pixels trunc(x0) .. for trunc(x1 - x0 + 1) pixels, whatever the
    // opacity. False when y lies outside the image or an end is not a number.
    bool FillSpanAA(double x0, double x1, int y, Pixel value, uint8_t opacity) requires(kIs1 || kIs8 || kIs32);
    // Mixes a value into one pixel: 8 bits by the opacity (255 stores it), 1
    // bit takes bit 0 of the value from opacity 128 on. Outside the image, at
    // an opacity that changes nothing, or where a tile without pixels already
    // reads as the value, nothing happens and no tile is created.
    void MixPixel(int x, int y, uint8_t value, uint8_t opacity) requires(kIs1 || kIs8);

    // --- Quarter and half turns (QuarterTurn.cpp) ----------------------------

    // Through a copy; tiles without pixels whose fill is 0 are skipped, so a
    // sparse image turns in time proportional to its content. After each tile
    // row of the copy, that row and the row count are reported.
    void RotateRight(TProgressFunc progress = nullptr) requires(kIs1 || kIs8 || kIs32);
    void RotateLeft(TProgressFunc progress = nullptr) requires(kIs1 || kIs8 || kIs32);
    void Rotate180(TProgressFunc progress = nullptr) requires(kIs1 || kIs8 || kIs32);
    // Left to right, and upside down; the size stays.
    void Mirror(TProgressFunc progress = nullptr) requires(kIs1 || kIs8 || kIs32);
    void Flip(TProgressFunc progress = nullptr) requires(kIs1 || kIs8 || kIs32);

private:
    static constexpr Pixel kDefaultFill = 0;

    // The 1-bit image keeps its fill values as 0 or 1.
    static Pixel Normalise(Pixel v)
    {
        if constexpr (std::is_same_v<TBpp, TBpp1>)
            return Pixel(v & 1);
        else
            return v;
    }

    TImage* TileForWrite(int x, int y, Pixel value)
    {
        if (!Contains(x, y))
            return nullptr;
        const int i = (x >> kShift) + (y >> kShift) * cols_;
        if (tiles_[i])
            return tiles_[i];
        if (value == fills_[i])
            return nullptr;
        return CreateTile(x >> kShift, y >> kShift);
    }

    void FillSegment(uint8_t* segment, Pixel value) const
    {
        if constexpr (std::is_same_v<TBpp, TBpp1>)
            std::memset(segment, value ? 0xFF : 0x00, kSegmentBytes);
        else if constexpr (sizeof(Pixel) == 1)
            std::memset(segment, value, kSegmentBytes);
        else
            for (int i = 0; i < TileSize; ++i)
                std::memcpy(segment + i * sizeof(Pixel), &value, sizeof(Pixel));
    }

    static bool IsZeroSegment(const uint8_t* segment)
    {
        uint64_t acc = 0;
        for (int i = 0; i < kSegmentBytes; i += 8) {
            uint64_t v;
            std::memcpy(&v, segment + i, 8);
            acc |= v;
        }
        return acc == 0;
    }

    static uint8_t* TileRow(TImage* tile, int y)
    {
        return reinterpret_cast<uint8_t*>(tile->Pixels()) + (y & (TileSize - 1)) * kSegmentBytes;
    }

    void ReleaseAll();

    Pixel* NewLine() const
    {
        const int bytes = LineBytes();
        auto* line = static_cast<Pixel*>(bytes > 0 ? ImageAlloc(uint64_t(bytes)) : nullptr);
        if (line)
            std::memset(line, 0, size_t(bytes));
        return line;
    }

    mutable Pixel* sharedLine_ = nullptr;
    Pixel** workerLines_ = nullptr;
    int32_t lineCount_ = 0;
    TImage** tiles_ = nullptr;
    int32_t cols_ = 0;
    int32_t rows_ = 0;
    int32_t count_ = 0;
    Pixel* fills_ = nullptr;
};

using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile16 = CImageTile<CImage16, 128, TBpp16, TBpp16>;
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile64 = CImageTile<CImage64, 128, TBpp64, TBpp64>;

// ---------------------------------------------------------------------------

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::ReleaseAll()
{
    for (int i = 0; i < count_; ++i)
        GiveSpareTile(tiles_[i]);
    delete[] tiles_;
    delete[] fills_;
    ImageFree(sharedLine_);
    FreeLineBuffers();
    tiles_ = nullptr;
    fills_ = nullptr;
    sharedLine_ = nullptr;
    cols_ = rows_ = count_ = 0;
    SetSize(0, 0, 0);
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::Resize(int width, int height)
{
    Clear();
    if (width == width_ && height == height_ && tiles_)
        return true;
    ReleaseAll();
    // An image without pixels is a valid state (0 x 0, no tiles); a negative
    // size is not.
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    const int64_t cols = (int64_t(width) + TileSize - 1) / TileSize;
    const int64_t rows = (int64_t(height) + TileSize - 1) / TileSize;
    const int64_t count = cols * rows;
    const int64_t lineBytes = cols * kSegmentBytes;
    // A damaged size must fail here, not in an overflowing index later. The
    // row buffers come later, on first use; an image whose row no allocation
    // could ever hold is refused now rather than failing in every row loop.
    if (count > std::numeric_limits<int32_t>::max() / int64_t(sizeof(void*)) ||
        lineBytes > std::numeric_limits<int32_t>::max() || uint64_t(lineBytes) > ImageAllocLimit())
        return false;

    tiles_ = new (std::nothrow) TImage*[size_t(count)];
    fills_ = tiles_ ? new (std::nothrow) Pixel[size_t(count)] : nullptr;
    if (!fills_) {
        ReleaseAll();
        return false;
    }
    cols_ = int32_t(cols);
    rows_ = int32_t(rows);
    count_ = int32_t(count);
    for (int i = 0; i < count_; ++i) {
        tiles_[i] = nullptr;
        fills_[i] = kDefaultFill;
    }
    SetSize(width, height, int(lineBytes));
    if (!AllocLineBuffers(kWorkerRows)) {
        ReleaseAll();
        return false;
    }
    return true;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
TImage* CImageTile<TImage, TileSize, TBpp, TBpp2>::NewTileImage()
{
    TImage* tile = TileSize == 128 ? TakeSpareTile<TImage>() : nullptr;
    if (tile)
        return tile;
    tile = new (std::nothrow) TImage;
    if (!tile)
        return nullptr;
    if (!tile->Resize(TileSize, TileSize)) {
        delete tile;
        return nullptr;
    }
    return tile;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
TImage* CImageTile<TImage, TileSize, TBpp, TBpp2>::CreateTile(int col, int row)
{
    const int i = col + row * cols_;
    if (tiles_[i])
        return tiles_[i];
    TImage* tile = NewTileImage();
    if (!tile)
        return nullptr;
    tile->Fill(fills_[i]);
    tiles_[i] = tile;
    return tile;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::AllocLineBuffers(int count)
{
    FreeLineBuffers();
    if (count <= 0)
        return count == 0;
    workerLines_ = new (std::nothrow) Pixel*[size_t(count)];
    if (!workerLines_)
        return false;
    lineCount_ = count;
    for (int i = 0; i < count; ++i)
        workerLines_[i] = nullptr;
    return true;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
void CImageTile<TImage, TileSize, TBpp, TBpp2>::FreeLineBuffers()
{
    for (int i = 0; i < lineCount_; ++i)
        ImageFree(workerLines_[i]);
    delete[] workerLines_;
    workerLines_ = nullptr;
    lineCount_ = 0;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
typename CImageTile<TImage, TileSize, TBpp, TBpp2>::Pixel*
CImageTile<TImage, TileSize, TBpp, TBpp2>::ReadLine(Pixel* buffer, int x, int y, int w) const
{
    if (!buffer)
        return nullptr;
    if (x < 0) {
        w += x;
        if (w <= 0)
            return nullptr;
        x = 0;
    }
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(height_) || x >= width_)
        return nullptr;
    if (x + int64_t(w) >= width_)
        w = width_ - x;
    const int first = x >> kShift;
    const int last = std::min((x + w) >> kShift, cols_ - 1);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer);
    const int rowBase = (y >> kShift) * cols_;
    for (int c = first; c <= last; ++c) {
        uint8_t* segment = bytes + c * kSegmentBytes;
        TImage* tile = tiles_[rowBase + c];
        if (tile)
            std::memcpy(segment, TileRow(tile, y), kSegmentBytes);
        else
            FillSegment(segment, fills_[rowBase + c]);
    }
    return buffer;
}

template <class TImage, int TileSize, class TBpp, class TBpp2>
bool CImageTile<TImage, TileSize, TBpp, TBpp2>::WriteLineFrom(const Pixel* buffer, int x, int y, int w)
{
    // A row outside the image has no tile row to go to; rows just below the
    // image inside the last tile row are never shown, so they are refused too.
    if (!buffer || static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
        return false;
    const int first = std::clamp(std::max(x, 0) >> kShift, 0, cols_ - 1);
    const int64_t end = std::max<int64_t>(int64_t(x) + w, 0);
    const int last = int(std::clamp<int64_t>(end >> kShift, 0, cols_ - 1));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buffer);
    const int row = y >> kShift;
    bool written = false;
    for (int c = first; c <= last; ++c) {
        const uint8_t* segment = bytes + c * kSegmentBytes;
        if (IsZeroSegment(segment) && !IsTileExist(c, row))
            continue;
        TImage* tile = CreateTile(c, row);
        if (!tile)
            continue;
        std::memcpy(TileRow(tile, y), segment, kSegmentBytes);
        written = true;
    }
    return written;
}

extern template class CImageTile<CImage1, 128, TBpp1, TBpp8>;
extern template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
extern template class CImageTile<CImage16, 128, TBpp16, TBpp16>;
extern template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
extern template class CImageTile<CImage64, 128, TBpp64, TBpp64>;

} // namespace reru

#include "image/ImageTileSampling.h"
