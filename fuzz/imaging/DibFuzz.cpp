// Packed bitmaps as they come from the clipboard: the reader, each decoder and the paste, straight
// from bytes and through the clipboard store.

#include <cstdint>
#include <vector>

#include "imaging/ClipboardImage.h"
#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "platform/ClipboardData.h"
#include "fuzz/FuzzTarget.h"

TV_FUZZ_TARGET(Dib) {
  const reru::CDIB dib(data, size);
  const int bits = dib.BitCount();
  if (dib.IsValid()) {
    TV_FUZZ_CHECK(dib.Width() >= 1 && dib.Width() <= (1 << 20) && dib.Height() >= 1 && dib.Height() <= (1 << 20));
    TV_FUZZ_CHECK(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    TV_FUZZ_CHECK(dib.ColorCount() >= 0 && dib.ColorCount() <= 256);
  }
  reru::DibColorCount(data, size);
  bool is565 = false;
  reru::DibBits(data, size, is565);

  // A decoder takes only a valid bitmap of its own depth into an image of its size.
  reru::CImage1 image1;
  reru::CImage8 image8;
  reru::CImage32 image32;
  const bool sized = dib.IsValid() && image1.Resize(dib.Width(), dib.Height()) &&
                     image8.Resize(dib.Width(), dib.Height()) && image32.Resize(dib.Width(), dib.Height());
  TV_FUZZ_CHECK(dib.DecodeTo1(image1) == (sized && bits == 1));
  TV_FUZZ_CHECK(dib.DecodeTo8(image8) == (sized && bits == 8));
  TV_FUZZ_CHECK(dib.DecodeTo32(image32) == (sized && (bits == 16 || bits == 24 || bits == 32)));
  reru::CImage32 indexed;
  const bool indexedSized = sized && indexed.Resize(dib.Width(), dib.Height());
  TV_FUZZ_CHECK(dib.DecodeIndexedTo32(indexed) == (indexedSized && (bits == 1 || bits == 4 || bits == 8)));

  // Rows placed where a file header says: any offset is checked against the bytes present.
  if (size >= 2) {
    const reru::CDIB placed(data, size, std::size_t(data[size - 1]) * 4 + data[size - 2]);
    reru::CImage32 placed32;
    if (placed.IsValid() && placed32.Resize(placed.Width(), placed.Height())) {
      placed.DecodeTo32(placed32);
      placed.DecodeIndexedTo32(placed32);
    }
  }

  const std::vector<std::uint8_t> bytes(data, data + size);
  const bool pastable = dib.IsValid() && bits != 4;
  int depth = -1;
  reru::CImage1 paste1;
  reru::CImage8 paste8;
  reru::CImage32 paste32;
  TV_FUZZ_CHECK(reru::PasteDibImage(bytes, &paste32, &paste8, &paste1, depth) == pastable);
  TV_FUZZ_CHECK(depth == (!pastable ? -1 : bits == 1 ? 1 : bits == 8 ? 8 : 32));
  if (pastable) {
    const reru::CImageBase& pasted = bits == 1 ? static_cast<const reru::CImageBase&>(paste1)
                                     : bits == 8 ? static_cast<const reru::CImageBase&>(paste8)
                                                 : static_cast<const reru::CImageBase&>(paste32);
    TV_FUZZ_CHECK(pasted.Width() == dib.Width() && pasted.Height() == dib.Height());
  }
  // Without an image of the bitmap's depth nothing is pasted.
  depth = -1;
  TV_FUZZ_CHECK(!reru::PasteDibImage(bytes, nullptr, nullptr, nullptr, depth) && depth == -1);

  // What the reader made, the writer of the same depth writes in a form the reader takes back
  // to the same pixels.
  if (sized && dib.Width() * dib.Height() <= 1 << 16) {
    const int w = dib.Width();
    const int h = dib.Height();
    std::vector<std::uint8_t> written;
    reru::CImageTile1 tile1;
    reru::CImageTile8 tile8;
    reru::CImageTile32 tile32;
    if (bits == 1 && tile1.Resize(w, h)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tile1.SetPixel(x, y, image1.GetPixel(x, y));
      written = reru::MakeDib1(tile1);
    } else if (bits == 8 && tile8.Resize(w, h)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tile8.SetPixel(x, y, image8.GetPixel(x, y));
      written = reru::MakeDib8(tile8);
    } else if ((bits == 16 || bits == 24 || bits == 32) && tile32.Resize(w, h)) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tile32.SetPixel(x, y, image32.GetPixel(x, y));
      written = reru::MakeDib32(tile32);
    }
    if (!written.empty()) {
      const reru::CDIB back(written.data(), written.size());
      TV_FUZZ_CHECK(back.IsValid() && back.Width() == w && back.Height() == h);
      reru::CImage1 back1;
      reru::CImage8 back8;
      reru::CImage32 back32;
      if (bits == 1) {
        TV_FUZZ_CHECK(back1.Resize(w, h) && back.DecodeTo1(back1));
      } else if (bits == 8) {
        TV_FUZZ_CHECK(back8.Resize(w, h) && back.DecodeTo8(back8));
      } else {
        TV_FUZZ_CHECK(back32.Resize(w, h) && back.DecodeTo32(back32));
      }
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (bits == 1) {
            TV_FUZZ_CHECK(back1.GetPixel(x, y) == image1.GetPixel(x, y));
          } else if (bits == 8) {
            TV_FUZZ_CHECK(back8.GetPixel(x, y) == image8.GetPixel(x, y));
          } else {
            TV_FUZZ_CHECK(back32.GetPixel(x, y) == image32.GetPixel(x, y));
          }
        }
      }
    }
  }

  // The same bytes on the clipboard paste the same way.
  plat::Clipboard().Replace({{plat::ClipFormat::Dib, bytes}});
  depth = -1;
  reru::CImage32 viaClipboard;
  reru::CImage8 viaClipboard8;
  reru::CImage1 viaClipboard1;
  TV_FUZZ_CHECK(reru::PasteClipboardImage(&viaClipboard, &viaClipboard8, &viaClipboard1, depth) == pastable);
  TV_FUZZ_CHECK(reru::HasClipboardImage());
  TV_FUZZ_CHECK(!reru::IsOwnClipboardImage());
}
