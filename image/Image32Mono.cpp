#include <cstdint>

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

// Sets red, green and blue of every visible pixel to its grey; with a mask,
// mixes the grey in by the mask value (0 leaves the pixel, 255 sets it).
template <int (*Grey)(const void*)>
void MakeGrey(CImage32& img, const CImage8* mask, uint8_t fill, bool masked)
{
    for (int y = 0; y < img.Height(); ++y) {
        uint32_t* row = img.GetLine(0, y);
        for (int x = 0; x < img.Width(); ++x) {
            uint8_t* p = reinterpret_cast<uint8_t*>(row + x);
            if (p[3] == 0)
                continue;
            const int m = !masked ? 255 : mask ? mask->GetPixel(x, y) : fill;
            if (m == 0)
                continue;
            const int g = Grey(p);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(m == 255 ? g : ((255 - m) * p[c] + m * g) / 255);
        }
    }
}

} // namespace

void CImage32::MonoY() { MakeGrey<PixelLuma>(*this, nullptr, 255, false); }
void CImage32::MonoRGB() { MakeGrey<PixelMean>(*this, nullptr, 255, false); }
void CImage32::MonoYMasked(const CImage8* mask, uint8_t fill) { MakeGrey<PixelLuma>(*this, mask, fill, true); }
void CImage32::MonoRGBMasked(const CImage8* mask, uint8_t fill) { MakeGrey<PixelMean>(*this, mask, fill, true); }

} // namespace reru
