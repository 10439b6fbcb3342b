/*
 * Paints polygons and paths of several contours into tiled images of three pixel depths through
 * one set of templates. The public functions only pick the image type, the value type and the
 * winding rule; a template then builds the edge list, or takes a ready one, and runs the shared
 * scan converter with a tile writer. Whole-pixel and exact-end spans go straight to the image,
 * while anti-aliased rows arrive pixel by pixel and use the writer's remembered tile. Each fill
 * builds its own writer, so a remembered tile is not carried into the next fill.
 */
#include "image/PolygonFillTile.h"

#include "image/BlendModes.h"

namespace reru {

namespace {

// Paints through the tiled image's own span operations. Anti-aliased pixels
// come in runs along a row, so the writer keeps the tile under the run at
// hand instead of looking it up per pixel; what it does to a pixel is what
// BlendPixel (32 bits) and MixPixel (8 and 1 bits) do.
template <class TTile, class TValue>
class CTileWriter {
public:
    CTileWriter(TTile& image, TValue value, uint8_t opacity) : image_(image), value_(value), opacity_(opacity)
    {
        // Only bit 0 counts in a 1-bit image: 255 becomes 1 and 254 becomes 0. This is done once
        // here, so that the comparison with a tile's fill and the stored pixel both use the
        // reduced value.
        if constexpr (TTile::kIs1)
            value_ = TValue(value & 1);
    }

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    uint8_t Opacity() const { return opacity_; }

    void Pixels(int a, int b, int y) { image_.FillHLine(a, b, y, value_, opacity_); }
    void Exact(double x0, double x1, int y) { image_.FillSpanAA(x0, x1, y, value_, opacity_); }

    // x and y lie inside the image, a is 1 .. 255.
    void Cover(int x, int y, uint8_t a)
    {
        // Tested before the tile lookup, so a weak pixel creates no tile. At opacity 255 with four
        // sub-lines, two that fully cover the pixel give 510 / 4 = 127 and leave it alone; three
        // give 191 and set it.
        if constexpr (TTile::kIs1)
            if (a < 128)
                return;
        const int col = x >> TTile::kShift;
        const int row = y >> TTile::kShift;
        // The key is the pixel row, not the tile row, so the tile is looked up once per tile and
        // row of pixels. A scan paints either through Cover or through the span calls, so no span
        // call of this writer can create a tile behind the remembered pointer.
        if (col != col_ || y != y_) {
            col_ = col;
            y_ = y;
            typename TTile::Pixel fill{};
            tile_ = image_.GetTileOrFill(col, row, fill);
            // A tile without pixels that already reads as the value stays so.
            asValue_ = fill == value_;
        }
        if (!tile_) {
            if (asValue_)
                return;
            // The tile is created only when the first pixel needs it and then serves the rest of
            // the run. If that fails, the pixel is skipped and tile_ stays null, so the next pixel
            // tries again.
            tile_ = image_.AllocTile(col, row);
            if (!tile_)
                return;
        }
        // The mask gives the offset inside the tile and needs a size that is a power of two
        // matching kShift. With size 64 and shift 6, x = 130 lies in column 2 at offset 2.
        const int tx = x & (TTile::kTileSize - 1);
        const int ty = y & (TTile::kTileSize - 1);
        // The strength a already includes the opacity, so opacity_ is not used here. A 1-bit pixel
        // has passed the threshold above and is set outright.
        if constexpr (TTile::kIs32)
            BlendPixelOver32(tile_->PixelAtUnchecked(tx, ty), value_, a);
        else if constexpr (TTile::kIs8)
            BlendNormal8(tile_->PixelAtUnchecked(tx, ty), &value_, a);
        else
            tile_->SetPixelUnchecked(tx, ty, value_);
    }

private:
    TTile& image_;
    TValue value_;
    uint8_t opacity_;
    typename TTile::Image* tile_ = nullptr;
    // Pixel coordinates start at 0, so -1 makes the first Cover look its tile up.
    int col_ = -1;
    int y_ = -1;
    // Has a meaning only while tile_ is null.
    bool asValue_ = false;
};

template <class TTile, class TValue>
bool FillTile(TTile& image, const std::vector<CVector2<double>>& points, TValue value, uint8_t opacity,
              CFillPolygonInfo& info)
{
    CPolySides sides;
    int first = 0, last = 0;
    // A refusal comes before the writer exists, so neither the image nor info is touched.
    if (!PreparePolygon(points, image.Height(), sides, first, last))
        return false;
    CTileWriter<TTile, TValue> writer(image, value, opacity);
    return ScanPolySides<EFillRule::EvenOdd>(writer, sides, info, first, last);
}

// Non-zero winding fills of one polygon or of several contours together.
template <class TTile, class TValue>
bool FillTileNonZero(TTile& image, const std::vector<CVector2<double>>& points, TValue value, uint8_t opacity,
                     CFillPolygonInfo& info)
{
    CPolySides sides;
    int first = 0, last = 0;
    if (!PreparePolygon(points, image.Height(), sides, first, last))
        return false;
    CTileWriter<TTile, TValue> writer(image, value, opacity);
    return ScanPolySides<EFillRule::NonZero>(writer, sides, info, first, last);
}

// All contours share one winding sum along a line. Crossings at 0, 2, 6 and 8 with directions +1,
// -1, +1, -1 give the spans 0 to 2 and 6 to 8; with +1, +1, -1, -1 the sum first returns to 0 at
// 8, which gives one span.
template <class TTile, class TValue>
bool FillPathNonZero(TTile& image, const std::vector<std::vector<CVector2<double>>>& contours, TValue value,
                     uint8_t opacity, CFillPolygonInfo& info)
{
    CPolySides sides;
    int first = 0, last = 0;
    if (!PreparePath(contours, image.Height(), sides, first, last))
        return false;
    CTileWriter<TTile, TValue> writer(image, value, opacity);
    return ScanPolySides<EFillRule::NonZero>(writer, sides, info, first, last);
}

// The caller supplies the rows and keeps the points behind the edges alive. Under the even-odd
// rule an inner contour cuts a hole whichever way it runs.
template <class TTile, class TValue>
bool FillSidesTile(TTile& image, const CPolySides& sides, TValue value, uint8_t opacity, CFillPolygonInfo& info,
                   int firstRow, int lastRow)
{
    CTileWriter<TTile, TValue> writer(image, value, opacity);
    return ScanPolySides<EFillRule::EvenOdd>(writer, sides, info, firstRow, lastRow);
}

} // namespace

bool FillPolygonTile32(CImageTile32& image, const std::vector<CVector2<double>>& points, uint32_t colour,
                       uint8_t opacity, CFillPolygonInfo& info)
{
    return FillTile(image, points, colour, opacity, info);
}

bool FillPolygonTile8(CImageTile8& image, const std::vector<CVector2<double>>& points, uint8_t value,
                      uint8_t opacity, CFillPolygonInfo& info)
{
    return FillTile(image, points, value, opacity, info);
}

bool FillPolygonTile1(CImageTile1& image, const std::vector<CVector2<double>>& points, uint8_t value,
                      uint8_t opacity, CFillPolygonInfo& info)
{
    return FillTile(image, points, value, opacity, info);
}

bool FillPolySidesTile32(CImageTile32& image, const CPolySides& sides, uint32_t colour, uint8_t opacity,
                         CFillPolygonInfo& info, int firstRow, int lastRow)
{
    return FillSidesTile(image, sides, colour, opacity, info, firstRow, lastRow);
}

bool FillPolySidesTile8(CImageTile8& image, const CPolySides& sides, uint8_t value, uint8_t opacity,
                        CFillPolygonInfo& info, int firstRow, int lastRow)
{
    return FillSidesTile(image, sides, value, opacity, info, firstRow, lastRow);
}

bool FillPolySidesTile1(CImageTile1& image, const CPolySides& sides, uint8_t value, uint8_t opacity,
                        CFillPolygonInfo& info, int firstRow, int lastRow)
{
    return FillSidesTile(image, sides, value, opacity, info, firstRow, lastRow);
}

// Differs from FillPolygonTile32 where an outline overlaps itself: an area wound twice the same
// way has the sum 2 and is painted here, while the even-odd rule leaves it empty.
bool FillPolygon32(CImageTile32& image, const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity,
                   CFillPolygonInfo& info)
{
    return FillTileNonZero(image, points, colour, opacity, info);
}

bool FillPolygon8(CImageTile8& image, const std::vector<CVector2<double>>& points, uint8_t value, uint8_t opacity,
                  CFillPolygonInfo& info)
{
    return FillTileNonZero(image, points, value, opacity, info);
}

bool FillPolygon1(CImageTile1& image, const std::vector<CVector2<double>>& points, uint8_t value, uint8_t opacity,
                  CFillPolygonInfo& info)
{
    return FillTileNonZero(image, points, value, opacity, info);
}

bool FillPath32(CImageTile32& image, const std::vector<std::vector<CVector2<double>>>& contours, uint32_t colour,
                uint8_t opacity, CFillPolygonInfo& info)
{
    return FillPathNonZero(image, contours, colour, opacity, info);
}

bool FillPath8(CImageTile8& image, const std::vector<std::vector<CVector2<double>>>& contours, uint8_t value,
               uint8_t opacity, CFillPolygonInfo& info)
{
    return FillPathNonZero(image, contours, value, opacity, info);
}

// The value type is the same as for 8 bits; the image type alone selects the 1-bit handling in the
// writer.
bool FillPath1(CImageTile1& image, const std::vector<std::vector<CVector2<double>>>& contours, uint8_t value,
               uint8_t opacity, CFillPolygonInfo& info)
{
    return FillPathNonZero(image, contours, value, opacity, info);
}

} // namespace reru
