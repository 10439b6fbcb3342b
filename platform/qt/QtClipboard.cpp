#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QMimeData>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ClipboardData.h"
#include "platform/qt/ClipboardPictures.h"
#include "platform/qt/SelectionWaits.h"
#include "platform/qt/StripedPng.h"

namespace plat {
namespace {

constexpr char kBmpMime[] = "image/bmp";
constexpr char kPngMime[] = "image/png";
// Formats besides PNG that carry transparency, tried before a BMP (most programs offer theirs
// without alpha).
constexpr const char* kAlphaMimes[] = {"image/webp", "image/tiff", "image/x-icon", "image/vnd.microsoft.icon",
                                       "image/gif"};

QByteArray Bytes(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}
std::vector<std::uint8_t> Vector(const QByteArray& a) {
  return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(a.constData()),
                                   reinterpret_cast<const std::uint8_t*>(a.constData()) + a.size());
}

ClipboardTestHooks& TestHooks() {
  static ClipboardTestHooks hooks;
  return hooks;
}

// The PNG of a picture, made on other threads from the moment it is begun (StripedPng.h); gone
// with the last clipboard contents that hold it, which stops it at its next strip.
class PngMaking {
 public:
  PngMaking(QByteArray dib, bool tableAlpha) : dib_(std::move(dib)), tableAlpha_(tableAlpha) {
    thread_ = std::thread([this] { Make(); });
  }
  ~PngMaking() {
    cancel_ = true;
    thread_.join();
  }
  PngMaking(const PngMaking&) = delete;
  PngMaking& operator=(const PngMaking&) = delete;

  bool Ready() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
  }
  // The file, once made; empty when it could not be.
  QByteArray Wait() const {
    std::unique_lock<std::mutex> lock(mutex_);
    made_.wait(lock, [this] { return ready_; });
    return png_;
  }

 private:
  void Make() {
    if (TestHooks().holdPng) TestHooks().holdPng(cancel_);
    StripedPngOptions options;
    options.cancel = &cancel_;
    const std::vector<std::uint8_t> png = StripedPngOfDib(reinterpret_cast<const std::uint8_t*>(dib_.constData()),
                                                          std::size_t(dib_.size()), tableAlpha_, options);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      png_ = QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
      ready_ = true;
    }
    made_.notify_all();
    // The requests held back for it are answered on the UI thread.
    if (!cancel_ && QCoreApplication::instance() != nullptr)
      QMetaObject::invokeMethod(QCoreApplication::instance(), &ReleaseSelectionRequests, Qt::QueuedConnection);
  }

  const QByteArray dib_;
  const bool tableAlpha_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable made_;
  bool ready_ = false;
  QByteArray png_;
  std::thread thread_;
};

// What the program puts on the desktop clipboard. Its bitmap goes under a type of its own, for
// its own paste; other programs find "image/png" and "image/bmp" of the picture they are to see.
// The PNG is begun on other threads as the copy is made (a page's takes a while, which the copy
// does not wait for); a request for it before it is made is held back until it is
// (SelectionWaits.h). The BMP is made when first asked. No image is handed to Qt: it would offer
// it in every format it can write, JPEG and PPM among them, which drop the alpha.
class ClipboardContents : public QMimeData {
 public:
  ~ClipboardContents() override {
    if (Current() == this) Current() = nullptr;
    // Requests held back for this PNG (the copy replaced, another program taking the clipboard)
    // are answered by what the clipboard holds now, or refused, rather than never.
    if (making_ && QCoreApplication::instance() != nullptr)
      QMetaObject::invokeMethod(QCoreApplication::instance(), &ReleaseSelectionRequests, Qt::QueuedConnection);
  }

  // The contents last put on the clipboard while they are there.
  static ClipboardContents*& Current() {
    static ClipboardContents* current = nullptr;
    return current;
  }

  void Put(const ClipItem& item) {
    const QByteArray bytes = Bytes(item.second);
    switch (item.first) {
      case ClipFormat::Dib:
        dib_ = bytes;
        ForgetPictures();
        break;
      case ClipFormat::Picture:
        picture_ = bytes;
        ForgetPictures();
        break;
      case ClipFormat::Record: setData(kRecordMimeType, bytes); break;
      case ClipFormat::Text: setText(QString::fromUtf8(bytes)); break;
    }
  }

  void CopyFrom(const ClipboardContents& other) {
    for (const QString& format : other.QMimeData::formats()) setData(format, other.QMimeData::data(format));
    dib_ = other.dib_;
    picture_ = other.picture_;
    png_ = other.png_;
    making_ = other.making_;
    bmp_ = other.bmp_;
  }

  // Once every item is in: the PNG other programs see is begun.
  void BeginPictures() {
    if (Shows() && png_.isEmpty() && !making_)
      making_ = std::make_shared<PngMaking>(picture_.isEmpty() ? dib_ : picture_, !picture_.isEmpty());
  }

  // The PNG is being made.
  bool PngPending() const { return png_.isEmpty() && making_ && !making_->Ready(); }

  QStringList formats() const override {
    QStringList list;
    if (Shows()) list << kPngMime << kBmpMime;
    list << QMimeData::formats();
    if (!dib_.isEmpty()) list << kDibMimeType;
    return list;
  }
  bool hasFormat(const QString& type) const override { return formats().contains(type); }

 protected:
  QVariant retrieveData(const QString& type, QMetaType metaType) const override {
    if (type == QLatin1String(kDibMimeType) && !dib_.isEmpty()) return dib_;
    if (type == QLatin1String(kPngMime) && Shows()) {
      // Asked for at once by the toolkit (a request that was not held back, or the program's own
      // read): the rest of the PNG is waited for.
      if (png_.isEmpty() && making_) png_ = making_->Wait();
      if (png_.isEmpty()) png_ = PngOfImage(Shown());
      return png_;
    }
    if (type == QLatin1String(kBmpMime) && Shows()) {
      if (bmp_.isEmpty()) bmp_ = Bmp();
      return bmp_;
    }
    return QMimeData::retrieveData(type, metaType);
  }

 private:
  bool Shows() const { return !picture_.isEmpty() || !dib_.isEmpty(); }
  // The picture other programs see: a 1- or 8-bit bitmap put without one shows its own table.
  QImage Shown() const { return picture_.isEmpty() ? ImageOfDib(dib_, false) : ImageOfDib(picture_, true); }
  QByteArray Bmp() const {
    const QByteArray& shown = picture_.isEmpty() ? dib_ : picture_;
    // A BMP reader takes the fourth byte of a colour-table entry for padding: a picture whose
    // table holds its alpha goes out with 32 bits per pixel instead.
    const bool table = shown.size() >= 16 && shown[14] != 32;
    if (!picture_.isEmpty() && table) return BmpFileOfDib(DibOfImage(Shown()));
    return BmpFileOfDib(shown);
  }

  void ForgetPictures() {
    png_.clear();
    making_.reset();
    bmp_.clear();
  }

  QByteArray dib_;
  QByteArray picture_;
  mutable QByteArray png_;
  // Shared with contents copied from these, which show the same picture.
  std::shared_ptr<PngMaking> making_;
  mutable QByteArray bmp_;
};

// Another program's picture as a packed bitmap, from the offered format that carries the most:
// PNG, then other formats with alpha, then BMP, then whatever else Qt decodes.
std::optional<std::vector<std::uint8_t>> ForeignPicture(const QMimeData& data) {
  const auto decoded = [&](const char* type) -> QByteArray {
    if (!data.hasFormat(QLatin1String(type))) return {};
    return DibOfImage(DecodeForeignPicture(data.data(QLatin1String(type))));
  };
  QByteArray dib = decoded(kPngMime);
  for (const char* type : kAlphaMimes) {
    if (!dib.isEmpty()) break;
    dib = decoded(type);
  }
  if (dib.isEmpty() && data.hasFormat(QLatin1String(kBmpMime))) dib = DibOfBmpFile(data.data(kBmpMime));
  if (dib.isEmpty() && data.hasImage()) {
    const ForeignPictureLimit limit;
    dib = DibOfImage(qvariant_cast<QImage>(data.imageData()));
  }
  if (dib.isEmpty()) return std::nullopt;
  return Vector(dib);
}

class QtClipboardStore : public ClipboardStore {
 public:
  bool Replace(const std::vector<ClipItem>& items) override {
    if (!Usable()) return false;
    auto* data = new ClipboardContents;
    for (const ClipItem& item : items) data->Put(item);
    Offer(data);
    return true;
  }

  bool Add(const ClipItem& item) override {
    if (!Usable()) return false;
    auto* data = new ClipboardContents;
    const QMimeData* have = QGuiApplication::clipboard()->mimeData();
    if (const auto* own = dynamic_cast<const ClipboardContents*>(have)) {
      // Copied as they are: asking for them would make the pictures nobody asked for yet.
      data->CopyFrom(*own);
    } else if (have != nullptr) {
      for (const QString& format : have->formats()) data->setData(format, have->data(format));
      if (have->hasImage()) data->setImageData(have->imageData());
    }
    data->Put(item);
    Offer(data);
    return true;
  }

  std::optional<std::vector<std::uint8_t>> Read(ClipFormat format) override {
    const QMimeData* data = Current();
    if (data == nullptr) return std::nullopt;
    switch (format) {
      case ClipFormat::Dib:
        if (!data->hasFormat(kDibMimeType)) return std::nullopt;
        return Vector(data->data(kDibMimeType));
      case ClipFormat::Picture: return ForeignPicture(*data);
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
      case ClipFormat::Dib: return data->hasFormat(kDibMimeType);
      case ClipFormat::Picture: {
        if (data->hasFormat(kPngMime) || data->hasFormat(kBmpMime) || data->hasImage()) return true;
        for (const char* type : kAlphaMimes)
          if (data->hasFormat(QLatin1String(type))) return true;
        return false;
      }
      case ClipFormat::Record: return data->hasFormat(kRecordMimeType);
      case ClipFormat::Text: return data->hasText();
    }
    return false;
  }

 private:
  static void Offer(ClipboardContents* data) {
    data->BeginPictures();
    QGuiApplication::clipboard()->setMimeData(data);
    ClipboardContents::Current() = data;
  }
  static bool Usable() {
    return QGuiApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  static const QMimeData* Current() {
    return Usable() ? QGuiApplication::clipboard()->mimeData() : nullptr;
  }
};

}  // namespace

void InstallQtClipboard() {
  InstallClipboard(std::make_unique<QtClipboardStore>());
  HoldSelectionRequests(
      kPngMime,
      [] {
        const ClipboardContents* current = ClipboardContents::Current();
        return current != nullptr && current->PngPending();
      },
      [](const std::string& line) {
        if (TestHooks().trace) TestHooks().trace(line);
      });
}

void SetClipboardTestHooks(ClipboardTestHooks hooks) { TestHooks() = std::move(hooks); }

}  // namespace plat
