#include "platform/qt/QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <cstring>

#include "platform/ClipboardData.h"

namespace plat {
namespace {

constexpr char kBmpMime[] = "image/bmp";
constexpr char kPngMime[] = "image/png";
constexpr int kFileHeaderBytes = 14;

void Put32(char* p, quint32 v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}
quint32 Get32(const char* p) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(p[i]);
  return v;
}

QByteArray Bytes(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}
std::vector<std::uint8_t> Vector(const QByteArray& a) {
  return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(a.constData()),
                                   reinterpret_cast<const std::uint8_t*>(a.constData()) + a.size());
}

// A BMP file is the packed bitmap behind a file header that says where the rows start.
QByteArray BmpFile(const QByteArray& dib) {
  QByteArray file(kFileHeaderBytes, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file.data() + 2, quint32(kFileHeaderBytes + dib.size()));
  quint32 offBits = kFileHeaderBytes;
  if (dib.size() >= 40) {
    const quint32 headerSize = Get32(dib.constData());
    const int bitCount = quint8(dib[14]) | (quint8(dib[15]) << 8);
    quint32 colours = Get32(dib.constData() + 32);
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    offBits += headerSize + 4 * colours;
    if (Get32(dib.constData() + 16) == 3 && headerSize == 40) offBits += 12;
  }
  Put32(file.data() + 10, offBits);
  return file + dib;
}

// The packed bitmap of a BMP file, its rows moved up behind the table when the file keeps a
// gap before them; empty when the file is not one.
QByteArray DibOfBmp(const QByteArray& file) {
  if (file.size() < kFileHeaderBytes + 40 || file[0] != 'B' || file[1] != 'M') return {};
  const quint32 offBits = Get32(file.constData() + 10);
  QByteArray dib = file.mid(kFileHeaderBytes);
  const quint32 headerSize = Get32(dib.constData());
  if (headerSize < 40 || headerSize > quint32(dib.size())) return dib;
  const int bitCount = quint8(dib[14]) | (quint8(dib[15]) << 8);
  quint32 colours = Get32(dib.constData() + 32);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  if (colours > 256) return dib;
  quint32 packed = headerSize + 4 * colours;
  if (Get32(dib.constData() + 16) == 3 && headerSize == 40) packed += 12;
  const quint64 rowsAt = quint64(offBits) - kFileHeaderBytes;
  if (offBits >= kFileHeaderBytes && rowsAt > packed && rowsAt <= quint64(dib.size())) {
    dib.remove(qsizetype(packed), qsizetype(rowsAt - packed));
  }
  return dib;
}

// The picture of a packed bitmap as other programs should see it. The program's 32-bit bitmaps
// carry straight alpha in their fourth byte, which a BMP reader takes for padding (it would
// make every transparent pixel an opaque colour), so those rows are read here; the other
// depths are plain BMP pictures.
QImage ImageOfDib(const QByteArray& dib, const QByteArray& file) {
  if (dib.size() >= 40) {
    const quint32 headerSize = Get32(dib.constData());
    const qint32 width = qint32(Get32(dib.constData() + 4));
    const qint32 height = qint32(Get32(dib.constData() + 8));
    const int bitCount = quint8(dib[14]) | (quint8(dib[15]) << 8);
    const quint32 compression = Get32(dib.constData() + 16);
    const quint32 colours = Get32(dib.constData() + 32);
    if (headerSize >= 40 && bitCount == 32 && compression == 0 && width > 0 && height != 0 && colours <= 256) {
      const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
      const qint64 stride = qint64(width) * 4;
      const qint64 bitsAt = qint64(headerSize) + 4 * qint64(colours);
      // Divided, not multiplied: a damaged header's width and height multiply past 64 bits.
      if (bitsAt > qint64(dib.size()) || rows > (qint64(dib.size()) - bitsAt) / stride) return {};
      QImage image(width, int(rows), QImage::Format_ARGB32);
      if (image.isNull()) return {};
      for (qint64 y = 0; y < rows; ++y) {
        // Rows are stored bottom-up unless the height is negative.
        const qint64 stored = height > 0 ? rows - 1 - y : y;
        std::memcpy(image.scanLine(int(y)), dib.constData() + bitsAt + stored * stride, size_t(stride));
      }
      return image;
    }
  }
  return QImage::fromData(file, "BMP");
}

QByteArray PngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return png;
}

// A bitmap of an image: 32 bits when it has alpha, 24 otherwise, bottom row first.
QByteArray DibOfImage(const QImage& source) {
  if (source.isNull()) return {};
  const bool alpha = source.hasAlphaChannel();
  const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const int w = image.width();
  const int h = image.height();
  const int bits = alpha ? 32 : 24;
  const qsizetype stride = ((qsizetype(w) * bits + 31) / 32) * 4;
  QByteArray dib(40 + stride * h, '\0');
  char* p = dib.data();
  Put32(p, 40);
  Put32(p + 4, quint32(w));
  Put32(p + 8, quint32(h));
  p[12] = 1;
  p[14] = char(bits);
  Put32(p + 20, quint32(stride * h));
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    char* out = p + 40 + qsizetype(h - 1 - y) * stride;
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

class QtClipboardStore : public ClipboardStore {
 public:
  bool Replace(const std::vector<ClipItem>& items) override {
    if (!Usable()) return false;
    auto* data = new QMimeData;
    for (const ClipItem& item : items) Put(*data, item);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
  }

  bool Add(const ClipItem& item) override {
    if (!Usable()) return false;
    auto* data = new QMimeData;
    if (const QMimeData* have = QGuiApplication::clipboard()->mimeData()) {
      for (const QString& format : have->formats()) data->setData(format, have->data(format));
      if (have->hasImage()) data->setImageData(have->imageData());
    }
    Put(*data, item);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
  }

  std::optional<std::vector<std::uint8_t>> Read(ClipFormat format) override {
    const QMimeData* data = Current();
    if (data == nullptr) return std::nullopt;
    switch (format) {
      case ClipFormat::Dib:
        if (data->hasFormat(kBmpMime)) {
          const QByteArray dib = DibOfBmp(data->data(kBmpMime));
          if (!dib.isEmpty()) return Vector(dib);
        }
        if (data->hasImage()) {
          const QByteArray dib = DibOfImage(qvariant_cast<QImage>(data->imageData()));
          if (!dib.isEmpty()) return Vector(dib);
        }
        return std::nullopt;
      case ClipFormat::Record:
        if (!data->hasFormat(kRecordMimeType)) return std::nullopt;
        return Vector(data->data(kRecordMimeType));
      case ClipFormat::Text:
        if (!data->hasText()) return std::nullopt;
        return Vector(data->text().toUtf8());
    }
    return std::nullopt;
  }

  bool Has(ClipFormat format) override {
    const QMimeData* data = Current();
    if (data == nullptr) return false;
    switch (format) {
      case ClipFormat::Dib: return data->hasFormat(kBmpMime) || data->hasImage();
      case ClipFormat::Record: return data->hasFormat(kRecordMimeType);
      case ClipFormat::Text: return data->hasText();
    }
    return false;
  }

 private:
  static bool Usable() {
    return QGuiApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  static const QMimeData* Current() {
    return Usable() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  }
  static void Put(QMimeData& data, const ClipItem& item) {
    const QByteArray bytes = Bytes(item.second);
    switch (item.first) {
      case ClipFormat::Dib: {
        // The exact bytes go as a BMP file (the program's own paste reads them back); other
        // programs mostly take the PNG. No image is handed to Qt to convert: it would offer
        // it in every format it can write, JPEG and PPM among them, which drop the alpha.
        const QByteArray file = BmpFile(bytes);
        data.setData(kBmpMime, file);
        const QByteArray png = PngOf(ImageOfDib(bytes, file));
        if (!png.isEmpty()) data.setData(kPngMime, png);
        break;
      }
      case ClipFormat::Record: data.setData(kRecordMimeType, bytes); break;
      case ClipFormat::Text: data.setText(QString::fromUtf8(bytes)); break;
    }
  }
};

}  // namespace

void InstallQtClipboard() { InstallClipboard(std::make_unique<QtClipboardStore>()); }

}  // namespace plat
