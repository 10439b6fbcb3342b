#pragma once

#include "foundation/Progress.h"
#include "image/ImageBase.h"
#include "image/PixelFormats.h"
#include "image/Rect.h"

#include <cstdint>

namespace reru {

struct TDrawMode;
struct TFillInfo32;
class CImage8;

// Plain 32-bit colour image: bytes B, G, R, A, values 0xAARRGGBB, straight
// alpha. Free and Resize are virtual so that the window image, which keeps
// its pixels where a window can present them, can replace them.
class CImage32 : public CImageBase {
public:
    CImage32() { pixels_ = &inline_; SetSize(1, 1, static_cast<int>(ImageStride(1, TBpp32::kBitsPerPixel))); }
    CImage32(int width, int height);
    CImage32(const CImage32& src);
    CImage32& operator=(const CImage32&) = delete;
    virtual ~CImage32() { CImage32::Free(); }

    virtual void Free() { FreePixels(pixels_, &inline_); }
    virtual bool Resize(int width, int height) { return ResizePixels(pixels_, &inline_, width, height, TBpp32::kBitsPerPixel); }
    virtual uint32_t* PixelAt(int x, int y) { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual const uint32_t* PixelAt(int x, int y) const { return Contains(x, y) ? Address(pixels_, x, y) : nullptr; }
    virtual uint32_t* PixelAtUnchecked(int x, int y) { return Address(pixels_, x, y); }
    virtual const uint32_t* PixelAtUnchecked(int x, int y) const { return Address(pixels_, x, y); }

    // Resize (through the virtual Resize) to the source's size and copy every
    // pixel; false when the resize failed (then only pixel (0, 0) is copied,
    // where there is a pixel to copy into) or the source has no pixels.
    bool Copy(const CImage32& src);
    bool Assign(const CImage32& src) { return Copy(src); }

    uint32_t* Pixels() { return pixels_; }
    const uint32_t* Pixels() const { return pixels_; }

    uint32_t GetPixel(int x, int y) const { return Contains(x, y) ? *Address(pixels_, x, y) : 0; }
    void SetPixel(int x, int y, uint32_t value)
    {
        if (Contains(x, y))
            *Address(pixels_, x, y) = value;
    }
    void SetPixelUnchecked(int x, int y, uint32_t value) { *Address(pixels_, x, y) = value; }
    uint32_t GetPixelWrap(int x, int y) const;

    // Samples between pixels at 16.16 positions (texel = value >> 16), colour
    // averaged with alpha as the weight; pixels outside read as 0.
    // Bilinear: false, and colour 0, outside the area from one texel before
    // the top-left edge to the last texel.
    bool GetPixelBilinear(int u, int v, uint32_t& colour) const;
    // Bilinear with the texture repeating in both directions.
    void GetPixelBilinearWrap(int u, int v, uint32_t& colour) const;
    // Cubic convolution over 4 x 4 texels, never beyond the neighbours' range.
    bool GetPixelBicubic(int u, int v, uint32_t& colour, bool wrap) const;

    uint32_t* GetLine(int /*x*/, int y) { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    const uint32_t* GetLine(int /*x*/, int y) const { return static_cast<unsigned>(y) < static_cast<unsigned>(height_) ? Address(pixels_, 0, y) : nullptr; }
    void ReadLine(void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) const {}
    bool WriteLine(const void* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) { return true; }
    bool IsLineExist(int /*x*/, int /*y*/, int /*w*/) const { return true; }

    void Fill(uint32_t value);
    // Every pixel transparent black.
    void ClearTransparent() { Fill(0); }
    bool IsUniform(uint32_t& value) const;
    bool IsAll(uint32_t value) const;

    // --- Drawing. Every operation clips to both images and returns false
    // when nothing is left to draw.

    // Row by row through the 32-bit row kernel under the record.
    bool BltEx(const TDrawMode& m, int dx, int dy, const CImage32& src, int sx, int sy, int width, int height);
    bool BltEx(const TDrawMode& m, int dx, int dy, const CImage32& src);
    bool Blt(int dx, int dy, const CImage32& src);
    bool Blt(int dx, int dy, const CImage32& src, int sx, int sy, int width, int height);

    // Nearest-neighbour stretch, stepping through the source in 16.16 fixed point.
    bool StretchBltEx(const TDrawMode& m, double dx, double dy, double dw, double dh, const CImage32& src,
                      double sx, double sy, double sw, double sh);
    bool StretchBlt(const NRECT& dst, const CImage32& src);
    bool StretchBlt(const CImage32& src);

    bool FillRectEx(const TFillInfo32& f, int x, int y, int width, int height);
    bool FillRect(int x, int y, int width, int height, uint32_t colour);
    // Blends onto the pixels as onto opaque ones; their alpha is kept.
    bool BlendRect(int x, int y, int width, int height, uint32_t colour, uint8_t opacity);
    bool BlendFill(uint32_t colour, uint8_t opacity);
    // Source-over of the inclusive span x0 .. x1 (either order) of row y.
    bool DrawHLine(int x0, int x1, int y, uint32_t colour, uint8_t opacity);
    bool DrawVLine(int x, int y0, int y1, uint32_t colour, uint8_t opacity);
    // One vertical line of a set drawn by DrawVLines.
    struct TVLineMark {
        int32_t x;
        uint32_t colour;
        uint8_t opacity;
    };
    // The pixels DrawVLine(m.x, y0, y1, m.colour, m.opacity) for each mark in
    // turn would give, drawn row by row: one pass down the image instead of
    // one per line, each pixel blended in the order of the marks. False when
    // no mark lands in the image.
    bool DrawVLines(const TVLineMark* marks, int count, int y0, int y1);
    bool DrawHLineAA(int y, double x0, double x1, uint32_t colour, uint8_t opacity);

    // Checkerboard of period x period cells of half x half pixels, a at the
    // grid origin (the offsets), b beside it. The period is a power of two;
    // a period below 1 draws nothing.
    bool FillCheckerRect(int x, int y, int width, int height, uint32_t a, uint32_t b, int period, int ox, int oy);
    bool FillCheckerOffset(uint32_t a, uint32_t b, int period, int ox, int oy);
    bool FillChecker(uint32_t a, uint32_t b, int period);

    // Makes the pixels opaque by compositing them over a colour or a checkerboard.
    bool FlattenOnColour(int x, int y, int width, int height, uint32_t colour);
    bool FlattenOnColour(uint32_t colour);
    bool FlattenOnChecker(int x, int y, int width, int height, uint32_t a, uint32_t b, int period, int ox, int oy);
    bool FlattenOnChecker(uint32_t a, uint32_t b, int period, int ox = 0, int oy = 0);

    // 0 AND, 1 OR, 2 XOR with the value, 3 NOT, 4 put the value behind the
    // pixel, 5 grey to alpha in the value's colour, 6 grey; others nothing.
    bool ApplyOp(int x, int y, int width, int height, int op, uint32_t value);
    bool ApplyOp(int op, uint32_t value);

    // Single pixels; nothing happens outside the image.
    void BlendPixel(int x, int y, uint32_t colour, uint8_t opacity);
    void BlendPixelColor(int x, int y, uint32_t colour, uint8_t opacity);
    void BlendPixelIfVisible(int x, int y, uint32_t colour, uint8_t opacity);
    void AddPixel(int x, int y, uint32_t colour, uint8_t opacity);
    uint32_t GetPixelVisible(int x, int y) const;
    int GetLuma(int x, int y) const;

    // Grey by luma or by the mean of red, green and blue, in every pixel
    // whose alpha is not 0; alpha stays. The masked forms mix the grey in by
    // the value of a mask of the same size (c becomes ((255 - m) c + m g) /
    // 255); a null mask stands for its fill value everywhere.
    void MonoY();
    void MonoRGB();
    void MonoYMasked(const CImage8* mask, uint8_t fill);
    void MonoRGBMasked(const CImage8* mask, uint8_t fill);

    // Edge strength of pixel (x, y) from the alphas of its four neighbours,
    // looked up in a 256-entry table; 0 for a transparent pixel. Reads the
    // neighbours directly, so (x, y) must not lie on the image's outer ring.
    uint8_t AlphaEdgeAt(int x, int y, const uint8_t* table) const;

    // Alpha-weighted mean of the 2 x 2 block whose top-left pixel is (x, y).
    // InImage: 0 unless the whole block lies inside. Clamp: 0 for negative
    // coordinates, the nearest single pixel at the right or bottom edge.
    // Sample2x2 does no test at all.
    uint32_t Sample2x2InImage(int x, int y) const;
    uint32_t Sample2x2Clamp(int x, int y) const;
    uint32_t Sample2x2(int x, int y) const;

    // Quarter turns clockwise and counter-clockwise (width and height
    // exchanged) and the half turn, through a copy. Step i of n is reported
    // after each destination row.
    void RotateRight(TProgressFunc progress = nullptr);
    void RotateLeft(TProgressFunc progress = nullptr);
    void Rotate180(TProgressFunc progress = nullptr);
    // Left to right, and upside down; the size stays.
    void Mirror(TProgressFunc progress = nullptr);
    void Flip(TProgressFunc progress = nullptr);

    // Fills the rectangle (clipped to this image) from the source turned by
    // the angle and scaled, mapping inversely: destination pixel (x, y) reads
    // the source at (cx + 0.5, cy + 0.5) plus the vector (x - width / 2,
    // y - height / 2) of this image (halves truncated), multiplied by the
    // optional axis factors, divided by the scale and turned by the angle,
    // stepped along each row in 16.16 fixed point. Bilinear sampling weighs
    // colour by alpha (GetPixelBilinear), so transparent neighbours do not
    // darken edges; nearest sampling copies the pixel at the integer parts.
    // Pixels whose source falls outside are left as they are. A scale of 0,
    // or an angle or scale that is not finite, draws nothing.
    void BltRotate(const CImage32& src, double angle, double scale, bool bilinear, const double* factors,
                   const NRECT& rect, int cx, int cy);
    void BltRotate(const CImage32& src, double angle, double scale, bool bilinear, const double* factors, int cx,
                   int cy);

protected:
    uint32_t* pixels_ = nullptr;
    uint32_t inline_ = 0;
};

} // namespace reru
