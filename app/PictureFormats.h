#pragma once
// The picture classes the open dialog's preview pane uses for the program's own and the layered
// formats: each reads a file into a 32-bit picture and keeps it as a 24-bit bitmap (alpha
// dropped). They are registered by extension once at start-up; other picture kinds the general
// loader previews.

#include <map>
#include <memory>
#include <string>

#include "forms/Dialogs.h"

namespace reru {
class CImage32;
struct TBpp32;
template <class TImage, int TileSize, class TBpp, class TBpp2>
class CImageTile;
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
}  // namespace reru

// A 24-bit picture, the preview pane's format.
class TPictureBitmap {
 public:
  virtual ~TPictureBitmap() = default;
  // Reads the file; false (bitmap as it was, or partly filled) when it cannot.
  virtual bool LoadFromFile(const std::wstring& path);
  TPreviewPicture& Picture() { return picture_; }
  const TPreviewPicture& Picture() const { return picture_; }

 private:
  TPreviewPicture picture_;
};

// The thumbnail stored in a native document.
class TTvpImage : public TPictureBitmap {
 public:
  bool LoadFromFile(const std::wstring& path) override;
};

// A PNG flattened onto white.
class TMyPNGImage : public TPictureBitmap {
 public:
  bool LoadFromFile(const std::wstring& path) override;
};

// A PSD's embedded thumbnail, a checkerboard when it has none.
class TPSDImage : public TPictureBitmap {
 public:
  bool LoadFromFile(const std::wstring& path) override;
};

// Width and height of the image, 24 bits: blue, green and red of every pixel (0xAARRGGBB's low
// three bytes), alpha dropped without blending.
void CopyImageToBitmap(TPictureBitmap& bitmap, const reru::CImage32& image);

// The longest side a preview keeps: the pane shows 192 pixels, and a picture is read into tiles
// and shrunk on the way, so a preview never holds a second copy of a large picture.
constexpr int kPreviewLongestSide = 512;
// The tiled picture as a preview: pixels as they are when it fits within kPreviewLongestSide,
// else the mean of each box of pixels that becomes one. With overWhite, straight alpha is first
// mixed over opaque white; otherwise alpha is dropped.
void CopyTileToBitmap(TPictureBitmap& bitmap, const reru::CImageTile32& image, bool overWhite);

struct TPictureFormat {
  std::wstring description;
  std::unique_ptr<TPictureBitmap> (*make)();
};
// "tvp" "Tovrin Packed", "png" "PNG Format", "psd" "PSD"; the "png" entry replaces any other.
void RegisterPictureFormats();
// Registered formats by extension (lower case, no dot).
const std::map<std::wstring, TPictureFormat>& PictureFormats();
// The preview of a file: its registered class by extension, else the general picture loader
// for BMP and JPEG files. False when nothing could be read.
bool LoadPicturePreview(const std::wstring& path, TPreviewPicture& picture);
