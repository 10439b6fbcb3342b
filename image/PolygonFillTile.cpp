#include "image/PolygonFillTile.h"

namespace reru {

namespace {

// Paints through the tiled image's own span and pixel operations.
template <class TTile, class TValue>
class CTileWriter {
public:
    CTileWriter(TTile& image, TValue value, uint8_t opacity) : image_(image), value_(value), opacity_(opacity) {}

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    uint8_t Opacity() const { return opacity_; }

    void Pixels(int a, int b, int y) { image_.FillHLine(a, b, y, value_, opacity_); }
    void Exact(double x0, double x1, int y) { image_.FillSpanAA(x0, x1, y, value_, opacity_); }
    void Cover(int x, int y, uint8_t a)
    {
        if constexpr (TTile::kIs32)
            image_.BlendPixel(x, y, value_, a);
        else
            image_.MixPixel(x, y, value_, a);
    }

private:
    TTile& image_;
    TValue value_;
    uint8_t opacity_;
};

template <class TTile, class TValue>
bool FillTile(TTile& image, const std::vector<CVector2<double>>& points, TValue value, uint8_t opacity,
              CFillPolygonInfo& info)
{
    CPolySides sides;
    int first = 0, last = 0;
    if (!PreparePolygon(points, image.Height(), sides, first, last))
        return false;
    CTileWriter<TTile, TValue> writer(image, value, opacity);
    return ScanPolySides<EFillRule::EvenOdd>(writer, sides, info, first, last);
}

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

} // namespace reru
