/*
 * Keeps equally sized copies of pictures, cropping or padding each as it is added, and hands out
 * pointers into its own storage by index.
 */
#include "forms/ImgList.h"

#include <algorithm>

TImageList::TImageList(TComponent* AOwner, int width, int height)
    : TComponent(AOwner), width_(std::max(1, width)), height_(std::max(1, height)) {}

int TImageList::Add(const reru::CImage32& picture) {
  reru::CImage32 copy(width_, height_);
  copy.Fill(0x00000000u);
  const int w = std::min(width_, picture.Width());
  const int h = std::min(height_, picture.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) copy.SetPixel(x, y, picture.GetPixel(x, y));
  }
  pictures_.push_back(std::move(copy));
  return Count() - 1;
}

const reru::CImage32* TImageList::Picture(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // The pointer holds until the next Add, which may move the vector's elements.
  return &pictures_[static_cast<std::size_t>(index)];
}
