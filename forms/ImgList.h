#pragma once
// An image list: pictures of one size, addressed by index, that tool bars and their buttons
// show. The list keeps its own copies.

#include <vector>

#include "image/Image32.h"
#include "forms/Component.h"

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner, int width = 16, int height = 16);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(pictures_.size()); }
  // Adds a copy of the picture, brought to the list's size (cut at the right and bottom, or
  // filled with transparent pixels there); returns its index.
  int Add(const reru::CImage32& picture);
  // The picture at an index; null outside the list.
  const reru::CImage32* Picture(int index) const;

 private:
  int width_;
  int height_;
  std::vector<reru::CImage32> pictures_;
};
