// Pictures another program offers on the desktop clipboard: the bytes as a BMP file through the
// reader that brings it into the program's bitmap form, and as any picture file through Qt's
// decoders within the clipboard's limit, each then pasted; and the same bytes as a bitmap the
// program put there itself, turned into the picture other programs are shown.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/ClipboardImage.h"
#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/qt/ClipboardPictures.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::uint32_t Get32(const QByteArray& v, qsizetype at) {
  std::uint32_t x = 0;
  for (int i = 3; i >= 0; --i) x = (x << 8) | std::uint8_t(v[at + i]);
  return x;
}

// The paste of a bitmap the readers made: whatever it holds, a paste takes it whole or refuses it.
void Paste(const QByteArray& dib) {
  const std::vector<std::uint8_t> bytes(dib.begin(), dib.end());
  const reru::CDIB reader(bytes.data(), bytes.size());
  reru::CImage32 image32;
  reru::CImage8 image8;
  reru::CImage1 image1;
  int depth = -1;
  const bool pasted = reru::PasteDibImage(bytes, &image32, &image8, &image1, depth);
  TV_FUZZ_CHECK(!pasted || reader.IsValid());
  if (pasted && depth == 32) TV_FUZZ_CHECK(image32.Width() == reader.Width() && image32.Height() == reader.Height());
}

}  // namespace

TV_FUZZ_TARGET(ForeignPicture) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));

  const QByteArray dib = plat::DibOfBmpFile(file);
  // The bitmap never holds more than the file did.
  TV_FUZZ_CHECK(dib.size() <= file.size());
  const bool bmp32 = size >= 14 + 40 && data[0] == 'B' && data[1] == 'M' && data[14 + 14] == 32 && data[14 + 15] == 0;
  if (bmp32 && !dib.isEmpty()) {
    // A 32-bit file comes as the program's own form: a 40-byte header over whole rows with alpha.
    TV_FUZZ_CHECK(dib.size() >= 40 && Get32(dib, 0) == 40 && Get32(dib, 16) == 0 && std::uint8_t(dib[14]) == 32);
    const qint64 width = Get32(dib, 4), height = Get32(dib, 8);
    TV_FUZZ_CHECK(width >= 1 && height >= 1 && dib.size() == 40 + 4 * width * height);
    bool anyAlpha = false;
    for (qsizetype i = 40 + 3; i < dib.size() && !anyAlpha; i += 4) anyAlpha = dib[i] != 0;
    TV_FUZZ_CHECK(anyAlpha);
  }
  if (!dib.isEmpty()) Paste(dib);

  // Qt decodes what it can, refusing pictures past the clipboard's limit.
  const QImage decoded = plat::DecodeForeignPicture(file);
  if (!decoded.isNull()) {
    TV_FUZZ_CHECK(decoded.sizeInBytes() <= (qsizetype(256) << 20));
    const QByteArray fromImage = plat::DibOfImage(decoded);
    TV_FUZZ_CHECK(!fromImage.isEmpty());
    Paste(fromImage);
  }

  // As a bitmap the program put there: the picture it shows never reads past the bytes, and
  // what it makes of it goes out as PNG and BMP.
  for (const bool tableAlpha : {false, true}) {
    const QImage shown = plat::ImageOfDib(file, tableAlpha);
    if (shown.isNull()) continue;
    TV_FUZZ_CHECK(qint64(shown.width()) * shown.height() <= qint64(size) * 8);
    if (qint64(shown.width()) * shown.height() <= 1 << 16) {
      const QByteArray png = plat::PngOfImage(shown);
      TV_FUZZ_CHECK(!png.isEmpty());
      const QByteArray back = plat::DibOfBmpFile(plat::BmpFileOfDib(plat::DibOfImage(shown)));
      TV_FUZZ_CHECK(!back.isEmpty());
    }
  }
}
