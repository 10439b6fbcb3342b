#pragma once

// A window stand-in for the view benchmarks: the view draws into its own
// picture, and nothing is shown.

#include "document/MangaViewInterface.h"
#include "image/ImageViewWin32.h"

namespace bv {

class Target : public reru::IRedrawTarget {
public:
    Target(int w, int h) : picture(w, h) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    reru::CImageViewWin32 picture;
};

} // namespace bv
