#pragma once

// The display tile cache of a view (128 x 128 tiles of the picture at each
// level, used while its setting is on). The view sizes, clears and
// invalidates it at the right moments; the tiles and the tiled display path
// come with the tile cache itself.

namespace reru {

class CMangaView;

class CMangaViewGPU {
public:
    explicit CMangaViewGPU(CMangaView* view) : view_(view) {}
    CMangaViewGPU(const CMangaViewGPU&) = delete;
    CMangaViewGPU& operator=(const CMangaViewGPU&) = delete;

    CMangaView* GetView() const { return view_; }
    void Resize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Clear() {}
    void InvalidateRect(int /*x*/, int /*y*/, int /*w*/, int /*h*/, double /*levelScale*/) {}

private:
    CMangaView* view_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace reru
