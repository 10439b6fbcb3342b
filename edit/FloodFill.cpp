/*
 * Grows a region from a seed pixel into an 8-bit mask by two routes. The quick fills check the
 * seed, take its colour or value, wrap the reference in a matcher that answers block by block
 * which pixels belong, and pass that with the mask to SpanFill. The plain fills wrap the reference
 * in a small row-reading struct and run ScanlineFill, which keeps its own seed list and uses the
 * mask itself as the record of visited pixels. Barriers skip connectivity and compare the whole
 * reference with the seed, tile by tile. Public functions clamp the tolerance before building a
 * matcher or test, except the 1-bit ones, which ignore it.
 */
#include "edit/FloodFill.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "edit/SpanFill.h"
#include "edit/TileRowReader.h"
#include "image/SpanKernels32.h"
#include "image/Vector2.h"

namespace reru {

// --- Row cache --------------------------------------------------------------------------------

template <class TTile>
CBucketFastWrapper<TTile>::CBucketFastWrapper(const TTile& image)
    : image_(&image), rowCount_(std::max(image.Height(), 0)),
      rows_(new (std::nothrow) Pixel*[size_t(std::max(image.Height(), 1))]()),
      loaded_(new (std::nothrow) bool[size_t(std::max(image.Height(), 1) / kBlockRows + 1)]()),
      zeroRow_(static_cast<Pixel*>(image.LineBytes() > 0 ? ImageAlloc(uint64_t(image.LineBytes())) : nullptr))
{
    // With either table missing the height becomes 0, so Row answers null for every y, a wrapped
    // fill refuses every seed, and ReleaseRows has nothing to loop over and does not touch the
    // null tables.
    if (!rows_ || !loaded_)
        rowCount_ = 0;
    if (zeroRow_)
        std::memset(zeroRow_, 0, size_t(image.LineBytes()));
}

template <class TTile>
CBucketFastWrapper<TTile>::~CBucketFastWrapper()
{
    ReleaseRows();
    ImageFree(zeroRow_);
}

// Loads the whole block of rows around y on first use and afterwards answers from the table. For y
// = 70 the block is 1, so rows 64 to 127 are read, cut at the image height. The pointer stays good
// until ReleaseRows or the destructor, since loading another block frees nothing.
template <class TTile>
const typename CBucketFastWrapper<TTile>::Pixel* CBucketFastWrapper<TTile>::Row(int y)
{
    if (y < 0 || y >= rowCount_)
        return nullptr;
    const int block = y / kBlockRows;
    if (!loaded_[block]) {
        // Set before the rows are read, so a row whose allocation failed is not tried again on
        // each request; it keeps reading as the zero row until ReleaseRows clears the flag.
        loaded_[block] = true;
        const int first = block * kBlockRows;
        const int last = std::min(first + kBlockRows, rowCount_);
        const uint64_t bytes = uint64_t(image_->LineBytes());
        for (int i = first; i < last; ++i) {
            auto* row = static_cast<Pixel*>(ImageAlloc(bytes));
            if (row)
                image_->ReadLine(row, 0, i, image_->Width());
            rows_[size_t(i)] = row;
        }
    }
    return rows_[size_t(y)] ? rows_[size_t(y)] : zeroRow_;
}

// Clears the pointers and the block flags together. A flag left set over null rows would make Row
// hand out zeros in place of the image. The zero row is kept for later requests.
template <class TTile>
void CBucketFastWrapper<TTile>::ReleaseRows()
{
    for (int i = 0; i < rowCount_; ++i) {
        ImageFree(rows_[size_t(i)]);
        rows_[size_t(i)] = nullptr;
    }
    // Visits each block that holds at least one row: with 130 rows, b runs over 0, 1 and 2, the
    // last covering rows 128 and 129.
    for (int b = 0; b * kBlockRows < rowCount_; ++b)
        loaded_[b] = false;
}

// The member definitions live in this source file and the header declares this instantiation
// extern, so a wrapper over another tile type needs its own line here to link.
template class CBucketFastWrapper<CImageTile8>;

namespace {

// Taken from the 8-bit image but used for the 32-bit and 1-bit tiles and the rendered merged tile
// as well, so the code relies on one tile size for all of them. CBitMatcher also needs it to be a
// power of two.
constexpr int kTile = CImageTile8::kTileSize;

// --- References: where the fills read a row --------------------------------------------------

// A row of plain pixels; a missing row is not looked at.
template <class P>
struct TPlainRow {
    const P* pixels = nullptr;
    bool Valid() const { return pixels != nullptr; }
    P Get(int x) const { return pixels[x]; }
};

// What ScanlineFill asks of a reference: a Pixel type, a Row with Valid and Get, the size, RowAt
// and Differs. RowAt is also called for the rows just above and below the picture, and those must
// come back as not valid.
struct TMergedReference {
    using Pixel = uint32_t;
    using Row = TPlainRow<uint32_t>;
    CMangaEngine* engine;
    bool shift;
    int tolerance;
    int Width() const { return engine->GetWidth(); }
    int Height() const { return engine->GetHeight(); }
    Row RowAt(int y) const { return {engine->GetMergedRow(y, shift)}; }
    bool Differs(uint32_t c, uint32_t seed) const { return ColorDiffers(c, seed, tolerance); }
};

struct TWrappedReference {
    using Pixel = uint8_t;
    using Row = TPlainRow<uint8_t>;
    CBucketFastWrapper<CImageTile8>* rows;
    int tolerance;
    int Width() const { return rows->Width(); }
    int Height() const { return rows->Height(); }
    Row RowAt(int y) const { return {rows->Row(y)}; }
    bool Differs(uint8_t c, uint8_t seed) const { return ValueDiffers8(c, seed, tolerance); }
};

// Serves each tiled format by taking the difference test as a parameter. It holds a bare pointer,
// so the image must outlive the fill.
template <class TTile, class TTest>
struct TTileReference {
    using Pixel = typename TTile::Pixel;
    using Row = TTileRowReader<TTile>;
    const TTile* image;
    TTest test;
    int Width() const { return image->Width(); }
    int Height() const { return image->Height(); }
    Row RowAt(int y) const { return Row(*image, y); }
    bool Differs(Pixel c, Pixel seed) const { return test(c, seed); }
};

// --- The plain scanline fill: pixel by pixel over a growing seed list ---------------------------

template <class TReference>
bool ScanlineFill(const TReference& ref, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* clip,
                  int64_t limit, TFloodFillStats* stats)
{
    using Pixel = typename TReference::Pixel;
    const int width = ref.Width(), height = ref.Height();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Filled pixels must read non-zero, or the fill would never end; a mask
    // of another size could not hold them.
    if (value == 0 || mask.Width() != width || mask.Height() != height)
        return false;
    const typename TReference::Row seedRow = ref.RowAt(y);
    if (!seedRow.Valid())
        return false;
    // Every pixel is compared with this first value, not with its neighbour, so a slow gradient
    // cannot carry the region beyond the tolerance.
    const Pixel seed = seedRow.Get(x);

    // The area that may be filled: the reference, cut to the clip.
    int left = 0, top = 0, right = width, bottom = height;
    if (clip) {
        left = std::max(left, clip->x);
        top = std::max(top, clip->y);
        // The far edge is added up in 64 bits so a large x plus width cannot wrap. A clip with x =
        // -5 and width = 20 on a picture 100 wide gives left = 0 and right = 15; right is
        // exclusive.
        right = int(std::clamp<int64_t>(int64_t(clip->x) + clip->width, left, right));
        bottom = int(std::clamp<int64_t>(int64_t(clip->y) + clip->height, top, bottom));
    }

    std::vector<IPOINT> seeds;
    seeds.emplace_back(x, y);
    // An empty box: minimums past the end and maximums at -1, so the first filled span sets all
    // four, and maxX >= minX tells that something has been filled.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    // Indexed, and the point copied out, because the walks below append to the list and may move
    // its storage.
    for (size_t i = 0; i < seeds.size(); ++i) {
        const IPOINT p = seeds[i];
        // Drops entries filled since they were queued and those outside the clip. The walks test
        // neighbours against the mask but not the clip, so seeds just above or below it do arrive
        // here. A first seed outside the clip gives an empty region and a true result.
        if (p.y < top || p.y >= bottom || p.x < left || p.x >= right || mask.GetPixel(p.x, p.y) != 0)
            continue;
        const typename TReference::Row row = ref.RowAt(p.y);
        // Three rows are read side by side during the walks, so asking a reference for one row
        // must not invalidate the others.
        const typename TReference::Row sides[2] = {ref.RowAt(p.y - 1), ref.RowAt(p.y + 1)};
        // A neighbour that matches opens a run on its row: one seed per run.
        // A neighbour already filled is not queued, since its entry would be
        // skipped anyway.
        auto walk = [&](int step, int stop) {
            // Set means the next matching neighbour starts a new run. If the row above reads
            // match, match, differ, match, seeds are queued at the first and fourth columns. Both
            // walks begin at p.x with fresh flags, so that column can be queued twice; the second
            // entry is dropped when its turn comes.
            bool open[2] = {true, true};
            int c = p.x;
            for (; c != stop; c += step) {
                if (ref.Differs(row.Get(c), seed))
                    break;
                for (int s = 0; s < 2; ++s) {
                    if (!sides[s].Valid())
                        continue;
                    if (ref.Differs(sides[s].Get(c), seed)) {
                        open[s] = true;
                    } else if (open[s]) {
                        open[s] = false;
                        const int ny = p.y + (s == 0 ? -1 : 1);
                        if (mask.GetPixel(c, ny) == 0)
                            seeds.emplace_back(c, ny);
                    }
                }
            }
            // The first column that does not belong, or the stop value when the walk reached the
            // edge, so the result lies one past the run in either case.
            return c;
        };
        const int stopLeft = walk(-1, left - 1);
        const int stopRight = walk(1, right);
        // With p.x = 5 and columns 3 to 8 matching, the walks return 2 and 9, and 3 to 8 are
        // filled. If p.x itself did not match, both would return 5 and nothing would be filled.
        if (stopRight - stopLeft > 1) {
            mask.FillHLine(stopLeft + 1, stopRight - 1, p.y, value, 255);
            // A span the mask could not take (no memory for its tile) would
            // be entered again and again.
            if (mask.GetPixel(p.x, p.y) == 0)
                return false;
            minX = std::min(minX, stopLeft + 1);
            maxX = std::max(maxX, stopRight - 1);
            minY = std::min(minY, int(p.y));
            maxY = std::max(maxY, int(p.y));
        }
        // Measures the bounding box, not the filled pixels: a thin diagonal region spanning 300 by
        // 200 counts as 60000. The spans written so far stay in the mask when the fill gives up,
        // and a limit of 0 switches the test off.
        if (limit > 0 && maxX >= minX && int64_t(maxX - minX + 1) * (maxY - minY + 1) >= limit) {
            if (stats)
                stats->seeds = seeds.size();
            return false;
        }
    }
    // The list only grows: its length now is the longest it was.
    if (stats)
        stats->seeds = seeds.size();
    return true;
}

// The plain fills and the barriers share these test objects, so for the same seed and tolerance
// both judge a pixel alike.
struct TColorTest {
    int tolerance;
    bool operator()(uint32_t c, uint32_t seed) const { return ColorDiffers(c, seed, tolerance); }
};
struct TValueTest {
    int tolerance;
    bool operator()(uint8_t c, uint8_t seed) const { return ValueDiffers8(c, seed, tolerance); }
};
struct TBitTest {
    bool operator()(uint8_t c, uint8_t seed) const { return ValueDiffers1(c, seed); }
};

// --- Barriers ----------------------------------------------------------------------------------

template <class TTile, class TTest>
bool MakeBarrier(CImageTile8& mask, const TTile& reference, int x, int y, TTest differs)
{
    if (!mask.Resize(reference.Width(), reference.Height()))
        return false;
    // A position outside the image is not refused here, unlike in the fills; the seed is then
    // whatever GetPixel gives there.
    const typename TTile::Pixel seed = reference.GetPixel(x, y);
    for (int row = 0; row < reference.TileCountY(); ++row) {
        // The last row of tiles may be partly outside the image: with a height of kTile + 10, the
        // second row of tiles gets 10 rows. The columns are cut the same way below.
        const int rows = std::min(kTile, reference.Height() - row * kTile);
        for (int col = 0; col < reference.TileCountX(); ++col) {
            typename TTile::Pixel fill{};
            const auto* tile = reference.GetTileOrFill(col, row, fill);
            // A tile held as one value needs a single comparison. When it matches, the mask tile
            // is left alone, which relies on the mask reading 0 there after Resize.
            if (!tile) {
                if (differs(fill, seed))
                    mask.FillTile(col, row, 255);
                continue;
            }
            // A failure here leaves the tiles done so far in the mask, so after a false result its
            // content is not a usable barrier.
            CImage8* out = mask.AllocTile(col, row);
            if (!out)
                return false;
            const int cols = std::min(kTile, reference.Width() - col * kTile);
            for (int ty = 0; ty < rows; ++ty) {
                uint8_t* o = out->PixelAtUnchecked(0, ty);
                // One-bit pixels are packed and have no address of their own, so they are fetched
                // one at a time; the other formats are read straight from the tile's row.
                if constexpr (TTile::kIs1) {
                    for (int tx = 0; tx < cols; ++tx)
                        o[tx] = differs(tile->GetPixelUnchecked(tx, ty), seed) ? 255 : 0;
                } else {
                    const auto* src = tile->PixelAtUnchecked(0, ty);
                    for (int tx = 0; tx < cols; ++tx)
                        o[tx] = differs(src[tx], seed) ? 255 : 0;
                }
            }
        }
    }
    return true;
}

} // namespace

// --- Matchers: which pixels of a tile belong with the seed -----------------------------------

namespace {

// out[i] for a row of colours: exact for tolerance 0 and 1, else by the
// colour distance, asked once for each run of one colour.
void MatchColours(const uint32_t* src, int w, uint32_t seed, int tolerance, uint8_t* out)
{
    if (tolerance <= 1) {
        for (int i = 0; i < w; ++i)
            out[i] = src[i] == seed;
        return;
    }
    // The remembered colour starts as the seed with a match of 1, so no distance is computed until
    // another colour turns up. A row of seed, seed, B, B, B costs one ColorDiffers call.
    uint32_t last = seed;
    uint8_t lastMatch = 1;
    for (int i = 0; i < w; ++i) {
        if (src[i] != last) {
            last = src[i];
            lastMatch = !ColorDiffers(last, seed, tolerance);
        }
        out[i] = lastMatch;
    }
}

// Values within the tolerance of the seed's: lo <= v <= hi.
void MatchValues(const uint8_t* src, int w, uint8_t lo, uint8_t hi, uint8_t* out)
{
    // One unsigned comparison covers both bounds, since values below lo wrap to large ones. With
    // lo = 10 and hi = 20 the span is 10: 15 gives 5 and matches, while 5 gives 251 and does not.
    // It needs lo <= hi.
    const uint8_t span = uint8_t(hi - lo);
    for (int i = 0; i < w; ++i)
        out[i] = uint8_t(src[i] - lo) <= span;
}

// Writes w bytes in each row and leaves those between w and the stride untouched, so a block can
// be part of a larger buffer.
void FillRows(uint8_t* out, ptrdiff_t stride, int w, int h, uint8_t v)
{
    for (int y = 0; y < h; ++y)
        std::memset(out + y * stride, v, size_t(w));
}

// Answers from the tiles in place, without copying rows. As in the other matchers, out receives 1
// for a pixel that belongs and 0 for one that does not, and the block asked for must lie within
// one tile, because each row is read through a single pointer.
class CColourMatcher : public CFillMatcher {
public:
    CColourMatcher(const CImageTile32& image, uint32_t seed, int tolerance)
        : image_(image), seed_(seed), tolerance_(tolerance)
    {
    }
    bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) override
    {
        for (int y = 0; y < h; ++y) {
            uint32_t fill = 0;
            const uint32_t* src = image_.PeekPixelAddress(x0, y0 + y, fill);
            // No pixels means the tile is held as one value, so one test settles the whole block.
            // That is why all h rows are filled from the start of out and the loop ends.
            if (!src) {
                FillRows(out, stride, w, h, !ColorDiffers(fill, seed_, tolerance_));
                return true;
            }
            MatchColours(src, w, seed_, tolerance_, out + y * stride);
        }
        return true;
    }

private:
    const CImageTile32& image_;
    uint32_t seed_;
    int tolerance_;
};

// Turns the tolerance into a closed range once, cut to 0 .. 255 before narrowing to a byte. A seed
// of 250 with tolerance 20 gives 230 to 255; without the cut the upper bound would wrap to 14.
class CValueMatcher : public CFillMatcher {
public:
    CValueMatcher(const CImageTile8& image, uint8_t seed, int tolerance)
        : image_(image), lo_(uint8_t(std::max(0, seed - tolerance))), hi_(uint8_t(std::min(255, seed + tolerance)))
    {
    }
    bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) override
    {
        for (int y = 0; y < h; ++y) {
            uint8_t fill = 0;
            const uint8_t* src = image_.PeekPixelAddress(x0, y0 + y, fill);
            if (!src) {
                FillRows(out, stride, w, h, fill >= lo_ && fill <= hi_);
                return true;
            }
            MatchValues(src, w, lo_, hi_, out + y * stride);
        }
        return true;
    }

private:
    const CImageTile8& image_;
    uint8_t lo_, hi_;
};

class CBitMatcher : public CFillMatcher {
public:
    CBitMatcher(const CImageTile1& image, uint8_t seed) : image_(image), seed_(uint8_t(seed & 1)) {}
    bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) override
    {
        // Rounds x0 down to the tile's left edge, so the address fetched is that of the tile row's
        // first byte and the bit position can be counted from there.
        const int start = x0 & ~(kTile - 1);
        for (int y = 0; y < h; ++y) {
            uint8_t fill = 0;
            const uint8_t* bits = image_.PeekPixelAddress(start, y0 + y, fill);
            if (!bits) {
                FillRows(out, stride, w, h, (fill & 1) == seed_);
                return true;
            }
            uint8_t* o = out + y * stride;
            for (int i = 0; i < w; ++i) {
                // The lowest bit of a byte is the leftmost pixel. For tx = 10 the pixel is bit 2
                // of byte 1.
                const int tx = x0 - start + i;
                o[i] = ((bits[tx >> 3] >> (tx & 7)) & 1) == seed_;
            }
        }
        return true;
    }

private:
    const CImageTile1& image_;
    uint8_t seed_;
};

// Reads whole cached rows, so one small block brings in the full width of the 64-row blocks it
// touches. Rows are addressed from column 0, hence src + x0.
class CRowsMatcher : public CFillMatcher {
public:
    CRowsMatcher(CBucketFastWrapper<CImageTile8>& rows, uint8_t seed, int tolerance)
        : rows_(rows), lo_(uint8_t(std::max(0, seed - tolerance))), hi_(uint8_t(std::min(255, seed + tolerance)))
    {
    }
    bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) override
    {
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = rows_.Row(y0 + y);
            // A row that cannot be had stops the match with false, so the caller does not take
            // unread pixels for a answer.
            if (!src)
                return false;
            MatchValues(src + x0, w, lo_, hi_, out + y * stride);
        }
        return true;
    }

private:
    CBucketFastWrapper<CImageTile8>& rows_;
    uint8_t lo_, hi_;
};

// The merged picture rendered a tile at a time into one image of its own,
// so that only the tiles the region reaches are rendered and nothing is
// kept; with `shift` the colours pushed by the selection as GetMergedRow
// pushes them.
class CMergedMatcher : public CFillMatcher {
public:
    CMergedMatcher(CMangaEngine& engine, bool shift, int tolerance)
        : engine_(engine), shift_(shift), tolerance_(tolerance), tile_(kTile, kTile)
    {
    }
    // Renders the tile holding (x, y) unless it is the one held.
    bool Render(int x, int y)
    {
        const int col = x / kTile, row = y / kTile;
        if (col == col_ && row == row_)
            return true;
        // Forgets the held tile before rendering over it. If rendering fails, the half-written
        // image is then not taken for the old tile by a later call.
        col_ = row_ = -1;
        // An image that did not get its size at construction is caught here, at the first render,
        // before anything is drawn into it.
        if (tile_.Width() != kTile || !engine_.RenderMergedTile(col, row, tile_))
            return false;
        col_ = col;
        row_ = row;
        return true;
    }
    // Row y of the merged picture over x0 .. x0 + w - 1 (inside the tile
    // held).
    const uint32_t* Read(int x0, int y, int w)
    {
        const uint32_t* src = tile_.PixelAtUnchecked(x0 % kTile, y % kTile);
        if (!shift_)
            return src;
        CMangaSelect* select = engine_.GetSelects().ActiveItem();
        if (!select)
            return nullptr;
        // The push works on a copy, so the held tile keeps its plain colours and can be read again
        // for another block without being pushed twice.
        std::memcpy(pushed_, src, size_t(w) * sizeof(uint32_t));
        // The coverage line is indexed by picture column, hence coverage + x0. Where no line comes
        // back, the colours are used as they are.
        if (const uint8_t* coverage = select->GetImage().LoadLine(x0, y, w)) {
            TDrawMode push;
            push.mode = 32;
            BltLine8To32(push, coverage + x0, 0, pushed_, 0, w);
        }
        return pushed_;
    }
    // Must succeed before Match is used. The seed goes through the same Read as the pixels
    // compared with it, so a seed inside the selection carries the pushed colour too. Its tile
    // stays held, so a first block in that tile needs no second render.
    bool SetSeed(int x, int y)
    {
        const uint32_t* p = Render(x, y) ? Read(x, y, 1) : nullptr;
        if (!p)
            return false;
        seed_ = *p;
        return true;
    }
    bool Match(int x0, int y0, int w, int h, uint8_t* out, ptrdiff_t stride) override
    {
        if (!Render(x0, y0))
            return false;
        for (int y = 0; y < h; ++y) {
            const uint32_t* src = Read(x0, y0 + y, w);
            if (!src)
                return false;
            MatchColours(src, w, seed_, tolerance_, out + y * stride);
        }
        return true;
    }

private:
    CMangaEngine& engine_;
    bool shift_;
    int tolerance_;
    CImage32 tile_;
    int col_ = -1, row_ = -1;
    uint32_t seed_ = 0;
    uint32_t pushed_[kTile];
};

// Fills from (x, y) through the matcher and hands the largest number of waiting runs to `stats`.
bool FillAndReport(CFillMatcher& matcher, int width, int height, CImageTile8& mask, int x, int y, uint8_t value,
                   const NRECT* clip, int64_t limit, TFloodFillStats* stats)
{
    // Starts at 0, so a fill that ends before queuing anything does not report a stray number.
    size_t longest = 0;
    const bool done = SpanFill(matcher, width, height, mask, x, y, value, clip, limit, &longest);
    if (stats)
        stats->seeds = longest;
    return done;
}

// Checked before GetPixel in the tiled fills, so the seed's colour or value comes from a real
// pixel of the reference.
template <class TTile>
bool InsideOf(const TTile& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.Width() && y < image.Height();
}

} // namespace

// --- Fills -----------------------------------------------------------------------------------------

bool FloodFillMerged(CMangaEngine* engine, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                     bool withSelection, const NRECT* clip, int64_t limit, TFloodFillStats* stats)
{
    if (!engine)
        return false;
    bool shift = false;
    if (withSelection) {
        const CMangaSelect* select = engine->GetSelects().ActiveItem();
        if (!select)
            return false;
        // An empty selection pushes no colour anywhere.
        shift = select->GetImage().HasContent();
    }
    if (x < 0 || y < 0 || x >= engine->GetWidth() || y >= engine->GetHeight())
        return false;
    // The matcher keeps a reference to the engine and renders on demand during the fill, so the
    // document must not change until this call returns.
    CMergedMatcher matcher(*engine, shift, ClampTolerance(tolerance));
    if (!matcher.SetSeed(x, y)) {
        if (stats)
            stats->seeds = 0;
        return false;
    }
    return FillAndReport(matcher, engine->GetWidth(), engine->GetHeight(), mask, x, y, value, clip, limit, stats);
}

bool FloodFill32(const CImageTile32& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                 const NRECT* clip, TFloodFillStats* stats)
{
    if (!InsideOf(reference, x, y))
        return false;
    CColourMatcher matcher(reference, reference.GetPixel(x, y), ClampTolerance(tolerance));
    // The 0 is the bounding box limit, meaning none; the tiled fills run until the region is
    // complete or the fill fails.
    return FillAndReport(matcher, reference.Width(), reference.Height(), mask, x, y, value, clip, 0, stats);
}

bool FloodFill8(const CImageTile8& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                const NRECT* clip, TFloodFillStats* stats)
{
    if (!InsideOf(reference, x, y))
        return false;
    CValueMatcher matcher(reference, reference.GetPixel(x, y), ClampTolerance(tolerance));
    return FillAndReport(matcher, reference.Width(), reference.Height(), mask, x, y, value, clip, 0, stats);
}

bool FloodFill1(const CImageTile1& reference, CImageTile8& mask, int x, int y, uint8_t value, int /*tolerance*/,
                const NRECT* clip, TFloodFillStats* stats)
{
    if (!InsideOf(reference, x, y))
        return false;
    CBitMatcher matcher(reference, reference.GetPixel(x, y));
    return FillAndReport(matcher, reference.Width(), reference.Height(), mask, x, y, value, clip, 0, stats);
}

bool FloodFillWrapped8(CBucketFastWrapper<CImageTile8>& wrapper, CImageTile8& mask, int x, int y, uint8_t value,
                       int tolerance, const NRECT* clip, int64_t limit, TFloodFillStats* stats)
{
    // Height here is the wrapper's row count, which is 0 when its tables could not be allocated,
    // so that case ends here too.
    if (x < 0 || y < 0 || x >= wrapper.Width() || y >= wrapper.Height())
        return false;
    const uint8_t* seedRow = wrapper.Row(y);
    if (!seedRow)
        return false;
    CRowsMatcher matcher(wrapper, seedRow[x], ClampTolerance(tolerance));
    return FillAndReport(matcher, wrapper.Width(), wrapper.Height(), mask, x, y, value, clip, limit, stats);
}

// --- The plain fills ---------------------------------------------------------------------------

bool FloodFillMergedPlain(CMangaEngine* engine, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                          bool withSelection, const NRECT* clip, int64_t limit, TFloodFillStats* stats)
{
    if (!engine)
        return false;
    bool shift = false;
    if (withSelection) {
        const CMangaSelect* select = engine->GetSelects().ActiveItem();
        if (!select)
            return false;
        shift = select->GetImage().HasContent();
    }
    // Rows cached earlier may have been made with the other masking.
    engine->ClearMergedCache();
    const bool done = ScanlineFill(TMergedReference{engine, shift, ClampTolerance(tolerance)}, mask, x, y, value,
                                   clip, limit, stats);
    // Reached whatever ScanlineFill returned, including its early refusals, so rows read with this
    // call's shift setting do not stay behind for the next reader of merged rows.
    engine->ClearMergedCache();
    return done;
}

bool FloodFillPlain32(const CImageTile32& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                      const NRECT* clip, TFloodFillStats* stats)
{
    using TRef = TTileReference<CImageTile32, TColorTest>;
    return ScanlineFill(TRef{&reference, TColorTest{ClampTolerance(tolerance)}}, mask, x, y, value, clip, 0, stats);
}

bool FloodFillPlain8(const CImageTile8& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                     const NRECT* clip, TFloodFillStats* stats)
{
    using TRef = TTileReference<CImageTile8, TValueTest>;
    return ScanlineFill(TRef{&reference, TValueTest{ClampTolerance(tolerance)}}, mask, x, y, value, clip, 0, stats);
}

bool FloodFillPlain1(const CImageTile1& reference, CImageTile8& mask, int x, int y, uint8_t value, int /*tolerance*/,
                     const NRECT* clip, TFloodFillStats* stats)
{
    using TRef = TTileReference<CImageTile1, TBitTest>;
    // Takes no tolerance, since two bits are either equal or not; the parameter is there to give
    // the fills a common signature.
    return ScanlineFill(TRef{&reference, TBitTest{}}, mask, x, y, value, clip, 0, stats);
}

// --- Barriers --------------------------------------------------------------------------------------

bool MakeBarrier32(CImageTile8& mask, const CImageTile32& reference, int x, int y, int tolerance)
{
    return MakeBarrier(mask, reference, x, y, TColorTest{ClampTolerance(tolerance)});
}

bool MakeBarrier8(CImageTile8& mask, const CImageTile8& reference, int x, int y, int tolerance)
{
    return MakeBarrier(mask, reference, x, y, TValueTest{ClampTolerance(tolerance)});
}

bool MakeBarrier1(CImageTile8& mask, const CImageTile1& reference, int x, int y, int /*tolerance*/)
{
    return MakeBarrier(mask, reference, x, y, TBitTest{});
}

} // namespace reru
