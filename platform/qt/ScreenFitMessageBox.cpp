#include "platform/qt/ScreenFitMessageBox.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace plat {
namespace {

class ScreenFitMessageBox : public QMessageBox {
 public:
  explicit ScreenFitMessageBox(QWidget* parent) : QMessageBox(parent) {}

 protected:
  // The box takes the size of its text each time it is shown and each time its layout changes;
  // the fit follows.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Fit();
  }
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) Fit();
    return handled;
  }

 private:
  void Fit();

  QScrollArea* scroll_ = nullptr;
  bool fitting_ = false;
};

void ScreenFitMessageBox::Fit() {
  if (fitting_ || scroll_ != nullptr) return;
  const QScreen* shownOn = screen();
  if (shownOn == nullptr) return;
  // The title bar and the frame the desktop puts around the box are not part of its height.
  const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int limit = shownOn->availableGeometry().height() - frame;
  const int excess = height() - limit;
  if (excess <= 0) return;
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || layout() == nullptr) return;
  fitting_ = true;
  // The text as the box laid it out, its lines wrapped or not, goes into a scroll area of the
  // same width (and a scroll bar's), as much shorter as the box is too tall. The box then takes
  // the size of the scroll area instead of the text's whenever it lays itself out again.
  const int textWidth = label->width();
  const int textHeight = label->height();
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->viewport()->setAutoFillBackground(false);
  delete layout()->replaceWidget(label, scroll_);
  scroll_->setWidget(label);
  label->setAutoFillBackground(false);
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  const int shortest = 3 * label->fontMetrics().lineSpacing();
  scroll_->setFixedSize(textWidth + bar, std::max(textHeight - excess, shortest));
  scroll_->show();
  layout()->activate();
  setFixedSize(width() + bar, std::max(layout()->totalMinimumSize().height(), 1));
  // Placed anew with its new size, as a box is placed when shown: over its parent, on the screen.
  adjustPosition(parentWidget());
  fitting_ = false;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeScreenFitMessageBox(QWidget* parent) {
  return std::make_unique<ScreenFitMessageBox>(parent);
}

}  // namespace plat
