#pragma once

// The floating transform state of a view (content lifted for a move, free
// transform, perspective or mesh warp). Until the transform tools fill it,
// nothing is ever floating.

#include <array>
#include <cstdint>
#include <vector>

#include "image/Vector2.h"

namespace reru {

class CMangaView;

class CMangaViewFloating {
public:
    explicit CMangaViewFloating(CMangaView* view) : view_(view) {}
    CMangaViewFloating(const CMangaViewFloating&) = delete;
    CMangaViewFloating& operator=(const CMangaViewFloating&) = delete;

    CMangaView* GetView() const { return view_; }
    // A transform is being edited.
    bool IsActive() const { return false; }
    // Floating content is being dragged.
    bool IsMoving() const { return false; }

    // 0 free transform, 1 perspective, 2 mesh.
    int32_t GetMode() const { return mode_; }
    // Corners and edge midpoints of the transformed rectangle, in order
    // around it, in canvas pixels.
    const std::array<NPOINT, 8>& GetFramePoints() const { return framePoints_; }
    // The four corners of the perspective frame.
    const std::array<NPOINT, 4>& GetCorners() const { return corners_; }
    int MeshColumns() const { return meshColumns_; }
    int MeshRows() const { return meshRows_; }
    NPOINT GetMeshPoint(int column, int row) const
    {
        const size_t i = size_t(row) * size_t(meshColumns_) + size_t(column);
        return i < mesh_.size() ? mesh_[i] : NPOINT();
    }

private:
    CMangaView* view_;
    int32_t mode_ = 0;
    std::array<NPOINT, 8> framePoints_{};
    std::array<NPOINT, 4> corners_{};
    int32_t meshColumns_ = 0;
    int32_t meshRows_ = 0;
    std::vector<NPOINT> mesh_;
};

} // namespace reru
