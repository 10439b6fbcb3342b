#pragma once

// A window without a screen: the picture the view draws into and nothing
// more. The runs draw through it when no document window is at hand.

#include "document/MangaViewInterface.h"
#include "image/ImageViewWin32.h"

namespace reru {

class CBenchWindow : public IRedrawTarget {
public:
    CBenchWindow(int width, int height) : picture_(width, height) {}
    CImageViewWin32* Picture() override { return &picture_; }
    void Resize(int width, int height) { picture_.Resize(width, height); }

private:
    CImageViewWin32 picture_;
};

} // namespace reru
