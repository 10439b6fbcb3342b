#pragma once
// A small layer of one depth with everything a brush binds to draw on it, for the stroke
// harnesses: they draw, then check that no pixel changed outside the area the brush reported
// dirty (the view redraws only that area, so a pixel outside it would be a stale screen).

#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "fuzz/FuzzTarget.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace tvfuzz {

template <class TTile>
struct StrokeCanvas {
    static constexpr int kSide = 64;
    TTile layer;
    TTile start;
    reru::CImageTile8 mask;
    reru::CMangaDensity density;

    StrokeCanvas()
    {
        layer.Resize(kSide, kSide);
        start.Resize(kSide, kSide);
        mask.Resize(kSide, kSide);
        mask.Fill(255);
        density.ResizeCanvasImages(kSide, kSide);
        density.ResizeLayerImages(kSide, kSide);
    }

    bool Bind(reru::CMangaBrush& brush, bool withMask)
    {
        reru::CImageTile8* m = withMask ? &mask : nullptr;
        if constexpr (TTile::kIs32)
            return brush.BindTarget32(&layer, &start, &density, m);
        else if constexpr (TTile::kIs8)
            return brush.BindTarget8(&layer, &start, &density, m);
        else
            return brush.BindTarget1(&layer, &start, &density, m);
    }

    void CheckChangesInside(const reru::NRECT& dirty) const
    {
        TV_FUZZ_CHECK(layer.Width() == kSide && layer.Height() == kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (layer.GetPixel(x, y) != start.GetPixel(x, y))
                    TV_FUZZ_CHECK(dirty.Contains(x, y));
    }
};

} // namespace tvfuzz
