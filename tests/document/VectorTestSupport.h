#pragma once

// Small helpers of the vector object tests: pictures as text and documents
// of a given size and resolution.

#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "image/Image32.h"

namespace vt {

// One character per pixel by its alpha: '.' clear, '#' opaque, '+' between;
// rows end with '\n'.
inline std::string AlphaMap(const reru::CImage32& image)
{
    std::string s;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t a = image.GetPixel(x, y) >> 24;
            s += a == 0 ? '.' : a == 255 ? '#' : '+';
        }
        s += '\n';
    }
    return s;
}

// The rows of a picture joined as AlphaMap writes them.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

inline std::unique_ptr<reru::CMangaEngine> MakeEngine(int width, int height, int dpi = 600)
{
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    engine->Reset(width, height);
    engine->SetDpi(dpi);
    return engine;
}

// A transparent target of the size with the object rendered at scale 1.
inline reru::CImage32 RenderAt(reru::CMangaVector& v, int width, int height,
                               const reru::TVectorDrawOption& option = {})
{
    reru::CImage32 target(width, height);
    target.Fill(0);
    v.Render(target, option);
    return target;
}

inline int CountPixels(const reru::CImage32& image, uint32_t value)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetPixel(x, y) == value;
    return n;
}

inline bool SamePixels(const reru::CImage32& a, const reru::CImage32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

} // namespace vt
