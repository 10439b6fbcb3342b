#include "app/PictureFormats.h"

#include "app/ImageImport.h"
#include "app/MessageCount.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/PsdFlat.h"
#include "image/Image32.h"
#include "image/ImageTile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::map<std::wstring, TPictureFormat>& Registry() {
  static std::map<std::wstring, TPictureFormat> formats;
  return formats;
}

template <class T>
std::unique_ptr<TPictureBitmap> Make() {
  return std::make_unique<T>();
}

// Straight alpha over opaque white.
std::uint32_t OverWhite(std::uint32_t c) {
  const std::uint32_t a = c >> 24;
  auto mix = [a](std::uint32_t v) { return (v * a + 255 * (255 - a) + 127) / 255; };
  return 0xFF000000u | (mix((c >> 16) & 0xFF) << 16) | (mix((c >> 8) & 0xFF) << 8) | mix(c & 0xFF);
}

}  // namespace

bool TPictureBitmap::LoadFromFile(const std::wstring&) { return false; }

void CopyImageToBitmap(TPictureBitmap& bitmap, const reru::CImage32& image) {
  TPreviewPicture& picture = bitmap.Picture();
  picture.Width = image.Width();
  picture.Height = image.Height();
  picture.Bgr.assign(std::size_t(picture.Width) * picture.Height * 3, 0);
  std::uint8_t* out = picture.Bgr.data();
  for (int y = 0; y < picture.Height; ++y) {
    const std::uint32_t* row = image.PixelAtUnchecked(0, y);
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t c = row[x];
      *out++ = std::uint8_t(c);
      *out++ = std::uint8_t(c >> 8);
      *out++ = std::uint8_t(c >> 16);
    }
  }
}

void CopyTileToBitmap(TPictureBitmap& bitmap, const reru::CImageTile32& image, bool overWhite) {
  TPreviewPicture& picture = bitmap.Picture();
  picture = TPreviewPicture();
  const int w = image.Width();
  const int h = image.Height();
  if (w < 1 || h < 1) return;
  const int longest = std::max(w, h);
  const int tw = longest <= kPreviewLongestSide ? w : std::max(1, int(std::int64_t(w) * kPreviewLongestSide / longest));
  const int th = longest <= kPreviewLongestSide ? h : std::max(1, int(std::int64_t(h) * kPreviewLongestSide / longest));
  picture.Width = tw;
  picture.Height = th;
  picture.Bgr.assign(std::size_t(tw) * th * 3, 0);
  // Sums of blue, green and red and the pixel count of each column of the preview row being made.
  std::vector<std::uint64_t> sums(std::size_t(tw) * 4, 0);
  std::vector<int> column(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) column[std::size_t(x)] = int(std::int64_t(x) * tw / w);
  auto flush = [&](int ty) {
    std::uint8_t* out = picture.Bgr.data() + std::size_t(ty) * tw * 3;
    for (int tx = 0; tx < tw; ++tx) {
      std::uint64_t* s = &sums[std::size_t(tx) * 4];
      const std::uint64_t n = std::max<std::uint64_t>(s[3], 1);
      for (int c = 0; c < 3; ++c) out[tx * 3 + c] = std::uint8_t((s[c] + n / 2) / n);
      std::fill_n(s, 4, 0);
    }
  };
  int row = 0;
  for (int y = 0; y < h; ++y) {
    const int ty = int(std::int64_t(y) * th / h);
    if (ty != row) {
      flush(row);
      row = ty;
    }
    const std::uint32_t* line = image.ReadLine(image.GetLine(), 0, y, w);
    if (!line) continue;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = overWhite ? OverWhite(line[x]) : line[x];
      std::uint64_t* s = &sums[std::size_t(column[std::size_t(x)]) * 4];
      s[0] += c & 0xFF;
      s[1] += (c >> 8) & 0xFF;
      s[2] += (c >> 16) & 0xFF;
      s[3] += 1;
    }
  }
  flush(row);
}

bool TTvpImage::LoadFromFile(const std::wstring& path) {
  reru::CImage32 image;
  int width = 0;
  int height = 0;
  if (!reru::LoadTvpThumbnail(image, path, width, height)) return false;
  // The thumbnail keeps the document's transparency; shown as it is, a drawing on a clear page
  // would be black on black.
  for (int y = 0; y < image.Height(); ++y) {
    std::uint32_t* row = image.PixelAtUnchecked(0, y);
    for (int x = 0; x < image.Width(); ++x) row[x] = OverWhite(row[x]);
  }
  CopyImageToBitmap(*this, image);
  return true;
}

bool TMyPNGImage::LoadFromFile(const std::wstring& path) {
  reru::CPngDecoder png;
  if (!png.Open(path)) return false;
  // Read into tiles, which give up what is blank, and shrunk from there: a large picture costs
  // no more than opening it, a compression bomb almost nothing.
  reru::CImageTile32 image;
  const bool read = reru::ReadPngImage(png, image, nullptr);
  // What was read before damage still shows, as a partly filled bitmap would.
  CopyTileToBitmap(*this, image, true);
  return read;
}

bool TPSDImage::LoadFromFile(const std::wstring& path) {
  reru::CImage32 image;
  int width = 0;
  int height = 0;
  // Without a thumbnail the reader gives its checkerboard, which is shown all the same.
  const bool thumbnail = reru::LoadPsdThumbnail(path, image, width, height, reru::DecodeJpeg);
  if (!thumbnail && width == 0) return false;
  CopyImageToBitmap(*this, image);
  return true;
}

void RegisterPictureFormats() {
  std::map<std::wstring, TPictureFormat>& formats = Registry();
  formats[L"tvp"] = {L"Tovrin Packed", &Make<TTvpImage>};
  formats[L"png"] = {L"PNG Format", &Make<TMyPNGImage>};
  formats[L"psd"] = {L"PSD", &Make<TPSDImage>};
}

const std::map<std::wstring, TPictureFormat>& PictureFormats() { return Registry(); }

bool LoadPicturePreview(const std::wstring& path, TPreviewPicture& picture) {
  // A picture the pane cannot show leaves it empty; no reader's message interrupts browsing.
  const TMessageCount silent(TMessageCount::kSilent);
  const std::wstring ext = LowerExtension(path);
  if (ext.size() < 2) return false;
  const auto found = Registry().find(ext.substr(1));
  if (found != Registry().end()) {
    std::unique_ptr<TPictureBitmap> bitmap = found->second.make();
    if (!bitmap->LoadFromFile(path)) return false;
    picture = std::move(bitmap->Picture());
    return true;
  }
  // The kinds the toolkit's own picture object previews.
  if (ext == L".jpg" || ext == L".jpeg") {
    reru::CImageTile32 image;
    if (!reru::LoadJpeg(image, path, nullptr)) return false;
    TPictureBitmap bitmap;
    CopyTileToBitmap(bitmap, image, false);
    picture = std::move(bitmap.Picture());
    return true;
  }
  if (ext != L".bmp") return false;
  reru::CImage32 image;
  int dpi = 600;
  if (!reru::LoadImageFile(image, path, ext, dpi)) return false;
  TPictureBitmap bitmap;
  CopyImageToBitmap(bitmap, image);
  picture = std::move(bitmap.Picture());
  return true;
}
