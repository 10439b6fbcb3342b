#include "platform/qt/ClipboardPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <algorithm>
#include <bit>
#include <cstring>

namespace plat {
namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kInfoHeaderBytes = 40;
constexpr quint32 kCompressionNone = 0;
constexpr quint32 kCompressionBitFields = 3;
constexpr quint32 kCompressionAlphaBitFields = 6;
// Wider and taller than any picture a layer holds; keeps every product below in 64 bits.
constexpr qint64 kMaxSide = qint64(1) << 20;
// Qt 6.5's own default, in the megabytes Qt counts it in: a 6094 x 8598 page at 32 bits a pixel
// fits, while a damaged file that claims a picture of gigabytes is still refused before its
// pixels are made.
constexpr int kForeignLimitMb = 256;
// Qt maps its compression 0 .. 100 onto zlib's levels 0 .. 9, and 11 is level 1, the fastest
// that still compresses: a page is tens of megapixels, which the default level takes seconds over.
constexpr int kFastCompression = 11;

void Put32(char* p, quint32 v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
quint32 Get32(const char* p) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(p[i]);
  return v;
}
int Get16(const char* p) { return quint8(p[0]) | (quint8(p[1]) << 8); }

// The colour-table entries an information header announces: its used count, or for up to 8 bits
// per pixel 1 << bits when that is 0.
quint32 TableEntries(const char* header) {
  const int bitCount = Get16(header + 14);
  quint32 colours = Get32(header + 32);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  return colours;
}

// The channel masks of bit-field compression that follow a 40-byte header (later headers hold
// them inside).
qint64 MaskBytesAfter(const char* header) {
  if (Get32(header) != kInfoHeaderBytes) return 0;
  const quint32 compression = Get32(header + 16);
  if (compression == kCompressionBitFields) return 12;
  if (compression == kCompressionAlphaBitFields) return 16;
  return 0;
}

// A pixel's channel through its mask, scaled to 8 bits; 0 without a mask.
quint32 Channel(quint32 pixel, quint32 mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const quint64 top = mask >> shift;
  const quint64 value = (pixel & mask) >> shift;
  if (top == 255) return quint32(value);
  return quint32((value * 255 + top / 2) / top);
}

// A 32-bit BMP file's rows in the program's form (see DibOfBmpFile); empty when damaged.
QByteArray Straight32(const QByteArray& file) {
  const qint64 size = file.size();
  const char* f = file.constData();
  const char* h = f + kFileHeaderBytes;
  const quint32 headerSize = Get32(h);
  if (headerSize < kInfoHeaderBytes || headerSize > size - kFileHeaderBytes) return {};
  const qint32 width = qint32(Get32(h + 4));
  const qint32 height = qint32(Get32(h + 8));
  const quint32 compression = Get32(h + 16);
  if (width < 1 || width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide) return {};
  // Red, green, blue and alpha; without bit fields the fourth byte is the alpha.
  quint32 masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  if (compression == kCompressionBitFields || compression == kCompressionAlphaBitFields) {
    // The masks start where a 40-byte header ends, behind it or inside a later header.
    qint64 count = 0;
    if (headerSize == kInfoHeaderBytes) {
      count = compression == kCompressionAlphaBitFields ? 4 : 3;
    } else if (headerSize >= 56) {
      count = 4;
    } else if (headerSize >= 52) {
      count = 3;
    }
    if (count == 0 || kFileHeaderBytes + kInfoHeaderBytes + 4 * count > size) return {};
    for (int i = 0; i < 4; ++i) masks[i] = i < count ? Get32(h + kInfoHeaderBytes + 4 * i) : 0;
  } else if (compression != kCompressionNone) {
    return {};
  }
  const quint32 used = Get32(h + 32);
  if (used > 256) return {};
  const qint64 tableEnd = kFileHeaderBytes + qint64(headerSize) + MaskBytesAfter(h) + 4 * qint64(used);
  const qint64 offBits = Get32(f + 10);
  const qint64 rowsAt = offBits >= tableEnd && offBits <= size ? offBits : tableEnd;
  const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
  const qint64 stride = 4 * qint64(width);
  // Divided, not multiplied: the rows must lie within the bytes there are.
  if (rowsAt > size || rows > (size - rowsAt) / stride) return {};

  QByteArray dib(kInfoHeaderBytes + stride * rows, '\0');
  char* d = dib.data();
  Put32(d, quint32(kInfoHeaderBytes));
  Put32(d + 4, quint32(width));
  Put32(d + 8, quint32(rows));
  d[12] = 1;
  d[14] = 32;
  Put32(d + 20, quint32(stride * rows));
  bool anyAlpha = false;
  for (qint64 r = 0; r < rows; ++r) {
    const char* in = f + rowsAt + r * stride;
    // Rows are stored bottom-up unless the height is negative; the bitmap made is bottom-up.
    const qint64 fromBottom = height > 0 ? r : rows - 1 - r;
    char* out = d + kInfoHeaderBytes + fromBottom * stride;
    for (qint32 x = 0; x < width; ++x) {
      const quint32 p = Get32(in + 4 * x);
      const quint32 a = masks[3] != 0 ? Channel(p, masks[3]) : 255;
      anyAlpha = anyAlpha || a != 0;
      Put32(out + 4 * x, (a << 24) | (Channel(p, masks[0]) << 16) | (Channel(p, masks[1]) << 8) | Channel(p, masks[2]));
    }
  }
  if (!anyAlpha) {
    for (qint64 i = kInfoHeaderBytes + 3; i < dib.size(); i += 4) d[i] = char(0xFF);
  }
  return dib;
}

}  // namespace

QByteArray BmpFileOfDib(const QByteArray& dib) {
  QByteArray file(kFileHeaderBytes, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file.data() + 2, quint32(kFileHeaderBytes + dib.size()));
  qint64 offBits = kFileHeaderBytes;
  if (dib.size() >= kInfoHeaderBytes) {
    offBits += qint64(Get32(dib.constData())) + 4 * qint64(TableEntries(dib.constData())) +
               MaskBytesAfter(dib.constData());
  }
  Put32(file.data() + 10, quint32(offBits));
  return file + dib;
}

QByteArray DibOfBmpFile(const QByteArray& file) {
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M') return {};
  if (Get16(file.constData() + kFileHeaderBytes + 14) == 32) return Straight32(file);
  const quint32 offBits = Get32(file.constData() + 10);
  QByteArray dib = file.mid(kFileHeaderBytes);
  const quint32 headerSize = Get32(dib.constData());
  if (headerSize < kInfoHeaderBytes || headerSize > quint32(dib.size())) return dib;
  const quint32 colours = TableEntries(dib.constData());
  if (colours > 256) return dib;
  const qint64 packed = qint64(headerSize) + 4 * qint64(colours) + MaskBytesAfter(dib.constData());
  const qint64 rowsAt = qint64(offBits) - kFileHeaderBytes;
  if (offBits >= kFileHeaderBytes && rowsAt > packed && rowsAt <= dib.size()) {
    dib.remove(qsizetype(packed), qsizetype(rowsAt - packed));
  }
  return dib;
}

QByteArray DibOfImage(const QImage& source) {
  if (source.isNull()) return {};
  const bool alpha = source.hasAlphaChannel();
  const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  const int w = image.width();
  const int h = image.height();
  const int bits = alpha ? 32 : 24;
  const qsizetype stride = ((qsizetype(w) * bits + 31) / 32) * 4;
  QByteArray dib(kInfoHeaderBytes + stride * h, '\0');
  char* p = dib.data();
  Put32(p, quint32(kInfoHeaderBytes));
  Put32(p + 4, quint32(w));
  Put32(p + 8, quint32(h));
  p[12] = 1;
  p[14] = char(bits);
  Put32(p + 20, quint32(stride * h));
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    char* out = p + kInfoHeaderBytes + qsizetype(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      if (alpha) {
        Put32(out + 4 * x, line[x]);
      } else {
        out[3 * x] = char(qBlue(line[x]));
        out[3 * x + 1] = char(qGreen(line[x]));
        out[3 * x + 2] = char(qRed(line[x]));
      }
    }
  }
  return dib;
}

QImage ImageOfDib(const QByteArray& dib, bool tableAlpha) {
  if (dib.size() < kInfoHeaderBytes) return {};
  const char* h = dib.constData();
  const quint32 headerSize = Get32(h);
  const qint32 width = qint32(Get32(h + 4));
  const qint32 height = qint32(Get32(h + 8));
  const int bitCount = Get16(h + 14);
  const quint32 colours = TableEntries(h);
  if (headerSize < kInfoHeaderBytes || headerSize > quint32(dib.size()) || Get32(h + 16) != kCompressionNone ||
      width < 1 || width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide || colours > 256)
    return {};
  if (bitCount != 1 && bitCount != 8 && bitCount != 32) return {};
  const qint64 bitsAt = qint64(headerSize) + 4 * qint64(colours);
  const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
  const qint64 stride = ((qint64(width) * bitCount + 31) / 32) * 4;
  // Divided, not multiplied: a damaged header's width and height multiply past 64 bits.
  if (bitsAt > dib.size() || rows > (dib.size() - bitsAt) / stride) return {};
  // The bitmap's bits are most significant first, as in Qt's monochrome format.
  const QImage::Format format =
      bitCount == 32 ? QImage::Format_ARGB32 : bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono;
  QImage image(width, int(rows), format);
  if (image.isNull()) return {};
  if (bitCount <= 8) {
    // Values past the entries given show nothing rather than a colour of Qt's choosing.
    QList<QRgb> table(qsizetype(1) << bitCount, tableAlpha ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    for (qsizetype i = 0; i < std::min<qsizetype>(colours, table.size()); ++i) {
      const char* e = h + headerSize + 4 * i;
      table[i] = qRgba(quint8(e[2]), quint8(e[1]), quint8(e[0]), tableAlpha ? quint8(e[3]) : 255);
    }
    image.setColorTable(table);
  }
  const qint64 lineBytes = std::min<qint64>(stride, image.bytesPerLine());
  for (qint64 y = 0; y < rows; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const qint64 stored = height > 0 ? rows - 1 - y : y;
    std::memcpy(image.scanLine(int(y)), h + bitsAt + stored * stride, size_t(lineBytes));
  }
  return image;
}

QByteArray PngOfImage(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "png");
  writer.setCompression(kFastCompression);
  if (!writer.write(image)) return {};
  return png;
}

ForeignPictureLimit::ForeignPictureLimit() : previous_(QImageReader::allocationLimit()) {
  // 0 is no limit at all.
  if (previous_ != 0 && previous_ < kForeignLimitMb) QImageReader::setAllocationLimit(kForeignLimitMb);
}

ForeignPictureLimit::~ForeignPictureLimit() { QImageReader::setAllocationLimit(previous_); }

QImage DecodeForeignPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  const ForeignPictureLimit limit;
  return QImage::fromData(bytes);
}

}  // namespace plat
