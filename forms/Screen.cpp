/*
 * Keeps the program's own cursors by slot number, shows one cursor over all windows through Qt's
 * override cursor, and answers questions about monitors and the active form. A picture file passes
 * through LoadCursorFile into SetCursorPicture, which checks and scales it for the table;
 * SetCursor then fetches it through QtCursor. The shown cursor is a copy, so refilling its slot
 * changes nothing on screen until SetCursor is called again. Monitor queries read the platform's
 * list afresh each time.
 */
#include "forms/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Monitors.h"
#include "forms/Form.h"
#include "forms/ScreenPixels.h"

TScreen* Screen = nullptr;

namespace {
// The table outlives the screen object's own members so that QtCursor works as a static.
std::map<int, QCursor>& CursorTable() {
  static std::map<int, QCursor> table;
  return table;
}
constexpr int kMaxCursorSide = 256;

// The pictures are drawn for an unscaled desktop; on one scaled to 200 % they would show at half
// the size of everything around them. They grow by the desktop's scale: whole scales repeat
// each pixel and stay crisp, others are smoothed. The X11 cursor takes its hot spot in screen
// pixels: it moves to the middle of the grown hot pixel.
QCursor ScaledCursor(const QImage& image, int hotX, int hotY) {
  // Qt gives the highest ratio among the screens here; before there is an application the picture
  // stays as it is.
  const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
  if (ratio <= 1.0) return QCursor(QPixmap::fromImage(image), hotX, hotY);
  const QSize size(qRound(image.width() * ratio), qRound(image.height() * ratio));
  const Qt::TransformationMode mode =
      ratio == std::floor(ratio) ? Qt::FastTransformation : Qt::SmoothTransformation;
  QPixmap pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, mode));
  // Tells Qt that the pixels are already screen pixels: a 32 pixel picture grown to 64 at ratio 2
  // still measures 32 interface pixels.
  pixmap.setDevicePixelRatio(ratio);
  return QCursor(pixmap, GrownHotSpot(hotX, ratio), GrownHotSpot(hotY, ratio));
}
}  // namespace

// True while this object has one entry on Qt's stack of override cursors.
struct TScreen::Impl {
  bool overridden = false;
};

TScreen::TScreen() : impl_(new Impl) {}

TScreen::~TScreen() {
  if (impl_->overridden && QGuiApplication::instance() != nullptr) {
    QGuiApplication::restoreOverrideCursor();
  }
  // The table is static and shared, so this empties it for the whole program; otherwise its
  // cursors would last until static destruction.
  CursorTable().clear();
  delete impl_;
}

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  // Qt stacks override cursors. Without taking the old one off first, each change would leave an
  // entry behind, and crDefault would bring back an earlier cursor instead of the windows' own.
  if (impl_->overridden) {
    QGuiApplication::restoreOverrideCursor();
    impl_->overridden = false;
  }
  if (cursor != crDefault) {
    QGuiApplication::setOverrideCursor(QtCursor(cursor));
    impl_->overridden = true;
  }
}

bool TScreen::SetCursorPicture(int slot, int width, int height, const std::uint32_t* argb,
                               int hotX, int hotY) {
  // A side of 256 still passes, 257 does not. A refused picture leaves the slot's present cursor
  // in place.
  if (slot < 1 || argb == nullptr || width < 1 || height < 1 || width > kMaxCursorSide ||
      height > kMaxCursorSide) {
    return false;
  }
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Source rows follow each other without padding: at width 32, row 2 starts at pixel 64. The
    // pixels are copied, so the caller may free them afterwards.
    std::copy(argb + static_cast<std::ptrdiff_t>(y) * width,
              argb + static_cast<std::ptrdiff_t>(y + 1) * width,
              reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  }
  // A hot spot outside the picture moves to its nearest edge: 40 in a width of 32 becomes 31. The
  // scale is applied now, so a later change of the desktop's scale does not reach cursors already
  // stored.
  CursorTable()[slot] = ScaledCursor(image, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
  return true;
}

bool TScreen::LoadCursorFile(int slot, const std::filesystem::path& file, int hotX, int hotY) {
  QImage image;
  if (!image.load(QString::fromStdString(file.string()))) return false;
  // Gives one 32-bit 0xAARRGGBB value per pixel, whatever the file held, which the row copy below
  // relies on.
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (image.width() > kMaxCursorSide || image.height() > kMaxCursorSide) return false;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + image.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
  }
  return SetCursorPicture(slot, image.width(), image.height(), pixels.data(), hotX, hotY);
}

bool TScreen::HasCursor(int slot) const { return CursorTable().count(slot) != 0; }

// Standard cursors are matched before the table. crDefault has no case of its own and gets the
// arrow unless the table has an entry under its value.
QCursor TScreen::QtCursor(TCursor cursor) {
  switch (cursor) {
    case crArrow: return QCursor(Qt::ArrowCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    default: break;
  }
  auto it = CursorTable().find(cursor);
  return it != CursorTable().end() ? it->second : QCursor(Qt::ArrowCursor);
}

TPoint TScreen::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// MDI children are passed over, so an active child does not hide the top-level form it belongs to.
TForm* TScreen::ActiveForm() const {
  for (TForm* f : TForm::AllForms()) {
    if (f->FormStyle() != fsMDIChild && f->Active()) return f;
  }
  return nullptr;
}

int TScreen::MonitorCount() const { return static_cast<int>(plat::Monitors().size()); }

// Right and bottom lie just past the last pixel: left 1920 and width 1280 give right 3200. An
// index out of range gives a default rectangle.
TRect TScreen::MonitorRect(int index) const {
  const auto list = plat::Monitors();
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  const auto& m = list[static_cast<std::size_t>(index)].bounds;
  return {m.left, m.top, m.left + m.width, m.top + m.height};
}

TRect TScreen::MonitorWorkArea(int index) const {
  const auto list = plat::Monitors();
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  const auto& m = list[static_cast<std::size_t>(index)].workArea;
  return {m.left, m.top, m.left + m.width, m.top + m.height};
}

// The size of the first monitor alone, not of the whole desktop, with panels included since it
// uses the bounds; 0 without monitors.
int TScreen::Width() const { return MonitorCount() > 0 ? MonitorRect(0).Width() : 0; }
int TScreen::Height() const { return MonitorCount() > 0 ? MonitorRect(0).Height() : 0; }
