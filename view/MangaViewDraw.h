#pragma once

// The renderer of a view: turns canvas rectangles into pixels for the screen.
// It holds how transformed floating content is sampled; the rendering itself
// arrives with the display renderer (CanvasRender.h renders meanwhile).

#include <cstdint>

namespace reru {

class CMangaView;

class CMangaViewDraw {
public:
    explicit CMangaViewDraw(CMangaView* view) : view_(view) {}
    CMangaViewDraw(const CMangaViewDraw&) = delete;
    CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

    CMangaView* GetView() const { return view_; }
    // 0 nearest, 1 bilinear, 2 bicubic.
    int32_t GetSampling() const { return sampling_; }
    void SetSampling(int32_t mode) { sampling_ = mode; }

private:
    CMangaView* view_;
    int32_t sampling_ = 0;
};

} // namespace reru
