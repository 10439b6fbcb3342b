/*
 * Puts status bars, track bars, progress bars and tool bars on top of Qt widgets. Each constructor
 * builds its widget and hands it to AttachWidget; the other methods cast Widget() back to that
 * type, so the two must agree. The status bar paints itself, and its painting, its shortening of
 * texts and its room for them all go through PanelWidths. A tool bar and its buttons point at each
 * other, and whichever is destroyed first clears the link.
 */
#include "forms/ComCtrls.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "image/Image32.h"
#include "forms/FormsQt.h"
#include "forms/ImgList.h"

using namespace forms_qt;

namespace {

// Draws the status bar from the state of its TStatusBar, asking for widths and texts anew at each
// paint, so a setter has only to call Invalidate.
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
    // Without an owner bar_ must not be read, so only the background and the top line appear.
    if (Owner() == nullptr) return;
    const int m = TStatusBar::kTextMargin;
    if (bar_->SimplePanel) {
      const QRect room = rect().adjusted(m, 0, -m, 0);
      p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                 fontMetrics().elidedText(ToQ(bar_->SimpleText()), Qt::ElideRight, room.width()));
      return;
    }
    // There is one width per panel, so the index below stays in range.
    const std::vector<int> widths = bar_->PanelWidths();
    int x = 0;
    for (int i = 0; i < bar_->PanelCount(); ++i) {
      const int w = widths[static_cast<std::size_t>(i)];
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(QRect(x + m, 0, std::max(0, w - 2 * m), height()), Qt::AlignVCenter | Qt::AlignLeft,
                 ToQ(bar_->ShownText(i)));
      p.setPen(palette().color(QPalette::Mid));
      // The divider takes the panel's own last pixel column, which the right margin keeps free of
      // text; the last panel has none.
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
  // The height of 19 lasts: aligning to the bottom takes the width from the parent but keeps the
  // widget's height.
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
  // A new width can call for a smaller face or allow a larger one. ChooseFace repaints by itself.
  if (!fitTexts_.empty()) {
    ChooseFace();
  } else {
    Invalidate();
  }
}

void TStatusBar::SetPanelFitTexts(int index, std::span<const UnicodeString> texts) {
  if (index < 0 || index >= PanelCount()) return;
  // Panels may have been added since the last call; they get empty lists, which set no demand on
  // the face.
  fitTexts_.resize(panels_.size());
  fitTexts_[static_cast<std::size_t>(index)].assign(texts.begin(), texts.end());
  ChooseFace();
}

// Searches again from the starting size each time, so the face can also grow back when texts get
// shorter or panels wider.
void TStatusBar::ChooseFace() {
  QWidget* w = Widget();
  // The face the bar started with (the application's) is the largest it may take.
  if (basePointSize_ <= 0) {
    // Remembered once, before the face is first changed; read later, it would be the reduced size.
    // A font set in pixels reports no positive point size, and 9 points stand in for it.
    basePointSize_ = w->font().pointSizeF() > 0 ? w->font().pointSizeF() : 9.0;
  }
  QFont face = w->font();
  const auto fits = [&](const QFont& candidate) {
    const QFontMetrics metrics(candidate);
    for (std::size_t i = 0; i < fitTexts_.size() && i < panels_.size(); ++i) {
      // Measured against the width the panel was given, not the one PanelWidths may widen it to: a
      // width of 50 leaves 42 for the text.
      const int room = panels_[i].Width - 2 * kTextMargin;
      for (const UnicodeString& text : fitTexts_[i]) {
        if (metrics.horizontalAdvance(ToQ(text)) > room) return false;
      }
    }
    return true;
  };
  // Half points downwards, each size first in the normal and then in the semi-condensed width
  // (a narrower face keeps the letters taller than a smaller one would).
  const double smallest = std::min(basePointSize_, kSmallestPointSize);
  bool found = false;
  // From 9 points this tries 9, 8.5 and so on down to 7. The tiny tolerance keeps rounding from
  // skipping the last size. A bar that starts below 7 points tries its own size alone.
  for (double size = basePointSize_; size >= smallest - 1e-9 && !found; size -= 0.5) {
    for (const int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed)}) {
      face.setPointSizeF(size);
      face.setStretch(stretch);
      if (fits(face)) {
        found = true;
        break;
      }
    }
  }
  // Nothing fitted: the smallest, narrower face is set, and ShownText shortens what is still too
  // long.
  if (!found) {
    face.setPointSizeF(smallest);
    face.setStretch(QFont::SemiCondensed);
  }
  w->setFont(face);
  Invalidate();
}

int TStatusBar::TextWidth(const UnicodeString& text) const {
  return Widget()->fontMetrics().horizontalAdvance(ToQ(text));
}

// For example, a bar of 300 has panels of 100 and 80 before the last, whose text needs 60 with its
// margins. That leaves 300 - 60 - 180 = 60 free. If the first text needs 120, its panel grows by
// 20, the second stays at 80 if its text fits, and the last gets 300 - 200 = 100.
std::vector<int> TStatusBar::PanelWidths() const {
  std::vector<int> widths;
  if (panels_.empty()) return widths;
  const int bar = Widget()->width();
  // Whole pixels at or above the text's width: the shortening compares the exact width.
  const QFontMetricsF metrics(Widget()->font());
  const auto need = [&](const UnicodeString& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQ(text)))) + 2 * kTextMargin;
  };
  const std::size_t last = panels_.size() - 1;
  // The room the last panel's text leaves free at the bar's end.
  int free = bar - (panels_[last].Text.empty() ? 0 : need(panels_[last].Text));
  // The result may be negative when the bar is too narrow; then no panel grows.
  for (std::size_t i = 0; i < last; ++i) free -= panels_[i].Width;
  // A text wider than its panel takes of that room, the first panels first; the panels after it
  // move to the right.
  int x = 0;
  for (std::size_t i = 0; i < last; ++i) {
    int width = panels_[i].Width;
    if (free > 0 && !panels_[i].Text.empty()) {
      const int grow = std::min(free, need(panels_[i].Text) - width);
      if (grow > 0) {
        width += grow;
        free -= grow;
      }
    }
    widths.push_back(width);
    x += width;
  }
  // The last panel's own Width plays no part here; it counts only in ChooseFace.
  widths.push_back(std::max(0, bar - x));
  return widths;
}

int TStatusBar::TextRoom(int index) const {
  if (index < 0 || index >= PanelCount()) return 0;
  // The room depends on the texts of the other panels too, so it is worked out anew rather than
  // stored.
  return std::max(0, PanelWidths()[static_cast<std::size_t>(index)] - 2 * kTextMargin);
}

UnicodeString TStatusBar::ShownText(int index) const {
  if (index < 0 || index >= PanelCount()) return {};
  return FromQ(Widget()->fontMetrics().elidedText(ToQ(Panel(index).Text), Qt::ElideRight,
                                                  TextRoom(index)));
}

double TStatusBar::FontPointSize() const { return Widget()->font().pointSizeF(); }

void TStatusBar::SetSimpleText(const UnicodeString& text) {
  simpleText_ = text;
  Invalidate();
}

TTrackBar::TTrackBar(TComponent* AOwner, bool vertical) : TControl(AOwner) {
  auto* w = new Bound<QSlider>(this, vertical ? Qt::Vertical : Qt::Horizontal);
  w->setRange(0, 10);
  w->setTickInterval(1);
  // OnChange is looked up at each change, so a form may set it at any time after construction. Qt
  // sends the signal only when the value really changes.
  QObject::connect(w, &QSlider::valueChanged, [this](int) {
    if (OnChange) OnChange(this);
  });
  AttachWidget(w);
}

int TTrackBar::Min() const { return static_cast<QSlider*>(Widget())->minimum(); }
int TTrackBar::Max() const { return static_cast<QSlider*>(Widget())->maximum(); }
int TTrackBar::Position() const { return static_cast<QSlider*>(Widget())->value(); }
void TTrackBar::SetRange(int min, int max) {
  // Qt moves a position left outside the new range to its nearer end, which runs OnChange.
  static_cast<QSlider*>(Widget())->setRange(min, std::max(min, max));
}
void TTrackBar::SetPosition(int position) { static_cast<QSlider*>(Widget())->setValue(position); }

void TTrackBar::SetTickStyle(TTickStyle style) {
  tickStyle_ = style;
  ShowTicks();
}

void TTrackBar::SetTickMarks(TTickMark marks) {
  tickMarks_ = marks;
  ShowTicks();
}

int TTrackBar::Frequency() const { return static_cast<QSlider*>(Widget())->tickInterval(); }

void TTrackBar::SetFrequency(int frequency) {
  // Qt reads an interval of 0 as leave to choose its own spacing, so 1 is the least passed on.
  static_cast<QSlider*>(Widget())->setTickInterval(std::max(1, frequency));
}

void TTrackBar::ShowTicks() {
  // Below and right share one side of the slider, as do above and left.
  QSlider::TickPosition position = QSlider::NoTicks;
  // With a style other than tsAuto the marks are kept but not shown, and a later tsAuto brings
  // them back.
  if (tickStyle_ == tsAuto) {
    switch (tickMarks_) {
      case tmBottomRight: position = QSlider::TicksBelow; break;
      case tmTopLeft: position = QSlider::TicksAbove; break;
      case tmBoth: position = QSlider::TicksBothSides; break;
    }
  }
  static_cast<QSlider*>(Widget())->setTickPosition(position);
}

// --- Progress bar ---------------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QProgressBar>(this);
  w->setRange(min_, max_);
  w->setValue(position_);
  w->setTextVisible(false);
  AttachWidget(w);
}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  // std::clamp in SetPosition needs a minimum no greater than the maximum.
  max_ = std::max(min, max);
  static_cast<QProgressBar*>(Widget())->setRange(min_, max_);
  // Brings the old position into the new range: 80 becomes 50 after SetRange(0, 50).
  SetPosition(position_);
}

void TProgressBar::SetPosition(int position) {
  // Qt ignores a value outside the range and would go on showing the old one.
  position_ = std::clamp(position, min_, max_);
  static_cast<QProgressBar*>(Widget())->setValue(position_);
}

// --- Tool bar -------------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new Bound<QWidget>(this);
  w->resize(100, buttonHeight_);
  AttachWidget(w);
}

// This runs before the base destructor frees the components the bar owns. Their bar_ is null by
// then, so their destructors do not call RemoveButton on a list that is already gone.
TToolBar::~TToolBar() {
  // Buttons that outlive the bar (another owner) no longer report to it.
  for (TToolButton* b : buttons_) b->bar_ = nullptr;
}

void TToolBar::SetImages(TImageList* images) {
  // The bar keeps the bare pointer and reads it at each ShowPicture, so the list must be replaced
  // here, by null if need be, before it goes away.
  images_ = images;
  for (TToolButton* b : buttons_) b->ShowPicture();
}

void TToolBar::SetButtonSize(int width, int height) {
  buttonWidth_ = std::max(1, width);
  buttonHeight_ = std::max(1, height);
  Arrange();
}

TToolButton* TToolBar::Buttons(int index) const {
  if (index < 0 || index >= ButtonCount()) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void TToolBar::AddButton(TToolButton* button) {
  buttons_.push_back(button);
  Arrange();
}

void TToolBar::RemoveButton(TToolButton* button) {
  // The remaining buttons keep their places until the next Arrange.
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

void TToolBar::Arrange() {
  int x = 0;
  for (TToolButton* b : buttons_) {
    // Places follow from the order alone: at a width of 23 the third button stands at x = 46. A
    // hidden button keeps its slot.
    b->SetBounds(x, 0, buttonWidth_, buttonHeight_);
    x += buttonWidth_;
  }
}

TToolButton::TToolButton(TComponent* AOwner, TToolBar* bar) : TControl(AOwner), bar_(bar) {
  auto* w = new Bound<QToolButton>(this);
  w->setAutoRaise(true);
  w->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Qt's signal is the one source of user clicks; SynthesizesClick returns false so that a mouse
  // release does not run Click a second time.
  QObject::connect(w, &QToolButton::clicked, [this] { Click(); });
  AttachWidget(w);
  if (bar_ != nullptr) {
    // The widget has to be attached by now, since SetParent moves it into the bar's window.
    SetParent(bar_);
    bar_->AddButton(this);
  }
}

TToolButton::~TToolButton() {
  if (bar_ != nullptr) bar_->RemoveButton(this);
}

void TToolButton::SetImageIndex(int index) {
  imageIndex_ = index;
  ShowPicture();
}

void TToolButton::ShowPicture() {
  auto* w = static_cast<QToolButton*>(Widget());
  const TImageList* list = bar_ != nullptr ? bar_->Images() : nullptr;
  const reru::CImage32* picture = list != nullptr ? list->Picture(imageIndex_) : nullptr;
  // A button without a bar, a list or a picture for its index loses its old icon.
  if (picture == nullptr) {
    w->setIcon(QIcon());
    return;
  }
  const QImage image = ImageFromPicture(*picture);
  w->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  // The size comes from the list, so the buttons of a bar show their icons at one common size.
  w->setIconSize(QSize(list->Width(), list->Height()));
}

void TToolButton::Click() {
  // Stops calls from code as well, which do not pass through Qt's own check.
  if (!Enabled()) return;
  TControl::Click();
}

bool TToolButton::WidgetEvent(QWidget* source, QEvent* event) {
  // A disabled button keeps its presses from its handlers too, not only from its click.
  if (!Enabled() && IsButtonOrMove(event)) return false;
  return TControl::WidgetEvent(source, event);
}
