#pragma once

// The floating transform's frame drawn over a window picture with the
// overlay routines of the view, for tests that check the picture under the
// frame exactly: the expected picture is the one without the transform plus
// this frame.

#include <vector>

#include "image/Image32.h"
#include "image/Vector2.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"
#include "view/MangaViewFloating.h"

namespace vt {

inline void DrawFrameOver(reru::CMangaView& view, reru::CImage32& picture)
{
    using reru::NPOINT;
    const reru::CMangaViewFloating& f = *view.GetFloating();
    reru::CMangaViewAux& aux = *view.GetAux();
    std::vector<NPOINT> ring, handles;
    if (f.IsFreeTransform()) {
        for (const NPOINT& p : f.GetFramePoints())
            ring.push_back(p);
        handles = ring;
    } else if (f.IsPerspective()) {
        for (int i = 0; i < 4; ++i)
            ring.push_back(f.GetCorner(i));
        handles = ring;
        for (int i = 0; i < 4; ++i) {
            const NPOINT a = f.GetCorner(i), b = f.GetCorner((i + 1) % 4);
            handles.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2);
        }
    } else {
        const int columns = f.GetMeshCountX(), rows = f.GetMeshCountY();
        std::vector<NPOINT> path;
        for (int r = 0; r < rows; ++r) {
            path.clear();
            for (int c = 0; c < columns; ++c)
                path.push_back(f.GetMeshPoint(c, r));
            aux.DrawPath(picture, path);
        }
        for (int c = 0; c < columns; ++c) {
            path.clear();
            for (int r = 0; r < rows; ++r)
                path.push_back(f.GetMeshPoint(c, r));
            aux.DrawPath(picture, path);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                handles.push_back(f.GetMeshPoint(c, r));
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        const NPOINT& a = ring[i];
        const NPOINT& b = ring[(i + 1) % ring.size()];
        aux.DrawEdge(picture, a.x, a.y, b.x, b.y);
    }
    for (const NPOINT& p : handles)
        aux.DrawHandle(picture, p.x, p.y, false);
}

} // namespace vt
