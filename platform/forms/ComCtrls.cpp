/*
 * Implements a status bar painted by its own widget and a track bar built on QSlider. The status
 * bar's setters change stored texts and widths and then invalidate, and the paint handler reads
 * them back from the control. The track bar keeps no copy of its state: range and position live in
 * the slider.
 */
#include "platform/forms/ComCtrls.h"

#include <QPainter>
#include <QSlider>
#include <QStyle>

#include "platform/forms/FormsQt.h"

using namespace forms_qt;

namespace {

class StatusWidget : public Bound<QWidget> {
 public:
  StatusWidget(TStatusBar* bar) : Bound<QWidget>(bar), bar_(bar) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::WindowText));
    // Without an owner only the background and the top line are painted, and bar_ is not touched.
    if (Owner() == nullptr) return;
    if (bar_->SimplePanel) {
      p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                 ToQ(bar_->SimpleText()));
      return;
    }
    // x is the left edge of the panel being drawn. On a bar 200 wide with three panels of 50, they
    // start at 0, 50 and 100, and the last is 100 wide.
    int x = 0;
    for (int i = 0; i < bar_->PanelCount(); ++i) {
      const TStatusPanel& panel = bar_->Panel(i);
      // The last panel takes the rest of the bar.
      const int w = i + 1 == bar_->PanelCount() ? std::max(0, width() - x) : panel.Width;
      // Set anew for each panel, because drawing the divider leaves the pen in the Mid colour.
      p.setPen(palette().color(QPalette::WindowText));
      // The text is inset 4 pixels on both sides; a panel narrower than 8 gets width 0, not a
      // negative one.
      p.drawText(QRect(x + 4, 0, std::max(0, w - 8), height()), Qt::AlignVCenter | Qt::AlignLeft,
                 ToQ(panel.Text));
      p.setPen(palette().color(QPalette::Mid));
      // The divider takes the panel's last pixel column; the last panel has none.
      if (i + 1 < bar_->PanelCount()) p.drawLine(x + w - 1, 2, x + w - 1, height() - 3);
      x += w;
    }
  }

 private:
  TStatusBar* bar_;
};

}  // namespace

TStatusBar::TStatusBar(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new StatusWidget(this);
  w->resize(200, 19);
  AttachWidget(w);
  SetAlign(alBottom);
}

void TStatusBar::AddPanel(int width) {
  panels_.push_back(TStatusPanel{width, {}});
  Invalidate();
}

void TStatusBar::SetPanelText(int index, const UnicodeString& text) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)].Text = text;
  Invalidate();
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index < 0 || index >= PanelCount()) return;
  panels_[static_cast<std::size_t>(index)].Width = std::max(0, width);
  Invalidate();
}

void TStatusBar::SetSimpleText(const UnicodeString& text) {
  simpleText_ = text;
  Invalidate();
}

TTrackBar::TTrackBar(TComponent* AOwner, bool vertical) : TControl(AOwner) {
  auto* w = new Bound<QSlider>(this, vertical ? Qt::Vertical : Qt::Horizontal);
  w->setRange(0, 10);
  // Qt emits this only when the value differs from before, which includes a range change that
  // pushes the position inside the new limits.
  QObject::connect(w, &QSlider::valueChanged, [this](int) {
    if (OnChange) OnChange(this);
  });
  AttachWidget(w);
}

// The casts here rely on the constructor having attached a QSlider.
int TTrackBar::Min() const { return static_cast<QSlider*>(Widget())->minimum(); }
int TTrackBar::Max() const { return static_cast<QSlider*>(Widget())->maximum(); }
int TTrackBar::Position() const { return static_cast<QSlider*>(Widget())->value(); }
void TTrackBar::SetRange(int min, int max) {
  // A maximum below the minimum is raised to it, so SetRange(5, 2) gives 5 to 5.
  static_cast<QSlider*>(Widget())->setRange(min, std::max(min, max));
}
void TTrackBar::SetPosition(int position) { static_cast<QSlider*>(Widget())->setValue(position); }
