#pragma once

// The floating transform state of a view (content lifted for a move, free
// transform, perspective or mesh warp). Until the transform tools fill it,
// nothing is ever floating.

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

private:
    CMangaView* view_;
};

} // namespace reru
