/*
 * Puts panels, paint boxes and timers on top of Qt widgets and QTimer. The two controls build
 * their widget in the constructor and reach it later through Widget(). A paint box keeps only a
 * pointer to its picture: presenting asks for a paint, and WidgetEvent answers that paint by
 * copying the picture. The timer's setters store their value and leave starting or stopping to one
 * shared method.
 */
#include "forms/ExtCtrls.h"

#include <QFrame>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "image/ImageViewWin32.h"
#include "forms/FormsQt.h"
#include "forms/PicturePaint.h"

using namespace forms_qt;

namespace {

class PanelWidget : public Bound<QFrame> {
 public:
  using Bound<QFrame>::Bound;
  QString caption;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The frame paints first, so the caption lies over it.
    QFrame::paintEvent(e);
    if (caption.isEmpty()) return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter, caption);
  }
};

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new PanelWidget(this);
  w->setFrameStyle(QFrame::Panel | QFrame::Raised);
  w->setAutoFillBackground(true);
  AttachWidget(w);
}

void TPanel::SetBevel(bool raised) {
  static_cast<QFrame*>(Widget())->setFrameStyle(raised ? (QFrame::Panel | QFrame::Raised)
                                                       : QFrame::NoFrame);
}

void TPanel::CaptionChanged() {
  // The cast holds because the constructor attached a PanelWidget.
  static_cast<PanelWidget*>(Widget())->caption = ToQ(Caption());
  Widget()->update();
}

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QWidget>(this);
  // The picture covers what it draws; Qt need not clear the background first.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  AttachWidget(w);
}

void TPaintBox::SetPicture(reru::CImageViewWin32* picture) {
  picture_ = picture;
  Invalidate();
}

void TPaintBox::SetSmoothAtFractionalScale(bool on) {
  smoothAtFractionalScale_ = on;
  Invalidate();
}

void TPaintBox::Present() {
  if (TControl::RepaintMustWait()) {
    Invalidate();
  } else {
    Repaint();
  }
}

void TPaintBox::PresentRect(int x, int y, int width, int height) {
  QWidget* widget = Widget();
  if (widget == nullptr || width <= 0 || height <= 0) return;
  // In widget coordinates; the paint event carries this area on, which limits what is copied.
  const QRect area(x, y, width, height);
  if (TControl::RepaintMustWait()) {
    widget->update(area);
  } else {
    widget->repaint(area);
  }
}

bool TPaintBox::WidgetEvent(QWidget* source, QEvent* event) {
  if (source != Widget() || event->type() != QEvent::Paint) {
    return TControl::WidgetEvent(source, event);
  }
  // Runs before picture_ is read, so whatever the handler draws, or a picture it sets, appears in
  // this same copy.
  if (OnPaint) OnPaint(this);
  QPainter painter(source);
  // Whatever the picture does not cover shows the control's colour.
  PaintPicture(painter, picture_, static_cast<QPaintEvent*>(event)->rect(), ColorToQt(Color()),
               smoothAtFractionalScale_);
  return true;
}

struct TTimer::Impl {
  QTimer timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), impl_(new Impl) {
  // The lambda holds a bare this; the destructor deletes the timer, which ends the connection.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer(this);
  });
}

TTimer::~TTimer() {
  impl_->timer.stop();
  delete impl_;
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  Apply();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  OnTimer = std::move(handler);
  Apply();
}

void TTimer::Apply() {
  // A new timer is enabled at 1000 ms but has no handler, so it first starts in SetOnTimer; a
  // later SetInterval(0) stops it.
  if (enabled_ && interval_ > 0 && OnTimer) {
    // Restarts the count, as setting the interval or enabling the timer again does.
    impl_->timer.start(interval_);
  } else {
    impl_->timer.stop();
  }
}
