#pragma once

// Small stacks for the compositor's tests: layers described in a line each,
// pixels set directly, and the row kernels applied pixel by pixel to say
// what a composite must hold.

#include <cstdint>
#include <vector>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "image/SpanKernels32.h"

namespace dt {

// One layer of a test stack, bottom first.
struct TLayerSpec {
    int id;
    int parent = -1;
    int kind = reru::CMangaLayer::k32bpp;
    int mode = 1;
    uint8_t alpha = 255;
    bool clipping = false;
    bool masking = false;
    bool visible = true;
    uint32_t colour = 0xFF000000;
    int maskingType = 0;
};

inline reru::CMangaLayer* AddSpec(reru::CMangaEngine& e, const TLayerSpec& s)
{
    reru::CMangaLayer* layer = AddLayer(e, s.id, s.parent, s.kind);
    layer->SetMode(s.mode);
    layer->SetAlpha(s.alpha);
    layer->SetClipping(s.clipping);
    layer->SetMasking(s.masking);
    layer->SetMaskingType(s.maskingType);
    layer->SetVisible(s.visible);
    layer->SetColor(s.colour);
    return layer;
}

inline void Build(reru::CMangaEngine& e, const std::vector<TLayerSpec>& specs)
{
    for (const TLayerSpec& s : specs)
        AddSpec(e, s);
}

// A 32-bit source pixel onto a destination under a mode.
inline uint32_t Over(int mode, uint32_t dst, uint32_t src, uint8_t opacity)
{
    reru::TDrawMode m;
    m.mode = mode;
    m.opacity = opacity;
    reru::BltLine32(m, &src, 0, &dst, 0, 1);
    return dst;
}

// A colour painted through a coverage value under a mode.
inline uint32_t Paint(int mode, uint32_t dst, uint8_t cover, uint32_t colour, uint8_t opacity)
{
    reru::TDrawMode m;
    m.mode = mode;
    m.opacity = opacity;
    m.color = colour;
    reru::BltLine8To32(m, &cover, 0, &dst, 0, 1);
    return dst;
}

// The whole canvas through Render, strip by strip, on the calling thread.
inline reru::CImage32 Composite(reru::CMangaEngine& e, const reru::TRasterInfo& info)
{
    reru::CImage32 out(e.GetWidth(), e.GetHeight());
    e.GetRaster()->RenderImage(out, info, nullptr);
    return out;
}

inline reru::TRasterInfo WithBackground(uint32_t background)
{
    reru::TRasterInfo info;
    info.background = background;
    return info;
}

} // namespace dt
